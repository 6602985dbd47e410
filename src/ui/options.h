// SPDX-License-Identifier: GPL-2.0-or-later
// options.h: the options menu (F6; options_menu is in present/present.h).
#pragma once
#include <vector>

#include "present/present.h"

// The menu's items, top to bottom.
enum OptionItem {
    OptLevelSet = 0,     // directory
    OptSprites = 1,      // sprite
    OptStartLevel = 2,   // level
    OptAnimation = 3,    // pause1
    OptPlayback = 4,     // pause2
    OptAudio = 5,        // audio
    OptMusic = 6,        // midi
    OptDisplay = 7,      // vga
    OptWindowScale = 8,  // the window's scale (display.ini), 0 automatic
    OptionItemCount = 9
};

enum { MaxOptionScale = 8 };

// The menu while it is open: working copies of the settings, in item order,
// the selected item, the largest window scale that fits the desktop, the
// screens of both level sets (nullptr: the starting level runs from 1 to 60)
// and the screen chosen from the list (0 none).
struct OptionsMenu {
    int values[OptionItemCount];
    int selected;
    int largestScale = MaxOptionScale;
    const ScreenLists *screens = nullptr;
    int chosen = 0;
};

// Working copies from the settings, item 0 selected.
void options_menu_open(OptionsMenu *menu);
// The value an item takes for a left (direction -1) or right (+1) arrow; a change
// the item does not allow returns value unchanged.
int option_step(int item, int value, int direction);
// The screens of the level set the menu's working value names; nullptr when
// the menu has no lists or the set has no screen.
const std::vector<ScreenEntry> *menu_screens(const OptionsMenu *menu);
// The starting level after an arrow: the next or previous screen the set has
// (held at its first and last), or the plain rule without a list.
int step_start_level(const OptionsMenu *menu, int value, int direction);
// Acts on one key (game key code). Returns 1 when the key closes the menu.
// Enter on the starting level opens the list of screens instead (when there is
// one); choosing a screen there closes the menu with it in menu->chosen.
int options_menu_key(OptionsMenu *menu, int key);
// The list of screens: the selected row moves with the arrows, Page Up and
// Page Down; Enter chooses its screen (returned), ESC goes back (0).
int choose_screen(const std::vector<ScreenEntry> &screens, int current);
// Writes the working copies back: switches the level directory, starts or stops
// the music and reloads the sprites as the changes require; a new display
// mode or window scale takes effect at once. Returns options_menu's
// OptionsResult bits.
int options_menu_close(const OptionsMenu *menu);
// The text of one row of the list.
void screen_row_text(const ScreenEntry &e, char *text, int size);
// The value of an item as the menu shows it.
void option_value_text(int item, int value, char *text, int size);
// Draws the whole box for the menu's state.
void draw_options_menu(const OptionsMenu *menu);
