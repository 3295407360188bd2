#pragma once

namespace tinsel {

class SceneObject;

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
