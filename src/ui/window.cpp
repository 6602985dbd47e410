// SPDX-License-Identifier: GPL-2.0-or-later
// window.cpp: the picture the game draws on and the enlarged window that
// shows it.
//
// Owns the picture, its copy as last shown (to find what changed), the
// library's own screen while the picture stands in for it, and the player's
// window choices (the scale and full screen, kept in display.ini). The picture reaches
// the window at the moments the player can look: before every key wait, every
// animation pause and every dialog pause (the platform layer calls show_picture
// there), so drawing code never has to say when it is done.
#include "ui/window.h"

#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "ui/xwindow.h"

WindowChoices WindowPrefs;

namespace {

BITMAP *windowScreen = nullptr;  // the library's screen while the picture is up
BITMAP *picture = nullptr;
BITMAP *shown = nullptr;        // the picture as the window shows it
BITMAP *enlargeBand = nullptr;  // the band the picture is enlarged through
int scale = 1;
int offsetX = 0, offsetY = 0;                    // where the enlarged picture sits in the window
int windowW = 0, windowH = 0;                    // the window the library has open, 0 = none
bool wholePicture = true;                        // the next show copies everything
bool fullscreenShown = false;                    // the open window is the borderless full-screen one
int pictureW = 0, pictureH = 0, askedScale = 1;  // the last open_picture_window

int forced_scale(void) {
    const char *v = getenv(SCALE_VARIABLE);
    if (!v || !*v) return 0;
    char *end = nullptr;
    long n = strtol(v, &end, 10);
    if (*end != 0 || n < 1 || n > MaxWindowScale) return 0;
    return (int)n;
}

void free_picture(void) {
    if (picture) destroy_bitmap(picture);
    if (shown) destroy_bitmap(shown);
    if (enlargeBand) destroy_bitmap(enlargeBand);
    picture = shown = enlargeBand = nullptr;
}

// The first and last columns in which two rows of n bytes differ; false when
// they are equal.
bool row_difference(const unsigned char *a, const unsigned char *b, int n, int *first, int *last) {
    if (memcmp(a, b, (size_t)n) == 0) return false;
    int i = 0, j = n - 1;
    while (a[i] == b[i]) i++;
    while (a[j] == b[j]) j--;
    *first = i;
    *last = j;
    return true;
}

// The X11 window drivers, asked to set a palette at a retrace, wait for a
// retrace they only simulate (a 70 Hz count: up to 14 ms), and the library
// asks so in every mode set, which held the cover back at every start. An X
// window has no retrace to wait for, so its palettes are set at once (the
// pixels are the same).
void (*windowDriverSetPalette)(const RGB *, int, int, int) = nullptr;

void set_palette_at_once(const RGB *p, int from, int to, int) { windowDriverSetPalette(p, from, to, FALSE); }

void window_palettes_at_once(void) {
    if (windowDriverSetPalette) return;
    for (_DRIVER_INFO *d = _xwin_gfx_driver_list; d->driver; d++)
        if (d->id == GFX_XWINDOWS) windowDriverSetPalette = ((GFX_DRIVER *)d->driver)->set_palette;
    if (!windowDriverSetPalette) return;
    // The full-screen driver too, when it sets palettes the same way.
    for (_DRIVER_INFO *d = _xwin_gfx_driver_list; d->driver; d++) {
        GFX_DRIVER *g = (GFX_DRIVER *)d->driver;
        if (g->set_palette == windowDriverSetPalette) g->set_palette = set_palette_at_once;
    }
}

}  // namespace

int largest_window_scale(int width, int height) {
    int dw = 0, dh = 0;
    if (!desktop_room(&dw, &dh)) return 1;
    int s = 1;
    while (s < MaxWindowScale && (s + 1) * width <= dw && (s + 1) * height <= dh) s++;
    return s;
}

int window_scale_for(int width, int height) {
    int forced = forced_scale();
    if (forced) return forced;
    int largest = largest_window_scale(width, height);
    if (WindowPrefs.scale >= 1) return WindowPrefs.scale < largest ? WindowPrefs.scale : largest;
    return largest;
}

bool window_scale_forced_to_one(void) { return forced_scale() == 1 && !WindowPrefs.fullscreen; }

void enlarge_rect(BITMAP *from, BITMAP *to, int s, int x, int y, int w, int h, int toRow) {
    for (int row = y; row < y + h; row++) {
        const unsigned char *src = from->line[row] + x;
        const int at = toRow + (row - y) * s;
        unsigned char *dst = to->line[at] + x * s;
        switch (s) {
        case 2:
            for (int i = 0; i < w; i++) dst[2 * i] = dst[2 * i + 1] = src[i];
            break;
        case 3:
            for (int i = 0; i < w; i++) dst[3 * i] = dst[3 * i + 1] = dst[3 * i + 2] = src[i];
            break;
        default:
            for (int i = 0; i < w; i++) memset(dst + i * s, src[i], (size_t)s);
            break;
        }
        for (int k = 1; k < s; k++) memcpy(to->line[at + k] + x * s, dst, (size_t)(w * s));
    }
}

namespace {

// The picture as the window shows it now, kept across a change of the window
// (F11, a new scale) so that nothing has to be drawn again: a copy, or nullptr
// when there is nothing of this size to keep.
BITMAP *keep_picture(int width, int height) {
    BITMAP *now = picture ? picture : (windowW == width && windowH == height ? screen : nullptr);
    if (!now || now->w != width || now->h != height) return nullptr;
    BITMAP *copy = create_bitmap_ex(8, width, height);
    if (copy) blit(now, copy, 0, 0, 0, 0, width, height);
    return copy;
}

// The window of the full-screen choice: the whole screen, the picture at the
// largest whole scale that fits it, centred on black.
bool fullscreen_geometry(int width, int height, int *w, int *h, int *s) {
    if (!desktop_size(w, h)) return false;
    *s = 1;
    while (*s < MaxWindowScale && (*s + 1) * width <= *w && (*s + 1) * height <= *h) ++*s;
    return *w >= width && *h >= height;
}

}  // namespace

int open_picture_window(int width, int height, int s) {
    // Whatever way the program ends, the library shuts down its own screen, not
    // the picture: this runs before the library's exit handler, which was
    // registered earlier, at its start.
    static bool exitHandled = false;
    if (!exitHandled) {
        atexit(close_picture_window);
        exitHandled = true;
    }
    pictureW = width;
    pictureH = height;
    askedScale = s;
    BITMAP *kept = keep_picture(width, height);
    PALETTE palette;
    get_palette(palette);
    close_picture_window();
    int ww = width * s, wh = height * s, fs = s;
    const bool full = WindowPrefs.fullscreen && fullscreen_geometry(width, height, &ww, &wh, &fs);
    if (full) s = fs;
    if (windowW != ww || windowH != wh || full != fullscreenShown) {
        // A window manager is told first, both ways: it sizes the window for
        // full screen itself and puts back the size it kept from before, and
        // only then does the library set the size it wants.
        if (fullscreenShown != full && windowW) set_game_window_fullscreen(full);
        window_palettes_at_once();
        set_color_depth(8);
        windowW = windowH = 0;
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, ww, wh, 0, 0) != 0) {
            if (kept) destroy_bitmap(kept);
            return -1;
        }
        windowW = ww;
        windowH = wh;
        set_game_window_icon();
        // A new window (the first one, or full screen from the start).
        if (full && !fullscreenShown) set_game_window_fullscreen(true);
        fullscreenShown = full;
        // A new mode brings the library's palette: the game's comes back.
        set_palette_range(palette, 0, 255, FALSE);
    } else {
        // A new window comes cleared; a kept one is cleared here (a whole
        // window's worth of work at the larger scales).
        clear_to_color(screen, 0);
    }
    scale = s;
    offsetX = (ww - width * s) / 2;
    offsetY = (wh - height * s) / 2;
    if (s > 1 || full) {
        picture = create_bitmap_ex(8, width, height);
        shown = create_bitmap_ex(8, width, height);
        enlargeBand = create_bitmap_ex(8, width * s, EnlargeBandRows * s);
        if (!picture || !shown || !enlargeBand) {
            // Too little memory for the picture: the window stays, unenlarged.
            free_picture();
            scale = 1;
            offsetX = offsetY = 0;
        } else {
            clear_to_color(picture, 0);
            wholePicture = true;
            windowScreen = screen;
            screen = picture;
        }
    }
    if (kept) {
        blit(kept, screen, 0, 0, 0, 0, width, height);
        destroy_bitmap(kept);
        show_picture();
    }
    return 0;
}

int toggle_fullscreen(void) {
    if (pictureW == 0) return -1;
    WindowPrefs.fullscreen = !WindowPrefs.fullscreen;
    return open_picture_window(pictureW, pictureH, askedScale);
}

int rescale_window(void) {
    if (pictureW == 0) return -1;
    return open_picture_window(pictureW, pictureH, window_scale_for(pictureW, pictureH));
}

void read_window_choices(void) {
    FILE *f = open_regular_file(WINDOW_CHOICES_FILE);
    if (!f) return;
    char line[64];
    for (int lines = 0; lines < 16 && text_read_line(f, line, sizeof line) > 0; lines++) {
        char *eq = strchr(line, '=');
        if (!eq) continue;
        *eq = 0;
        int v = leading_int(eq + 1);
        if (strcmp(line, "scale") == 0) WindowPrefs.scale = v >= 1 && v <= MaxWindowScale ? v : 0;
        if (strcmp(line, "fullscreen") == 0) WindowPrefs.fullscreen = v != 0;
    }
    fclose(f);
}

int write_window_choices(char reason[WriteReasonSize]) {
    std::string text = "scale=" + std::to_string(WindowPrefs.scale) +
                       "\nfullscreen=" + std::to_string(WindowPrefs.fullscreen ? 1 : 0) + "\n";
    return write_file_atomically(WINDOW_CHOICES_FILE, text.data(), text.size(), 0644, reason);
}

void close_picture_window(void) {
    if (windowScreen) {
        screen = windowScreen;
        windowScreen = nullptr;
    }
    free_picture();
    scale = 1;
}

void leave_window_mode(void) {
    // A window manager lets go of a full-screen window before the library
    // closes it.
    if (fullscreenShown) set_game_window_fullscreen(false);
    close_picture_window();
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    windowW = windowH = 0;
    fullscreenShown = false;
}

void show_picture(void) {
    if (!windowScreen || screen != picture) return;
    copy_picture_changes(picture, shown, enlargeBand, windowScreen, scale, wholePicture, offsetX, offsetY);
    wholePicture = false;
}

void copy_picture_changes(BITMAP *from, BITMAP *last, BITMAP *band, BITMAP *window, int s, bool whole, int ox,
                          int oy) {
    int top = -1, bottom = -1, left = from->w, right = -1;
    for (int row = 0; row < from->h; row++) {
        int first = 0, last_ = from->w - 1;
        if (!whole && !row_difference(from->line[row], last->line[row], from->w, &first, &last_)) continue;
        if (top < 0) top = row;
        bottom = row;
        if (first < left) left = first;
        if (last_ > right) right = last_;
    }
    if (top < 0) return;
    int w = right - left + 1, h = bottom - top + 1;
    const int bandRows = band->h / s;
    for (int y = top; y <= bottom; y += bandRows) {
        int n = bottom - y + 1 < bandRows ? bottom - y + 1 : bandRows;
        enlarge_rect(from, band, s, left, y, w, n, 0);
        blit(band, window, left * s, 0, ox + left * s, oy + y * s, w * s, n * s);
    }
    blit(from, last, left, top, left, top, w, h);
}
