#include "engine/io/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

/// The holder's process id as it wrote it, or empty.
std::string readHolder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) {
        holder.pop_back();
    }
    return holder.find_first_not_of("0123456789") == std::string::npos ? holder : std::string();
}

} // namespace

DataFolderLock::Acquired DataFolderLock::acquireForWriting(const std::string& folder) {
    Acquired result;
    std::string path = folder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += kFileName;
    // Close-on-exec: a browser started for a link must not keep the folder held after the game ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC)) {
        // A read-only or full folder: a lock file left from before still locks (flock needs no write
        // access); without one this copy cannot save either, and the store says so.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            result.lock = DataFolderLock(-1);
            return result;
        }
    }
    if (fd < 0) {
        result.message = "the lock file " + path + " cannot be made (" + std::strerror(errno) + ")";
        return result;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        result.heldByAnother = error == EWOULDBLOCK;
        if (result.heldByAnother) {
            const std::string holder = readHolder(fd);
            result.message = "the data folder " + folder + " is in use by " +
                             (holder.empty() ? "another process" : "process " + holder);
        } else {
            result.message = "the lock file " + path + " cannot be locked (" + std::strerror(error) + ")";
        }
        ::close(fd);
        return result;
    }
    // Only for the message a second copy gives; the lock itself is the flock, so a failed note is fine.
    const std::string pid = std::to_string(getpid()) + "\n";
    [[maybe_unused]] const bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    result.lock = DataFolderLock(fd);
    return result;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_); // releases the flock
    }
}

} // namespace engine
