// startup.cpp: the start-up steps that use the library (library, sound, the
// cover, the display modes), the game window's close button and the way out of
// the game.
//
// The game asks for two display modes: 320 x 240 (the cover, and the game when
// vga is 2) and 640 x 480. Both are windows of exactly that size with 256
// colours: a full-screen mode would change the desktop's resolution, and the
// X11 library has no mode-X. Every mode set resets the palette, so whoever draws
// next sets it again (the cover its own, load_resources the sprite palette).
#include "ui/startup.h"

#include "config/settings.h"
#include "present/present.h"
#include "platform/manifest.h"
#include "platform/platform.h"
#include "ui/display.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/xwindow.h"

#include <allegro.h>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Xlib's handler of a lost connection, declared here so that the library's and
// Xlib's names never meet in one file.
struct _XDisplay;
extern "C" {
typedef int (*XIOErrorHandler)(struct _XDisplay *);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler);
}

namespace {

#ifdef DELVIRK_SYSTEM_FREEPATS
// The system's freepats, through the configuration and links that lie in
// freepats/ beside the game's program (the build tree and the installation
// alike), so that a moved tree keeps its music.
std::string patches_path(void) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = ".";
    if (n > 0) {
        self[n] = 0;
        dir.assign(self, strrchr(self, '/') - self);
    }
    return dir + "/freepats/gus.cfg";
}
bool patches_usable(const std::string &path) { return access(path.c_str(), R_OK) == 0; }
#else
// The patch set lies in the game directory. It is read by the library's MIDI
// player: damaged, the game plays no music rather than hand it over.
std::string patches_path(void) { return "./patches.dat"; }
bool patches_usable(const std::string &) { return data_file_intact("patches.dat"); }
#endif

bool libraryStarted = false;
bool windowOpen = false;  // the game window exists and its keyboard is read

void leave_on_signal(void);
int display_lost(struct _XDisplay *);

void close_button_pressed(void) { platform_request_close(); }

// The game display's picture size for a vga setting, and its window's scale.
int mode_width(int vga) { return vga == 1 ? 640 : 320; }
int mode_scale(int vga) { return window_scale_for(mode_width(vga), mode_width(vga) * 3 / 4); }

// Sets the window of a display mode: its picture enlarged by the mode's scale.
int set_window_mode(int vga) {
    return open_picture_window(mode_width(vga), mode_width(vga) * 3 / 4, mode_scale(vga));
}

// The keyboard under the C locale: the library loads the locale's compose
// table, which under a UTF-8 locale costs a player 20-35 ms more at every start;
// the game reads plain keys and never composes characters.
void install_keyboard_fast(void) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    const char *old = getenv("LC_ALL");
    std::string saved = old ? old : "";
    setenv("LC_ALL", "C", 1);
    install_keyboard();
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

MIDI *coverMusic = nullptr;  // playing while the cover is up

void play_cover_music(void) {
    if (exists("cover.mid") && data_file_intact("cover.mid")) {
        coverMusic = load_midi("cover.mid");
        if (coverMusic) play_midi(coverMusic, 0);
    }
}

// Loading the cover's tune and its instruments takes about 20 ms: the picture
// goes to the window first, and the music starts a moment after it.
void show_then_play_cover_music(void) {
    show_window_now();
    play_cover_music();
}

int set_svga_mode(void) {
    if (getenv(REFUSE_640X480_VARIABLE) != nullptr) {
        ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE,
                 "640 x 480 refused because " REFUSE_640X480_VARIABLE " is set");
        return -1;
    }
    return set_window_mode(1);
}

void set_text_mode(void) { leave_window_mode(); }

}  // namespace

int start_library(void) {
    // Every byte of a text is one character: screen names and help text are
    // bytes, not UTF-8.
    set_uformat(U_ASCII);
    if (allegro_init() != 0) {
        const char *display = getenv("DISPLAY");
        if (display == nullptr || display[0] == 0)
            console_err(
                "Delvirk needs an X display, and DISPLAY is not set: start it from a desktop session.\n");
        else
            console_err("Delvirk needs an X display, and the display \"%s\" could not be opened%s%s.\n",
                        display, allegro_error[0] ? ": " : "", allegro_error);
        return -1;
    }
    libraryStarted = true;
    name_game_window();
    read_window_choices();
    install_timer();
    // The MIDI patch set is set through the library's configuration data so
    // that no allegro.cfg is written at exit.
    const std::string patches = patches_path();
    static const std::string soundConfig = "[sound]\npatches = " + patches + "\n";
    override_config_data(soundConfig.c_str(), (int)soundConfig.size());
    const bool patchesIntact = patches_usable(patches);
    if (!patchesIntact)
        console_err("unable to load file %s: the game plays no music\n",
                    patches.c_str() + (patches.compare(0, 2, "./") == 0 ? 2 : 0));
    if (install_sound(DIGI_AUTODETECT, patchesIntact ? MIDI_AUTODETECT : MIDI_NONE, nullptr) != 0) {
        console_out("%s\n\n", allegro_error);
        console_out("An error occurred while attempting to install_sound.\n");
        console_out("\n\nPress any key to continue.\n");
        console_wait_key();
    }
    set_volume(255, 255);
    return 0;
}

namespace {

// The first-run question for a player without a terminal, in the first window
// and in the library's own font (the game's is not loaded yet): y chooses
// 640 x 480, any other key 320 x 240, as on the console.
void ask_display_mode_in_window(void) {
    clear_to_color(screen, 0);
    PALETTE palette;
    for (int i = 0; i < 256; i++) palette[i].r = palette[i].g = palette[i].b = (unsigned char)(i ? 63 : 0);
    set_palette_range(palette, 0, 255, FALSE);
    static const char *const Lines[] = {
        "Delvirk draws its picture at",     "640 x 480 or at 320 x 240.",   "",
        "Press Y for 640 x 480,",           "any other key for 320 x 240.", "",
        "(F6, display, changes it later.)",
    };
    int y = 70;
    for (const char *line : Lines) {
        textout_ex(screen, font, line, 24, y, 255, -1);
        y += 14;
    }
    drain_keys();
    int key = read_key();
    Settings.vga = key == 'y' || key == 'Y' ? 1 : 2;
    DisplayQuestionPending = 0;
    clear_to_color(screen, 0);
}

}  // namespace

void show_title(void) {
    set_window_title("Delvirk");
    if (DisplayQuestionPending) {
        if (open_picture_window(320, 240, window_scale_for(640, 480) * 2) != 0) {
            console_err("Delvirk cannot open its window: %s\n", allegro_error);
            exit(1);
        }
        install_keyboard_fast();
        use_library_keyboard();
        ask_display_mode_in_window();
    }
    // The cover fills the window the game will play in, so the window keeps its
    // size after the cover; a scale forced to 1 keeps the cover's own 320 x 240.
    int coverScale =
        window_scale_forced_to_one() ? 1 : mode_width(Settings.vga) * mode_scale(Settings.vga) / 320;
    if (open_picture_window(320, 240, coverScale) != 0) {
        // Without the first window there is nothing to draw on or to read keys from.
        console_err("Delvirk cannot open its window: %s\n", allegro_error);
        exit(1);
    }
    install_keyboard_fast();
    use_library_keyboard();
    set_close_button_callback(close_button_pressed);
    platform_set_close_handler(leave_game);
    platform_set_signal_handler(leave_on_signal);
    XSetIOErrorHandler(display_lost);
    windowOpen = true;

    // A damaged picture counts as a missing one. The window is open by now,
    // so the key that goes on is read from the window, not the terminal.
    if (exists("cover.pcx") && data_file_intact("cover.pcx")) {
        show_cover(show_then_play_cover_music);
    } else {
        play_cover_music();
        console_out("could not find file cover.pcx\n");
        read_key();
    }
    play_midi(nullptr, 0);
    if (coverMusic) destroy_midi(coverMusic);
    coverMusic = nullptr;
}

void set_game_display(void) {
    ScaleFactor = Settings.vga;
    if (Settings.vga != 1) {
        // The 320 x 240 game shares the cover's window; only the picture is new.
        if (set_window_mode(2) != 0) {
            console_err("Delvirk cannot open its window: %s\n", allegro_error);
            exit(1);
        }
        return;
    }
    if (set_svga_mode() == 0) return;
    char reason[ALLEGRO_ERROR_SIZE];
    ustrzcpy(reason, sizeof reason, allegro_error);
    set_text_mode();
    console_out("%s\n\n", reason);
    console_out("The program was unable to switch to SVGA mode using your\n");
    console_out("video adapter driver and running in MSDOS. It requires a\n");
    console_out("screen 640 by 480 by 8 bits. A UniVBE drive may fix this\n");
    console_out("problem.\n");
    console_out("\n\nPress any key to continue in VGA mode.\n");
    console_wait_key();
    Settings.vga = 2;
    ScaleFactor = 2;
    if (set_window_mode(2) != 0) {
        console_err("Delvirk cannot open its window: %s\n", allegro_error);
        exit(1);
    }
}

void switch_display_mode(int vga) {
    const int old = ScaleFactor;
    for (int attempt = 0; attempt < 2; attempt++) {
        const int mode = attempt == 0 ? vga : old;
        if (set_window_mode(mode) != 0) {
            console_err("Delvirk cannot open its window: %s\n", allegro_error);
            leave_game();
        }
        ScaleFactor = Settings.vga = mode;
        CellSize = mode == 2 ? 8 : 16;
        if (load_sprites(Settings.sprite) == 0 || mode == old) break;
    }
    GameFont = (FONT *)FontData[ScaleFactor == 2 ? 1 : 0].dat;
    set_palette_range((RGB *)SpriteData[PaletteObject].dat, 0, 255, FALSE);
    clear_to_color(screen, 0);
}

void print_closing_line(void) {
    console_out("Thank you for playing Delvirk, from the Delvirk developers.\n");
}

namespace {

const int *LevelPlayed = nullptr;

// The way out: the settings are written (the screen being played is the next
// start's level), text mode is back, the closing line is printed, status 0.
// dialogs: a failed settings write is shown in the window too (the player
// leaving by ESC or the close button); a signal leaves without waiting on it.
void report_unsaved(const char *file, const char *reason, bool dialogs) {
    char text[WriteReasonSize + 64];
    snprintf(text, sizeof text, "Settings not saved in %s: %s", file, reason);
    console_err("%s\n", text);
    if (dialogs && windowOpen) message_box(text);
}

[[noreturn]] void leave(bool dialogs) {
    platform_set_close_handler(nullptr);
    platform_set_signal_handler(nullptr);
    if (LevelPlayed) Settings.level = *LevelPlayed;
    char reason[WriteReasonSize];
    if (write_settings(reason) != 0) report_unsaved(SETTINGS_FILE_NAME, reason, dialogs);
    if (write_window_choices(reason) != 0) report_unsaved(WINDOW_CHOICES_FILE, reason, dialogs);
    if (libraryStarted) {
        set_text_mode();
        // No voice may be playing from a sample or a track that is freed below.
        remove_sound();
    }
    print_closing_line();
    // Bitmaps must go before the library shuts down at exit.
    free_resources();
    exit(0);
}

void leave_on_signal(void) { leave(false); }

// The X server went away (killed, or the session ended): nothing can be drawn
// or read any more, and the library must not talk to the display again, so the
// settings are written and the process ends here without the library's exit.
int display_lost(struct _XDisplay *) {
    if (LevelPlayed) Settings.level = *LevelPlayed;
    char reason[WriteReasonSize];
    if (write_settings(reason) != 0)
        console_err("Settings not saved in %s: %s\n", SETTINGS_FILE_NAME, reason);
    if (write_window_choices(reason) != 0)
        console_err("Settings not saved in %s: %s\n", WINDOW_CHOICES_FILE, reason);
    console_err("Delvirk lost its display.\n");
    print_closing_line();
    fflush(stdout);
    _exit(0);
}

}  // namespace

void leave_game(void) { leave(true); }

void keep_level_of(const int *screenNumber) { LevelPlayed = screenNumber; }
