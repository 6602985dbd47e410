// headless_tempdir.h: a fresh working directory for tests of the game's files
// (settings, screens), removed again after the test.
#pragma once
#include <gtest/gtest.h>
#include <string>

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file below the working directory, making its directories.
    void write_file(const std::string &path, const std::string &content);
    // The whole file, or "<missing>".
    std::string read_file(const std::string &path);

    std::string dir, savedDir;
};
