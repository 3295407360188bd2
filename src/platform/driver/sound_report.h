#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

namespace tinsel {

/// `tinsel sound NAME OUT.wav`: renders content/audio/NAME.json to a mono WAV at the mixer's
/// rate. 0 on success; else says why on `err` and returns 1.
int write_sound_wav(const std::filesystem::path& content_dir, const std::string& name,
                    const std::filesystem::path& out, std::ostream& err);

/// `tinsel sound --report`: one line per description in content/audio/: length, peak,
/// true peak, momentary maximum, integrated loudness (music) and both after a 300 Hz
/// high-pass. 1 when a description does not render.
int print_sound_report(const std::filesystem::path& content_dir, std::ostream& out, std::ostream& err);

}  // namespace tinsel
