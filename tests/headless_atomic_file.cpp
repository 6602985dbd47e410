// SPDX-License-Identifier: GPL-2.0-or-later
// The atomic file writer: a complete new file or the old one untouched, with
// the system's reason for every failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "support/tempdir.h"

namespace {

class AtomicFile : public TempDirTest {
protected:
    void TearDown() override {
        WriteFaultHook = nullptr;
        set_installed_data(nullptr);
        TempDirTest::TearDown();
    }
    int write(const std::string &name, const std::string &content) {
        return write_file_atomically(name.c_str(), content.data(), content.size(), 0644, reason);
    }
    // Every name in the working directory, so that a left temporary file shows.
    std::vector<std::string> names(void) {
        std::vector<std::string> v;
        DIR *d = opendir(".");
        while (struct dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) v.push_back(e->d_name);
        closedir(d);
        std::sort(v.begin(), v.end());
        return v;
    }
    char reason[WriteReasonSize];
};

WriteStep failingStep;
int failingErrno;
int fail_at(WriteStep s) { return s == failingStep ? failingErrno : 0; }

TEST_F(AtomicFile, CreatesWithTheModeLessTheUmaskAndReplacesKeepingPermissions) {
    mode_t old = umask(022);
    EXPECT_EQ(write("game.sav", "first"), 0);
    EXPECT_EQ(read_file("game.sav"), "first");
    struct stat st;
    ASSERT_EQ(stat("game.sav", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    chmod("game.sav", 0600);
    EXPECT_EQ(write("game.sav", "second, longer"), 0);
    ASSERT_EQ(stat("game.sav", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a replaced file keeps its permissions";
    EXPECT_EQ(write("empty", ""), 0);
    umask(old);
    EXPECT_EQ(read_file("game.sav"), "second, longer");
    EXPECT_EQ(read_file("empty"), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"empty", "game.sav"}));
}

// Each step failing with a full disk or an I/O error: the old file stays
// whole, no temporary file is left, and the reason is the system's.
TEST_F(AtomicFile, AnyFailingStepKeepsTheOldFile) {
    const WriteStep steps[] = {WriteStep::Create, WriteStep::Write, WriteStep::Flush,
                               WriteStep::Sync,   WriteStep::Close, WriteStep::Rename};
    for (int e : {ENOSPC, EIO}) {
        for (WriteStep s : steps) {
            SCOPED_TRACE(std::to_string((int)s) + " " + strerror(e));
            write_file("settings", "old content\n");
            failingStep = s;
            failingErrno = e;
            WriteFaultHook = fail_at;
            EXPECT_EQ(write("settings", "new content that never arrives\n"), -1);
            WriteFaultHook = nullptr;
            EXPECT_STREQ(reason, strerror(e));
            EXPECT_EQ(read_file("settings"), "old content\n");
            EXPECT_EQ(names(), std::vector<std::string>{"settings"});
        }
    }
}

TEST_F(AtomicFile, RefusesWhatIsNotARegularFileAndFollowsLinks) {
    mkdir("dir", 0700);
    mkfifo("fifo", 0600);
    EXPECT_EQ(write("dir", "x"), -1);
    EXPECT_STREQ(reason, strerror(EISDIR));
    EXPECT_EQ(write("fifo", "x"), -1);
    EXPECT_STREQ(reason, "not a regular file");
    EXPECT_EQ(write("/dev/null", "x"), -1);
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(write("no/such/dir/file", "x"), -1);
    EXPECT_STREQ(reason, strerror(ENOENT));

    // A link keeps pointing at the file, which gets the new content.
    write_file("dir/real", "old");
    ASSERT_EQ(symlink("dir/real", "link"), 0);
    EXPECT_EQ(write("link", "new"), 0);
    EXPECT_EQ(read_file("dir/real"), "new");
    ASSERT_EQ(lstat("link", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(names(), (std::vector<std::string>{"dir", "fifo", "link"}));
}

// A file the player made read-only is kept, with the reason.
TEST_F(AtomicFile, ReadOnlyFileIsKept) {
    write_file("game.sav", "kept");
    chmod("game.sav", 0444);
    EXPECT_EQ(write("game.sav", "new"), -1);
    EXPECT_STREQ(reason, "the file is read-only");
    EXPECT_EQ(read_file("game.sav"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"game.sav"});
}

// What a killed write leaves (".<name>.<pid>.<n>.tmp" of a process that is
// gone) is removed; a running process's file, other hidden files and files of
// other names stay.
TEST_F(AtomicFile, StaleTemporariesOfDeadWritersAreRemoved) {
    const std::string alive = std::to_string(getppid());
    for (const char *name : {".game.sav.999999999.0.tmp", ".delvallg.ini.999999998.12.tmp"})
        write_file(name, "x");
    const std::vector<std::string> kept = {".game.sav." + alive + ".0.tmp", ".game.sav.x.0.tmp",
                                           ".hidden.tmp", "path.1.999999999.0.tmp"};
    for (const std::string &name : kept) write_file(name, "x");
    mkdir(".dir.999999999.0.tmp", 0700);
    EXPECT_EQ(remove_stale_temporaries("."), 2);
    std::vector<std::string> left = kept;
    left.push_back(".dir.999999999.0.tmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names(), left);
}

// The launcher's links into the installed data: a write under such a name
// becomes the player's own file beside the others, and the shared file stays;
// nothing else reaches into the installed data.
TEST_F(AtomicFile, LinksIntoTheInstalledDataAreReplacedNotWrittenThrough) {
    mkdir("data", 0755);
    mkdir("data/dat", 0755);
    mkdir("mine", 0700);
    write_file("data/help.txt", "installed help");
    write_file("mine/notes", "the player's notes");
    ASSERT_EQ(symlink("data/help.txt", "help.txt"), 0);
    ASSERT_EQ(symlink("data/gone.sav", "gone.sav"), 0);  // dangling, into the data
    ASSERT_EQ(symlink("mine/notes", "notes"), 0);        // the player's own link
    ASSERT_EQ(symlink("data/dat", "dat"), 0);            // a linked folder
    // Named through a link of its own, the data directory is still the same tree.
    ASSERT_EQ(symlink("data", "data-link"), 0);
    set_installed_data("data-link");

    EXPECT_EQ(write("help.txt", "saved game"), 0) << reason;
    EXPECT_EQ(read_file("data/help.txt"), "installed help");
    struct stat st;
    ASSERT_EQ(lstat("help.txt", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file("help.txt"), "saved game");

    EXPECT_EQ(write("gone.sav", "saved"), 0) << reason;
    ASSERT_EQ(lstat("gone.sav", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(access("data/gone.sav", F_OK), 0);

    EXPECT_EQ(write("notes", "new notes"), 0) << reason;
    EXPECT_EQ(read_file("mine/notes"), "new notes");
    ASSERT_EQ(lstat("notes", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    for (const char *into : {"dat/x.sav", "data/new.sav", "data/help.txt"}) {
        EXPECT_EQ(write(into, "x"), -1) << into;
        EXPECT_STREQ(reason, "the installed game data is read-only") << into;
    }
    EXPECT_EQ(read_file("data/help.txt"), "installed help");
    EXPECT_NE(access("data/new.sav", F_OK), 0);
    EXPECT_NE(access("data/dat/x.sav", F_OK), 0);
}

}  // namespace
