// SPDX-License-Identifier: GPL-2.0-or-later
// settings.cpp: delvallg.ini, the first-run question and the level
// directory. Owns Settings, LevelDirectory, CurrentScreen and KeyLetters (which the shell takes
// from NEWKEYS at start-up); the options menu, the screen
// sequence, the turn loop and the display start-up change Settings in memory, and
// the file is written only when the player leaves the game.
#include "config/settings.h"

#include "platform/platform.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

SettingsRecord Settings;
char LevelDirectory[16] = "./screens";
int SettingsFileUnreadable = 0;
int CurrentScreen = 1;
int DisplayQuestionPending = 0;
char PlayedScreenFile[PlayedPathSize] = "";
char PlayedSolutionFile[PlayedPathSize] = "";
int LevelBeforePlayedFile = 1;
char KeyLetters[5] = "kjhl";

namespace {

// The file's lines in their order. A name that matches none of the first seven
// sets vga, which is why vga sits last and is never compared.
// Each value is brought into its range as it is read, so that the menu and the
// game can do their arithmetic on it: a toggle becomes 0 or 1 (any value but 0
// is on), a pause is held within the options menu's range, vga within 1..2. A
// level far outside any level set is held at a bound that still finds no file.
enum Kind { Number, Toggle };
struct SettingKey {
    const char *name;
    int SettingsRecord::*value;
    Kind kind;
    int low, high;
};
// clang-format off
const SettingKey Keys[] = {
    {"level", &SettingsRecord::level, Number, -LevelBound, LevelBound},
    {"sprite", &SettingsRecord::sprite, Toggle, 0, 1},
    {"audio", &SettingsRecord::audio, Toggle, 0, 1},
    {"pause1", &SettingsRecord::pause1, Number, 0, PauseMax},
    {"pause2", &SettingsRecord::pause2, Number, 0, PauseMax},
    {"directory", &SettingsRecord::directory, Toggle, 0, 1},
    {"midi", &SettingsRecord::midi, Toggle, 0, 1},
    {"vga", &SettingsRecord::vga, Number, 1, 2},
};
// clang-format on
const int KeyCount = sizeof Keys / sizeof Keys[0];

enum { SettingsLineMax = 99, SettingsReadLimit = 16 << 20 };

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
    const SettingKey &key = Keys[k];
    int v = leading_int(value);
    if (key.kind == Toggle) v = v != 0;
    if (v < key.low) v = key.low;
    if (v > key.high) v = key.high;
    Settings.*key.value = v;
    if (key.value == &SettingsRecord::level) CurrentScreen = v;
}

}  // namespace

void read_settings(void) {
    // Only a regular file counts: a FIFO or a device in its place is treated as
    // no file at all, and a file beyond any settings file's size is read only
    // up to SettingsReadLimit.
    FILE *f = open_regular_file(SETTINGS_FILE_NAME);
    if (f == nullptr && errno != ENOENT && errno != EINVAL) {
        // A file that is there but cannot be read (no permission, a loop of
        // links) is the player's: the game says so, plays with the defaults and
        // does not replace it at the end, and asks no first-run question.
        SettingsFileUnreadable = 1;
        console_err(
            "%s cannot be read: %s. The game uses the default settings and leaves the file as it is.\n",
            SETTINGS_FILE_NAME, strerror(errno));
        choose_level_directory();
        return;
    }
    if (f == nullptr) {
        ask_display_mode();
        return;
    }
    char line[SettingsLineMax + 1];
    long total = 0, n;
    while (total < SettingsReadLimit && (n = text_read_line(f, line, sizeof line)) > 0) {
        total += n;
        apply_settings_line(line);
    }
    fclose(f);
    choose_level_directory();
}

int write_settings(char reason[WriteReasonSize]) {
    if (SettingsFileUnreadable) return 0;  // left as the player has it (said at start-up)
    std::string text;
    for (const SettingKey &k : Keys)
        text += std::string(k.name) + "=" + std::to_string(Settings.*k.value) + "\n";
    return write_file_atomically(SETTINGS_FILE_NAME, text.data(), text.size(), 0644, reason);
}

const char *key_letters_problem(const char *letters) {
    if (strlen(letters) != 4) return "it must hold exactly four characters";
    for (int i = 0; i < 4; i++) {
        unsigned char c = (unsigned char)letters[i];
        if (c < ' ' || c >= 127 || c == KEY_WAIT)
            return "each must be a printable ASCII character other than the space";
        if (key_has_own_meaning(c)) return "S, R and ) are command keys";
        for (int j = 0; j < i; j++)
            if (letters[j] == letters[i]) return "the four must all be different";
    }
    return nullptr;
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
    DisplayQuestionPending = answer == -1 && !isatty(STDIN_FILENO);
}
