#pragma once
#include <string>

#include "platform/scene/scene.h"

namespace tinsel {

/// Overlay pieces built in code (the grown-ups' gate, the reward card): an image of `size` at
/// `at` under `parent`, and a label in plum unless told.
SceneObject& image_object(Scene& scene, SceneObject& parent, const std::string& name, const std::string& asset,
                          Vec2 size, Vec2 at);
SceneObject& label_object(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text,
                          double font_size, Vec2 at, Color colour = {0.29, 0.13, 0.25, 1});

}  // namespace tinsel
