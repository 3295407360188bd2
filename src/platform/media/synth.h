#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tinsel {

/// Samples per second of every synthesised sound (mono, 16-bit).
constexpr int synth_sample_rate = 44100;

/// Length in seconds of a sound description (docs/sounds.md): for a looping description the
/// length of one loop. 0 for a description that cannot be rendered. Needs no audio device.
double sound_duration(const nlohmann::json& description);

/// Why a description cannot be rendered (malformed, or over its work limits), read without
/// rendering it; nullopt when it can (`tinsel check` asks of every sound).
std::optional<std::string> sound_problem(const nlohmann::json& description);

/// Renders a description to mono 16-bit PCM at `synth_sample_rate`. Empty (and `*error` set)
/// when the description is malformed; never throws for bad content.
std::vector<std::int16_t> render_sound(const nlohmann::json& description,
                                       std::string* error = nullptr);

/// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3"; <= 0 for an unknown name.
double note_frequency(const std::string& name);

}  // namespace tinsel
