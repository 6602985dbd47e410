// SPDX-License-Identifier: GPL-2.0-or-later
// tempdir.h: fresh directories for tests of the game's files (settings,
// screens, saved games, solutions, data files), removed again after the test.
#pragma once
#include <gtest/gtest.h>
#include <string>

// A directory /tmp/<prefix>XXXXXX of its own.
struct TempDir {
    std::string path;      // empty until made
    std::string savedDir;  // the working directory before enter()

    // Makes the directory; a test failure (and false) when it cannot.
    bool make(const char *prefix = "delvirk-test-");
    // Makes it and makes it the working directory.
    bool enter(const char *prefix = "delvirk-test-");
    // Goes back to the old working directory when enter() left it, then removes
    // the directory with everything in it.
    void remove(void);
};

// A fresh working directory for each test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file below the working directory, making its directories.
    void write_file(const std::string &path, const std::string &content);
    // The whole file, or "<missing>".
    std::string read_file(const std::string &path);

    TempDir temp;
    std::string &dir = temp.path;
};
