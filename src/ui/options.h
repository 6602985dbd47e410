// options.h: the options menu (F6; options_menu is in present/present.h).
#pragma once
#include "present/present.h"

// The menu's items, top to bottom.
enum OptionItem {
    OptLevelSet = 0,    // directory
    OptSprites = 1,     // sprite
    OptStartLevel = 2,  // level
    OptAnimation = 3,   // pause1
    OptPlayback = 4,    // pause2
    OptAudio = 5,       // audio
    OptMusic = 6,       // midi
    OptionItemCount = 7
};

// The menu while it is open: working copies of the seven settings, in item
// order, and the selected item.
struct OptionsMenu {
    int values[OptionItemCount];
    int selected;
};

// Working copies from the settings, item 0 selected.
void options_menu_open(OptionsMenu *menu);
// The value an item takes for a left (direction -1) or right (+1) arrow; a change
// the item does not allow returns value unchanged.
int option_step(int item, int value, int direction);
// Acts on one key (game key code). Returns 1 when the key closes the menu.
int options_menu_key(OptionsMenu *menu, int key);
// Writes the working copies back: switches the level directory, starts or stops
// the music and reloads the sprites as the changes require. Returns 1 when the
// level set or the starting level changed (options_menu's result).
int options_menu_close(const OptionsMenu *menu);
// The value of an item as the menu shows it.
void option_value_text(int item, int value, char *text, int size);
// Draws the whole box for the menu's state.
void draw_options_menu(const OptionsMenu *menu);
