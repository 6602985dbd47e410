// manifest.h: the record of the data files the build makes (sprites, fonts,
// samples, the cover picture, the music and its patches), checked before any
// of them is handed to the library's loaders, which trust what they read: a
// truncated or damaged file could crash them instead of failing.
//
// The record is the text file dat/manifest in the game directory, one line per
// file: its name as the game opens it, its size in bytes and its checksum (64
// bits of FNV-1a, in hex). The build writes it with delvirk-manifest.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#define DATA_MANIFEST_FILE "dat/manifest"

// The checksum of a file's bytes, and of a whole file (false when it cannot be
// read).
uint64_t data_checksum(const unsigned char *data, size_t size, uint64_t state = 0xcbf29ce484222325ull);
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
