// SPDX-License-Identifier: GPL-2.0-or-later
// atomic_file.cpp: the temporary file, its checks and the rename.
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int (*WriteFaultHook)(WriteStep step) = nullptr;

namespace {

std::string InstalledData;  // resolved, without a trailing slash; empty: none

// Does the resolved path lie inside the installed data?
bool inside_installed_data(const std::string &resolved) {
    if (InstalledData.empty()) return false;
    return resolved == InstalledData || (resolved.compare(0, InstalledData.size(), InstalledData) == 0 &&
                                         resolved[InstalledData.size()] == '/');
}

std::string resolved_or_empty(const char *path) {
    char *real = realpath(path, nullptr);
    if (!real) return "";
    std::string r = real;
    free(real);
    return r;
}

// Runs one step: the hook's injected error, or the step's own result.
template <class F>
bool step(WriteStep s, F run) {
    if (WriteFaultHook) {
        int e = WriteFaultHook(s);
        if (e != 0) {
            errno = e;
            return false;
        }
    }
    return run();
}

std::string directory_of(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside path that no other file has: ".<name>.<pid>.<n>.tmp" is hidden
// from a directory listing and never matches a screen, solution or settings name.
int create_temporary(const std::string &path, int mode, std::string *name) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int n = 0; n < 100; n++) {
        *name = dir + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".tmp";
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

void set_installed_data(const char *dir) { InstalledData = dir && dir[0] ? resolved_or_empty(dir) : ""; }

int write_file_atomically(const char *name, const void *data, size_t size, int mode,
                          char reason[WriteReasonSize]) {
    reason[0] = 0;
    if (name[0] == 0) {
        snprintf(reason, WriteReasonSize, "%s", strerror(ENOENT));
        return -1;
    }
    // Only a regular file is replaced. A device, a FIFO or a directory of that
    // name is left alone (a rename would put a file in place of /dev/full), and
    // a symbolic link is followed, so that the file it names gets the content
    // and the link stays a link. A link into the installed data is the
    // launcher's: the new file takes its place instead.
    std::string resolved = name;
    struct stat st;
    bool replaceLink = false;
    if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
        std::string real = resolved_or_empty(name);
        if (inside_installed_data(real))
            replaceLink = true;
        else if (!real.empty())
            resolved = real;
    }
    const char *path = resolved.c_str();
    if (!replaceLink && inside_installed_data(resolved_or_empty(directory_of(path).c_str()))) {
        snprintf(reason, WriteReasonSize, "%s", "the installed game data is read-only");
        return -1;
    }
    const bool exists = !replaceLink && stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        snprintf(reason, WriteReasonSize, "%s",
                 S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file");
        return -1;
    }
    // A file the player made read-only is one he wants kept: the rename would
    // replace it all the same (only the directory's permissions count for a
    // rename), so it is refused here. The mode bits are asked, not access(),
    // so that the answer is the same for root.
    if (exists && ((st.st_mode & 0222) == 0 || (geteuid() != 0 && access(path, W_OK) != 0))) {
        snprintf(reason, WriteReasonSize, "the file is read-only");
        return -1;
    }
    std::string temporary;
    int fd = -1;
    if (!step(WriteStep::Create, [&] { return (fd = create_temporary(path, mode, &temporary)) >= 0; })) {
        snprintf(reason, WriteReasonSize, "%s", strerror(errno));
        return -1;
    }
    // A file that is replaced keeps its permissions (a saved game the player
    // made private stays private).
    if (exists) fchmod(fd, st.st_mode & 07777);
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        snprintf(reason, WriteReasonSize, "%s", strerror(errno));
        close(fd);
        unlink(temporary.c_str());
        return -1;
    }
    bool ok = step(WriteStep::Write, [&] { return size == 0 || fwrite(data, 1, size, f) == size; }) &&
              step(WriteStep::Flush, [&] { return fflush(f) == 0; }) &&
              step(WriteStep::Sync, [&] { return fsync(fileno(f)) == 0; });
    int saved = errno;
    // fclose reports what a buffered write could still not put out; it closes
    // the stream whatever it reports.
    int closeError = 0;
    if (!step(WriteStep::Close, [] { return true; })) closeError = errno;
    if (fclose(f) != 0 && closeError == 0) closeError = errno;
    if (ok && closeError != 0) {
        saved = closeError;
        ok = false;
    }
    if (ok && !step(WriteStep::Rename, [&] { return rename(temporary.c_str(), path) == 0; })) {
        saved = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        snprintf(reason, WriteReasonSize, "%s", strerror(saved));
        return -1;
    }
    // The rename itself reaches the disk with the directory; a file system that
    // cannot sync a directory has still renamed the file.
    int dirfd = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        fsync(dirfd);
        close(dirfd);
    }
    return 0;
}

int remove_stale_temporaries(const char *directory) {
    DIR *d = opendir(directory);
    if (!d) return 0;
    int removed = 0;
    const std::string dir = directory;
    while (struct dirent *e = readdir(d)) {
        // ".<name>.<pid>.<n>.tmp", as create_temporary names them.
        const std::string name = e->d_name;
        const size_t end = name.size() >= 5 ? name.size() - 4 : 0;
        if (name.size() < 9 || name[0] != '.' || name.compare(end, 4, ".tmp") != 0) continue;
        const size_t n = name.rfind('.', end - 1);
        if (n == std::string::npos || n < 2) continue;
        const size_t p = name.rfind('.', n - 1);
        if (p == std::string::npos || p < 2) continue;
        const std::string pid = name.substr(p + 1, n - p - 1), number = name.substr(n + 1, end - n - 1);
        if (pid.empty() || number.empty() || pid.size() > 9 ||
            pid.find_first_not_of("0123456789") != std::string::npos ||
            number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A writer that still runs (or any process with that number) keeps its file.
        const long owner = atol(pid.c_str());
        if (owner != getpid() && (kill((pid_t)owner, 0) == 0 || errno != ESRCH)) continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlink(path.c_str()) == 0) removed++;
    }
    closedir(d);
    return removed;
}
