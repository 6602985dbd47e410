// symbols.h: the sprite object of each grid symbol, from sprite_symbols.txt
// (the same table the art tools draw their pictures with).
#pragma once

enum { PaletteObject = 16, FirstTileObject = 23 };

// The sprite object that shows symbol, or -1 for a symbol without a sprite of
// its own (the line end, '?', anything a damaged file holds).
int symbol_sprite(char symbol);
