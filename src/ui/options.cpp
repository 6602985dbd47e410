// options.cpp: the options menu, the F6 dialog that changes seven settings
// during play.
//
// The menu tells the turn loop whether the screen must be started again (a new
// level set or starting level) by its result. It works on copies of the settings and writes them back when it closes; ESC
// and Enter both close it and both keep the changes (there is no cancel).
#include "ui/options.h"

#include "platform/platform.h"
#include "screen/grid.h"
#include "ui/display.h"
#include "config/settings.h"
#include "ui/sound.h"
#include "ui/playfield.h"

#include <allegro.h>
#include <cstdio>

namespace {

const char *const ItemNames[OptionItemCount] = {
    "level set", "sprites", "starting level", "animation", "playback", "audio", "music",
};

const char *const HelpLines[OptionItemCount] = {
    "Select directory for finding levels", "Select the set of sprites to use", "Begin game at this level",
    "Large numbers slow down animation",   "Large numbers slow down playback", "Turn audio effects on or off",
    "Turn background music on or off ",
};

int *setting_of(int item) {
    switch (item) {
    case OptLevelSet: return &Settings.directory;
    case OptSprites: return &Settings.sprite;
    case OptStartLevel: return &Settings.level;
    case OptAnimation: return &Settings.pause1;
    case OptPlayback: return &Settings.pause2;
    case OptAudio: return &Settings.audio;
    default: return &Settings.midi;
    }
}

enum { MaxStartLevel = 60, PauseStep = 5 };

}  // namespace

void options_menu_open(OptionsMenu *menu) {
    for (int i = 0; i < OptionItemCount; i++) menu->values[i] = *setting_of(i);
    menu->selected = 0;
}

int option_step(int item, int value, int direction) {
    switch (item) {
    case OptLevelSet:
    case OptSprites:
    case OptAudio:
    case OptMusic:
        // 1 - value, so that toggling twice always gives back the value the menu
        // opened with and closing then changes nothing.
        return 1 - value;
    case OptStartLevel:
        if (direction < 0) return value > 1 ? value - 1 : value;
        return value < MaxStartLevel ? value + 1 : value;
    case OptAnimation:
    case OptPlayback:
        // Lowering only from above 5 keeps the remainder: 7 goes to 2 and stays.
        if (direction < 0) return value > PauseStep ? value - PauseStep : value;
        return value < PauseMax - PauseStep ? value + PauseStep : PauseMax;
    default: return value;
    }
}

int options_menu_key(OptionsMenu *menu, int key) {
    switch (key) {
    case GKEY_UP:
        if (menu->selected > 0) menu->selected--;
        break;
    case GKEY_DOWN:
        if (menu->selected < OptionItemCount - 1) menu->selected++;
        break;
    case GKEY_LEFT:
    case GKEY_RIGHT: {
        int &v = menu->values[menu->selected];
        v = option_step(menu->selected, v, key == GKEY_LEFT ? -1 : 1);
        break;
    }
    case GKEY_ESC:
    case GKEY_ENTER: return 1;
    default: break;
    }
    return 0;
}

int options_menu_close(const OptionsMenu *menu) {
    const int *v = menu->values;
    int reload = 0;
    if (v[OptLevelSet] != Settings.directory) {
        Settings.directory = v[OptLevelSet];
        choose_level_directory();
        reload = 1;
    }
    if (v[OptMusic] != Settings.midi) {
        Settings.midi = v[OptMusic];
        if (Settings.midi)
            start_music(Settings.level);
        else
            stop_music();
    }
    if (v[OptStartLevel] != Settings.level) reload = 1;
    for (int i = 0; i < OptionItemCount; i++) *setting_of(i) = v[i];
    if (LoadedSpriteSet != Settings.sprite) {
        // A set that cannot be loaded leaves the old sprites in SpriteData (after
        // its message), and the setting goes back to the set still in use.
        if (load_sprites(Settings.sprite) != 0) Settings.sprite = LoadedSpriteSet;
        if (play_view().grid) draw_grid(play_view().grid, play_view().screenNumber);
    }
    return reload;
}

void option_value_text(int item, int value, char *text, int size) {
    switch (item) {
    case OptLevelSet:
        snprintf(text, (size_t)size, "%s", value == 0 ? "training levels" : "standard levels");
        break;
    case OptSprites:
        snprintf(text, (size_t)size, "%s", value == 1 ? "girl explorer" : "baby explorer");
        break;
    case OptAudio:
    case OptMusic: snprintf(text, (size_t)size, "%s", value ? "on" : "off"); break;
    default: snprintf(text, (size_t)size, "%2d", value); break;
    }
}

void draw_options_menu(const OptionsMenu *menu) {
    const int s = ScaleFactor;
    rectfill(screen, 110 / s, 120 / s, 420 / s + 40 * (s - 1), 280 / s, 24);
    invalidate_playfield_view();
    for (int i = 0; i < OptionItemCount; i++) {
        int y = (130 + 15 * i) / s;
        textout(screen, GameFont, ItemNames[i], 120 / s, y, i == menu->selected ? 4 : 5);
        char value[24];
        option_value_text(i, menu->values[i], value, (int)sizeof value);
        textout(screen, GameFont, value, 260 / s, y, 1);
    }
    textout(screen, GameFont, HelpLines[menu->selected], 120 / s, 240 / s, 6);
    textout(screen, GameFont, "Use arrow keys or ESC", 120 / s, 255 / s, 6);
}

int options_menu(void) {
    OptionsMenu menu;
    options_menu_open(&menu);
    text_mode(-1);
    draw_options_menu(&menu);
    for (;;) {
        int closing = options_menu_key(&menu, read_key());
        draw_options_menu(&menu);
        if (closing) break;
    }
    text_mode(1);
    return options_menu_close(&menu);
}
