#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace testing_support {

/// Makes a file read-only for this process, and writable again when asked or at the end. Root ignores
/// permission bits, so there the file is made immutable instead.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
        ::chmod(path_.c_str(), 0444);
        active_ = ::access(path_.c_str(), W_OK) != 0 || setImmutable(true);
    }
    ~ReadOnlyFile() { makeWritable(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    /// False when this machine lets the process write the file regardless.
    bool active() const { return active_; }
    void makeWritable() {
        if (immutable_) {
            setImmutable(false);
        }
        ::chmod(path_.c_str(), 0644);
        active_ = false;
    }

private:
    bool setImmutable(bool on) {
        int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        immutable_ = ok && on;
        return ok;
    }

    std::string path_;
    bool active_ = false;
    bool immutable_ = false;
};

} // namespace testing_support
