// SPDX-License-Identifier: GPL-2.0-or-later
// symbols.h: the sprite object of each grid symbol, from sprite_symbols.txt
// (the same table the art tools draw their pictures with).
#pragma once

// Object 28, after the tiles, is the exit drawn open once every diamond is taken.
enum { PaletteObject = 16, FirstTileObject = 23, OpenExitObject = 28, SpriteObjectCount = 29 };

// The sprite object that shows symbol, or -1 for a symbol without a sprite of
// its own (the line end, '?', anything a damaged file holds).
int symbol_sprite(char symbol);
// A symbol a screen file may hold: one with a sprite, or '-' (a cell that is
// a space once the screen starts).
bool is_screen_symbol(char symbol);
