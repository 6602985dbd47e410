// headless_tempdir.cpp: the temporary working directory of TempDirTest.
#include "support/headless_tempdir.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Gives a test a fresh directory under /tmp as its working directory, so that relative paths in
// write_file, read_file and the code under test land there. SetUp remembers the old directory, and
// TearDown returns to it before deleting the temporary one.
void TempDirTest::SetUp() {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedDir = cwd;
    char tmpl[] = "/tmp/delvirk-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(chdir(dir.c_str()), 0);
}

void TempDirTest::TearDown() {
    if (chdir(savedDir.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << savedDir;
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
}

void TempDirTest::write_file(const std::string &path, const std::string &content) {
    // Makes each parent in turn: a/b/c needs a, then a/b. An existing directory only makes mkdir
    // fail, which is ignored.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    std::ofstream(path, std::ios::binary) << content;
}

std::string TempDirTest::read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
