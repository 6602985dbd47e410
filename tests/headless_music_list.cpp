// SPDX-License-Identifier: GPL-2.0-or-later
// The music list: reading ./mids/index and choosing a screen's track from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "support/tempdir.h"
#include "config/music.h"
#include "present/present.h"

#ifndef TEST_SOURCE_DIR
#define TEST_SOURCE_DIR "."
#endif

namespace {

// Runs each test in a fresh directory holding (or not) a mids/index.
class MusicListTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        MusicCount = 0;
    }
    void write_index(const std::string &text) {
        ASSERT_EQ(system("mkdir -p mids"), 0);
        FILE *f = fopen("mids/index", "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }
    std::string path_for(int level) {
        char path[64];
        if (music_track_path(level, path, (int)sizeof path) != 0) return "(none)";
        return path;
    }
};

TEST_F(MusicListTest, ThreeTracksRepeatEveryThreeScreens) {
    write_index("first.mid\nsecond.mid\nthird.mid\n");
    read_music_list();
    ASSERT_EQ(MusicCount, 3);
    const struct {
        int level;
        const char *path;
    } cases[] = {
        {1, "./mids/first.mid"},  {4, "./mids/first.mid"}, {7, "./mids/first.mid"}, {2, "./mids/second.mid"},
        {5, "./mids/second.mid"}, {3, "./mids/third.mid"}, {0, "(none)"},           {-2, "(none)"},
    };
    for (const auto &c : cases) EXPECT_EQ(path_for(c.level), c.path) << "level " << c.level;
}

TEST_F(MusicListTest, OnlyTheFirstTwentyLinesCount) {
    std::string text;
    for (int i = 1; i <= 25; i++) text += "t" + std::to_string(i) + ".mid\n";
    write_index(text);
    read_music_list();
    EXPECT_EQ(MusicCount, 20);
    EXPECT_EQ(path_for(20), "./mids/t20.mid");
    EXPECT_EQ(path_for(21), "./mids/t1.mid");
}

// A list of 10,000 lines reads its first twenty; a FIFO in its place is no list
// (and is not waited on).
TEST_F(MusicListTest, HugeListsAndFifosAreHeld) {
    std::string text;
    for (int i = 1; i <= 10000; i++) text += "t" + std::to_string(i) + ".mid\n";
    write_index(text);
    read_music_list();
    EXPECT_EQ(MusicCount, 20);
    EXPECT_EQ(path_for(1000000), "./mids/t20.mid");  // (1000000 - 1) mod 20 = 19
    ASSERT_EQ(system("rm mids/index && mkfifo mids/index"), 0);
    MusicCount = 0;
    read_music_list();
    EXPECT_EQ(MusicCount, 0);
}

TEST_F(MusicListTest, TheFirstWordNamesTheTrack) {
    write_index("calm.mid  the opening tune\r\n\tbright.mid\n\n");
    read_music_list();
    ASSERT_EQ(MusicCount, 3);
    EXPECT_STREQ(MusicList[0], "calm.mid");
    EXPECT_STREQ(MusicList[1], "");  // the first word ends at the first white space
    EXPECT_STREQ(MusicList[2], "");
}

TEST_F(MusicListTest, ALongLineIsReadInPieces) {
    write_index(std::string(40, 'a') + "\nnext.mid\n");
    read_music_list();
    ASSERT_EQ(MusicCount, 3);
    EXPECT_EQ(std::string(MusicList[0]), std::string(31, 'a'));
    EXPECT_EQ(std::string(MusicList[1]), std::string(9, 'a'));
    EXPECT_STREQ(MusicList[2], "next.mid");
}

TEST_F(MusicListTest, AnEmptyOrMissingListPlaysNothing) {
    read_music_list();  // no mids/index at all
    EXPECT_EQ(MusicCount, 0);
    EXPECT_EQ(path_for(1), "(none)");
    write_index("");
    read_music_list();
    EXPECT_EQ(MusicCount, 0);
    EXPECT_EQ(path_for(1), "(none)");
}

// The shipped list: every line a whole name (a line over 31 characters would
// be read in pieces), each naming a track that the build makes.
TEST_F(MusicListTest, TheShippedListNamesTheBuiltTracks) {
    const std::string music = TEST_SOURCE_DIR "/../assets/audio/music/";
    ASSERT_EQ(system(("mkdir -p mids && cp '" + music + "index' mids/index").c_str()), 0);
    read_music_list();
    EXPECT_GE(MusicCount, 6);
    for (int i = 0; i < MusicCount; i++) {
        std::string name = MusicList[i];
        ASSERT_GT(name.size(), 4u) << "entry " << i;
        ASSERT_EQ(name.substr(name.size() - 4), ".mid") << name;
        std::string source = music + name.substr(0, name.size() - 4) + ".abc";
        EXPECT_EQ(access(source.c_str(), R_OK), 0) << "no tune for " << name;
    }
}

// A track the player added goes to the library only when its chunks lie
// within the file: the library's loader allocates what a chunk length says.
TEST(AddedTrack, OnlyChunksWithinTheFileAreLoadable) {
    const std::string header("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    const std::string track("MTrk\0\0\0\4\0\xff\x2f\0", 12);
    struct Case {
        const char *name;
        std::string bytes;
        bool loadable;
    } cases[] = {
        {"one track", header + track, true},
        {"a track chunk longer than the file", header + std::string("MTrk\xff\xff\xff\xff\0", 9), false},
        {"a track chunk cut short", header + track.substr(0, 10), false},
        {"fewer chunks than the header says", std::string(header).replace(11, 1, "\2") + track, false},
        {"more tracks than the library plays",
         std::string(header).replace(10, 2, std::string("\0\x21", 2)) + track, false},
        {"no header chunk", "RIFF" + header.substr(4) + track, false},
        {"nothing", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(track_bytes_loadable((const unsigned char *)c.bytes.data(), c.bytes.size()), c.loadable);
    }
}

}  // namespace
