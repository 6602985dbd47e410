// play.cpp: the turn loop of one attempt and its command keys.
//
// A turn refreshes the playfield and takes one key from the engine's next_key;
// a command key acts here at once and gives the world no turn, any other key is
// the engine's move turn. The attempt ends when a kill result is pending at the
// start of a turn, the screen is completed, or a command ends it (ESC, F4, a
// new level from F6). The saving and restoring of games and the reading of
// screen files are started here too, so that the file code only reports and
// this layer shows what it reports.
#include "play/play.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "config/settings.h"
#include "present/present.h"
#include "engine/recording.h"
#include "engine/savegame.h"
#include "engine/snapshot.h"
#include "platform/platform.h"
#include "screen/grid.h"

namespace {

// Undo: the world at the point undo goes back to (the attempt's start, or the
// game restored since), and every world turn after it. The engine is
// deterministic, so the world before the last turn is an earlier world with the
// turns since played again. A packed copy of the world is kept after every
// UndoMarkEvery turns, so that one Ctrl-Z plays fewer turns than that again
// however long the attempt (on a screen full of baby monsters a turn takes
// some 20 microseconds to play again, and a Ctrl-Z should feel instant). A
// copy is about a kilobyte, under 30 bytes a turn, and a turn 8 bytes; both
// live in deques, which grow without the slack of a doubling vector.
enum { UndoMarkEvery = 40 };
struct UndoTurn {
    int16_t key;                // as the turn's move got it (a key code below 512)
    uint16_t recordPos;         // the recording before the key (0 to RecordBufferSize)
    uint32_t attemptKeys : 31;  // keys of the attempt before it
    uint32_t movesUsed : 1;     // whether reading the key used a move (a movement letter): 0 or 1
};
static_assert(sizeof(UndoTurn) == 8, "a turn kept for undo is 8 bytes");
struct UndoState {
    WorldSnapshot base;
    std::deque<UndoTurn> turns;
    // marks[i]: the world after (i + 1) * UndoMarkEvery of the turns.
    std::deque<PackedWorld> marks;
    WorldSnapshot scratch;  // a mark unpacked
    // A death or a quit in keyboard play can be taken back from its box: the
    // recording as it was before the death's end marker went in. Taking back a
    // quit only takes back the ESC; taking back a death takes back its move.
    bool endUndoable = false;
    bool endWasQuit = false;
    std::string recording;
    int recordPos = 0, recordEnd = 0, playbackAvailable = 0;
};
UndoState Undo;

void clear_undo(void) {
    Undo.turns.clear();
    Undo.marks.clear();
    Undo.endUndoable = false;
}

// F4 can be taken back too: the attempt it abandoned, kept whole (its undo
// state and recording) for the attempt F4 starts, until that attempt makes its
// first turn undoable past its start or anything else starts an attempt.
struct RestartUndo {
    bool pending = false;    // F4 pressed: the next attempt may take it back
    bool available = false;  // this attempt began with F4 and nothing else since
    int screen = 0;
    UndoState undo;
    std::string recording;
    int recordPos = 0, recordEnd = 0, playbackAvailable = 0, attemptKeys = 0;
};
RestartUndo Restart;

void keep_attempt_for_restart_undo(void) {
    Restart.pending = PlayMode == KeyboardMode;
    if (!Restart.pending) return;
    Restart.screen = CurrentScreen;
    Restart.undo = Undo;
    Restart.recording.assign(RecordBuffer, RecordBufferSize);
    Restart.recordPos = RecordPos;
    Restart.recordEnd = RecordEnd;
    Restart.playbackAvailable = PlaybackAvailable;
    Restart.attemptKeys = AttemptKeys;
}

void set_undo_base(void) {
    take_snapshot(&Undo.base);
    clear_undo();
    Restart.available = false;
}

// After a world turn: a copy of the world at every UndoMarkEvery-th turn.
void keep_undo_mark(void) {
    if (Undo.turns.size() % UndoMarkEvery != 0) return;
    Undo.marks.emplace_back();
    pack_world(&Undo.marks.back());
}

// The world after every turn of Undo.turns: the latest copy of it, the turns
// since played again with nothing drawn, paused or heard. Returns -1 (the
// world as it was) without memory.
int replay_undo_turns(void) {
    const int restored = Undo.marks.empty() ? restore_snapshot(Undo.base)
                                            : restore_packed_world(Undo.marks.back(), &Undo.scratch);
    if (restored != 0) {
        message_box("Not enough memory to take the move back.");
        return -1;
    }
    void (*hook)(int) = MoveTurnHook;
    MoveTurnHook = nullptr;
    PresentationHeld = 1;
    for (size_t i = Undo.marks.size() * UndoMarkEvery; i < Undo.turns.size(); i++) {
        const UndoTurn &t = Undo.turns[i];
        const int end = world_turn(t.key, t.movesUsed != 0);
        // These turns were survived and did not complete the screen when played.
        assert(end == 0 && Game.killed == 0);
        if (end || Game.killed) break;
    }
    PresentationHeld = 0;
    MoveTurnHook = hook;
    return 0;
}

// Ctrl-Z with no turn of this attempt left to take back, in an attempt that F4
// started: the abandoned attempt comes back as it stood when F4 was pressed,
// its own turns again undoable one by one.
int take_back_restart(void) {
    if (!Restart.available || Restart.screen != CurrentScreen) return -1;
    UndoState current = Undo;
    Undo = Restart.undo;
    Undo.endUndoable = false;
    if (replay_undo_turns() != 0) {
        Undo = current;
        return -1;
    }
    Restart.available = false;
    memcpy(RecordBuffer, Restart.recording.data(), RecordBufferSize);
    RecordPos = Restart.recordPos;
    RecordEnd = Restart.recordEnd;
    PlaybackAvailable = Restart.playbackAvailable;
    AttemptKeys = Restart.attemptKeys;
    redraw_attempt();
    return 0;
}

// Takes the last world turn back: the latest copy of the world before it, the
// turns since played again, then the whole display drawn once. Without a turn,
// the F4 that started the attempt is taken back. Returns 0, or -1 when there
// is nothing to take back.
int take_back_turn(void) {
    if (Undo.turns.empty()) return take_back_restart();
    UndoTurn last = Undo.turns.back();
    const size_t kept = Undo.turns.size() - 1;
    // Copies made after the turns that stay are of a world that is taken back.
    std::deque<PackedWorld> later;
    while (Undo.marks.size() * UndoMarkEvery > kept) {
        later.push_front(Undo.marks.back());
        Undo.marks.pop_back();
    }
    Undo.turns.pop_back();
    if (replay_undo_turns() != 0) {
        Undo.turns.push_back(last);
        for (const PackedWorld &m : later) Undo.marks.push_back(m);
        return -1;
    }
    RecordPos = RecordEnd = last.recordPos;
    AttemptKeys = last.attemptKeys;
    redraw_attempt();
    return 0;
}

// The end of an attempt that its box may take back: keeps the recording as it is
// before a death marks it.
void keep_end_for_undo(bool quit) {
    Undo.endWasQuit = quit;
    Undo.endUndoable = PlayMode == KeyboardMode && (quit || !Undo.turns.empty());
    if (!Undo.endUndoable) return;
    Undo.recording.assign(RecordBuffer, RecordBufferSize);
    Undo.recordPos = RecordPos;
    Undo.recordEnd = RecordEnd;
    Undo.playbackAvailable = PlaybackAvailable;
}

void set_jump(int screenNumber) { snprintf(Game.causeText, CauseTextSize, "~%d", screenNumber); }

// The saved game's file name: SAVENAME when it is set, else the name typed at
// the prompt; nullptr when the prompt was left with ESC.
const char *save_name(char *buffer, bool (*ask)(char *)) {
    const char *env = getenv("SAVENAME");
    if (env) return env;
    return ask(buffer) ? buffer : nullptr;
}

// Ctrl-P: a stuck player may watch the solution shipped with the game, after
// a box that says it gives the puzzle away. Like the player's own (Ctrl-L), it
// is loaded for F5 only at the start of an attempt.
void show_shipped_solution(void) {
    if (RecordPos != 0) {
        message_box("First press F4 to restart");
        return;
    }
    if (shipped_solution_moves(CurrentScreen) < 0) {
        message_box("No solution is shipped for this screen.");
        return;
    }
    if (!yes_no_box("Watch the solution shipped with the game?", "It gives the puzzle away.")) return;
    char name[256];
    shipped_solution_name(name, sizeof name, CurrentScreen);
    FileNotice notice;
    if (read_solution_file(name, 0, &notice) >= 0) {
        PlaybackAvailable = 1;
        show_status_notice("Loaded: F5 plays it.");
    } else {
        show_notice(notice);
    }
    draw_key_bar(PlaybackAvailable);
}

#define PLAYBACK_RUNS_NOTICE "Playing back."
#define PLAYBACK_ENDED_NOTICE "Playback ended."

enum CommandResult { NotCommand, Handled, EndsAttempt };

// The command keys, in the order they are tested. None gives the world a turn.
CommandResult command(int key) {
    switch (key) {
    case GKEY_F1: show_help(); return Handled;
    case GKEY_F2: show_about(); return Handled;
    case GKEY_F4:
        keep_attempt_for_restart_undo();
        mark_restart();  // the end marker, when this attempt recorded or played a key
        Game.score = Game.scoreAtStart;
        set_jump(CurrentScreen);
        return EndsAttempt;
    case GKEY_ESC:
        set_cause("quitting the game");
        keep_end_for_undo(true);
        return EndsAttempt;
    case KEY_UNDO:
        // Undo belongs to keyboard play; a key typed during a playback stops it
        // first, so Ctrl-Z then takes back the last turn played.
        if (PlayMode == KeyboardMode && take_back_turn() != 0) console_out("\a");
        return Handled;
    case GKEY_F3:
        FullView = 1 - FullView;
        if (FullView == 1) clear_below_playfield();
        return Handled;
    case KEY_END_MARKER:
        if (PlayMode == PlaybackMode) end_playback_at_marker();
        return Handled;
    case GKEY_F5:
        if (PlaybackAvailable != 0) {
            PlayMode = PlaybackMode;
            PlaybackAvailable = 0;
            draw_key_bar(PlaybackAvailable);
            show_status_notice(PLAYBACK_RUNS_NOTICE);
        }
        return Handled;
    case GKEY_F6: {
        ScreenLists screens;
        list_screens("./easy", &screens.set[0]);
        list_screens("./screens", &screens.set[1]);
        const int result = options_menu(&screens);
        if (!(result & OptionsReload)) {
            if (result & OptionsRedraw) redraw_attempt();
            return Handled;
        }
        set_jump(Settings.level);
        // A level the set does not have starts screen 1 and its music instead.
        if (Settings.midi && screen_file_exists(Settings.level)) start_music(Settings.level);
        return EndsAttempt;
    }
    case KEY_SAVE: save_game(CurrentScreen, Game.score, Settings.audio, Game.movesLeft); return Handled;
    case KEY_RESTORE: {
        SavedExplorerState restored;
        if (restore_game(&CurrentScreen, &Game.score, &Settings.audio, &Game.movesLeft, &restored) == 0) {
            static_cast<SavedExplorerState &>(Game) = restored;
            // Undo goes back as far as the restored game, not into the attempt before it.
            set_undo_base();
        }
        redraw_attempt();
        return Handled;
    }
    case KEY_LOAD_OWN_SOLUTION:
        if (RecordPos != 0) {
            message_box("First press F4 to restart");
        } else {
            if (read_solution(CurrentScreen) >= 0) PlaybackAvailable = 1;
            draw_key_bar(PlaybackAvailable);
        }
        return Handled;
    case KEY_LOAD_SOLUTION:
        if (read_solution(0) >= 0) PlaybackAvailable = 1;
        draw_key_bar(PlaybackAvailable);
        return Handled;
    case KEY_SHOW_SHIPPED_SOLUTION: show_shipped_solution(); return Handled;
    case KEY_WRITE_RECORDING:
        if (write_solution(-1) == 0) show_status_notice("Recording written.");
        return Handled;
    default: return NotCommand;
    }
}

ScreenOutcome turns(void) {
    bool keepNotice = false;
    for (;;) {
        if (Game.killed != 0) {
            // The end marker goes two keys back in keyboard mode; either way the
            // attempt can be played back.
            keep_end_for_undo(false);
            mark_death();
            return Game.causeText;
        }
        refresh_playfield();
        int key = 0;
        const int typed = PlayMode == KeyboardMode;
        const int movesBefore = Game.movesMade, recordPos = RecordPos, attemptKeys = AttemptKeys;
        KeyResult got = next_key(&key);
        // A notice stays until the key after it; the one of a running playback
        // stays while it runs, and the key that takes over from a playback
        // leaves its "ended" notice for one more key.
        if (typed && !keepNotice) clear_status_notice();
        keepNotice = false;
        if (got == PlaybackStopped) {
            show_status_notice(PLAYBACK_ENDED_NOTICE);
            keepNotice = true;
            continue;
        }
        if (got == NoKey) {
            // No key could be read: go back to keyboard mode, so that the next turn
            // reads the keyboard, and give the world no turn.
            PlayMode = KeyboardMode;
            continue;
        }
        aim(key);
        CommandResult c = command(key);
        if (!typed && PlayMode == KeyboardMode && c != EndsAttempt) show_status_notice(PLAYBACK_ENDED_NOTICE);
        if (c == EndsAttempt) return Game.causeText;
        if (c == Handled) continue;
        // Every key that gives the world a turn is in the recording, so that the
        // recording replays the attempt: a typed key other than a movement
        // letter is recorded as a space, the recorded way to wait.
        if (typed && !is_letter(key)) record_byte(KEY_WAIT);
        UndoTurn turn;
        turn.key = (int16_t)key;
        // A move is used (and played again as used) on any screen; only the
        // moves left of a limited one count it down.
        turn.movesUsed = movesBefore != Game.movesMade;
        turn.recordPos = (uint16_t)recordPos;
        turn.attemptKeys = (uint32_t)attemptKeys;
        Undo.turns.push_back(turn);
        if (world_turn(key, false)) {
            finish_completion(CurrentScreen);
            return nullptr;
        }
        keep_undo_mark();
    }
}

}  // namespace

ScreenOutcome play_screen(int *score, int moveLimit) {
    clear_undo();
    // Only the attempt right after an F4 can take that F4 back.
    const bool afterRestart = Restart.pending;
    Restart.pending = false;
    ScreenOutcome outcome = begin_attempt(*score, moveLimit);
    if (!outcome) {
        set_undo_base();
        Restart.available = afterRestart && Restart.screen == CurrentScreen;
        redraw_attempt();
        outcome = turns();
    }
    *score = Game.score;
    return outcome;
}

void list_screens(const char *dir, std::vector<ScreenEntry> *out) {
    for (int n = 1; n <= LastScreenNumber; n++) {
        char path[256];
        ScreenEntry e;
        snprintf(path, sizeof path, "%s/screen.%d", dir, n);
        if (read_screen_name(path, e.name) != 0) continue;
        e.number = n;
        snprintf(path, sizeof path, "%s/solu/path.%d", dir, n);
        e.moves = solution_moves(path);
        e.solved = e.moves >= 0;
        snprintf(path, sizeof path, "%s/" SHIPPED_SOLUTION_FOLDER "/path.%d", dir, n);
        e.par = solution_moves(path);
        out->push_back(e);
    }
}

int end_can_be_taken_back(void) { return Undo.endUndoable ? 1 : 0; }

int end_undo_kind(void) {
    if (!Undo.endUndoable) return NothingToTakeBack;
    return Undo.endWasQuit ? QuitToTakeBack : MoveToTakeBack;
}

ScreenOutcome take_back_end(int *score) {
    if (!Undo.endUndoable) return Game.causeText;
    Undo.endUndoable = false;
    memcpy(RecordBuffer, Undo.recording.data(), RecordBufferSize);
    RecordPos = Undo.recordPos;
    RecordEnd = Undo.recordEnd;
    PlaybackAvailable = Undo.playbackAvailable;
    PlayMode = KeyboardMode;
    Game.killed = 0;
    if (Undo.endWasQuit) {
        // The ESC taken back is no key of the attempt, as a move taken back is not.
        if (AttemptKeys > 0) AttemptKeys--;
        redraw_attempt();
    } else
        take_back_turn();
    ScreenOutcome outcome = turns();
    *score = Game.score;
    return outcome;
}

int answer_end_boxes(ScreenOutcome *outcome, int *score, bool played) {
    for (;;) {
        if (*outcome == nullptr || (*outcome)[0] == '~') return 0;
        int answer = death_screen(*outcome, played ? end_undo_kind() : NothingToTakeBack);
        if (answer == 1) return 1;
        if (answer != 2 || !played || !end_can_be_taken_back()) return 0;
        *outcome = take_back_end(score);
    }
}

void finish_completion(int screenNumber) {
    FileNotice notice;
    const int kind = complete_recording(screenNumber, &notice);
    if (notice.channel != FileNotice::None)
        show_notice(notice);
    else
        completion_screen(kind, Game.movesMade, shipped_solution_moves(screenNumber));
    // After the last screen of the set the game goes on at its first screen, with
    // that screen's music.
    Settings.level = screen_file_exists(screenNumber + 1) ? screenNumber + 1 : 1;
    if (Settings.midi) start_music(Settings.level);
}

namespace {

enum { SolutionNameSize = 256 };

// The screen's own file for n > 0, else the name the player types at the
// prompt; false when the prompt was left with ESC.
bool choose_solution_name(char *name, int n, bool (*ask)(char *)) {
    if (n < 1) return ask(name);
    solution_file_name(name, SolutionNameSize, n);
    return true;
}

}  // namespace

int write_solution(int n) {
    // A recording that cannot make a file says so before any name is asked for.
    FileNotice notice;
    if (recording_writable(&notice) != 0) {
        show_notice(notice);
        return -1;
    }
    char name[SolutionNameSize];
    if (!choose_solution_name(name, n, ask_save_solution_name)) return -1;  // ESC: nothing is written
    const int result = write_solution_file(name, &notice);
    show_notice(notice);
    return result;
}

int read_solution(int n) {
    char name[SolutionNameSize];
    if (!choose_solution_name(name, n, ask_load_solution_name)) return -1;  // ESC: nothing is read
    FileNotice notice;
    const int result = read_solution_file(name, n > 0, &notice);
    show_notice(notice);
    return result;
}

void show_notice(const FileNotice &notice) {
    switch (notice.channel) {
    case FileNotice::MessageBox: message_box(notice.text); break;
    case FileNotice::StatusNotice: show_status_notice(notice.text); break;
    case FileNotice::ConsoleError: console_err("%s", notice.text); break;
    case FileNotice::Failure:
        console_err("%s\n", notice.text);
        message_box(notice.text);
        break;
    default: break;
    }
}

int read_screen(int screenNumber, int *moveLimit) {
    FileNotice notice;
    int result = load_screen_file(screenNumber, moveLimit, &notice);
    show_notice(notice);
    return result;
}

void save_game(int screenNumber, int score, int audio, int movesLeft) {
    char typed[PromptNameMax + 1];
    const char *name = save_name(typed, ask_save_game_name);
    if (!name) return;  // cancelled: nothing is written
    FileNotice notice;
    write_saved_game(name, screenNumber, score, audio, movesLeft, &notice);
    show_notice(notice);
}

int restore_game(int *screenNumber, int *score, int *audio, int *movesLeft, SavedExplorerState *explorer) {
    char typed[PromptNameMax + 1];
    const char *name = save_name(typed, ask_restore_game_name);
    if (!name) return -1;  // cancelled: nothing is read or changed
    FileNotice notice;
    int result = read_saved_game(name, screenNumber, score, audio, movesLeft, explorer, &notice);
    show_notice(notice);
    return result;
}
