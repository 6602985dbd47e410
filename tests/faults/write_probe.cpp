// SPDX-License-Identifier: GPL-2.0-or-later
// write_probe.cpp: one of the game's three writes (a saved game, a solution
// file, delvallg.ini), done by the game's own code with the headless
// presentation, for the tests of what a killed process or a full disk leaves.
//
//   delvirk-write-probe KIND [STOP]
// KIND: saved-game (game.sav), solution (solu/path.1) or settings (delvallg.ini),
// in the working directory. STOP (write, sync, rename): when the write reaches
// that step the probe prints "at STOP" on stdout and waits to be killed.
// Exit status: 0 written, 1 refused (the reason on stderr), 2 usage.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "config/settings.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "platform/atomic_file.h"
#include "engine/savegame.h"
#include "play/play.h"
#include "screen/grid.h"

namespace {

WriteStep stopAt;
const char *stopName;

int stop_here(WriteStep step) {
    if (step != stopAt) return 0;
    printf("at %s\n", stopName);
    fflush(stdout);
    for (;;) pause();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: delvirk-write-probe saved-game|solution|settings [write|sync|rename]\n");
        return 2;
    }
    if (argc == 3) {
        stopName = argv[2];
        if (!strcmp(stopName, "write"))
            stopAt = WriteStep::Write;
        else if (!strcmp(stopName, "sync"))
            stopAt = WriteStep::Sync;
        else if (!strcmp(stopName, "rename"))
            stopAt = WriteStep::Rename;
        else
            return 2;
        WriteFaultHook = stop_here;
    }
    const std::string kind = argv[1];
    allocate_record_buffer();
    if (kind == "saved-game") {
        memset(ScreenGrid, ':', sizeof ScreenGrid);
        ScreenGrid[0][0] = '@';
        Game.explorerX = Game.explorerY = Game.placedX = Game.placedY = 0;
        strcpy(ScreenName, "Written by the probe\n");
        setenv("SAVENAME", "game.sav", 1);
        FileNotice notice;
        if (write_saved_game("game.sav", 3, 1234, 1, -1, &notice) != 0) {
            fprintf(stderr, "%s\n", notice.text);
            return 1;
        }
    } else if (kind == "solution") {
        strcpy(LevelDirectory, ".");
        const char moves[] = "llljjjkkkhhh)";
        memcpy(RecordBuffer, moves, sizeof moves - 1);
        RecordEnd = sizeof moves - 1;
        if (write_solution(1) != 0) return 1;
    } else if (kind == "settings") {
        Settings.level = 7;
        Settings.midi = 0;
        char reason[WriteReasonSize];
        if (write_settings(reason) != 0) {
            fprintf(stderr, "%s\n", reason);
            return 1;
        }
    } else {
        return 2;
    }
    return 0;
}
