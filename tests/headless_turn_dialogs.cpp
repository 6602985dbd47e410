// SPDX-License-Identifier: GPL-2.0-or-later
// The headless dialogs: answered at once, or reading their keys through the
// platform layer as the real ones do, which the engine and shell tests rely on.
#include <cstring>
#include <string>
#include "platform/platform.h"
#include "screen/grid.h"
#include "support/headless_fixture.h"
#include "present/present.h"

namespace {

// Checks which scripted keys each headless dialog drops, takes or leaves in the queue, and what it
// returns. Keys from type_ahead are already waiting when a dialog opens, while those from type
// arrive when it asks for one. The fixture switches on dialogsReadKeys, and loops set it again
// after reset_engine; the last two tests use the plain HeadlessTest without that switch.
class HeadlessDialogs : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Headless.dialogsReadKeys = true;
    }
};

TEST_F(HeadlessDialogs, MessageBoxDropsWaitingKeysThenTakesOne) {
    ScriptedPlatform &s = test_script();
    s.type_ahead('a');
    s.type_ahead('b');
    s.type('c');
    s.type('d');
    message_box("File empty.");
    // The waiting a and b are dropped and c closes the box, which makes three reads and leaves d
    // for the caller.
    EXPECT_EQ(s.keysRead, 3);
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys.front().code, 'd');
}

// An extended key that closes a box is taken whole: its scan code must not
// reach the turn loop as a key of its own (F2 would open the about box).
TEST_F(HeadlessDialogs, BoxesTakeBothBytesOfTheirClosingKey) {
    struct Case {
        const char *name;
        void (*open)(void);
    } cases[] = {
        {"message box", [] { message_box("File empty."); }},
        {"completion screen", [] { completion_screen(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        Headless.dialogsReadKeys = true;
        test_script().type(GKEY_F2);
        test_script().type('l');
        c.open();
        // Getting the l proves that no byte of F2 was left behind.
        EXPECT_EQ(read_key(), 'l');
    }
}

TEST_F(HeadlessDialogs, DeathScreenAnswersOneOnlyForEscape) {
    struct Case {
        int key, answer;
    } cases[] = {{GKEY_ESC, 1}, {'x', 0}, {GKEY_F1, 0}, {GKEY_UP, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        reset_engine();
        Headless.dialogsReadKeys = true;
        test_script().type_ahead(GKEY_ESC);  // typed during the pause: dropped
        test_script().type(c.key);
        // If the early escape were not dropped, the rows expecting 0 would return 1.
        EXPECT_EQ(death_screen("a falling boulder"), c.answer);
        EXPECT_EQ(test_script().rests, std::vector<int>{500});
    }
}

// Unlike the message box and the death screen, this one keeps early keys: the waiting q closes it
// and r stays in the queue.
TEST_F(HeadlessDialogs, CompletionScreenTakesAKeyTypedDuringItsPause) {
    test_script().type_ahead('q');
    test_script().type('r');
    completion_screen(0);
    EXPECT_EQ(test_script().rests, std::vector<int>{2000});
    ASSERT_EQ(test_script().keys.size(), 1u);
    EXPECT_EQ(test_script().keys.front().code, 'r');
}

TEST_F(HeadlessDialogs, TextFieldEditsAsTheRealOne) {
    struct Case {
        const char *name;
        // Counts characters without the terminator, so 7 fills the buffer of 8 below. With 3, the
        // fourth digit is refused with a bell and "123" stays.
        int max;
        std::vector<int> keys;
        std::string text;
        std::string out;
    } cases[] = {
        {"backspace", 7, {'a', 'b', 'x', GKEY_BACKSPACE, GKEY_BACKSPACE, 'd', GKEY_ENTER}, "ad", ""},
        {"delete", 7, {'a', 'b', GKEY_DELETE, GKEY_ENTER}, "a", ""},
        {"backspace on an empty field", 7, {GKEY_BACKSPACE, 'z', GKEY_ENTER}, "z", ""},
        {"empty", 7, {GKEY_ENTER}, "", ""},
        {"full field rings", 3, {'1', '2', '3', '4', GKEY_ENTER}, "123", "\a"},
        {"escape cancels", 7, {'a', GKEY_ESC}, "", ""},
    };
    // Delete removes the last character just as backspace does, and escape leaves an empty text
    // even after letters were typed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        Headless.dialogsReadKeys = true;
        for (int k : c.keys) test_script().type(k);
        char buffer[8];
        read_text_field(buffer, c.max, 0, 0, 4);
        EXPECT_EQ(std::string(buffer), c.text);
        EXPECT_EQ(test_script().out, c.out);
    }
}

TEST_F(HeadlessTest, PromptsAnswerTheScriptedNameCutToFortyCharacters) {
    // Five characters more than the limit of 40, so the cut is visible; the buffer has one extra
    // place for the terminator.
    Headless.promptAnswer = std::string(45, 'n');
    char buffer[PromptNameMax + 1];
    ask_load_solution_name(buffer);
    EXPECT_EQ(std::string(buffer), std::string(40, 'n'));
    EXPECT_EQ(describe(Headless.events),
              "prompt solution file name to load:|label solution file name to load:");
    EXPECT_TRUE(test_script().keys.empty());
    // The answer comes from promptAnswer, so the prompt must not use up keys meant for the turn
    // loop.
    EXPECT_EQ(test_script().keysRead, 0);
}

// show_screen_line changes the buffer it is given: an empty name or one starting with # is
// overwritten by the padded placeholder, while an ordinary name stays as it was.
TEST_F(HeadlessTest, ScreenLinePutsThePlaceholderIntoTheName) {
    for (const char *name : {"", "#hidden"}) {
        strcpy(ScreenName, name);
        show_screen_line(3, ScreenName);
        EXPECT_EQ(std::string(ScreenName), "no name            ");
    }
    strcpy(ScreenName, "The Pit");
    show_screen_line(3, ScreenName);
    EXPECT_EQ(std::string(ScreenName), "The Pit");
}

}  // namespace
