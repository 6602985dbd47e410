// SPDX-License-Identifier: GPL-2.0-or-later
// regular_file.h: opening a file the game reads, only when it is a regular file.
//
// A FIFO, a device or a directory in place of a screen, a saved game, a
// solution or the settings would hang a read or feed it without end; such a
// name is treated as a file that cannot be opened.
#pragma once
#include <cstdio>

// Opens path for reading ("rb") when it names a regular file; nullptr (errno
// set, EINVAL for a file that is not regular) otherwise. Opening never blocks,
// not even on a FIFO without a writer.
FILE *open_regular_file(const char *path);
// Does path name a regular file (a link followed)? Checked before a name is
// handed to a loader of the library, which opens it blocking.
bool is_regular_file(const char *path);
// Is path a regular file of at least one byte?
bool is_nonempty_regular_file(const char *path);
