/*
 * Reads a whole file, or its beginning, into memory under a size cap. The file is opened first and
 * then examined through its descriptor, so the type and size checks apply to the very file that is
 * read. Each refusal after the open closes the descriptor before returning.
 */
#include "platform/services/file_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tinsel {

namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

bool anything_at(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link still counts.
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> read_regular_file(const std::string& file, std::size_t cap, bool prefix, std::string* why) {
    const auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = file + ": " + reason;
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open from waiting on a FIFO; the type check follows.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mode = st.st_mode;
        ::close(fd);
        return refuse(std::string("refused: it is ") + kind_of(mode) + ", not a regular file");
    }
    std::size_t want = static_cast<std::size_t>(st.st_size);
    if (want > cap) {
        if (!prefix) {
            ::close(fd);
            return refuse("refused: " + std::to_string(want) + " bytes is over the limit of " + std::to_string(cap));
        }
        // With a cap of 100 and prefix set, a 250-byte file yields its first 100 bytes.
        want = cap;
    }
    // Read to the size it had when opened: a file growing meanwhile cannot take more.
    std::string text(want, '\0');
    std::size_t have = 0;
    while (have < want) {
        // One read may return fewer bytes than asked, so each pass continues at have.
        const auto n = ::read(fd, text.data() + have, want - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Half a file would only fail later to parse, saying the wrong thing.
            const std::string error = std::strerror(errno);
            ::close(fd);
            return refuse("cannot read: " + error);
        }
        // End of file before want bytes means the file shrank after fstat; without the break the
        // loop would never end.
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Drops the zero padding left when the file came up short.
    text.resize(have);
    return text;
}

}  // namespace tinsel
