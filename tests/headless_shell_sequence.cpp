// SPDX-License-Identifier: GPL-2.0-or-later
// The screen sequence: what follows each outcome of an attempt, with a stand-in
// for the turn loop and the headless death screen reading its key from the script.
#include "engine/state.h"
#include "play/play.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "present/present.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// What the stand-in turn loop does with one attempt.
struct Attempt {
    int points;           // added to the score
    const char *outcome;  // nullptr = completed
};
struct Call {
    int screen, score, moveLimit;
    std::string keyLetters, name;
};

std::deque<Attempt> attempts;
std::vector<Call> calls;

// Keeps the turn loop's side of the contract: the score at entry becomes the
// score at screen start.
ScreenOutcome stand_in_play_screen(int *score, int moveLimit) {
    calls.push_back({CurrentScreen, *score, moveLimit, KeyLetters, ScreenName});
    Game.scoreAtStart = *score;
    Attempt a = attempts.empty() ? Attempt{0, "quitting the game"} : attempts.front();
    if (!attempts.empty()) attempts.pop_front();
    *score += a.points;
    if (a.outcome == nullptr) return nullptr;
    set_cause(a.outcome);
    return Game.causeText;
}

class SequenceTest : public TempDirTest {
protected:
    ScriptedPlatform &script = test_script();
    void SetUp() override {
        TempDirTest::SetUp();
        attempts.clear();
        calls.clear();
        reset_engine();
        Sequence = ScreenSequenceState();
        strcpy(LevelDirectory, "./screens");
        strcpy(KeyLetters, "wsad");
        Headless.dialogsReadKeys = true;
        for (int n : {1, 5, 6, 12, 200}) add_screen(n);
    }
    void TearDown() override {
        platform_use_terminal();
        TempDirTest::TearDown();
    }
    void add_screen(int n) {
        std::string file;
        for (int r = 0; r < GridRows; r++) file += std::string(GridCols, r == 0 ? '@' : ':') + "\n";
        file += "Screen " + std::to_string(n) + "\n" + std::to_string(n * 10) + "\n";
        write_file("screens/screen." + std::to_string(n), file);
    }
    std::vector<std::string> shown(PresentEvent::Kind kind) {
        std::vector<std::string> texts;
        for (const PresentEvent &e : Headless.events)
            if (e.kind == kind) texts.push_back(e.text);
        return texts;
    }
};

struct PassCase {
    const char *name;
    int screen, score;
    Attempt attempt;
    int deathKey;  // the key typed on the death screen, 0 = none expected
    int leaves, nextScreen, nextScore;
};

TEST_F(SequenceTest, OnePassForEachOutcome) {
    // clang-format off
    const PassCase cases[] = {
        {"completed", 5, 120, {30, nullptr}, 0, 0, 6, 150},
        {"death, then any key: same screen, score back", 5, 120, {30, "a falling boulder"}, 'x', 0, 5, 120},
        {"quitting, then ESC: leave", 5, 120, {30, "quitting the game"}, GKEY_ESC, 1, 5, 150},
        {"jump", 5, 120, {30, "~12"}, 0, 0, 12, 150},
        {"jump past 127", 5, 120, {0, "~200"}, 0, 0, 200, 120},
        {"restart with F4 (a jump to the same screen)", 6, 40, {7, "~6"}, 0, 0, 6, 47},
    };
    // clang-format on
    for (const PassCase &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Headless.events.clear();
        script = ScriptedPlatform();
        if (c.deathKey) script.type(c.deathKey);
        attempts = {c.attempt};
        CurrentScreen = c.screen;
        Settings.level = c.screen;
        Sequence.score = c.score;

        EXPECT_EQ(screen_sequence_pass(stand_in_play_screen), c.leaves);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].screen, c.screen);
        EXPECT_EQ(calls[0].score, c.score);
        EXPECT_EQ(calls[0].moveLimit, c.screen * 10);
        EXPECT_EQ(calls[0].keyLetters, "wsad");
        EXPECT_EQ(calls[0].name, "Screen " + std::to_string(c.screen) + "\n");
        EXPECT_EQ(CurrentScreen, c.nextScreen);
        EXPECT_EQ(Settings.level, c.leaves ? c.screen : c.nextScreen);
        if (!c.leaves) {
            EXPECT_EQ(Sequence.score, c.nextScore);
        }
        std::vector<std::string> deaths = shown(PresentEvent::Death);
        EXPECT_EQ(deaths.size(), c.deathKey ? 1u : 0u);
        if (c.deathKey && !deaths.empty()) {
            EXPECT_EQ(deaths[0], c.attempt.outcome);
        }
        EXPECT_EQ(script.keysRead, c.deathKey ? 1 : 0);
    }
}

TEST_F(SequenceTest, MissingScreenStartsTheSetAgain) {
    // A starting level 7 that the set lacks: screen 1 follows, at level 1 with
    // its music.
    write_file("screens/screen.2", read_file("screens/screen.1"));
    CurrentScreen = 7;
    Settings.midi = 1;
    attempts = {{5, nullptr}};
    script.type('m');  // for the message box
    EXPECT_EQ(screen_sequence_pass(stand_in_play_screen), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].screen, 1);
    EXPECT_EQ(shown(PresentEvent::Music), std::vector<std::string>{""});
    EXPECT_EQ(calls[0].moveLimit, 10);
    EXPECT_EQ(shown(PresentEvent::Message), std::vector<std::string>{"File for screen 7 unavailable."});
    EXPECT_EQ(CurrentScreen, 2);
    EXPECT_FALSE(script.ranOut);
}

TEST_F(SequenceTest, NoScreenAtAll) {
    remove("screens/screen.1");
    CurrentScreen = 3;
    Sequence.score = 50;
    Game.scoreAtStart = 999;  // left from an earlier attempt: not used, nothing was played
    script.type_text("mm");   // the two message boxes
    script.type('x');         // the death screen: try again
    EXPECT_EQ(screen_sequence_pass(stand_in_play_screen), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(shown(PresentEvent::Message),
              (std::vector<std::string>{"File for screen 3 unavailable.", "File for screen 1 unavailable."}));
    EXPECT_EQ(shown(PresentEvent::Death), std::vector<std::string>{MISSING_SCREEN_CAUSE});
    EXPECT_EQ(CurrentScreen, 1);
    EXPECT_EQ(Sequence.score, 50);
    EXPECT_FALSE(script.ranOut);

    // Screen 1 is tried again, once per pass; ESC on the death screen leaves.
    Headless.events.clear();
    script.type('m');
    script.type(GKEY_ESC);
    EXPECT_EQ(screen_sequence_pass(stand_in_play_screen), 1);
    EXPECT_EQ(shown(PresentEvent::Message), std::vector<std::string>{"File for screen 1 unavailable."});
    EXPECT_TRUE(calls.empty());
}

TEST_F(SequenceTest, RunUntilThePlayerLeaves) {
    CurrentScreen = 5;
    attempts = {{10, nullptr}, {3, "a falling boulder"}, {4, "~12"}, {8, nullptr}, {1, "quitting the game"}};
    script.type('x');       // death screen after the boulder: play on
    script.type('m');       // message box for screen 13
    script.type(GKEY_ESC);  // death screen after quitting: leave
    run_screen_sequence(stand_in_play_screen);
    std::vector<int> screens, scores;
    for (const Call &c : calls) screens.push_back(c.screen), scores.push_back(c.score);
    // screen 13 has no file: the set starts again at screen 1
    EXPECT_EQ(screens, (std::vector<int>{5, 6, 6, 12, 1}));
    EXPECT_EQ(scores, (std::vector<int>{0, 10, 10, 14, 22}));
    EXPECT_EQ(CurrentScreen, 1);
    EXPECT_TRUE(script.keys.empty());
    EXPECT_FALSE(script.ranOut);
}

// The same table's main rows with the real turn loop: a death restores the score
// that the attempt started with, a completion keeps its bonus.
class SequenceWithTurnLoopTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        reset_engine();
        Sequence = ScreenSequenceState();
        strcpy(LevelDirectory, "./screens");
        Headless.dialogsReadKeys = true;
        std::string file = std::string(40, '#') + "\n#@::*X" + std::string(34, '#') + "\n";
        for (int r = 2; r < GridRows; r++) file += std::string(40, '#') + "\n";
        write_file("screens/screen.1", file + "Dig\n");
    }
    void TearDown() override {
        platform_use_terminal();
        TempDirTest::TearDown();
    }
    std::vector<std::string> shown(PresentEvent::Kind kind) {
        std::vector<std::string> texts;
        for (const PresentEvent &e : Headless.events)
            if (e.kind == kind) texts.push_back(e.text);
        return texts;
    }
};

TEST_F(SequenceWithTurnLoopTest, DeathCompletionAndLeaving) {
    ScriptedPlatform &script = test_script();
    script.type_text("ll");
    script.type(GKEY_ESC);  // quitting the game
    script.type('x');       // death screen: play on
    EXPECT_EQ(screen_sequence_pass(play_screen), 0);
    EXPECT_EQ(CurrentScreen, 1);
    EXPECT_EQ(Sequence.score, 0);  // the two dust cells do not count

    // The set has only screen 1: after it, the set is complete and starts again.
    script.type_text("llll");  // dust, dust, the diamond, the exit
    script.type('c');          // completion screen
    script.type('m');          // the set's box
    EXPECT_EQ(screen_sequence_pass(play_screen), 0);
    EXPECT_EQ(CurrentScreen, 1);
    EXPECT_EQ(Settings.level, 1);
    EXPECT_GE(Sequence.score, 252);
    const int completedScore = Sequence.score;

    script.type(GKEY_ESC);  // quitting screen 1
    script.type(GKEY_ESC);  // death screen: leave
    EXPECT_EQ(screen_sequence_pass(play_screen), 1);
    EXPECT_EQ(CurrentScreen, 1);
    EXPECT_EQ(Sequence.score, completedScore);
    EXPECT_EQ(shown(PresentEvent::Death),
              (std::vector<std::string>{"quitting the game", "quitting the game"}));
    EXPECT_EQ(shown(PresentEvent::Message), std::vector<std::string>{"Set complete! 0 of 1 solved. Score: " +
                                                                     std::to_string(completedScore)});
    EXPECT_FALSE(script.ranOut);
}

// On the last screen of the set, a death taken back with Ctrl-Z on its box and
// then a completion: the set is complete, and the first screen's music starts
// once, from the completion.
TEST_F(SequenceWithTurnLoopTest, CompletionAfterATakenBackDeathEndsTheSet) {
    std::string file =
        std::string(40, '#') + "\n#@*X" + std::string(36, '#') + "\n#!" + std::string(38, '#') + "\n";
    for (int r = 3; r < GridRows; r++) file += std::string(40, '#') + "\n";
    write_file("screens/screen.1", file + "Mine\n");
    Settings.midi = 1;
    ScriptedPlatform &script = test_script();
    script.type('j');        // onto the mine
    script.type(CtrlZKey);   // death screen: take the move back
    script.type_text("ll");  // the diamond, the exit
    script.type('c');        // completion screen
    script.type('m');        // the set's box
    EXPECT_EQ(screen_sequence_pass(play_screen), 0);
    EXPECT_EQ(shown(PresentEvent::Death), std::vector<std::string>{"an exploding landmine"});
    EXPECT_EQ(shown(PresentEvent::Message), std::vector<std::string>{"Set complete! 0 of 1 solved. Score: " +
                                                                     std::to_string(Sequence.score)});
    EXPECT_EQ(shown(PresentEvent::Music).size(), 1u);
    EXPECT_EQ(CurrentScreen, 1);
    EXPECT_EQ(Settings.level, 1);
    EXPECT_EQ(Sequence.score, 260);
    EXPECT_TRUE(script.keys.empty());

    script.type(GKEY_ESC);  // quitting screen 1 again
    script.type(GKEY_ESC);  // death screen: leave
    EXPECT_EQ(screen_sequence_pass(play_screen), 1);
    EXPECT_EQ(shown(PresentEvent::Music).size(), 1u);
    EXPECT_FALSE(script.ranOut);
}

}  // namespace
