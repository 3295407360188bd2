#pragma once

namespace tinsel {

class Scene;
class SceneObject;

/// The sound a locked control answers with: the scene's object of this name, else one the
/// runtime adds (a root object with a Sound of the same clip) the first time it is needed.
inline constexpr const char* locked_sound = "No_Sound";

/// A locked control's answer to a press: a short wobble about its rest rotation, then exactly
/// back to rest, and the soft "no". Presses during a wobble only repeat the sound, so taps in a
/// row never leave it tilted.
void answer_locked(Scene& scene, SceneObject& control);

}  // namespace tinsel
