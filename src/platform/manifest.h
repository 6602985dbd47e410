// SPDX-License-Identifier: GPL-2.0-or-later
// manifest.h: the record of the data files the build makes (sprites, fonts,
// samples, the cover picture, the music and its patches), checked before any
// of them is handed to the library's loaders, which trust what they read: a
// truncated or damaged file could crash them instead of failing.
//
// The record is the text file dat/manifest in the game directory, one line per
// file: its name as the game opens it, its size in bytes and its checksum (64
// bits, in hex). The build writes it with delvirk-manifest.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#define DATA_MANIFEST_FILE "dat/manifest"

// The checksum, taken in pieces of any size: FNV-1a steps over 8-byte words in
// four interleaved lanes, each step folded (the high half into the low), so
// that the 8 MB patch set is checked in about a millisecond at every start
// where a byte at a time took 12.
class DataChecksum {
public:
    void add(const unsigned char *data, size_t size);
    uint64_t value(void) const;

private:
    enum { Lanes = 4, BlockBytes = Lanes * 8 };
    void add_blocks(const unsigned char *data, size_t blocks);
    uint64_t lane[Lanes] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull,
                            0x2325cbf29ce48422ull};
    unsigned char carry[BlockBytes] = {};
    size_t carried = 0;  // bytes in carry, short of a whole block
    uint64_t total = 0;
};

// The checksum of a file's bytes, and of a whole file (false when it cannot be
// read).
uint64_t data_checksum(const unsigned char *data, size_t size);
bool file_checksum(const char *path, uint64_t *sum, long long *size);

// Is the file named as the game opens it ("dat/fonts.dat", "cover.pcx", a
// leading "./" ignored) a regular file whose size and checksum are those in the
// manifest? False too when the manifest or its line is missing.
bool data_file_intact(const char *name);
// Why data_file_intact refuses the file, for the player: nullptr when it does
// not, else the manifest missing, the file not listed, missing or changed.
const char *data_file_problem(const char *name);
// Does the manifest name the file? (Screen tracks the player added are not in
// it and are loaded as they are.)
bool data_file_listed(const char *name);
// Forgets the manifest read before (tests change the working directory).
void forget_data_manifest(void);

// One manifest line for a file.
std::string manifest_line(const char *name, long long size, uint64_t sum);
