/*
 * Turns JSON sound descriptions from the content folder's `audio` directory into samples, then
 * either saves one as a WAV or prints a loudness table of them all. Both paths look descriptions
 * up through their own `Content` and take an empty sample buffer as failure, with the reason in
 * `why`. The table skips a sound that fails and carries on, but the run still returns 1.
 */
#include "platform/driver/sound_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <vector>

#include "platform/content/content.h"
#include "platform/sdl/audio.h"
#include "platform/driver/loudness.h"
#include "platform/media/synth.h"

namespace tinsel {
namespace {

namespace fs = std::filesystem;

// One decimal, so -14.26 gives "-14.3"; -199 and below print as "-inf".
std::string figure(double v) {
    if (v <= -199) return "-inf";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Right-aligns without ever cutting: a text wider than its column pushes the later ones along.
std::string padded(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

int write_sound_wav(const fs::path& content_dir, const std::string& name, const fs::path& out, std::ostream& err) {
    Content content;
    content.set_root(content_dir);
    const nlohmann::json* d = content.sound(name);
    if (!d) {
        err << "tinsel: no sound description \"" << name << "\" in " << (content_dir / "audio").string() << "\n";
        return 1;
    }
    std::string why;
    const auto pcm = render_sound(*d, &why);
    if (pcm.empty()) {
        err << "tinsel: sound \"" << name << "\": " << why << "\n";
        return 1;
    }
    const auto bytes = wav_bytes(pcm, synth_sample_rate);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that did not open fails the write too, so one test covers both.
    if (!file) {
        err << "tinsel: cannot write " << out.string() << "\n";
        return 1;
    }
    return 0;
}

int print_sound_report(const fs::path& content_dir, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty range instead of an exception, and
    // the test after the loop reports it.
    for (const auto& entry : fs::directory_iterator(content_dir / "audio", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    if (ec) {
        err << "tinsel: cannot list " << (content_dir / "audio").string() << ": " << ec.message() << "\n";
        return 1;
    }
    // Directory order is unspecified; sorting keeps reports comparable between runs.
    std::sort(names.begin(), names.end());
    Content content;
    content.set_root(content_dir);
    int bad = 0;
    out << "sound                 kind     secs  peak  true     M     I  M300  I300  (dBFS, LUFS; 300: after a 300 Hz high-pass)\n";
    for (const auto& name : names) {
        const nlohmann::json* d = content.sound(name);
        // Stands when the lookup gives null, since `render_sound` is then not called to replace
        // it.
        std::string why = "unreadable JSON";
        const auto pcm = d ? render_sound(*d, &why) : std::vector<std::int16_t>{};
        if (pcm.empty()) {
            err << "tinsel: sound \"" << name << "\": " << why << "\n";
            ++bad;
            continue;
        }
        const bool music = d->contains("tune");
        const Loudness l = measure_loudness(pcm, synth_sample_rate, music || d->value("loop", false));
        std::string line = name;
        // Pads to 20 characters; the `max` keeps longer names whole.
        line.resize(std::max<size_t>(line.size(), 20), ' ');
        line += music ? "  music" : "  effect";
        char secs[16];
        std::snprintf(secs, sizeof secs, "%.2f", l.seconds);
        // "music" is a letter shorter than "effect", so 7 against 6 lines the columns up. Effects
        // leave the integrated columns blank but padded.
        line += padded(secs, music ? 7 : 6) + padded(figure(l.peak_dbfs), 6) + padded(figure(l.true_peak_dbfs), 6) +
                padded(figure(l.momentary_max), 6) + padded(music ? figure(l.integrated) : "", 6) +
                padded(figure(l.momentary_max_hp), 6) + padded(music ? figure(l.integrated_hp) : "", 6);
        out << line << "\n";
    }
    return bad ? 1 : 0;
}

}  // namespace tinsel
