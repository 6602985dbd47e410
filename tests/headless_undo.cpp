// SPDX-License-Identifier: GPL-2.0-or-later
// Undo (Ctrl-Z): the last world turn taken back by playing the attempt again
// without it, unseen and unheard, then one whole redraw; from a death's box
// too; not into a playback or past a restored game.
#include "support/headless_fixture.h"

#include <cstring>
#include <string>

#include "config/settings.h"
#include "engine/recording.h"
#include "platform/platform.h"
#include "present/present.h"
#include "play/play.h"
#include "shell/shell.h"
#include "support/tempdir.h"
#include "screen/grid.h"
#include <algorithm>

namespace {

using Undo = HeadlessTest;

const int Z = CtrlZKey;

// A boulder that falls when the explorer digs under it, dust, a baby monster
// walking round a pillar.
void load_busy_screen(void) {
    load_screen({"#:::O::::", "#@:::::::", "#::::  # ", "#:::: S  ", "#::::    ", "#########"}, '#');
}

TEST_F(Undo, TakesBackTurnsToExactlyTheEarlierState) {
    // The boulder falls after the fourth key; the baby monster walks all along.
    // With a move limit and without one (where the moves made are counted).
    const char *keys = "lllljjhh";
    for (int limit : {30, 0}) {
        for (int back = 1; back <= 8; back++) {
            SCOPED_TRACE("limit " + std::to_string(limit) + " back " + std::to_string(back));
            reset_engine();
            load_busy_screen();
            std::string shorter(keys, strlen(keys) - back);
            Attempt expected = play(shorter.c_str(), limit);
            std::string expectedRecording(RecordBuffer, RecordPos);

            reset_engine();
            load_busy_screen();
            std::vector<int> typed(keys, keys + strlen(keys));
            typed.insert(typed.end(), back, Z);
            Attempt undone = play(typed, limit);
            EXPECT_EQ(undone.grid, expected.grid);
            EXPECT_EQ(undone.score, expected.score);
            EXPECT_EQ(undone.state.movesLeft, expected.state.movesLeft);
            EXPECT_EQ(undone.state.movesMade, expected.state.movesMade);
            EXPECT_EQ(undone.state.explorerX, expected.state.explorerX);
            EXPECT_EQ(undone.state.explorerY, expected.state.explorerY);
            EXPECT_EQ(undone.state.diamondsCollected, expected.state.diamondsCollected);
            EXPECT_EQ(std::string(RecordBuffer, RecordPos), expectedRecording);
        }
    }
}

// Long attempts keep copies of the world along the way; taking turns back must
// come to the same world on either side of a copy, and after playing on across
// one again. Each case is typed keys then Ctrl-Zs, in segments.
TEST_F(Undo, LongAttemptsTakeBackAcrossTheKeptCopies) {
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> segments;  // (keys typed, Ctrl-Z pressed)
    };
    const Case cases[] = {
        {"to_just_after_a_copy", {{600, 88}}},
        {"to_just_before_a_copy", {{600, 89}}},
        {"to_the_first_copy_and_before", {{600, 344}, {0, 1}}},
        {"to_the_start", {{600, 600}}},
        {"back_across_a_copy_on_again_and_back", {{520, 10}, {20, 15}, {300, 40}}},
    };
    const char pattern[] = "lljjhhkk";  // a square dug and walked round; the baby monster walks on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> typed, kept;
        int n = 0;
        for (auto [keys, undos] : c.segments) {
            for (int i = 0; i < keys; i++, n++) {
                typed.push_back(pattern[n % 8]);
                kept.push_back(pattern[n % 8]);
            }
            typed.insert(typed.end(), undos, Z);
            kept.resize(kept.size() - std::min((size_t)undos, kept.size()));
        }
        reset_engine();
        load_busy_screen();
        Attempt expected = play(kept, 0);
        reset_engine();
        load_busy_screen();
        Attempt undone = play(typed, 0);
        EXPECT_EQ(undone.grid, expected.grid);
        EXPECT_EQ(undone.score, expected.score);
        EXPECT_EQ(undone.state.explorerX, expected.state.explorerX);
        EXPECT_EQ(undone.state.explorerY, expected.state.explorerY);
        EXPECT_EQ(undone.outcome, expected.outcome);
    }
}

TEST_F(Undo, CatchingUpDrawsPausesAndPlaysNothingThenRedrawsOnce) {
    // The same keys with and without a final Ctrl-Z: the undo adds one whole
    // redraw and not a single cell, pause or sound of the turns it plays again.
    auto count = [](const Attempt &a, PresentEvent::Kind kind) {
        return std::count_if(a.events.begin(), a.events.end(),
                             [kind](const PresentEvent &e) { return e.kind == kind; });
    };
    load_busy_screen();
    Settings.pause1 = 40;
    Attempt plain = play({'l', 'l', 'l', 'l', 'j'}, 0);
    reset_engine();
    load_busy_screen();
    Settings.pause1 = 40;
    Attempt undone = play({'l', 'l', 'l', 'l', 'j', Z}, 0);
    ASSERT_GT(count(plain, PresentEvent::Wait), 0);
    for (PresentEvent::Kind kind : {PresentEvent::DrawCell, PresentEvent::Wait, PresentEvent::Sound})
        EXPECT_EQ(count(undone, kind), count(plain, kind)) << "event kind " << kind;
    EXPECT_EQ(count(undone, PresentEvent::Redraw), count(plain, PresentEvent::Redraw) + 1);
}

TEST_F(Undo, CatchingUpPrintsNothingOnTheConsole) {
    // A teleport without an arrival point only vanishes, with a console note:
    // the note belongs to the turn as played, not to each undo after it.
    load_screen({"@T"});
    Attempt a = play({'l', ' ', ' ', Z}, 0);
    size_t notes = 0;
    for (size_t at = a.out.find("Teleport out of order"); at != std::string::npos;
         at = a.out.find("Teleport out of order", at + 1))
        notes++;
    EXPECT_EQ(notes, 1u) << a.out;
}

TEST_F(Undo, NothingToTakeBackRingsTheBellAndAPlaybackDeathStays) {
    load_busy_screen();
    Attempt a = play({Z, 'l', Z, Z}, 0);
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(std::string(RecordBuffer, RecordPos), "");
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\a'), 2)
        << "a Ctrl-Z with nothing to take back rings the bell";

    // A death during a playback: its box cannot take the move back.
    reset_engine();
    load_screen({"@!"});
    memcpy(RecordBuffer, "l)", 2);
    RecordEnd = 2;
    RecordPos = 0;
    PlayMode = PlaybackMode;
    Attempt played = play_script();
    EXPECT_EQ(played.outcome, "an exploding landmine");
    EXPECT_EQ(end_can_be_taken_back(), 0);
}

class UndoSequence : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        reset_engine();
        strcpy(LevelDirectory, "./screens");
        std::string rows = "@!\n \n";
        for (int r = 2; r < 16; r++) rows += "#\n";
        write_file("screens/screen.1", rows + "Mined\n");
    }
};

TEST_F(UndoSequence, TheDeathBoxTakesTheFatalMoveBack) {
    // The screen sequence: the landmine kills, Ctrl-Z on the box brings the
    // explorer back beside it, he steps down and the next ESC ends the game.
    Headless.dialogsReadKeys = true;
    for (int k : {(int)'l', Z, (int)'j', (int)GKEY_ESC, (int)GKEY_ESC}) test_script().type(k);
    int left = screen_sequence_pass(play_screen);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(Game.explorerX, 0);
    EXPECT_EQ(Game.explorerY, 1);
    EXPECT_EQ(Game.killed, 0);
    EXPECT_EQ(std::string(Game.causeText), "quitting the game");
    EXPECT_EQ(std::string(RecordBuffer, RecordPos), "j");
}

TEST_F(UndoSequence, TheQuitBoxTakesBackOnlyTheQuit) {
    // ESC after a step down: Ctrl-Z on its box resumes with the step kept, the
    // next ESC and ESC end the game.
    Headless.dialogsReadKeys = true;
    for (int k : {(int)'j', (int)GKEY_ESC, Z, (int)GKEY_ESC, (int)GKEY_ESC}) test_script().type(k);
    EXPECT_EQ(screen_sequence_pass(play_screen), 1);
    EXPECT_EQ(Game.explorerY, 1);
    EXPECT_EQ(std::string(RecordBuffer, RecordPos), "j");
}

TEST_F(UndoSequence, CtrlZTakesBackTheRestartAndThenItsTurns) {
    // A step down, F4: the new attempt starts afresh. Its first Ctrl-Z brings
    // the abandoned attempt back (the step and its recording), the second takes
    // the step back; the quit box then offers the ESC back.
    Headless.dialogsReadKeys = true;
    Headless.log = true;
    for (int k : {(int)'j', (int)GKEY_F4}) test_script().type(k);
    EXPECT_EQ(screen_sequence_pass(play_screen), 0);
    EXPECT_EQ(CurrentScreen, 1);
    for (int k : {Z, (int)GKEY_ESC, (int)GKEY_ESC}) test_script().type(k);
    EXPECT_EQ(screen_sequence_pass(play_screen), 1);
    EXPECT_EQ(Game.explorerY, 1) << "the restart was not taken back";
    EXPECT_EQ(std::string(RecordBuffer, RecordPos), "j");
    EXPECT_EQ(Game.movesMade, 1);

    reset_engine();
    Headless.dialogsReadKeys = true;
    for (int k : {(int)'j', (int)GKEY_F4}) test_script().type(k);
    screen_sequence_pass(play_screen);
    for (int k : {Z, Z, (int)GKEY_ESC, (int)GKEY_ESC}) test_script().type(k);
    EXPECT_EQ(screen_sequence_pass(play_screen), 1);
    EXPECT_EQ(Game.explorerY, 0) << "Ctrl-Z after the restart's did not take the step back";
    EXPECT_EQ(Game.explorerX, 0);
    EXPECT_EQ(std::string(RecordBuffer, RecordPos), "");
}

TEST_F(UndoSequence, TheDeathBoxSaysWhatCtrlZTakesBack) {
    Headless.log = true;
    Headless.dialogsReadKeys = true;
    for (int k : {(int)'l', Z, (int)GKEY_ESC, (int)'x'}) test_script().type(k);
    screen_sequence_pass(play_screen);
    std::vector<int> kinds;
    for (const PresentEvent &e : Headless.events)
        if (e.kind == PresentEvent::Death) kinds.push_back(e.a);
    EXPECT_EQ(kinds, (std::vector<int>{MoveToTakeBack, QuitToTakeBack}));
}

}  // namespace
