// recording.h: the move recording, playback bookkeeping and solution files.
//
// RecordBuffer lives for the whole run. The turn loop's next_key stores typed keys
// and takes played keys through the calls below; the command keys F4, F5, ')',
// Ctrl-L, Ctrl-R and Ctrl-W act on it; completing a screen stores its solution.
#pragma once

enum { RecordBufferSize = 8192, SolutionReadMax = RecordBufferSize - 1 };
enum { EndMarker = ')' };
enum { KeyboardMode = 1, PlaybackMode = 2 };

extern char *RecordBuffer;     // RecordBufferSize bytes, allocated at start-up
extern int RecordPos;          // index of the next byte to store or play
extern int RecordEnd;          // index of the end of the recorded data
extern int PlayMode;           // KeyboardMode or PlaybackMode
extern int PlaybackAvailable;  // 1 while F5 has something to play
extern int SolutionStoreEnabled;  // 0 in the replay tool: completions write no file

// Allocates RecordBuffer (zeroed) and puts RecordEnd at its start.
void allocate_record_buffer(void);

// Keyboard mode: stores one byte at RecordPos. Returns 1 when a byte was stored,
// 0 when the buffer is full.
int record_byte(char b);
// Playback mode: the next byte to play (signed), advancing RecordPos; the end of
// the buffer plays as the end marker.
int play_next_byte(void);

// End markers for the ways an attempt ends (see recording.cpp).
void mark_restart(void);          // F4
void mark_death(void);            // death in keyboard mode
void end_playback_at_marker(void);  // ')' played in playback mode
void complete_recording(int screenNumber);

// Solution files: n > 0 the screen's own file, n < 1 a name asked for.
void write_solution(int n);
int read_solution(int n);
int solution_file_size(int n);
