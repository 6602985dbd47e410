// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_restore: any bytes as a saved game. A refused file changes nothing at
// all; an accepted one can be saved and restored again to the same state, and
// played.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/monsters.h"
#include "engine/state.h"
#include "fuzz/support.h"
#include "screen/grid.h"
#include "play/play.h"
#include "support/headless_fixture.h"

namespace {

struct Snapshot {
    char grid[GridRows][GridRowBytes];
    char name[ScreenNameSize];
    SavedExplorerState explorer;
    std::vector<int> monsters;  // x, y, dx, dy, under of every active baby monster
    int screen, score, audio, moves;

    void take(int s, int sc, int a, int m) {
        memcpy(grid, ScreenGrid, sizeof grid);
        memcpy(name, ScreenName, sizeof name);
        explorer = Game;
        monsters.clear();
        if (MonsterList.lastActive != &MonsterList.head)
            for (BabyMonster *b = MonsterList.head.next; b; b = b->next) {
                monsters.insert(monsters.end(), {b->x, b->y, b->dx, b->dy, b->under});
                if (b == MonsterList.lastActive) break;
            }
        screen = s, score = sc, audio = a, moves = m;
    }
    // An empty name and one starting with '#' both show as a nameless screen.
    bool nameless(void) const { return name[0] == 0 || name[0] == '#'; }
    // A saved game closes the name with its line feed (the keys follow it), so
    // a name that lacked one comes back with it.
    static std::string line(const char *n) {
        std::string s = n;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    bool same_name(const Snapshot &o) const { return nameless() ? o.nameless() : line(name) == line(o.name); }
    // strictName: the name's bytes too, not only what it shows.
    bool equals(const Snapshot &o, bool strictName) const {
        bool names = strictName ? memcmp(name, o.name, sizeof name) == 0 : same_name(o);
        return memcmp(grid, o.grid, sizeof grid) == 0 && names &&
               memcmp(&explorer, &o.explorer, sizeof explorer) == 0 && monsters == o.monsters &&
               screen == o.screen && score == o.score && audio == o.audio &&
               (moves == o.moves ||
                (!strictName && moves < 0 && o.moves < 0));  // any negative count is unlimited
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start();
    fuzz_write_file("game.sav", data, size);
    setenv("SAVENAME", "game.sav", 1);
    // A level set with the screens the seeds and most small numbers name: a
    // saved game of a screen the set lacks is refused before anything else.
    static bool screens = [] {
        for (int n = 1; n <= 8; n++) fuzz_write_file(("screens/screen." + std::to_string(n)).c_str(), "@X\n");
        return true;
    }();
    (void)screens;

    // A state with two baby monsters to be kept or replaced.
    load_mixed_screen();
    strcpy(ScreenName, "the screen before\n");
    Game.explorerX = Game.placedX = 0;
    Game.explorerY = Game.placedY = 0;
    Game.diamondsNeeded = 6;
    add_baby_monster(15, 4);
    add_baby_monster(15, 6);
    int screen = 3, score = 120, audio = 1, moves = 50;
    Snapshot before;
    before.take(screen, score, audio, moves);

    if (restore_game(&screen, &score, &audio, &moves, &Game) != 0) {
        Snapshot after;
        after.take(screen, score, audio, moves);
        FUZZ_CHECK(after.equals(before, true), "a refused saved game changed the state");
        return 0;
    }
    check_play_state();
    FUZZ_CHECK(memchr(ScreenName, 0, ScreenNameSize) != nullptr, "the name is not terminated");

    // The game's own file of this state is accepted and gives the same state.
    Snapshot restored;
    restored.take(screen, score, audio, moves);
    setenv("SAVENAME", "again.sav", 1);
    save_game(screen, score, audio, moves);
    int s2 = 0, sc2 = 0, a2 = 0, m2 = 0;
    FUZZ_CHECK(restore_game(&s2, &sc2, &a2, &m2, &Game) == 0, "the game's own saved game is refused");
    Snapshot again;
    again.take(s2, sc2, a2, m2);
    FUZZ_CHECK(again.equals(restored, false), "save and restore changed the state");
    return 0;
}
