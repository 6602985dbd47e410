// SPDX-License-Identifier: GPL-2.0-or-later
// tempdir.cpp: TempDir and the working directory of TempDirTest.
#include "support/tempdir.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

bool TempDir::make(const char *prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer; path is set only on
    // success, which leaves remove() nothing to delete after a failure.
    if (mkdtemp(&tmpl[0]) == nullptr) {
        ADD_FAILURE() << "cannot make a directory " << tmpl;
        return false;
    }
    path = tmpl;
    return true;
}

bool TempDir::enter(const char *prefix) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        ADD_FAILURE() << "no working directory";
        return false;
    }
    if (!make(prefix)) return false;
    // Stored before chdir, so when that fails remove() still deletes the directory just made.
    savedDir = cwd;
    if (chdir(path.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << path;
        return false;
    }
    return true;
}

void TempDir::remove(void) {
    // Leaves the directory before deleting it; savedDir is empty when only make() ran.
    if (!savedDir.empty() && chdir(savedDir.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << savedDir;
    savedDir.clear();
    if (path.empty()) return;
    std::string cmd = "rm -rf '" + path + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << path;
    path.clear();
}

// A fatal failure here makes gtest skip the test body but still call TearDown().
void TempDirTest::SetUp() { ASSERT_TRUE(temp.enter()); }

void TempDirTest::TearDown() { temp.remove(); }

void TempDirTest::write_file(const std::string &path, const std::string &content) {
    // For "a/b/c" this makes "a", then "a/b"; mkdir's result is ignored, since a directory may
    // already exist.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    std::ofstream(path, std::ios::binary) << content;
}

std::string TempDirTest::read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    // An empty file sets failbit on s, yet str() still returns "".
    s << in.rdbuf();
    return s.str();
}
