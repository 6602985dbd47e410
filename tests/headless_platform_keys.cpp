// SPDX-License-Identifier: GPL-2.0-or-later
// The platform layer: the scripted twin, the terminal's key decoding (standard
// input replaced by a pipe) and the library's key translation.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/scripted.h"
#include "platform/textfile.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

class ScriptedPlatformTest : public ::testing::Test {
protected:
    ScriptedPlatform s;
    void SetUp() override { platform_use_script(&s); }
    void TearDown() override { platform_use_terminal(); }
};

TEST_F(ScriptedPlatformTest, ExtendedKeysComeAsZeroThenScanCodeByByte) {
    s.type(GKEY_F1);
    s.type('a');
    s.type(GKEY_DELETE);
    EXPECT_EQ(read_key_byte(), 0);
    EXPECT_EQ(read_key_byte(), 59);
    EXPECT_EQ(read_key_byte(), 'a');
    EXPECT_EQ(read_key_byte(), 0);
    // A whole-key read after the zero byte gets the pending key whole.
    EXPECT_EQ(read_key(), GKEY_DELETE);
    EXPECT_EQ(s.keysRead, 3);
    EXPECT_FALSE(s.ranOut);
    EXPECT_EQ(read_key(), GKEY_ESC);
    EXPECT_TRUE(s.ranOut);
}

TEST_F(ScriptedPlatformTest, OnlyTypedAheadKeysWaitAndDrain) {
    s.type_ahead('x');
    s.type_ahead('y');
    s.type('z');
    EXPECT_TRUE(key_waiting());
    drain_keys();
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(read_key(), 'z');
}

TEST_F(ScriptedPlatformTest, WaitsAreRecordedAndNegativeOnesWaitNothing) {
    wait_ms(30);
    wait_ms(-5);
    library_rest(100);
    library_rest(-1);
    EXPECT_EQ(s.waits, (std::vector<int>{30, 0}));
    EXPECT_EQ(s.rests, (std::vector<int>{100, 0}));
}

TEST_F(ScriptedPlatformTest, ConsoleIsCapturedAndInputEnds) {
    console_out("a=%d\n", 5);
    console_err("Usage: %s\n", "x");
    s.input = "y\n";
    EXPECT_EQ(s.out, "a=5\n");
    EXPECT_EQ(s.err, "Usage: x\n");
    EXPECT_EQ(console_read_char(), 'y');
    EXPECT_EQ(console_read_char(), '\n');
    EXPECT_EQ(console_read_char(), -1);
}

// Standard input replaced by a pipe holding some bytes, then closed.
class TerminalTest : public ::testing::Test {
protected:
    int savedStdin = -1;
    void feed(const std::string &bytes) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        ASSERT_EQ(write(p[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
        close(p[1]);
        savedStdin = dup(STDIN_FILENO);
        dup2(p[0], STDIN_FILENO);
        close(p[0]);
        platform_use_terminal();
    }
    void TearDown() override {
        if (savedStdin >= 0) {
            dup2(savedStdin, STDIN_FILENO);
            close(savedStdin);
        }
        platform_use_terminal();
    }
};

struct TerminalCase {
    const char *bytes;
    std::vector<int> keys;  // read_key results, ending with ESC for the end of input
};

TEST_F(TerminalTest, KeySequencesBecomeGameKeys) {
    // clang-format off
    const TerminalCase cases[] = {
        {"hjkl", {'h', 'j', 'k', 'l'}},
        {"\x1b[A\x1b[B\x1b[D\x1b[C", {GKEY_UP, GKEY_DOWN, GKEY_LEFT, GKEY_RIGHT}},
        {"\x1bOA\x1bOP\x1bOS", {GKEY_UP, GKEY_F1, GKEY_F4}},
        {"\x1b[15~\x1b[17~\x1b[3~\x1b[11~", {GKEY_F5, GKEY_F6, GKEY_DELETE, GKEY_F1}},
        {"\n\x7f\t", {GKEY_ENTER, GKEY_BACKSPACE, GKEY_TAB}},
        {"\x1b", {}},  // ESC alone: the end of input reads as ESC too
    };
    // clang-format on
    for (const TerminalCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        feed(c.bytes);
        for (int k : c.keys) EXPECT_EQ(read_key(), k);
        EXPECT_EQ(read_key(), GKEY_ESC);
        TearDown();
        savedStdin = -1;
    }
}

TEST_F(TerminalTest, EndOfInputStopsDrainAndConsoleWait) {
    feed("ab");
    EXPECT_TRUE(key_waiting());
    drain_keys();  // must come back although a closed input polls as readable
    EXPECT_FALSE(key_waiting());
    console_wait_key();  // no terminal: goes on at once
    EXPECT_EQ(read_key(), GKEY_ESC);
}

TEST_F(TerminalTest, ReadKeyByteSplitsCursorKeys) {
    feed("\x1b[Bq");
    EXPECT_EQ(read_key_byte(), 0);
    EXPECT_EQ(read_key_byte(), 80);
    EXPECT_EQ(read_key_byte(), 'q');
}

int closeCalls = 0;
void count_close(void) { closeCalls++; }

// The window's close button only asks; the next wait or keyboard read leaves
// through the handler, once.
TEST_F(TerminalTest, CloseRequestRunsTheHandlerAtTheNextWait) {
    feed("");
    closeCalls = 0;
    platform_set_close_handler(count_close);
    wait_ms(0);
    EXPECT_EQ(closeCalls, 0);
    platform_request_close();
    EXPECT_EQ(closeCalls, 0);
    library_rest(0);
    EXPECT_EQ(closeCalls, 1);
    wait_ms(0);
    EXPECT_EQ(closeCalls, 1);
    platform_set_close_handler(nullptr);
}

// Text files with either line end.
TEST(TextFile, CarriageReturnBeforeLineFeedIsNoCharacter) {
    const char text[] = "ab\r\ncd\re\r\n  -17x\r\n";
    FILE *f = fmemopen((void *)text, sizeof text - 1, "r");
    char line[8];
    EXPECT_EQ(text_read_line(f, line, sizeof line), 3);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(text_read_line(f, line, 4), 3);  // a lone CR stays a character
    EXPECT_STREQ(line, "cd\r");
    EXPECT_EQ(text_read_line(f, line, sizeof line), 2);
    EXPECT_STREQ(line, "e\n");
    int v = 0;
    EXPECT_EQ(text_read_int(f, &v), 1);
    EXPECT_EQ(v, -17);
    EXPECT_EQ(text_read_int(f, &v), 0);
    fclose(f);
}

TEST(TextFile, LeadingIntStopsAtTheFirstOtherCharacter) {
    struct Case {
        const char *text;
        int value;
    } cases[] = {{"17", 17},
                 {"-3", -3},
                 {"+4", 4},
                 {"2\r", 2},
                 {"x5", 0},
                 {"", 0},
                 {"-", 0},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case &c : cases) EXPECT_EQ(leading_int(c.text), c.value) << c.text;
}

}  // namespace
