#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace tinsel {

/// How much of one content file is read at most.
namespace file_limits {
inline constexpr std::size_t json_bytes = 16u << 20;  ///< a scene, sound description or material
inline constexpr std::size_t sound_bytes = 1u << 20;  ///< a sound description (its tree is many times that)
inline constexpr std::size_t svg_bytes = 8u << 20;    ///< a picture
}  // namespace file_limits

/// Something is at `path` (a file of any kind, or a link, even a dangling one).
bool anything_at(const std::string& path);

/// A regular file's bytes with one open and one read: nullopt with `why` set (the file named)
/// when it cannot be opened, is not a regular file (a FIFO, a device, a link to /dev/zero) or
/// is larger than `cap`. With `prefix`, the first `cap` bytes of a larger file are read instead.
/// Opening never waits (a FIFO with no writer is refused at once).
std::optional<std::string> read_regular_file(const std::string& file, std::size_t cap, bool prefix = false,
                                             std::string* why = nullptr);

}  // namespace tinsel
