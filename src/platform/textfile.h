// SPDX-License-Identifier: GPL-2.0-or-later
// textfile.h: reading text files the way the game's files were written, on
// systems whose text streams end lines with CR LF as well as LF.
#pragma once
#include <cstdio>

// The next character of a text file, with a carriage return that stands right
// before a line feed dropped (CR LF reads as one line feed); EOF at the end.
int text_getc(FILE *f);

// Reads one line of at most max - 1 characters, its line feed included when it
// fits, into buffer (zero-terminated). A longer line is left in the stream for the
// next read. Returns the number of characters read; 0 at the end of the file.
int text_read_line(FILE *f, char *buffer, int max);

// Skips white space, then reads a decimal integer with an optional sign (like
// "%d"). Returns 1 and sets *value, or 0 when no digits follow. Values beyond the
// range of int are held at its limits. The character that ends the number is
// taken from the stream too.
int text_read_int(FILE *f, int *value);

// The decimal integer at the start of text (optional sign, then digits up to the
// first other character); 0 when there are no digits. Held within int's range.
int leading_int(const char *text);
