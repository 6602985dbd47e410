// SPDX-License-Identifier: GPL-2.0-or-later
// settings.h: the eight settings kept in delvallg.ini, the level directory and
// the movement letters: the values the player chooses, which every part reads.
#pragma once
#include "platform/atomic_file.h"

struct SettingsRecord {
    int level = 1;      // starting screen; also chooses the music track
    int sprite = 0;     // 0 "baby explorer", other "girl explorer"
    int audio = 1;      // sound effects on/off
    int pause1 = 30;    // animation delay (ms) per one-cell step
    int pause2 = 80;    // playback delay (ms) per replayed move
    int directory = 1;  // 1 standard levels, 0 training levels
    int midi = 1;       // background music on/off
    int vga = 1;        // 1 = 640 x 480, 2 = 320 x 240; the drawing scale
};

extern SettingsRecord Settings;
extern char LevelDirectory[16];  // "./screens" or "./easy"

extern int CurrentScreen;   // the screen being played; read_settings starts it at level
extern char KeyLetters[5];  // up, down, left, right; "kjhl" by default (NEWKEYS)

// Can these be the movement letters? Exactly four printable ASCII characters,
// all different, none of them a key the turn loop gives a meaning of its own
// (S save, R restore, the end marker ')', the space of a wait turn). Returns
// nullptr, or why not.
const char *key_letters_problem(const char *letters);

// A designer's screen file played with --play (empty: the level sets are
// played), the file its solution is kept in, and the starting level the
// settings file had, which such a session leaves as it was.
enum { PlayedPathSize = 4096 };
extern char PlayedScreenFile[PlayedPathSize];
extern char PlayedSolutionFile[PlayedPathSize];
extern int LevelBeforePlayedFile;

#define SETTINGS_FILE_NAME "delvallg.ini"
#define DELVIRK_VERSION "4.00"

// The range of the two pauses (ms), in the file and in the options menu.
enum { PauseMax = 1000 };
// Levels read from the file are held within +-LevelBound.
enum { LevelBound = 1000000 };

// Reads delvallg.ini, or asks the first-run question when there is none (or
// when the name is not a regular file). Every value is brought into its range.
// A file that is there but cannot be read is said so on stderr and sets
// SettingsFileUnreadable: the defaults are used, no question is asked.
void read_settings(void);
extern int SettingsFileUnreadable;
// Writes the eight lines of delvallg.ini, replacing the old file only once the
// new one is complete. Returns 0, or -1 with the system's reason. With
// SettingsFileUnreadable nothing is written (0): the player's file stays.
int write_settings(char reason[WriteReasonSize]);
// LevelDirectory from the directory setting.
void choose_level_directory(void);
// The first-run question on the console; sets vga. Without a terminal and
// without an answer on standard input (a start from the desktop's menu) the
// answer is the window's: DisplayQuestionPending is set, vga is 2 until then.
void ask_display_mode(void);
extern int DisplayQuestionPending;
