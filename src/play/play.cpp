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

#include <cstdio>
#include <cstdlib>

#include "config/settings.h"
#include "engine/present.h"
#include "engine/recording.h"
#include "engine/savegame.h"
#include "platform/platform.h"
#include "screen/grid.h"

namespace {

enum { CtrlL = 12, CtrlR = 18, CtrlW = 23 };

void set_jump(int screenNumber) {
    snprintf(Game.causeText, CauseTextSize, "~%d", screenNumber);
}

// The saved game's file name: SAVENAME when it is set, else the typed name.
// SAVENAME, or the name typed at the prompt; nullptr when the prompt was left
// with ESC.
const char *save_name(char *buffer, void (*ask)(char *)) {
    const char *env = getenv("SAVENAME");
    if (env) return env;
    ask(buffer);
    return PromptCancelled ? nullptr : buffer;
}

enum CommandResult { NotCommand, Handled, EndsAttempt };

// The command keys, in the order they are tested. None gives the world a turn.
CommandResult command(int key) {
    switch (key) {
    case GKEY_F1: show_help(); return Handled;
    case GKEY_F2: show_about(); return Handled;
    case GKEY_F4:
        mark_restart();  // the end marker, when this attempt recorded or played a key
        Game.score = Game.scoreAtStart;
        set_jump(CurrentScreen);
        return EndsAttempt;
    case GKEY_ESC: set_cause("quitting the game"); return EndsAttempt;
    case GKEY_F3:
        FullView = 1 - FullView;
        if (FullView == 1) clear_below_playfield();
        return Handled;
    case EndMarker:
        if (PlayMode == PlaybackMode) end_playback_at_marker();
        return Handled;
    case GKEY_F5:
        if (PlaybackAvailable != 0) {
            PlayMode = PlaybackMode;
            PlaybackAvailable = 0;
            draw_key_bar();
        }
        return Handled;
    case GKEY_F6:
        options_menu();
        if (!ReloadScreen) return Handled;
        set_jump(Settings.level);
        if (Settings.midi) start_music();
        return EndsAttempt;
    case 'S': save_game(CurrentScreen, Game.score, Settings.audio, Game.movesLeft); return Handled;
    case 'R': {
        SavedExplorerState restored;
        if (restore_game(&CurrentScreen, &Game.score, &Settings.audio, &Game.movesLeft, &restored) == 0)
            static_cast<SavedExplorerState &>(Game) = restored;
        redraw_attempt();
        return Handled;
    }
    case CtrlL:
        if (RecordPos != 0) {
            message_box("First press F4 to restart");
        } else {
            if (read_solution(CurrentScreen) >= 0) PlaybackAvailable = 1;
            draw_key_bar();
        }
        return Handled;
    case CtrlR:
        if (read_solution(0) >= 0) PlaybackAvailable = 1;
        draw_key_bar();
        return Handled;
    case CtrlW: write_solution(-1); return Handled;
    default: return NotCommand;
    }
}

ScreenOutcome turns(void) {
    for (;;) {
        if (Game.killed != 0) {
            // The end marker goes two keys back in keyboard mode; either way the
            // attempt can be played back.
            mark_death();
            return Game.causeText;
        }
        refresh_playfield();
        int key = 0;
        KeyResult got = next_key(&key);
        if (got == PlaybackStopped) continue;
        if (got == NoKey) {
            // No key could be read: go back to keyboard mode, so that the next turn
            // reads the keyboard, and give the world no turn.
            PlayMode = KeyboardMode;
            continue;
        }
        aim(key);
        CommandResult c = command(key);
        if (c == EndsAttempt) return Game.causeText;
        if (c == Handled) continue;
        if (move_turn(key)) return nullptr;
    }
}

}  // namespace

ScreenOutcome play_screen(int *score, int moveLimit) {
    ScreenOutcome outcome = begin_attempt(*score, moveLimit);
    if (!outcome) {
        redraw_attempt();
        outcome = turns();
    }
    *score = Game.score;
    return outcome;
}

void show_notice(const FileNotice &notice) {
    switch (notice.channel) {
    case FileNotice::MessageBox: message_box(notice.text); break;
    case FileNotice::PromptLabel: show_prompt_label(notice.text); break;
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

int restore_game(int *screenNumber, int *score, int *audio, int *movesLeft,
                 SavedExplorerState *explorer) {
    char typed[PromptNameMax + 1];
    const char *name = save_name(typed, ask_restore_game_name);
    if (!name) return -1;  // cancelled: nothing is read or changed
    FileNotice notice;
    int result = read_saved_game(name, screenNumber, score, audio, movesLeft, explorer, &notice);
    show_notice(notice);
    return result;
}
