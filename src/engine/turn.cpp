// SPDX-License-Identifier: GPL-2.0-or-later
// turn.cpp: GameState and the world's side of a turn.
//
// An attempt starts with begin_attempt, which scans the grid once. Each turn then
// takes one key through next_key (typed, or played back from RecordBuffer) and
// aims at a cell; the turn loop above (play/) acts on the command keys, and any
// other key is a move turn here: the explorer's move with everything it sets
// off, the moves-left rule, the teleport's arrival, then the monsters. Owns Game
// and the order of a move turn; the rules of the other engine files run inside
// that order.
#include "engine/state.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "config/settings.h"
#include "engine/events.h"
#include "engine/explorer.h"
#include "engine/monsters.h"
#include "present/present.h"
#include "engine/recording.h"
#include "platform/platform.h"
#include "screen/grid.h"

GameState Game;
int AttemptKeys = 0;
void (*MoveTurnHook)(int key) = nullptr;

// A limited count goes down by one; an unlimited one (negative) stays as it is,
// so that no number of moves can take it out of range.
void use_move(void) {
    Game.movesMade++;
    if (Game.movesLeft > 0) Game.movesLeft--;
    if (Game.movesLeft < 0) show_moves_made(Game.movesMade);
}

bool is_letter(int key) {
    for (int i = 0; i < 4; i++)
        if (key == (unsigned char)KeyLetters[i]) return true;
    return false;
}

ScreenOutcome begin_attempt(int score, int moveLimit) {
    AttemptKeys = 0;
    Game.score = score;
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
    Game.movesMade = 0;
    return nullptr;
}

bool teleport_left(void) {
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++)
            if (ScreenGrid[r][c] == 'T') return true;
    return false;
}

void redraw_attempt(void) {
    if (teleport_left())
        mark_arrival_cell(Game.arrivalX, Game.arrivalY);
    else
        mark_arrival_cell(-1, -1);
    follow_target(Game.explorerX, Game.explorerY);
    redraw_screen(ScreenPicture{Game.movesLeft, CurrentScreen, Game.score, Game.diamondsCollected,
                                Game.diamondsNeeded, PlaybackAvailable, ScreenGrid, ScreenName});
    // Where a screen has no limit, the moves item counts the moves made.
    if (Game.movesLeft < 0) show_moves_made(Game.movesMade);
    Game.targetX = Game.explorerX;
    Game.targetY = Game.explorerY;
    Game.teleported = 0;
}

namespace {

// Keyboard mode: one key, typed-ahead keys dropped, cursor keys as letters, and
// the recording of a letter, which uses a move. Whether another key is recorded
// (as a space) depends on whether it gives the world a turn, which the turn loop
// knows: it records it there.
int typed_key(void) {
    int key = read_key();
    drain_keys();
    switch (key) {
    case GKEY_UP: key = (unsigned char)KeyLetters[0]; break;
    case GKEY_DOWN: key = (unsigned char)KeyLetters[1]; break;
    case GKEY_LEFT: key = (unsigned char)KeyLetters[2]; break;
    case GKEY_RIGHT: key = (unsigned char)KeyLetters[3]; break;
    default: break;
    }
    // record_byte also takes the "playback" word away once a byte is stored.
    if (is_letter(key)) {
        record_byte((char)key);
        use_move();  // used up even when the buffer is full or the move is blocked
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
    if (b != KEY_WAIT && b != EndMarker && b != 0) use_move();
    if (b == 0) b = EndMarker;
    *key = b;
    return GotKey;
}

}  // namespace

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

void aim(int key) {
    Game.targetX = Game.explorerX;
    Game.targetY = Game.explorerY;
    if (key == (unsigned char)KeyLetters[3] && Game.explorerX < GridCols - 1) Game.targetX++;
    if (key == (unsigned char)KeyLetters[2] && Game.explorerX > 0) Game.targetX--;
    if (key == (unsigned char)KeyLetters[1] && Game.explorerY < GridRows - 1) Game.targetY++;
    if (key == (unsigned char)KeyLetters[0] && Game.explorerY > 0) Game.targetY--;
    follow_target(Game.targetX, Game.targetY);
}

namespace {

// One move turn after the explorer's move: the moves line, running out of
// moves, the teleport's arrival, then the monsters, whatever killed holds, so a
// killed explorer still sees the monsters move once more.
void finish_move_turn(void) {
    if (Game.explorerX == Game.targetX && Game.explorerY == Game.targetY && Game.movesLeft > 0)
        show_moves_left(Game.movesLeft);
    if (Game.movesLeft == 0) {
        // The status says 0 when the death box appears, not the 1 before the move.
        show_moves_left(0);
        set_cause("running out of moves");
        if (Settings.audio) play_sound(OutOfMoves);
        Game.killed = 1;
    }
    if (Game.teleported == 1) {
        Game.targetX = Game.explorerX;
        Game.targetY = Game.explorerY;
        follow_target(Game.targetX, Game.targetY);
        draw_cell(Game.explorerY, Game.explorerX, '@');
        if (Settings.audio) play_sound(TeleportArrival);
        Game.teleported = 0;
    }
    Game.killed += move_monsters();
}

}  // namespace

int world_turn(int key, bool usesMove) {
    if (usesMove) use_move();
    Game.killed = 0;
    WorldEvents.raised = 0;
    aim(key);
    if (move_explorer()) return 1;
    finish_move_turn();
    if (MoveTurnHook) MoveTurnHook(key);
    return 0;
}

void set_cause(const char *text) {
    strncpy(Game.causeText, text, CauseTextSize - 1);
    Game.causeText[CauseTextSize - 1] = 0;
}

int jump_target(ScreenOutcome outcome) {
    if (!outcome || outcome[0] != '~') return 0;
    return atoi(outcome + 1);
}
