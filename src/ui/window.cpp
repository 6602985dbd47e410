// window.cpp: the picture the game draws on and the enlarged window that
// shows it.
//
// Owns the picture, its copy as last shown (to find what changed) and the
// library's own screen while the picture stands in for it. The picture reaches
// the window at the moments the player can look: before every key wait, every
// animation pause and every dialog pause (the platform layer calls show_picture
// there), so drawing code never has to say when it is done.
#include "ui/window.h"

#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <cstdlib>
#include <cstring>

namespace {

BITMAP *windowScreen = nullptr;  // the library's screen while the picture is up
BITMAP *picture = nullptr;
BITMAP *shown = nullptr;        // the picture as the window shows it
BITMAP *enlargeBand = nullptr;  // the band the picture is enlarged through
int scale = 1;
int windowW = 0, windowH = 0;  // the window the library has open, 0 = none
bool wholePicture = true;      // the next show copies everything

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

int window_scale_for(int width, int height) {
    int forced = forced_scale();
    if (forced) return forced;
    int dw = 0, dh = 0;
    if (get_desktop_resolution(&dw, &dh) != 0 || dw <= 0 || dh <= 0) return 1;
    int s = 1;
    while (s < MaxWindowScale && (s + 1) * width <= dw && (s + 1) * height <= dh) s++;
    return s;
}

bool window_scale_forced_to_one(void) { return forced_scale() == 1; }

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

int open_picture_window(int width, int height, int s) {
    // Whatever way the program ends, the library shuts down its own screen, not
    // the picture: this runs before the library's exit handler, which was
    // registered earlier, at its start.
    static bool exitHandled = false;
    if (!exitHandled) {
        atexit(close_picture_window);
        exitHandled = true;
    }
    close_picture_window();
    if (windowW != width * s || windowH != height * s) {
        window_palettes_at_once();
        set_color_depth(8);
        windowW = windowH = 0;
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, width * s, height * s, 0, 0) != 0) return -1;
        windowW = width * s;
        windowH = height * s;
    } else {
        // A new window comes cleared; a kept one is cleared here (a whole
        // window's worth of work at the larger scales).
        clear_to_color(screen, 0);
    }
    scale = s;
    if (s == 1) return 0;
    picture = create_bitmap_ex(8, width, height);
    shown = create_bitmap_ex(8, width, height);
    enlargeBand = create_bitmap_ex(8, width * s, EnlargeBandRows * s);
    if (!picture || !shown || !enlargeBand) {
        // Too little memory for the picture: the window stays, unenlarged.
        free_picture();
        scale = 1;
        return 0;
    }
    clear_to_color(picture, 0);
    wholePicture = true;
    windowScreen = screen;
    screen = picture;
    return 0;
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
    close_picture_window();
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    windowW = windowH = 0;
}

void show_picture(void) {
    if (!windowScreen || screen != picture) return;
    copy_picture_changes(picture, shown, enlargeBand, windowScreen, scale, wholePicture);
    wholePicture = false;
}

void copy_picture_changes(BITMAP *from, BITMAP *last, BITMAP *band, BITMAP *window, int s, bool whole) {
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
        blit(band, window, left * s, 0, left * s, y * s, w * s, n * s);
    }
    blit(from, last, left, top, left, top, w, h);
}
