// gfx_display.cpp: display start-up and resource loading.
#include "shell/display.h"

// Dialogs divide their 640 x 480 coordinates by this, so it must not be zero; at 2, x 300 becomes
// 150.
int ScaleFactor = 1;
int CellSize = 16;
// While this is null, dialogs draw with the library's own font.
FONT *GameFont = nullptr;
DATAFILE *SpriteData = nullptr, *FontData = nullptr, *SampleData = nullptr;
BITMAP *PlayfieldBitmap = nullptr, *KeyBarBitmap = nullptr;
int LoadedSpriteSet = 0;

void show_cover(void) {}  // TODO
void create_offscreen_bitmaps(void) {}
void load_resources(void) {}
int load_sprites(void) { return -1; }
void free_resources(void) {}
