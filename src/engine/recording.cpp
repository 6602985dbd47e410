// recording.cpp: the move recording and solution files.
#include "engine/recording.h"
#include <cstdlib>

char *RecordBuffer = nullptr;
int RecordPos = 0, RecordEnd = 0, PlayMode = KeyboardMode, PlaybackAvailable = 0;
int SolutionStoreEnabled = 1;

void allocate_record_buffer(void) { RecordBuffer = (char *)calloc(RecordBufferSize, 1); RecordEnd = 0; }
int record_byte(char) { return 0; }  // TODO
int play_next_byte(void) { return EndMarker; }  // TODO
void mark_restart(void) {}
void mark_death(void) {}
void end_playback_at_marker(void) {}
void complete_recording(int) {}
void write_solution(int) {}
int read_solution(int) { return -1; }
int solution_file_size(int) { return 0; }
