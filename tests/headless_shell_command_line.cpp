// SPDX-License-Identifier: GPL-2.0-or-later
// The command line (only the first option acts) and the movement letters.
#include "platform/platform.h"
#include "platform/scripted.h"
#include "config/settings.h"
#include "shell/shell.h"
#include "support/tempdir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    ScriptedPlatform script;
    void SetUp() override { platform_use_script(&script); }
    void TearDown() override { platform_use_terminal(); }
    int run(std::vector<std::string> args) {
        // Assigning in place empties the output of the previous run while the platform's pointer
        // to this object stays valid.
        script = ScriptedPlatform();
        std::vector<char *> argv;
        // The pointers lead into the strings of args, a copy owned by this call, so they hold
        // until the handler returns. As for main(), a null pointer ends the array and is not
        // counted in argc.
        for (std::string &a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        return handle_command_line((int)args.size(), argv.data());
    }
};

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A line feed at the end adds no empty line, but one at the start does; empty text gives no
    // lines at all.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(CommandLineTest, FirstOptionDecides) {
    const std::string usage = "Usage: ./delvirk [ -v | -0 | -1 ] [ file ]\n";
    // Status -1 means carry on to the game, 0 means the banner was the whole job, and 1 means
    // refused with the usage text. A plain file name does not end the search for an option, so
    // "file -v" still shows the banner, whereas "-x -v" is refused at -x.
    const struct {
        std::vector<std::string> args;
        int status;
        bool banner;
    } cases[] = {
        {{"./delvirk"}, -1, false},
        {{"./delvirk", "screens.txt"}, -1, false},
        {{"./delvirk", "-v"}, 0, true},
        {{"./delvirk", "-v", "-x"}, 0, true},
        {{"./delvirk", "-vx"}, 0, true},
        {{"./delvirk", "file", "-v"}, 0, true},
        {{"./delvirk", "-x", "-v"}, 1, false},
        {{"./delvirk", "-0"}, 1, false},
        {{"./delvirk", "-1"}, 1, false},
        {{"./delvirk", "-x"}, 1, false},
        {{"./delvirk", "-k"}, 1, false},
        {{"./delvirk", "-k", "-v"}, 1, false},  // -v is the argument of -k
        {{"./delvirk", "-s", "-v"}, 1, false},
        {{"./delvirk", "--help"}, 0, true},
        {{"./delvirk", "--play"}, 1, false},
        {{"./delvirk", "--solution", "x.sol"}, 1, false},
        {{"./delvirk", "--help", "--play", "x"}, 0, true},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const std::string &a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(run(c.args), c.status);
        // Standard error is compared in every case, so a run that is not refused must leave it
        // empty.
        EXPECT_EQ(script.err, c.status == 1 ? usage : "");
        EXPECT_EQ(script.out.empty(), !c.banner);
    }
    // The usage text names the program as it was called, path included.
    run({"/usr/games/delvirk", "-0"});
    EXPECT_EQ(script.err, "Usage: /usr/games/delvirk [ -v | -0 | -1 ] [ file ]\n");
}

TEST_F(CommandLineTest, PlayTakesADesignersFileAndKeepsItsSolutionBesideIt) {
    TempDir temp;
    ASSERT_TRUE(temp.enter());
    mkdir("screens", 0755);
    for (const char *name : {"mylevel.txt", "screens/screen.1", "plain"}) {
        FILE *f = fopen(name, "w");
        fputs("@X\n", f);
        fclose(f);
    }
    // Without --solution the name comes from the played file: an extension is replaced, as in
    // mylevel.txt to mylevel.sol, and a name without one gets .sol added, as in plain.sol.
    const struct {
        std::vector<std::string> args;
        int status;
        const char *solution;  // kept name, or the start of the refusal on stderr
    } cases[] = {
        {{"delvirk", "--play", "mylevel.txt"}, -1, "mylevel.sol"},
        {{"delvirk", "--play", "plain"}, -1, "plain.sol"},
        {{"delvirk", "--play", "mylevel.txt", "--solution", "best.sol"}, -1, "best.sol"},
        {{"delvirk", "--play", "missing.txt"}, 1, "delvirk: cannot play missing.txt"},
        {{"delvirk", "--play", "."}, 1, "delvirk: cannot play ."},
        // A screen of the game's own sets: never a solution file beside it.
        {{"delvirk", "--play", "screens/screen.1"}, 1, "delvirk: screens/screen.1 lies in one of the game's"},
        {{"delvirk", "--play", "screens/screen.1", "--solution", "s1.sol"}, -1, "s1.sol"},
        {{"delvirk", "--play", "mylevel.txt", "-v"}, 1, "Usage: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[2]);
        // Both names are globals, so they are emptied before each run; otherwise a refused run
        // could show the file of the case before.
        PlayedScreenFile[0] = PlayedSolutionFile[0] = 0;
        EXPECT_EQ(run(c.args), c.status);
        if (c.status == -1) {
            EXPECT_STREQ(PlayedScreenFile, c.args[2].c_str());
            EXPECT_STREQ(PlayedSolutionFile, c.solution);
        } else {
            // rfind with position 0 can match only at the start, so this checks how the message
            // begins and leaves the rest open.
            EXPECT_EQ(script.err.rfind(c.solution, 0), 0u) << script.err;
            // A refusal leaves no file behind, even in the last case, where a playable file comes
            // before the stray -v.
            EXPECT_STREQ(PlayedScreenFile, "");
        }
    }
    // Leaves no chosen file to later tests in the same process.
    PlayedScreenFile[0] = PlayedSolutionFile[0] = 0;
    temp.remove();
}

TEST_F(CommandLineTest, VersionBanner) {
    ASSERT_EQ(run({"delvirk", "-v"}), 0);
    std::vector<std::string> lines = lines_of(script.out);
    // The five lines include the empty one made by the leading line feed, so the title is
    // lines[1]. The count has to hold before the indexing below.
    ASSERT_EQ(lines.size(), 5u) << script.out;
    EXPECT_EQ(script.out.front(), '\n');
    EXPECT_NE(lines[1].find("Delvirk"), std::string::npos);
    // The expected ending is 13 characters long, full stop included.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 13), "Version 4.00.");
    EXPECT_EQ(lines[2], "");
    for (int i : {3, 4}) {
        EXPECT_NE(lines[i].find("Delvirk"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("the Delvirk developers"), std::string::npos) << lines[i];
    }
}

TEST_F(CommandLineTest, NewKeys) {
    // An unset value gives the default letters silently, while an empty one is a wrong length and
    // is reported. A refused value is dropped whole: "wsa" gives "kjhl", not a mixture of the two.
    const struct {
        const char *value, *letters;
        bool message;
    } cases[] = {
        {nullptr, "kjhl", false},
        {"wsad", "wsad", false},
        {"8246", "8246", false},
        {"", "kjhl", true},
        {"wsa", "kjhl", true},
        {"wsadx", "kjhl", true},
        // Refused like a wrong length: a repeated letter (two directions on one
        // key), a command key, a space, a control or non-ASCII byte.
        {"hjhl", "kjhl", true},
        {"SRSR", "kjhl", true},
        {"kjh)", "kjhl", true},
        {"kj l", "kjhl", true},
        {"kj\tl", "kjhl", true},
        {"kj\xe9l", "kjhl", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        script = ScriptedPlatform();
        // Fills in letters that no case expects, so the defaults have to be written by the call
        // itself and cannot be left over.
        strcpy(KeyLetters, "????");
        take_key_letters(c.value);
        EXPECT_STREQ(KeyLetters, c.letters);
        // A refusal prints exactly one line, and an accepted or unset value prints nothing.
        EXPECT_EQ(lines_of(script.out).size(), c.message ? 1u : 0u) << script.out;
    }
}

}  // namespace
