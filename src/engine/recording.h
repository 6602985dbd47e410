// SPDX-License-Identifier: GPL-2.0-or-later
// recording.h: the move recording, playback bookkeeping and solution files.
//
// RecordBuffer lives for the whole run. The turn loop's next_key stores typed keys
// and takes played keys through the calls below; the command keys F4, F5, ')',
// Ctrl-L, Ctrl-R and Ctrl-W act on it; completing a screen stores its solution.
//
// A recording is one byte per recorded turn: a movement letter, a space for a
// turn without a movement key, and the end marker ')' where a replay stops. The
// buffer always holds the movement letters in their canonical form k, j, h, l
// (up, down, left, right), whatever KeyLetters are: record_byte turns a typed
// movement letter into its canonical letter and play_next_byte turns it back, so
// recordings and solution files keep their moves under any movement keys.
//
// RecordEnd is one past the last byte that write_solution_file writes:
//  - after a recorded byte, RecordPos (the recording ends with its newest key);
//  - after an end marker was placed (restart, death, completion), one past the
//    marker, so a written file replays exactly what F5 would replay;
//  - after a playback stopped at its marker, the marker's index (the next typed
//    key overwrites the marker);
//  - after a load with bytes, the number of bytes loaded.
// Every end marker lies inside the buffer: a marker that would go past its end
// goes on its last byte, one that would go before its start on its first byte.
#pragma once
#include <vector>

#include "platform/platform.h"
#include "screen/notice.h"

enum { RecordBufferSize = 8192, SolutionReadMax = RecordBufferSize - 1 };
enum { EndMarker = KEY_END_MARKER };
enum { KeyboardMode = 1, PlaybackMode = 2 };

extern char *RecordBuffer;        // RecordBufferSize bytes, allocated at start-up
extern int RecordPos;             // index of the next byte to store or play
extern int RecordEnd;             // index of the end of the recorded data
extern int PlayMode;              // KeyboardMode or PlaybackMode
extern int PlaybackAvailable;     // 1 while F5 has something to play
extern int SolutionStoreEnabled;  // 0 in the replay tool: completions write no file

// Allocates RecordBuffer (zeroed) and puts RecordEnd at its start.
void allocate_record_buffer(void);
// The recording as a run starts: an empty buffer (allocated if need be), keyboard
// mode, nothing to play back. SolutionStoreEnabled is the caller's.
void reset_recording(void);

// Keyboard mode: call once for every key that is recorded, with the typed
// movement letter (one of KeyLetters, cursor keys already turned into theirs) or
// a space. Stores the byte (a movement letter as its canonical letter) at
// RecordPos and advances RecordPos; RecordEnd := RecordPos. If PlaybackAvailable
// was 1 it becomes 0 and the key bar is redrawn here. Returns 1 when the byte was
// stored, 0 when the buffer is full: then nothing changes, and the caller still
// uses the move and makes the turn as for a recorded key.
int record_byte(char b);

// Playback mode: the next byte to play, as a signed character, and RecordPos
// advances past it. A canonical letter comes back as the key code of the
// current KeyLetters letter (0-255, as typed); any other byte as it stands,
// except that a zero byte comes back as EndMarker. At the end of the buffer it
// returns EndMarker without advancing.
// The caller does the pause2 wait and uses a move for bytes other than ' ' and
// EndMarker, then handles the byte as a typed key (EndMarker: call
// end_playback_at_marker).
int play_next_byte(void);

// F4. With RecordPos past the start: the end marker goes at RecordPos, RecordEnd
// just past it, PlaybackAvailable := 1. With RecordPos at the start nothing
// changes. The caller redraws nothing; the next attempt's set-up does.
void mark_restart(void);

// A death (call it at every death, in either mode). Keyboard mode: the end
// marker goes two bytes before RecordPos, over the second-to-last key (the
// last two keys are not replayed), RecordEnd just past it. Playback mode: no
// marker. Either way PlaybackAvailable := 1; PlayMode stays as it is, so a death
// during a playback replays again in the next attempt.
void mark_death(void);

// ')' played in playback mode (a marker, a zero byte or the buffer's end):
// PlayMode := KeyboardMode, RecordPos moves back onto the marker (it stays at the
// buffer's end when the end was played), RecordEnd := RecordPos. The next typed
// key is recorded over the marker. Does nothing in keyboard mode.
void end_playback_at_marker(void);

// The exit rule, when the screen is completed (typed or played): keyboard mode,
// PlaybackAvailable := 0, the end marker right after the last key (RecordPos
// stays on it), the ScreenCompleted sound when audio is on. The keys of the
// attempt followed by the marker become the screen's solution file when there
// is none (FirstSolution) or when the old file's size - 5 is above the number
// of keys (BetterSolution); otherwise nothing is written (SolutionKept). A
// recording that filled the buffer (it lost keys, so its file would not
// replay) is never stored (SolutionTooLong). A kept file counts only when it
// still completes the screen from its start (a stale one is replaced as if it
// were longer), and new keys replace it only when they complete the screen from
// its start too: after a restored game or a load in the middle of the attempt
// they may not, and then nothing is stored (SolutionNotFromStart). Returns the
// completion box's kind;
// a failed write fills *notice instead, and then no box is to be shown. With
// SolutionStoreEnabled 0 no file is written, the kinds are the same. The
// solution files never show anything themselves: the turn loop shows the box
// or the notice.
int complete_recording(int screenNumber, FileNotice *notice);

// Plays the recorded bytes keys[0..count) (up to an end marker or a zero byte)
// from the start of screen n of the level directory, with nothing drawn, paused,
// heard or stored, and puts the running attempt back as it was. 1 when they
// complete the screen, 0 when they do not or the screen cannot be read.
int recorded_keys_complete(int screenNumber, const char *keys, int count);
// Is b a byte recordings and solution files hold: a canonical letter k, j, h,
// l, the wait or the end marker?
bool recordable_byte(char b);
// The key a recorded byte stands for: a canonical letter as the KeyLetters
// letter that types it, any other byte as it stands.
int recorded_key(char b);

// Can the recording be written as a solution file? 0, or -1 with the box notice
// that says why not: nothing recorded, or more than SolutionReadMax bytes,
// which the reader would not take. The turn loop asks before the name prompt.
int recording_writable(FileNotice *notice);

// Writes RecordBuffer up to RecordEnd to the file name, canonical letters,
// spaces and markers only, replacing the old file only once the new one is
// complete; a new file gets rw-r--r-- (less the umask). Returns 0, or -1 with
// the Failure notice "Solution not saved in <name>: <the system's reason>", or
// with recording_writable's notice (and nothing written).
int write_solution_file(const char *name, FileNotice *notice);
// The loading of a solution file named by path: the file is read into a buffer
// of its own; only when the read succeeded, gave at least one byte, no more
// than SolutionReadMax (the buffer keeps one for the end marker: a longer file
// is refused whole, "Not a solution file: more than 8191 moves.") and every
// byte is one the game records
// (k, j, h, l, space, the end marker) does it replace RecordBuffer (zeroed
// beyond the bytes), the status notice "Read in %d moves.", the end marker goes
// after them, RecordEnd := their count and the count is returned. Otherwise the
// box notice "Read error on file.", "File empty." or "Not a solution file:
// byte N is not a move." and -1, with the recording unchanged. Only a regular file is read.
// RecordPos, PlayMode and PlaybackAvailable do not change. ownFile chooses the
// message for a file that cannot be opened: 1 "No solution file available
// yet.", 0 "File cannot be opened for reading.".
int read_solution_file(const char *path, int ownFile, FileNotice *notice);
// A solution file read whole, as read_solution_file and the check of a kept
// file take it: SolutionLoaded with its bytes in *bytes, else why not, or the
// position (from 1) of the first byte that is no move. Only a regular file is
// read.
enum {
    SolutionLoaded = 0,
    SolutionUnopened = -1,
    SolutionReadFailed = -2,
    SolutionEmpty = -3,
    SolutionOverlong = -4
};
int load_solution_bytes(const char *path, std::vector<char> *bytes);
// The size in bytes of the screen's own solution file (held at INT_MAX); 0 when
// there is none or it is not a regular file.
int solution_file_size(int n);
// The solutions shipped with the game, one per screen of each level set:
// "<LevelDirectory>/shipped/path.<n>". They give the par, and a stuck player
// can watch one.
#define SHIPPED_SOLUTION_FOLDER "shipped"
void shipped_solution_name(char *buffer, int size, int n);
// The moves (movement letters up to the first end marker) of the solution file
// at path; -1 when it cannot be opened.
int solution_moves(const char *path);
// The par of screen n: the moves (movement letters) of its shipped solution;
// -1 when none is shipped.
int shipped_solution_moves(int n);
// The screen's own solution file name, "<LevelDirectory>/solu/path.<n>".
void solution_file_name(char *buffer, int size, int n);
