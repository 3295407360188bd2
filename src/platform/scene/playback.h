#pragma once

namespace tinsel {

class SceneObject;
class Settings;

// The player's sound switches, stored settings (absent reads 0, so both start on). Every sound
// honours them in one place: the runtime keeps an effect played while effects are off silent
// (Sound::silenced), and the audio mirror plays only what Sound::audible says.
inline constexpr const char* music_off_key = "music_off";
inline constexpr const char* effects_off_key = "effects_off";
bool music_on(const Settings& settings);
bool effects_on(const Settings& settings);
void set_music_on(Settings& settings, bool on);
void set_effects_on(Settings& settings, bool on);

// One-line sound and particle operations on a named object. An object without the component
// is reported once (an error in the log) and the operation is skipped.

void play_sound(SceneObject& object);
/// Plays unless it is already playing (a playing sound is not restarted).
void play_sound_if_silent(SceneObject& object);
void stop_sound(SceneObject& object);
bool sound_playing(SceneObject& object);
void play_particles(SceneObject& object);
void stop_particles(SceneObject& object);

}  // namespace tinsel
