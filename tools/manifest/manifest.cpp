// SPDX-License-Identifier: GPL-2.0-or-later
// delvirk-manifest: writes the manifest of the data files the build made.
//
//   delvirk-manifest GAME_DIR FILE...
// Each FILE is named relative to GAME_DIR, as the game opens it; the manifest
// goes to GAME_DIR/dat/manifest (written whole or not at all).
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/manifest.h"

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: delvirk-manifest GAME_DIR FILE...\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        perror(argv[1]);
        return 1;
    }
    std::string text;
    for (int i = 2; i < argc; i++) {
        uint64_t sum;
        long long size;
        if (!file_checksum(argv[i], &sum, &size)) {
            fprintf(stderr, "delvirk-manifest: cannot read %s/%s\n", argv[1], argv[i]);
            return 1;
        }
        text += manifest_line(argv[i], size, sum);
    }
    char reason[WriteReasonSize];
    if (write_file_atomically(DATA_MANIFEST_FILE, text.data(), text.size(), 0644, reason) != 0) {
        fprintf(stderr, "delvirk-manifest: %s/%s: %s\n", argv[1], DATA_MANIFEST_FILE, reason);
        return 1;
    }
    return 0;
}
