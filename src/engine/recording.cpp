// SPDX-License-Identifier: GPL-2.0-or-later
// recording.cpp: the move recording, its end markers and the solution files.
//
// Owns RecordBuffer, RecordPos, RecordEnd, PlayMode, PlaybackAvailable and
// SolutionStoreEnabled. Outside this file only the turn's side changes them:
// the set-up moves RecordPos back to the start and a stopped playback returns
// to keyboard mode (engine/turn.cpp); the turn loop (play/play.cpp) switches to
// playback for F5, offers a playback after a load, and on undo moves RecordPos
// and RecordEnd back to a turn's start or puts the whole recording back as it
// was before a death; the game's start and the replay tool choose the mode. The
// buffer holds movement letters in their canonical form (see recording.h).
#include "engine/recording.h"

#include "config/settings.h"
#include "present/present.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

char *RecordBuffer = nullptr;
int RecordPos = 0, RecordEnd = 0, PlayMode = KeyboardMode, PlaybackAvailable = 0;
int SolutionStoreEnabled = 1;

namespace {

// up, down, left, right, as recordings and solution files hold them
const char CanonicalLetters[] = "kjhl";

enum { FileNameSize = PlayedPathSize };

int movement_index(const char *letters, char b) {
    for (int i = 0; i < 4; i++)
        if (letters[i] == b) return i;
    return -1;
}

// A marker index kept inside the buffer.
int inside_buffer(int index) {
    if (index < 0) return 0;
    if (index >= RecordBufferSize) return RecordBufferSize - 1;
    return index;
}

// Puts the end marker at index (kept inside the buffer) and lets the written
// recording end right after it. Returns the index used.
int place_marker(int index) {
    index = inside_buffer(index);
    RecordBuffer[index] = EndMarker;
    RecordEnd = index + 1;
    return index;
}

}  // namespace

bool recordable_byte(char b) {
    return movement_index(CanonicalLetters, b) >= 0 || b == KEY_WAIT || b == EndMarker;
}

int load_solution_bytes(const char *path, std::vector<char> *bytes) {
    bytes->clear();
    FILE *f = open_regular_file(path);
    if (!f) return SolutionUnopened;
    // One byte more than the reader takes tells a file that is too long from
    // one that just fits.
    std::vector<char> loaded(SolutionReadMax + 1);
    size_t count = fread(loaded.data(), 1, loaded.size(), f);
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return SolutionReadFailed;
    if (count == 0) return SolutionEmpty;
    if (count > (size_t)SolutionReadMax) return SolutionOverlong;
    for (size_t i = 0; i < count; i++)
        if (!recordable_byte(loaded[i])) return (int)i + 1;
    loaded.resize(count);
    bytes->swap(loaded);
    return SolutionLoaded;
}

namespace {

// Does the screen's own file, as it stands, complete the screen from its start?
bool kept_solution_completes(int n) {
    char name[FileNameSize];
    solution_file_name(name, sizeof name, n);
    std::vector<char> kept;
    if (load_solution_bytes(name, &kept) != SolutionLoaded) return false;
    return recorded_keys_complete(n, kept.data(), (int)kept.size()) != 0;
}

// The bytes write_solution_file writes: the recording up to RecordEnd, what a
// solution file holds only.
std::string recording_file_bytes(void) {
    std::string bytes;
    int end = RecordEnd < RecordBufferSize ? RecordEnd : RecordBufferSize;
    for (int i = 0; i < end; i++)
        if (recordable_byte(RecordBuffer[i])) bytes += RecordBuffer[i];
    return bytes;
}

}  // namespace

void allocate_record_buffer(void) {
    RecordBuffer = (char *)calloc(RecordBufferSize, 1);
    RecordEnd = 0;
}

int record_byte(char b) {
    // A full buffer records nothing more in this attempt; the key still acts.
    if (RecordPos >= RecordBufferSize) return 0;
    int i = movement_index(KeyLetters, b);
    RecordBuffer[RecordPos++] = i >= 0 ? CanonicalLetters[i] : b;
    RecordEnd = RecordPos;
    if (PlaybackAvailable) {
        // The recording F5 would play is being overwritten.
        PlaybackAvailable = 0;
        draw_key_bar(PlaybackAvailable);
    }
    return 1;
}

int play_next_byte(void) {
    if (RecordPos >= RecordBufferSize) return EndMarker;
    signed char b = (signed char)RecordBuffer[RecordPos++];
    if (b == 0) return EndMarker;
    return recorded_key(b);
}

int recorded_key(char b) {
    int i = movement_index(CanonicalLetters, b);
    // A movement letter comes back as the key code that types it (0-255), which
    // is what the turn loop compares with KeyLetters.
    return i >= 0 ? (unsigned char)KeyLetters[i] : (signed char)b;
}

void mark_restart(void) {
    if (RecordPos == 0) return;
    place_marker(RecordPos);
    PlaybackAvailable = 1;
}

void mark_death(void) {
    // The last key (the fatal one) and the one before it are left out of the
    // replay, so that a replay stops short of the death and the player can take
    // over in time.
    if (PlayMode == KeyboardMode) place_marker(RecordPos - 2);
    PlaybackAvailable = 1;
}

void end_playback_at_marker(void) {
    if (PlayMode != PlaybackMode) return;
    PlayMode = KeyboardMode;
    // A played marker or zero byte lies just behind RecordPos; the buffer's end
    // was played without advancing, and then the byte behind RecordPos is an
    // ordinary key that stays.
    if (RecordPos > 0) {
        char last = RecordBuffer[RecordPos - 1];
        if (last == EndMarker || last == 0) RecordPos--;
    }
    RecordEnd = RecordPos;
}

int complete_recording(int screenNumber, FileNotice *notice) {
    PlayMode = KeyboardMode;
    PlaybackAvailable = 0;
    int oldSize = solution_file_size(screenNumber);
    // The file is the keys and the marker; the reader takes SolutionReadMax
    // bytes, so a recording of more keys than that less one would not load.
    const bool recordingTooLong = RecordPos >= SolutionReadMax;
    // The marker goes right after the move into the exit, so that the stored
    // solution replays to the exit, and the file ends at the marker, so that its
    // size is this attempt's and not that of an earlier, longer one.
    RecordPos = place_marker(RecordPos);
    if (Settings.audio) play_sound(ScreenCompleted);
    int newLength = RecordPos;
    int kind;
    if (oldSize == 0)
        kind = FirstSolution;
    else if (oldSize - 5 > newLength)
        kind = BetterSolution;
    else
        kind = SolutionKept;
    // A kept file that no longer completes the screen (the screen was changed,
    // or the file was) is as good as none, however short it is.
    if (kind == SolutionKept && SolutionStoreEnabled && !kept_solution_completes(screenNumber))
        kind = BetterSolution;
    // A recording that filled the buffer has lost keys (the marker took the
    // last one's place): its file would not replay the completion, so none is
    // stored, and the box says why.
    if (kind != SolutionKept && recordingTooLong) return SolutionTooLong;
    // The keys are played once more from the screen's start before they replace
    // anything: a restored game or a file loaded during the attempt means they
    // start elsewhere, and a file of them would not replay.
    if (kind != SolutionKept && SolutionStoreEnabled &&
        !recorded_keys_complete(screenNumber, RecordBuffer, RecordPos))
        return SolutionNotFromStart;
    // The completion text says the solution is saved: it is shown only when it
    // is (a failed write fills the notice instead).
    if (kind != SolutionKept && SolutionStoreEnabled) {
        char name[FileNameSize];
        solution_file_name(name, sizeof name, screenNumber);
        write_solution_file(name, notice);
    }
    return kind;
}

void solution_file_name(char *buffer, int size, int n) {
    if (PlayedScreenFile[0])
        snprintf(buffer, size, "%s", PlayedSolutionFile);
    else
        snprintf(buffer, size, "%s/solu/path.%d", LevelDirectory, n);
}

int recording_writable(FileNotice *notice) {
    const size_t size = recording_file_bytes().size();
    // An empty file would replace a kept one with nothing, and one longer than
    // the reader takes would not load whole.
    if (size == 0) {
        set_notice(notice, FileNotice::MessageBox, "Nothing is recorded yet: no file written.");
        return -1;
    }
    if (size > (size_t)SolutionReadMax) {
        set_notice(notice, FileNotice::MessageBox,
                   "More than %d moves recorded: too long for a solution file.", (int)SolutionReadMax);
        return -1;
    }
    return 0;
}

int write_solution_file(const char *name, FileNotice *notice) {
    if (recording_writable(notice) != 0) return -1;
    const std::string bytes = recording_file_bytes();
    // The old file is replaced only by a complete new one.
    char reason[WriteReasonSize];
    if (write_file_atomically(name, bytes.data(), bytes.size(), 0644, reason) != 0) {
        set_notice(notice, FileNotice::Failure, "Solution not saved in %s: %s", name, reason);
        return -1;
    }
    return 0;
}

int read_solution_file(const char *path, int ownFile, FileNotice *notice) {
    // The file goes into a buffer of its own and replaces the recording only
    // when it is read whole and holds nothing but what the game records. One
    // byte of the recording stays free for the end marker.
    std::vector<char> loaded;
    const int result = load_solution_bytes(path, &loaded);
    switch (result) {
    case SolutionLoaded: break;
    case SolutionUnopened:
        set_notice(notice, FileNotice::MessageBox, "%s",
                   ownFile ? "No solution file available yet." : "File cannot be opened for reading.");
        return -1;
    case SolutionReadFailed: set_notice(notice, FileNotice::MessageBox, "Read error on file."); return -1;
    case SolutionEmpty: set_notice(notice, FileNotice::MessageBox, "File empty."); return -1;
    case SolutionOverlong:
        set_notice(notice, FileNotice::MessageBox, "Not a solution file: more than %d moves.",
                   (int)SolutionReadMax);
        return -1;
    default:
        set_notice(notice, FileNotice::MessageBox, "Not a solution file: byte %d is not a move.", result);
        return -1;
    }
    const int count = (int)loaded.size();
    memset(RecordBuffer, 0, RecordBufferSize);
    memcpy(RecordBuffer, loaded.data(), count);
    set_notice(notice, FileNotice::StatusNotice, "Read in %d moves.", count);
    RecordBuffer[count] = EndMarker;
    RecordEnd = count;
    return count;
}

void shipped_solution_name(char *buffer, int size, int n) {
    // A designer's own file has no shipped solution.
    if (PlayedScreenFile[0])
        snprintf(buffer, size, "%s", "");
    else
        snprintf(buffer, size, "%s/" SHIPPED_SOLUTION_FOLDER "/path.%d", LevelDirectory, n);
}

int shipped_solution_moves(int n) {
    char name[FileNameSize];
    shipped_solution_name(name, sizeof name, n);
    return solution_moves(name);
}

int solution_moves(const char *path) {
    FILE *f = path[0] ? open_regular_file(path) : nullptr;
    if (!f) return -1;
    // The moves are the movement letters up to the first end marker; spaces
    // are waits, which use no move.
    int moves = 0, c;
    while ((c = fgetc(f)) != EOF && c != EndMarker)
        if (movement_index(CanonicalLetters, (char)c) >= 0) moves++;
    fclose(f);
    return moves;
}

int solution_file_size(int n) {
    char name[FileNameSize];
    solution_file_name(name, sizeof name, n);
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // A size beyond int (a sparse file, say) is held at its limit.
    return st.st_size > INT_MAX ? INT_MAX : (int)st.st_size;
}

void reset_recording(void) {
    if (!RecordBuffer) allocate_record_buffer();
    memset(RecordBuffer, 0, RecordBufferSize);
    RecordPos = 0;
    RecordEnd = 0;
    PlayMode = KeyboardMode;
    PlaybackAvailable = 0;
}
