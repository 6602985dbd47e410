// SPDX-License-Identifier: GPL-2.0-or-later
// support.cpp: the fuzz targets' working directory and files.
#include "fuzz/support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
bool inDirectory = false;
std::string directory;

// Registered with atexit, so it runs on a normal exit but not after abort(), which leaves the
// directory and its files behind. The error_code overload reports a failed removal without
// throwing.
void remove_directory(void) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}
}  // namespace

void fuzz_enter_directory(void) {
    if (!inDirectory) {
        const char *tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/delvirk-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place and returns a pointer into pattern, hence the writable
        // string and the copy into directory below.
        char *dir = mkdtemp(pattern.data());
        if (!dir || chdir(dir) != 0) {
            perror("fuzz_enter_directory");
            abort();
        }
        directory = dir;
        atexit(remove_directory);
        inDirectory = true;
    }
}

void fuzz_write_file(const char *path, const uint8_t *data, size_t size) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    // Mode "wb" truncates, so a shorter input keeps no tail of a longer one before it.
    FILE *f = fopen(path, "wb");
    if (!f) {
        perror(path);
        abort();
    }
    // With size 0 data is never touched and the file is left empty.
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

void fuzz_write_file(const char *path, const std::string &text) {
    fuzz_write_file(path, (const uint8_t *)text.data(), text.size());
}

void fuzz_fail(const char *file, int line, const char *condition, const char *what) {
    fprintf(stderr, "%s:%d: %s (%s)\n", file, line, what, condition);
    abort();
}
