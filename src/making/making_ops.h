#pragma once
#include <string>

#include "platform/scene/playback.h"

namespace tinsel {
class Behaviour;
class SceneObject;
}  // namespace tinsel

// Small scene operations shared by the making games (sounds and particles: platform/scene/playback.h).
// Each reports a scene that lacks what it needs instead of crashing.

/// Shows or hides an object's sprite (an object without a sprite is (de)activated instead).
void show_sprite(tinsel::SceneObject& object, bool shown);
/// The same for the object and its first `children` children.
void show_with_children(tinsel::SceneObject& object, int children, bool shown);

/// Child `index` of `object`, or the scene's stand-in (logged) when it has fewer children.
tinsel::SceneObject& child_or_stand_in(tinsel::SceneObject& object, std::size_t index);
