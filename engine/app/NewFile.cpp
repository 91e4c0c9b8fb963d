#include "engine/app/NewFile.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string Why(const std::string& what, int code) { return what + ": " + std::strerror(code); }

// A name beside `path` that no other writer picks: the process and a running count.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> count{0};
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".part";
}

// Every byte to fd, through short writes and interruptions; false with errno when they stop.
bool WriteAll(int fd, const std::string& bytes, const WriteChunk& writeChunk) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = writeChunk ? writeChunk(fd, at, left) : ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {  // no progress and no reason: the disk takes no more
            errno = ENOSPC;
            return false;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Puts the finished temporary file under `path`, which must still be free. A hard link claims
// the name and fills it in one step; where the file system has no links, the name is claimed
// empty first and the temporary file renamed over that claim, which is ours. The browser page's
// in-memory files have no links and say so with EMLINK.
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& path, std::string& error) {
    if (::link(temporary.c_str(), path.c_str()) == 0) return true;
    const int linkErrno = errno;
    if (linkErrno == EEXIST) {
        error = Why("cannot create " + path, linkErrno);
        return false;
    }
    if (linkErrno != EPERM && linkErrno != ENOSYS && linkErrno != ENOTSUP && linkErrno != EOPNOTSUPP && linkErrno != EMLINK) {
        error = Why("cannot put " + path + " in place", linkErrno);
        errno = linkErrno;
        return false;
    }
    const int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (claim < 0) {
        error = Why("cannot create " + path, errno);
        return false;
    }
    ::close(claim);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(path.c_str());
        error = Why("cannot put " + path + " in place", renameErrno);
        errno = renameErrno;
        return false;
    }
    return true;
}

// The bytes under a hidden temporary name beside `path`, checked to the last byte and flushed to
// the disk; false with nothing left when any step fails.
bool WriteTemporary(const std::string& path, const std::string& temporary, const std::string& bytes, std::string& error,
                    const WriteChunk& writeChunk) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Why("cannot create " + path, errno);
        return false;
    }
    auto fail = [&](const std::string& what, int code) {
        ::unlink(temporary.c_str());
        error = Why(what, code);
        errno = code;
        return false;
    };
    if (!WriteAll(fd, bytes, writeChunk)) {
        const int code = errno;
        ::close(fd);
        return fail("cannot write " + path, code);
    }
    // Flushed before it takes its name, so a crash just after never leaves an empty file there;
    // a disk that reports being full only now says so here or at the close.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        ::close(fd);
        return fail("cannot write " + path, code);
    }
    if (::close(fd) != 0) return fail("cannot write " + path, errno);
    struct stat written {};
    if (::stat(temporary.c_str(), &written) != 0) return fail("cannot write " + path, errno);
    if (static_cast<size_t>(written.st_size) != bytes.size()) return fail("cannot write " + path + " to its end", EIO);
    return true;
}

}  // namespace

bool WriteNewFile(const std::string& path, const std::string& bytes, std::string& error, const WriteChunk& writeChunk) {
    const std::string temporary = TemporaryName(path);
    if (!WriteTemporary(path, temporary, bytes, error, writeChunk)) return false;
    const bool placed = PlaceWithoutReplacing(temporary, path, error);
    const int placeErrno = errno;
    ::unlink(temporary.c_str());
    errno = placeErrno;
    return placed;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error, const WriteChunk& writeChunk) {
    const std::string temporary = TemporaryName(path);
    if (!WriteTemporary(path, temporary, bytes, error, writeChunk)) return false;
    // One rename: the name holds the earlier file or the whole new one, never part of either.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        error = Why("cannot put " + path + " in place", code);
        errno = code;
        return false;
    }
    return true;
}

}  // namespace engine
