#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace tinsel {

/// One run at a time on a data folder: two windows on one settings.db would each keep their own
/// picture of the progress. Held for the lock's lifetime (an flock on `dir/tinsel.lock`, so a
/// killed run leaves nothing to clean up).
class DataDirLock {
public:
    /// Takes the folder's lock, creating the folder if needed; nullopt with `why` set when
    /// another run holds it (naming its process). A folder where no lock file can be made gives
    /// a lock that holds nothing: the run goes on, and the settings store says what it can keep.
    static std::optional<DataDirLock> take(const std::filesystem::path& dir, std::string& why);

    DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataDirLock& operator=(DataDirLock&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~DataDirLock();

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tinsel
