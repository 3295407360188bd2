#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tinsel {

class Content;
class Game;
class Scene;

/// Builds a scene from its JSON (format in docs/scene-format.md). Broken references (missing
/// art, sound, material, handler, named object) go to `problems` when given, else to the log as
/// warnings, and the scene is still built. A malformed file returns nullptr with `*error`.
std::unique_ptr<Scene> build_scene(Game& game, const Content& content, const nlohmann::json& file,
                                   const std::string& name, int index, std::string* error,
                                   std::vector<std::string>* problems = nullptr);

}  // namespace tinsel
