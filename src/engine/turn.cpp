// turn.cpp: the turn loop and GameState.
//
// play_screen plays one attempt: set_up_screen scans the grid once, then turns
// run until a way out. A turn takes one key (typed, or played back from
// RecordBuffer); a command key acts at once and gives the world no turn, any
// other key is a move turn: the explorer's move with everything it sets off, the
// moves-left rule, the teleport's arrival, then the monsters. Owns Game and the
// order of a turn; the rules of the other engine files run inside that order.
#include "engine/state.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/explorer.h"
#include "engine/monsters.h"
#include "engine/recording.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "screen/savegame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/options.h"
#include "ui/playfield.h"
#include "ui/status.h"

GameState Game;
int *AttemptScreen = nullptr;
int AttemptKeys = 0;
void (*MoveTurnHook)(int key) = nullptr;

namespace {

// The movement letters of the running attempt: up, down, left, right.
const char *Letters = "kjhl";

enum { CtrlL = 12, CtrlR = 18, CtrlW = 23 };

void set_jump(int screenNumber) {
    snprintf(Game.causeText, CauseTextSize, "~%d", screenNumber);
}

bool is_letter(int key) {
    for (int i = 0; i < 4; i++)
        if (key == (unsigned char)Letters[i]) return true;
    return false;
}

// Scans the grid once, column by column, and fills Game. Returns nullptr, or the
// cause of a set-up error.
const char *set_up_screen(int moveLimit) {
    Game.killed = 0;
    Game.placedX = Game.placedY = Game.arrivalX = Game.arrivalY = -1;
    Game.monsterX = Game.monsterY = -1;
    Game.diamondsNeeded = Game.diamondsCollected = 0;
    Game.scoreAtStart = Game.score;
    clear_monster_list();
    RecordPos = 0;

    // Only the 40 columns of the field are scanned: the row's end byte (a line
    // feed, or the 41st symbol of a longer line) is kept but never played. The
    // baby monsters join the list in scan order, which is their order of
    // movement; set_initial_direction sees the cells above and left already
    // cleaned of A and -, those below and right not yet.
    for (int c = 0; c < GridCols; c++) {
        for (int r = 0; r < GridRows; r++) {
            char &b = ScreenGrid[r][c];
            switch (b) {
            case '*':
            case '+': Game.diamondsNeeded++; break;
            case 'A':
                Game.arrivalX = c;
                Game.arrivalY = r;
                b = ' ';
                break;
            case '@':
                Game.placedX = c;
                Game.placedY = r;
                break;
            case 'M':
                Game.monsterX = c;
                Game.monsterY = r;
                break;
            case 'S': {
                BabyMonster *node = add_baby_monster(c, r);
                if (!node) {
                    set_cause("running out of memory");
                    return Game.causeText;
                }
                set_initial_direction(node);
                break;
            }
            case '-': b = ' '; break;
            default: break;
            }
        }
    }
    if (Game.placedX == -1 && Game.placedY == -1) {
        set_cause("a screen design error");
        return Game.causeText;
    }
    Game.explorerX = Game.placedX;
    Game.explorerY = Game.placedY;
    Game.movesLeft = moveLimit < 1 ? -1 : moveLimit;
    return nullptr;
}

// The last step of set-up, to which a restore also comes back.
void redraw_attempt(int screenNumber) {
    redraw_screen(Game.movesLeft, screenNumber, Game.score, Game.diamondsCollected,
                  Game.diamondsNeeded, Game.monsterX, Game.placedX, Game.placedY, ScreenGrid);
    Game.targetX = Game.explorerX;
    Game.targetY = Game.explorerY;
    Game.teleported = 0;
}

enum KeyResult { GotKey, PlaybackStopped, NoKey };

// Keyboard mode: one key, typed-ahead keys dropped, cursor keys as letters, and
// the recording: a letter is stored and uses a move; another printable key but S,
// R and the end marker is stored as a space and uses none. A typed ')' is not
// stored: a recorded space would give the replay a turn the live game never had.
int typed_key(void) {
    int key = read_key();
    drain_keys();
    switch (key) {
    case GKEY_UP: key = (unsigned char)Letters[0]; break;
    case GKEY_DOWN: key = (unsigned char)Letters[1]; break;
    case GKEY_LEFT: key = (unsigned char)Letters[2]; break;
    case GKEY_RIGHT: key = (unsigned char)Letters[3]; break;
    default: break;
    }
    // record_byte also takes the "playback" word away once a byte is stored.
    if (is_letter(key)) {
        record_byte((char)key);
        Game.movesLeft--;  // used up even when the buffer is full or the move is blocked
    } else if (key >= 32 && key <= 127 && key != 'S' && key != 'R' && key != EndMarker) {
        record_byte(' ');
    }
    if (Game.movesLeft > 0) show_moves_left(Game.movesLeft);
    return key;
}

// Playback mode: a waiting key stops the playback and is read in keyboard mode by
// the next turn; otherwise the next recorded byte, one per pause2.
KeyResult played_key(int *key) {
    if (key_waiting()) {
        PlayMode = KeyboardMode;
        return PlaybackStopped;
    }
    int b = play_next_byte();
    wait_ms(Settings.pause2);
    if (b != ' ' && b != EndMarker && b != 0) Game.movesLeft--;
    if (b == 0) b = EndMarker;
    *key = b;
    return GotKey;
}

KeyResult next_key(int *key) {
    if (PlayMode == KeyboardMode) {
        *key = typed_key();
        AttemptKeys++;
        return GotKey;
    }
    if (PlayMode == PlaybackMode) {
        KeyResult r = played_key(key);
        if (r == GotKey) AttemptKeys++;
        return r;
    }
    message_box("program error: recording not 1 or 2");
    return NoKey;
}

// The explorer's target for a key: one cell in the letter's direction, or his own
// cell for any other key and at the edge of the field.
void aim(int key) {
    Game.targetX = Game.explorerX;
    Game.targetY = Game.explorerY;
    if (key == (unsigned char)Letters[3] && Game.explorerX < GridCols - 1) Game.targetX++;
    if (key == (unsigned char)Letters[2] && Game.explorerX > 0) Game.targetX--;
    if (key == (unsigned char)Letters[1] && Game.explorerY < GridRows - 1) Game.targetY++;
    if (key == (unsigned char)Letters[0] && Game.explorerY > 0) Game.targetY--;
}

enum CommandResult { NotCommand, Handled, EndsAttempt };

// The command keys, in the order they are tested. None gives the world a turn.
CommandResult command(int key, int *screenNumber) {
    switch (key) {
    case GKEY_F1: show_help(); return Handled;
    case GKEY_F2: show_about(); return Handled;
    case GKEY_F4:
        mark_restart();  // the end marker, when this attempt recorded or played a key
        Game.score = Game.scoreAtStart;
        set_jump(*screenNumber);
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
    case 'S': save_game(*screenNumber, Game.score, Settings.audio, Game.movesLeft); return Handled;
    case 'R': {
        SavedExplorerState restored;
        if (restore_game(screenNumber, &Game.score, &Settings.audio, &Game.movesLeft, &restored) == 0)
            static_cast<SavedExplorerState &>(Game) = restored;
        redraw_attempt(*screenNumber);
        return Handled;
    }
    case CtrlL:
        if (RecordPos != 0) {
            message_box("First press F4 to restart");
        } else {
            if (read_solution(*screenNumber) >= 0) PlaybackAvailable = 1;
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

// One move turn after the explorer's move: the moves line, running out of
// moves, the teleport's arrival, then the monsters, whatever killed holds, so a
// killed explorer still sees the monsters move once more.
void finish_move_turn(void) {
    if (Game.explorerX == Game.targetX && Game.explorerY == Game.targetY && Game.movesLeft > 0)
        show_moves_left(Game.movesLeft);
    if (Game.movesLeft == 0) {
        set_cause("running out of moves");
        if (Settings.audio) play_sound(OutOfMoves);
        Game.killed = 1;
    }
    if (Game.teleported == 1) {
        Game.targetX = Game.explorerX;
        Game.targetY = Game.explorerY;
        draw_cell(Game.explorerY, Game.explorerX, '@');
        if (Settings.audio) play_sound(TeleportArrival);
        Game.teleported = 0;
    }
    Game.killed += move_monsters();
}

ScreenOutcome turns(int *screenNumber) {
    for (;;) {
        if (Game.killed != 0) {
            // The end marker goes two keys back in keyboard mode; either way the
            // attempt can be played back.
            mark_death();
            PlaybackAvailable = 1;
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
        CommandResult c = command(key, screenNumber);
        if (c == EndsAttempt) return Game.causeText;
        if (c == Handled) continue;
        if (move_explorer()) return nullptr;
        finish_move_turn();
        if (MoveTurnHook) MoveTurnHook(key);
    }
}

}  // namespace

void set_cause(const char *text) {
    strncpy(Game.causeText, text, CauseTextSize - 1);
    Game.causeText[CauseTextSize - 1] = 0;
}

int jump_target(ScreenOutcome outcome) {
    if (!outcome || outcome[0] != '~') return 0;
    return atoi(outcome + 1);
}

ScreenOutcome play_screen(int *screenNumber, int *score, int moveLimit, const char *keyLetters) {
    Letters = keyLetters;
    AttemptScreen = screenNumber;
    AttemptKeys = 0;
    Game.score = *score;
    ScreenOutcome outcome = set_up_screen(moveLimit);
    if (!outcome) {
        redraw_attempt(*screenNumber);
        outcome = turns(screenNumber);
    }
    *score = Game.score;
    AttemptScreen = nullptr;
    return outcome;
}
