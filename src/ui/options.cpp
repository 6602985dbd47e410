// SPDX-License-Identifier: GPL-2.0-or-later
// options.cpp: the options menu, the F6 dialog that changes the settings
// during play, and its list of the level set's screens.
//
// The menu tells the turn loop by its result whether the screen must be started
// again (a new level set or starting level, or a screen chosen from its list)
// and whether the display must be drawn again (a new display mode or window
// scale). It works on copies of the settings and writes them back when it
// closes; ESC and Enter both close it and both keep the changes (no cancel).
#include "ui/options.h"

#include "platform/platform.h"
#include "screen/grid.h"
#include "ui/display.h"
#include "config/settings.h"
#include "ui/sound.h"
#include "ui/playfield.h"
#include "ui/startup.h"
#include "ui/window.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

namespace {

const char *const ItemNames[OptionItemCount] = {
    "level set", "sprites", "starting level", "animation",    "playback",
    "audio",     "music",   "display",        "window scale",
};

const char *const HelpLines[OptionItemCount] = {
    "Select directory for finding levels",
    "Select the set of sprites to use",
    "Begin game at this level",
    "Large numbers slow down animation",
    "Large numbers slow down playback",
    "Turn audio effects on or off",
    "Turn background music on or off ",
    "The game's picture: large or small",
    "Enlargement of the game's window",
};
// The starting level's help line when Enter opens the list of screens.
const char ListHelpLine[] = "Enter: choose from the list";

int *setting_of(int item) {
    switch (item) {
    case OptLevelSet: return &Settings.directory;
    case OptSprites: return &Settings.sprite;
    case OptStartLevel: return &Settings.level;
    case OptAnimation: return &Settings.pause1;
    case OptPlayback: return &Settings.pause2;
    case OptAudio: return &Settings.audio;
    case OptDisplay: return &Settings.vga;
    case OptWindowScale: return &WindowPrefs.scale;
    default: return &Settings.midi;
    }
}

enum { MaxStartLevel = 60, PauseStep = 5 };
// Nine items from y 130 in steps of 15, then the help line and the hint.
enum { MenuHelpY = 130 + 15 * OptionItemCount + 5, MenuBottom = MenuHelpY + 15 + 20 };

}  // namespace

void options_menu_open(OptionsMenu *menu) {
    for (int i = 0; i < OptionItemCount; i++) menu->values[i] = *setting_of(i);
    menu->selected = 0;
    menu->chosen = 0;
}

const std::vector<ScreenEntry> *menu_screens(const OptionsMenu *menu) {
    if (!menu->screens) return nullptr;
    const std::vector<ScreenEntry> &set = menu->screens->set[menu->values[OptLevelSet] == 0 ? 0 : 1];
    return set.empty() ? nullptr : &set;
}

int step_start_level(const OptionsMenu *menu, int value, int direction) {
    const std::vector<ScreenEntry> *set = menu_screens(menu);
    if (!set) return option_step(OptStartLevel, value, direction);
    if (direction > 0) {
        for (const ScreenEntry &e : *set)
            if (e.number > value) return e.number;
        return value < set->back().number ? set->back().number : value;
    }
    for (auto e = set->rbegin(); e != set->rend(); ++e)
        if (e->number < value) return e->number;
    return value > set->front().number ? set->front().number : value;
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
    case OptDisplay: return value == 1 ? 2 : 1;
    case OptWindowScale:
        // Automatic (0), then 1 up to the largest that fits.
        if (direction < 0) return value > 0 ? value - 1 : 0;
        return value < MaxOptionScale ? value + 1 : value;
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
        const int direction = key == GKEY_LEFT ? -1 : 1;
        if (menu->selected == OptStartLevel)
            v = step_start_level(menu, v, direction);
        else
            v = option_step(menu->selected, v, direction);
        if (menu->selected == OptWindowScale && v > menu->largestScale) v = menu->largestScale;
        break;
    }
    case GKEY_ENTER:
        if (menu->selected == OptStartLevel && menu_screens(menu)) {
            int n = choose_screen(*menu_screens(menu), menu->values[OptStartLevel]);
            if (n == 0) return 0;
            menu->values[OptStartLevel] = n;
            menu->chosen = n;
        }
        return 1;
    case GKEY_ESC: return 1;
    default: break;
    }
    return 0;
}

int options_menu_close(const OptionsMenu *menu) {
    const int *v = menu->values;
    const bool newDisplay = v[OptDisplay] != Settings.vga;
    const bool newScale = v[OptWindowScale] != WindowPrefs.scale;
    int reload = 0;
    if (v[OptLevelSet] != Settings.directory) {
        Settings.directory = v[OptLevelSet];
        choose_level_directory();
        reload = OptionsReload;
    }
    if (v[OptMusic] != Settings.midi) {
        Settings.midi = v[OptMusic];
        if (Settings.midi)
            start_music(Settings.level);
        else
            stop_music();
    }
    if (v[OptStartLevel] != Settings.level || menu->chosen) reload = OptionsReload;
    for (int i = 0; i < OptionItemCount; i++)
        if (i != OptDisplay) *setting_of(i) = v[i];
    // A new display mode is a new window, a new font and new sprites, at once;
    // the turn loop then draws the attempt again in it.
    if (newDisplay) {
        switch_display_mode(v[OptDisplay]);
    } else if (newScale) {
        rescale_window();
    }
    if (LoadedSpriteSet != Settings.sprite) {
        // A set that cannot be loaded leaves the old sprites in SpriteData (after
        // its message), and the setting goes back to the set still in use.
        if (load_sprites(Settings.sprite) != 0) Settings.sprite = LoadedSpriteSet;
        if (play_view().grid) draw_grid(play_view().grid, play_view().screenNumber);
    }
    return reload | (newDisplay || newScale ? OptionsRedraw : 0);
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
    case OptDisplay: snprintf(text, (size_t)size, "%s", value == 2 ? "320 x 240" : "640 x 480"); break;
    case OptWindowScale:
        if (value == 0)
            snprintf(text, (size_t)size, "automatic");
        else
            snprintf(text, (size_t)size, "%d x", value);
        break;
    default: snprintf(text, (size_t)size, "%2d", value); break;
    }
}

void draw_options_menu(const OptionsMenu *menu) {
    const int s = ScaleFactor;
    rectfill(screen, 110 / s, 120 / s, 420 / s + 40 * (s - 1), MenuBottom / s, 24);
    invalidate_playfield_view();
    for (int i = 0; i < OptionItemCount; i++) {
        int y = (130 + 15 * i) / s;
        textout(screen, GameFont, ItemNames[i], 120 / s, y, i == menu->selected ? 4 : 5);
        char value[24];
        option_value_text(i, menu->values[i], value, (int)sizeof value);
        textout(screen, GameFont, value, 260 / s, y, 1);
    }
    const char *help = HelpLines[menu->selected];
    if (menu->selected == OptStartLevel && menu_screens(menu)) help = ListHelpLine;
    textout(screen, GameFont, help, 120 / s, MenuHelpY / s, 6);
    textout(screen, GameFont, "Use arrow keys or ESC", 120 / s, (MenuHelpY + 15) / s, 6);
}

int options_menu(const ScreenLists *screens) {
    OptionsMenu menu;
    options_menu_open(&menu);
    menu.screens = screens;
    menu.largestScale = largest_window_scale(Settings.vga == 2 ? 320 : 640, Settings.vga == 2 ? 240 : 480);
    text_mode(-1);
    draw_options_menu(&menu);
    for (;;) {
        int closing = options_menu_key(&menu, read_key());
        draw_options_menu(&menu);
        if (closing) break;
    }
    text_mode(1);
    // The box reaches below the full view's field: that band is cleared, the
    // next refresh draws the field over the rest.
    const int s = ScaleFactor;
    rectfill(screen, 110 / s, 298 / s, 420 / s + 40 * (s - 1), MenuBottom / s, 0);
    return options_menu_close(&menu);
}

// --- the list of screens --------------------------------------------------------

namespace {

enum {
    ListColour = 24,
    ListTop = 44,  // below the key bar, whose labels stay readable
    ListTitleY = 52,
    ListFirstRowY = 74,
    ListRowStep = 15,
    ListRows = 21,
    ListBottom = 420,
    ListStatsX = 340,
    PageUpKey = GKEY_EXTENDED + 73,
    PageDownKey = GKEY_EXTENDED + 81,
    HomeKey = GKEY_EXTENDED + 71,
    EndKey = GKEY_EXTENDED + 79,
};

int list_right(void) { return 540 / ScaleFactor + 30 * (ScaleFactor - 1); }

void screen_row_stats(const ScreenEntry &e, char *text, int size) {
    char par[24] = "";
    if (e.par >= 0) snprintf(par, sizeof par, "par %d", e.par);
    if (e.solved && e.moves >= 0)
        snprintf(text, (size_t)size, "solved %d%s%s", e.moves, par[0] ? " / " : "", par);
    else if (e.solved)
        snprintf(text, (size_t)size, "solved%s%s", par[0] ? " / " : "", par);
    else
        snprintf(text, (size_t)size, "%s", par);
}

void draw_screen_list(const std::vector<ScreenEntry> &screens, int selected, int first) {
    const int s = ScaleFactor;
    rectfill(screen, 50 / s, ListTop / s, list_right(), ListBottom / s, ListColour);
    invalidate_playfield_view();
    text_mode(-1);
    textout(screen, GameFont, "Choose a screen:", 60 / s, ListTitleY / s, 6);
    const int nameRoom = (ListStatsX - 70) / s;
    for (int row = 0; row < ListRows && first + row < (int)screens.size(); row++) {
        const ScreenEntry &e = screens[(size_t)(first + row)];
        const int y = (ListFirstRowY + ListRowStep * row) / s;
        const int colour = first + row == selected ? 4 : 5;
        char text[96];
        screen_row_text(e, text, (int)sizeof text);
        // A long name is cut where the figures begin.
        while (text[0] && text_length(GameFont, text) > nameRoom) text[strlen(text) - 1] = 0;
        textout(screen, GameFont, text, 60 / s, y, colour);
        screen_row_stats(e, text, (int)sizeof text);
        textout(screen, GameFont, text, ListStatsX / s, y, colour);
    }
    textout(screen, GameFont, "Enter plays it, ESC goes back", 60 / s, 400 / s, 6);
}

}  // namespace

void screen_row_text(const ScreenEntry &e, char *text, int size) {
    // The name as read keeps its line end, which the font cannot draw; an
    // unnamed screen shows the screen line's placeholder.
    const bool named = e.name[0] && e.name[0] != '#' && e.name[0] != '\n' && e.name[0] != '\r';
    const char *name = named ? e.name : "no name";
    snprintf(text, (size_t)size, "%2d  %.*s", e.number, (int)strcspn(name, "\r\n"), name);
}

int choose_screen(const std::vector<ScreenEntry> &screens, int current) {
    if (screens.empty()) return 0;
    int selected = 0;
    for (size_t i = 0; i < screens.size(); i++)
        if (screens[i].number == current) selected = (int)i;
    const int last = (int)screens.size() - 1;
    int first = 0;
    int chosen = -1;
    while (chosen < 0) {
        if (selected < first) first = selected;
        if (selected >= first + ListRows) first = selected - ListRows + 1;
        draw_screen_list(screens, selected, first);
        switch (read_key()) {
        case GKEY_UP: selected = selected > 0 ? selected - 1 : 0; break;
        case GKEY_DOWN: selected = selected < last ? selected + 1 : last; break;
        case PageUpKey: selected = selected > ListRows ? selected - ListRows : 0; break;
        case PageDownKey: selected = selected + ListRows < last ? selected + ListRows : last; break;
        case HomeKey: selected = 0; break;
        case EndKey: selected = last; break;
        case GKEY_ENTER: chosen = screens[(size_t)selected].number; break;
        case GKEY_ESC: chosen = 0; break;
        default: break;
        }
    }
    const int s = ScaleFactor;
    rectfill(screen, 50 / s, ListTop / s, list_right(), ListBottom / s, 0);
    invalidate_playfield_view();
    return chosen;
}
