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

}  // namespace
