// SPDX-License-Identifier: GPL-2.0-or-later
/* e2e-render-text FONTS_DAT INDEX TEXT: draws TEXT with font object INDEX of a
 * font data file, as the game does, and prints its ink: the width, the height,
 * then one line of 0/1 per pixel row. Needs no display. */
#include <allegro.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s FONTS_DAT INDEX TEXT\n", argv[0]);
        return 2;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "the library does not start\n");
        return 1;
    }
    set_color_depth(8);
    DATAFILE *fonts = load_datafile(argv[1]);
    if (!fonts) {
        fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    int index = atoi(argv[2]), count = 0;
    while (fonts[count].type != DAT_END) count++;
    if (index < 0 || index >= count || fonts[index].type != DAT_FONT) {
        fprintf(stderr, "%s has no font object %d\n", argv[1], index);
        return 1;
    }
    FONT *f = (FONT *)fonts[index].dat;
    int w = text_length(f, argv[3]), h = text_height(f);
    BITMAP *b = create_bitmap(w > 0 ? w : 1, h);
    clear_to_color(b, 0);
    textout_ex(b, f, argv[3], 0, 0, 255, -1);
    printf("%d %d\n", w, h);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) putchar(getpixel(b, x, y) ? '1' : '0');
        putchar('\n');
    }
    destroy_bitmap(b);
    unload_datafile(fonts);
    return 0;
}
