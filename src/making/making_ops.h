#pragma once
#include <string>

namespace tinsel {
class Behaviour;
class SceneObject;
}  // namespace tinsel

// Small scene operations shared by the making games. Each reports a scene that lacks the
// component it needs (once, as an error) instead of crashing.

/// Shows or hides an object's sprite (an object without a sprite is (de)activated instead).
void show_sprite(tinsel::SceneObject& object, bool shown);
/// The same for the object and its first `children` children.
void show_with_children(tinsel::SceneObject& object, int children, bool shown);

void play_sound(tinsel::SceneObject& object);
void stop_sound(tinsel::SceneObject& object);
bool sound_playing(tinsel::SceneObject& object);
void play_particles(tinsel::SceneObject& object);
void stop_particles(tinsel::SceneObject& object);
/// Child `index` of `object`, or the scene's stand-in (logged) when it has fewer children.
tinsel::SceneObject& child_or_stand_in(tinsel::SceneObject& object, std::size_t index);
