// SPDX-License-Identifier: GPL-2.0-or-later
// notice.h: what a file reader or writer has to tell the player. The file code
// only fills it; its caller shows it (play/ in the game and the headless
// build, the replay tool on its own terms).
#pragma once

struct FileNotice {
    // Failure: a file the player made could not be written; shown in a message
    // box and on standard error both, so that it is seen in the window and
    // kept in a terminal's log. StatusNotice: beside the screen line.
    enum Channel { None, MessageBox, StatusNotice, ConsoleError, Failure };
    Channel channel = None;
    char text[560] = {0};  // room for a long SAVENAME in a message
};

// Sets the notice's channel and text, printf style.
void set_notice(FileNotice *notice, FileNotice::Channel channel, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
