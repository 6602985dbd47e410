// settings.cpp: delvallg.ini, the first-run question and the level
// directory. Owns Settings, LevelDirectory, CurrentScreen and KeyLetters (which the shell takes
// from NEWKEYS at start-up); the options menu, the screen
// sequence, the turn loop and the display start-up change Settings in memory, and
// the file is written only when the player leaves the game.
#include "config/settings.h"

#include "platform/platform.h"
#include "platform/textfile.h"

#include <cstdio>
#include <cstring>

SettingsRecord Settings;
char LevelDirectory[16] = "./screens";
int CurrentScreen = 1;
char KeyLetters[5] = "kjhl";

namespace {

// The file's lines in their order. A name that matches none of the first seven
// sets vga, which is why vga sits last and is never compared.
struct SettingKey {
    const char *name;
    int SettingsRecord::*value;
};
const SettingKey Keys[] = {
    {"level", &SettingsRecord::level},   {"sprite", &SettingsRecord::sprite},
    {"audio", &SettingsRecord::audio},   {"pause1", &SettingsRecord::pause1},
    {"pause2", &SettingsRecord::pause2}, {"directory", &SettingsRecord::directory},
    {"midi", &SettingsRecord::midi},     {"vga", &SettingsRecord::vga},
};
const int KeyCount = sizeof Keys / sizeof Keys[0];

enum { SettingsLineMax = 99 };

// One line (or one 99-character piece of a longer line). A line with no name or
// no value text changes nothing.
void apply_settings_line(char *line) {
    char *name = line;
    while (*name == '=') name++;
    char *eq = strchr(name, '=');
    if (*name == 0 || eq == nullptr) return;
    *eq = 0;
    char *value = eq + 1;
    while (*value == ' ') value++;
    size_t valueLength = strcspn(value, " \n");
    if (valueLength == 0) return;
    value[valueLength] = 0;

    int k = 0;
    while (k < KeyCount - 1 && strcmp(name, Keys[k].name) != 0) k++;
    int v = leading_int(value);
    Settings.*Keys[k].value = v;
    if (Keys[k].value == &SettingsRecord::level) CurrentScreen = v;
    if (Keys[k].value == &SettingsRecord::vga) {
        if (Settings.vga > 2) Settings.vga = 2;
        if (Settings.vga < 1) Settings.vga = 1;
    }
}

}  // namespace

void read_settings(void) {
    FILE *f = fopen(SETTINGS_FILE_NAME, "r");
    if (f == nullptr) {
        ask_display_mode();
        return;
    }
    char line[SettingsLineMax + 1];
    while (text_read_line(f, line, sizeof line) > 0) apply_settings_line(line);
    fclose(f);
    choose_level_directory();
}

void write_settings(void) {
    FILE *f = fopen(SETTINGS_FILE_NAME, "w");
    if (f == nullptr) return;
    for (const SettingKey &k : Keys) fprintf(f, "%s=%d\n", k.name, Settings.*k.value);
    fclose(f);
}

void choose_level_directory(void) {
    strcpy(LevelDirectory, Settings.directory == 0 ? "./easy" : "./screens");
}

void ask_display_mode(void) {
    console_out("The game is designed to run in SVGA mode (640 x 480 x 8).\n");
    console_out("Some video cards may not be able to run properly in SVGA mode\n");
    console_out("in this game. If it is unable to switch to SVGA mode, then this\n");
    console_out("game will revert to VGA mode (320 x 240 x 8) which is supported\n");
    console_out("by all graphics boards. However, in some systems the game may\n");
    console_out("crash on switching to SVGA mode. If this happens, then you should\n");
    console_out("start the game in VGA mode.\n\n");
    console_out("Do you wish to try the SVGA mode? Type y or n and press enter key:");
    console_flush();
    int answer = console_read_char();  // -1 when standard input is closed: no
    library_rest(100);
    Settings.vga = answer == 'y' ? 1 : 2;
}
