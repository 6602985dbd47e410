// SPDX-License-Identifier: GPL-2.0-or-later
// symbols.cpp: the symbol-to-sprite table, one string made at build time from
// sprite_symbols.txt.
#include "screen/symbols.h"

#include <cstring>

#include "screen/sprite_symbols.h"  // generated: SPRITE_SYMBOLS

int symbol_sprite(char symbol) {
    static const char Symbols[] = SPRITE_SYMBOLS;
    if (symbol == 0 || symbol == Symbols[PaletteObject]) return -1;
    const char *p = strchr(Symbols, symbol);
    return p ? (int)(p - Symbols) : -1;
}

bool is_screen_symbol(char symbol) { return symbol == '-' || symbol_sprite(symbol) >= 0; }
