// SPDX-License-Identifier: GPL-2.0-or-later
// dialogs.h: message boxes, the death and completion screens, and file-name
// prompts (the calls the engine uses are in present/present.h).
#pragma once
#include "present/present.h"

// The message box drawn with the library's built-in font (start-up failures).
void early_message_box(const char *text);
// Reads a line into buffer (max characters + terminating zero) until Enter;
// false when ESC left it (the buffer empty).
bool read_text_field(char *buffer, int max, int x, int y, int colour);

// The pictures the boxes show while they wait for their key; the boxes draw
// them, wait, and clear them again.
void draw_message_box(const char *text, int early);
void draw_yes_no_box(const char *line1, const char *line2);
void draw_death_box(const char *cause, int undo = NothingToTakeBack);
void draw_completion_box(int kind, int moves = -1, int par = -1);
