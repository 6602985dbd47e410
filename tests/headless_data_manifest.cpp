// SPDX-License-Identifier: GPL-2.0-or-later
// The manifest of the data files: a file passes only with the recorded size and
// checksum, as a regular file, with a line of its own.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/manifest.h"
#include "support/tempdir.h"

namespace {

// Each test starts with two files on disk and a manifest that records both, so a check that fails
// later does so because of what the test itself changed.
class DataManifest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        forget_data_manifest();
        write_file("dat/fonts.dat", content);
        write_file("cover.pcx", "picture");
        uint64_t sum = data_checksum((const unsigned char *)content.data(), content.size());
        // One entry is written with a leading "./" and one without; the test asks for each file by
        // its plain name, so both spellings must match.
        write_file(DATA_MANIFEST_FILE,
                   manifest_line("dat/fonts.dat", (long long)content.size(), sum) +
                       manifest_line("./cover.pcx", 7, data_checksum((const unsigned char *)"picture", 7)));
    }
    void TearDown() override {
        forget_data_manifest();
        TempDirTest::TearDown();
    }
    std::string content = std::string(3000, 'f') + "end";
};

TEST_F(DataManifest, OnlyTheRecordedFilePasses) {
    EXPECT_TRUE(data_file_intact("dat/fonts.dat"));
    EXPECT_TRUE(data_file_intact("./dat/fonts.dat"));
    EXPECT_TRUE(data_file_intact("cover.pcx"));
    EXPECT_TRUE(data_file_listed("cover.pcx"));
    EXPECT_FALSE(data_file_listed("mids/mine.mid"));

    // The recorded size is 3003 bytes. The cases have 1000, 3003 and 3004, so only the checksum
    // can reject the middle one, where "end" became "enD".
    const struct {
        const char *name;
        std::string replacement;
    } damaged[] = {
        {"truncated", content.substr(0, 1000)},
        {"one byte changed, same size", std::string(3000, 'f') + "enD"},
        {"longer", content + "x"},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.name);
        write_file("dat/fonts.dat", d.replacement);
        EXPECT_FALSE(data_file_intact("dat/fonts.dat"));
    }
    unlink("dat/fonts.dat");
    EXPECT_FALSE(data_file_intact("dat/fonts.dat")) << "missing";
    // mkfifo fails if the name exists, hence the unlink before it. A plain blocking open of a FIFO
    // with no writer would hang the test.
    mkfifo("dat/fonts.dat", 0600);
    EXPECT_FALSE(data_file_intact("dat/fonts.dat")) << "a FIFO";
    EXPECT_FALSE(data_file_intact("dat/samples.dat")) << "no line in the manifest";

    // cover.pcx itself is still unchanged here, so only the lost manifest can make it fail.
    unlink(DATA_MANIFEST_FILE);
    forget_data_manifest();
    EXPECT_FALSE(data_file_intact("cover.pcx")) << "no manifest at all";
}

// The checksum is taken in blocks of several words: pieces of any size must
// give the sum of the whole, and a change anywhere (in any word of a block, in
// the bytes short of a block, or one byte more) must change it.
TEST(DataChecksumTest, PiecesGiveTheWholeAndEveryByteCounts) {
    std::string data;
    for (int i = 0; i < 1000; i++) data += (char)(i * 37 + i / 7);
    const unsigned char *bytes = (const unsigned char *)data.data();
    const uint64_t whole = data_checksum(bytes, data.size());

    const size_t cuts[][3] = {{0, 0, 1000}, {1, 2, 3}, {31, 32, 33}, {7, 500, 999}, {64, 640, 1000}};
    for (const auto &c : cuts) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        DataChecksum pieces;
        pieces.add(bytes, c[0]);
        pieces.add(bytes + c[0], c[1] - c[0]);
        pieces.add(bytes + c[1], c[2] - c[1]);
        pieces.add(bytes + c[2], data.size() - c[2]);
        EXPECT_EQ(pieces.value(), whole);
    }

    for (size_t at : {0, 8, 16, 24, 31, 500, 991, 999}) {
        std::string changed = data;
        changed[at] ^= 0x80;
        EXPECT_NE(data_checksum((const unsigned char *)changed.data(), changed.size()), whole)
            << "byte " << at;
    }
    EXPECT_NE(data_checksum(bytes, data.size() - 1), whole) << "one byte shorter";
    std::string zeroes(64, '\0');
    EXPECT_NE(data_checksum((const unsigned char *)zeroes.data(), 64),
              data_checksum((const unsigned char *)zeroes.data(), 63))
        << "a zero byte more";
}

}  // namespace
