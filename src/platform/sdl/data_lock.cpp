#include "platform/sdl/data_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace tinsel {

std::optional<DataDirLock> DataDirLock::take(const std::filesystem::path& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "tinsel.lock";
    // O_NOFOLLOW: the lock is a file of ours, never whatever a link points at.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    // Without a lock file (a read-only folder, a full disk, a folder that cannot be made) no
    // second run can be told apart either: play on, and let the settings store say what it can
    // keep (it falls back to memory where it cannot write).
    if (fd < 0) return DataDirLock(-1);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return DataDirLock(-1);
        }
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        std::string holder = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : "";
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        ::close(fd);
        why = dir.string() + " is in use by another Tinsel" +
              (holder.empty() ? std::string() : " (process " + holder + ")") +
              "; close that one first, or give this one its own --data-dir";
        return std::nullopt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message to a second run names the process; the lock holds without it.
    }
    return DataDirLock(fd);
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tinsel
