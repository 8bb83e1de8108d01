#include "data/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A temporary file of a killed save is old news after this long even if its process number
// has been given to another program since.
constexpr time_t kStaleTemporarySeconds = 600;

// Closes a file without letting close() overwrite the errno of the call that failed before.
void closeKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

template <class Bytes>
FileReadStatus readInto(const std::string& path, Bytes& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (path.empty()) return FileReadStatus::missing;
    // Non-blocking, so that a pipe or a device cannot hold the game; no controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::missing
                                                   : FileReadStatus::unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        closeKeepingErrno(fd);
        return FileReadStatus::unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileReadStatus::notRegular;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileReadStatus::tooLarge;
    }
    // One byte of room beyond the size tells a file that grew since (or that, like the
    // system's own files, reports no size) from one that is whole.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    FileReadStatus status = FileReadStatus::ok;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) {
                status = FileReadStatus::tooLarge;
                break;
            }
            bytes.resize(std::min(maxBytes + 1, have + std::max<std::size_t>(have, 65536)));
        }
        const ssize_t n =
            ::read(fd, reinterpret_cast<char*>(bytes.data()) + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            status = FileReadStatus::unreadable;
            break;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (status == FileReadStatus::ok && have > maxBytes) status = FileReadStatus::tooLarge;
    closeKeepingErrno(fd);
    if (status != FileReadStatus::ok) {
        bytes.clear();
        return status;
    }
    bytes.resize(have);
    return FileReadStatus::ok;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A write beyond the file-size limit (ulimit -f) would otherwise end the game with SIGXFSZ;
// ignored, the write fails with EFBIG like one to a full disk.
void ignoreFileSizeSignal() {
    struct sigaction now;
    if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
        now.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &now, nullptr);
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Removes "<name>.tmp.<pid>.<n>" files beside the target that a save left when its run was
// killed: their process is gone, or they are older than any save takes.
void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string prefix = baseNameOf(target) + ".tmp.";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) continue;
        const std::string_view pid = rest.substr(0, dot), counter = rest.substr(dot + 1);
        if (!allDigits(pid) || !allDigits(counter) || pid.size() > 9) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(std::string(pid)));
        const std::string path = folder + "/" + std::string(name);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool gone = owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
        const bool old = now - st.st_mtime > kStaleTemporarySeconds;
        if (gone || old) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Creates a new file beside the target to write into; -1 when the folder does not allow it.
int createTemporary(const std::string& target, std::string& name, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void syncFolder(const std::string& target) {
    const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReadStatus readRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    return readInto(path, bytes, maxBytes);
}

FileReadStatus readRegularFile(const std::string& path, std::vector<uint8_t>& bytes,
                               std::size_t maxBytes) {
    return readInto(path, bytes, maxBytes);
}

std::string describeFileRead(FileReadStatus status, std::size_t maxBytes, int error) {
    switch (status) {
        case FileReadStatus::ok:
            return "was read";
        case FileReadStatus::missing:
            return "does not exist";
        case FileReadStatus::unreadable:
            return error != 0 ? "cannot be read (" + std::string(std::strerror(error)) + ")"
                              : "cannot be read";
        case FileReadStatus::notRegular:
            return "is not a regular file";
        case FileReadStatus::tooLarge:
            return "is larger than " + std::to_string(maxBytes) + " bytes";
    }
    return "cannot be read";
}

std::string describeSpecialFile(const std::string& path) {
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return std::string();
    if (S_ISREG(st.st_mode)) return std::string();
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

bool replaceFileContents(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    ignoreFileSizeSignal();
    removeStaleTemporaries(path);
    // The new file keeps the permissions of the regular file it replaces; a link or anything
    // else at the name gives no permissions to copy.
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat old;
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        keepMode = true;
    }
    std::string temporary;
    const int fd = createTemporary(path, temporary, keepMode ? 0600 : mode);
    if (fd < 0) return false;
    if (keepMode) ::fchmod(fd, mode);
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename() replaces the name itself: a link there is replaced, not followed.
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    syncFolder(path);
    return true;
}

std::string moveFileAside(const std::string& path, const std::string& suffix) {
    if (path.empty() || suffix.empty()) {
        errno = EINVAL;
        return std::string();
    }
    for (int n = 1; n < 100; ++n) {
        const std::string aside = path + suffix + (n == 1 ? "" : "." + std::to_string(n));
        // Never over an earlier copy: renameat2 refuses a name that is taken; where the file
        // system cannot do that, the name is tested first.
        int moved = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat st;
            if (::lstat(aside.c_str(), &st) == 0) {
                errno = EEXIST;
            } else {
                moved = std::rename(path.c_str(), aside.c_str());
            }
        }
        if (moved == 0) {
            syncFolder(path);
            return aside;
        }
        if (errno != EEXIST) return std::string();
    }
    errno = EEXIST;
    return std::string();
}
