// SPDX-License-Identifier: GPL-2.0-or-later
// atomic_file.h: replacing a file's whole content so that, whatever happens
// during the write (a full disk, an I/O error, the process killed), the file is
// either the old one, untouched, or the new one, complete.
//
// The new content goes into a temporary file in the same directory (so that
// the rename stays on one file system); every write is checked, then the data
// is flushed, synced to the disk and closed, and only then renamed over the old
// file. On any failure the temporary file is removed and the old file stays.
#pragma once
#include <cstddef>

enum { WriteReasonSize = 128 };

// Replaces path with size bytes of data; a new file gets `mode` less the umask,
// a replaced one keeps its permissions.
// Returns 0, or -1 with the system's reason (strerror) in reason. A name that
// is not a regular file (a device, a FIFO, a directory) is refused and left as
// it is, and so is a read-only file ("the file is read-only"); a symbolic link
// is followed and the file it names is replaced, except a link into the
// installed data (below), which is itself replaced by the new file. A name
// that would land inside the installed data any other way (a linked folder, a
// full path) is refused.
int write_file_atomically(const char *path, const void *data, size_t size, int mode,
                          char reason[WriteReasonSize]);

// Removes the temporary files a killed write left in directory: regular files
// named as this writer names them whose process no longer runs. Returns how
// many were removed.
int remove_stale_temporaries(const char *directory);

// The installed game data, which the game only reads: the launcher lays out a
// link to each of its files in the player's directory, so a save, recording
// or solution written under one of those names must take the link's place in
// the player's directory, never overwrite the file every player shares. The
// directory is resolved here; null or empty means there is none (the game run
// from a build's own game directory).
void set_installed_data(const char *dir);

// Test seam: the steps of a write, and a hook that can make one fail. The hook
// is asked before each step; a non-zero result is taken as that step's errno.
enum class WriteStep { Create, Write, Flush, Sync, Close, Rename };
extern int (*WriteFaultHook)(WriteStep step);
