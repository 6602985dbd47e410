// SPDX-License-Identifier: GPL-2.0-or-later
// The recording's bookkeeping, driven call by call the way the turn loop drives
// it: where the end markers go, what a playback reads and where it stops, and the
// buffer's edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/recording.h"
#include "engine/state.h"
#include "headless/headless.h"
#include "config/settings.h"

namespace {

// One step per character, as the turn loop would call the recording:
//   a letter or a space  record_byte (keyboard mode)
//   P                    one playback turn: play_next_byte, then
//                        end_playback_at_marker when it returned ')'
//   T                    a key typed during a playback takes over (PlayMode 1)
//   4                    F4: mark_restart
//   D                    death: mark_death
//   N                    a new attempt: RecordPos back to the start
//   5                    F5: playback mode
//   <                    RecordPos back by one (to start a playback near the end)
//   C                    the exit reached: complete_recording
struct BookCase {
    const char *name;
    const char *keyLetters;
    int startPos;  // RecordPos before the steps; the bytes before it are 'l'
    const char *steps;
    int windowStart;     // where the compared part of the buffer begins
    const char *buffer;  // expected bytes from windowStart; '.' is a zero byte
    const char *played;  // what the P steps returned
    int pos, end, available, mode;
};
void PrintTo(const BookCase &c, std::ostream *os) { *os << c.name; }

// clang-format off
const BookCase BookCases[] = {
    // l, l, x (a space), j, then killed in the turn of the j: the marker takes
    // the space, the next attempt replays l, l and stops on the marker.
    {"death_marks_second_to_last", "kjhl", 0, "ll jD", 0, "ll)j.", "", 4, 3, 1, 1},
    {"death_replay_stops_at_marker", "kjhl", 0, "ll jDN5PPP", 0, "ll)j.", "ll)", 2, 2, 0, 1},
    {"death_during_playback_keeps_mode", "kjhl", 0, "lj4N5PD", 0, "lj).", "l", 1, 3, 1, 2},
    // l, j, F4: the marker goes after the j; F5 replays both and the next key
    // is recorded over the marker.
    {"restart_marks_after_last", "kjhl", 0, "lj4", 0, "lj).", "", 2, 3, 1, 1},
    {"restart_replay_then_type", "kjhl", 0, "lj4N5PPPk", 0, "ljk.", "lj)", 3, 3, 0, 1},
    {"restart_without_keys", "kjhl", 0, "4", 0, "..", "", 0, 0, 0, 1},
    // A key during a playback: it is recorded at RecordPos over the old moves.
    {"take_over", "kjhl", 0, "lljj4N5PTh", 0, "lhjj).", "l", 2, 2, 0, 1},
    {"zero_byte_ends_playback", "kjhl", 0, "lN5PP", 0, "l..", "l)", 1, 1, 0, 1},
    // Completion: the marker right after the move into the exit.
    {"completion", "kjhl", 0, "lljjlC", 0, "lljjl).", "", 5, 6, 0, 1},
    {"completion_by_playback", "kjhl", 0, "lljjl4N5PPPC", 0, "llj)l).", "llj", 3, 4, 0, 1},
    // Movement letters are kept canonical and played as the current ones.
    {"canonical_letters", "wsad", 0, "wsad 4N5PPPPPP", 0, "kjhl ).", "wsad )", 5, 5, 0, 1},
    // The buffer's edges.
    {"full_buffer_records_nothing", "kjhl", RecordBufferSize, "jk", RecordBufferSize - 2,
     "ll", "", RecordBufferSize, 0, 0, 1},
    {"restart_on_full_buffer", "kjhl", RecordBufferSize, "4", RecordBufferSize - 2, "l)", "",
     RecordBufferSize, RecordBufferSize, 1, 1},
    {"completion_on_full_buffer", "kjhl", RecordBufferSize, "C", RecordBufferSize - 2, "l)", "",
     RecordBufferSize - 1, RecordBufferSize, 0, 1},
    {"death_after_one_key", "kjhl", 0, "lD", 0, ")", "", 1, 1, 1, 1},
    {"death_without_keys", "kjhl", 0, "D", 0, ").", "", 0, 1, 1, 1},
    {"death_on_full_buffer", "kjhl", RecordBufferSize, "D", RecordBufferSize - 3, "l)l", "",
     RecordBufferSize, RecordBufferSize - 1, 1, 1},
    {"playback_stops_at_buffer_end", "kjhl", RecordBufferSize, "<<5PPPl", RecordBufferSize - 2,
     "ll", "ll)", RecordBufferSize, RecordBufferSize, 0, 1},
    {"marker_on_last_byte_played", "kjhl", RecordBufferSize, "4<<5PP", RecordBufferSize - 2,
     "l)", "l)", RecordBufferSize - 1, RecordBufferSize - 1, 0, 1},
};
// clang-format on

class RecordingBookkeeping : public ::testing::TestWithParam<BookCase> {
protected:
    void SetUp() override {
        reset_play_state();
        reset_recording();
        SolutionStoreEnabled = 0;
        Settings = SettingsRecord();
        strcpy(LevelDirectory, "/nonexistent");
        reset_headless();
        Headless.log = true;
        Headless.messagesToStderr = false;
    }
    void TearDown() override { strcpy(KeyLetters, "kjhl"); }
};

std::string window(int start, size_t length) {
    std::string s;
    for (size_t i = 0; i < length && start + (int)i < RecordBufferSize; i++) {
        char b = RecordBuffer[start + i];
        s += b == 0 ? '.' : b;
    }
    return s;
}

TEST_P(RecordingBookkeeping, FollowsTheSteps) {
    const BookCase &c = GetParam();
    strcpy(KeyLetters, c.keyLetters);
    memset(RecordBuffer, 'l', c.startPos);
    RecordPos = c.startPos;
    std::string played;
    for (const char *s = c.steps; *s; s++) {
        switch (*s) {
        case 'P': {
            int b = play_next_byte();
            played += (char)b;
            if (b == EndMarker) end_playback_at_marker();
            break;
        }
        case 'T': PlayMode = KeyboardMode; break;
        case '4': mark_restart(); break;
        case 'D': mark_death(); break;
        case 'N': RecordPos = 0; break;
        case '<': RecordPos--; break;
        case '5':
            PlayMode = PlaybackMode;
            PlaybackAvailable = 0;
            break;
        case 'C': {
            FileNotice notice;
            complete_recording(1, &notice);
            break;
        }
        default: record_byte(*s); break;
        }
    }
    EXPECT_EQ(window(c.windowStart, strlen(c.buffer)), c.buffer);
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(RecordPos, c.pos);
    EXPECT_EQ(RecordEnd, c.end);
    EXPECT_EQ(PlaybackAvailable, c.available);
    EXPECT_EQ(PlayMode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingBookkeeping, ::testing::ValuesIn(BookCases),
                         [](const ::testing::TestParamInfo<BookCase> &info) {
                             return std::string(info.param.name);
                         });

// Overwriting an available playback takes the "playback" word off the key bar
// once; a full buffer, which records nothing, leaves it.
TEST(RecordingKeyBar, RedrawnWhenThePlaybackIsOverwritten) {
    if (!RecordBuffer) allocate_record_buffer();
    reset_headless();
    Headless.log = true;
    RecordPos = RecordBufferSize;
    PlaybackAvailable = 1;
    EXPECT_EQ(record_byte('l'), 0);
    EXPECT_EQ(PlaybackAvailable, 1);
    RecordPos = 0;
    EXPECT_EQ(record_byte('l'), 1);
    EXPECT_EQ(record_byte('l'), 1);
    EXPECT_EQ(PlaybackAvailable, 0);
    int keyBars = 0;
    for (const PresentEvent &e : Headless.events) keyBars += e.kind == PresentEvent::KeyBar;
    EXPECT_EQ(keyBars, 1);
    RecordPos = RecordEnd = 0;
    reset_headless();
}

}  // namespace
