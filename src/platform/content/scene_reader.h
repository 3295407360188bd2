#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/json_text.h"
#include "platform/scene/sprite_assets.h"
#include "platform/scene/types.h"

namespace tinsel {

class Content;
class GameServices;
class Scene;

/// What a scene file may hold (docs/scene-format.md, "Limits"). A file beyond them is refused
/// as malformed, so no file can exhaust the stack, memory or an integer conversion.
namespace scene_limits {
inline constexpr int json_depth = 128;        ///< nesting of JSON arrays and objects
inline constexpr int object_depth = 32;       ///< objects inside objects (children)
inline constexpr int objects = 20000;         ///< objects in one scene, repeat copies included
inline constexpr int repeat_count = 10000;    ///< copies made by one repeat entry
inline constexpr int list_entries = 64;       ///< behaviours of one object, bindings of one button
inline constexpr double coordinate = 1e5;     ///< |position|, |centre|, repeat origin/step/points
inline constexpr double rotation = 36000;     ///< |degrees|
inline constexpr double scale = 1000;         ///< |scale|
inline constexpr double world_size = 1000;    ///< sprite and hit-box sizes, world units
inline constexpr double overlay_size = 1e5;   ///< image, label box, button, scroll sizes
inline constexpr double draw_order = 1e6;     ///< |sprite order|
inline constexpr double any_number = 1e9;     ///< |number| anywhere else (fields, arguments)
inline constexpr int label_characters = 2000;  ///< a label's text
inline constexpr double picture_pixels = default_picture_pixels; ///< a picture's size taken from its SVG: longest side, px
inline constexpr double far_beyond_frame = 4; ///< `tinsel check` reports pictures drawn this many frames across
}  // namespace scene_limits


/// Builds a scene from its JSON (format in docs/scene-format.md). Broken references (missing
/// art, sound, material, handler, named object) go to `problems` when given, else to the log as
/// warnings, and the scene is still built. A malformed file (wrong types, a value out of range,
/// a structure over a limit) returns nullptr with `*error` naming the file, the object path,
/// the key and the value.
std::unique_ptr<Scene> build_scene(GameServices& game, const Content& content, const JsonNode& file,
                                   const std::string& name, int index, std::string* error,
                                   std::vector<std::string>* problems = nullptr);
/// The same from nlohmann's tree (`tinsel check` and the tests read files so).
std::unique_ptr<Scene> build_scene(GameServices& game, const Content& content, const nlohmann::json& file,
                                   const std::string& name, int index, std::string* error,
                                   std::vector<std::string>* problems = nullptr);

}  // namespace tinsel
