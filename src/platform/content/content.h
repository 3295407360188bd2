#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/types.h"

namespace tinsel {

class GameServices;
class Log;
class Scene;

/// The content folder: scene files, art, sounds, materials, and the scene table.
///   scenes/<Name>.json, scenes/table.json ({"indices": [17 names]}), art/<path>.svg,
///   audio/<Name>.json, materials/<Name>.json ({"color": [r, g, b, a]}).
class Content {
public:
    void set_root(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    /// The scene table (index -> scene name); empty when the table file is missing or bad.
    std::vector<std::string> read_scene_table(Log& log) const;
    /// The table's "by_name" list: scenes a person enters only by name on purpose (a test
    /// scene, a start chosen on the command line), which no tap road from scene 0 need reach.
    std::vector<std::string> read_by_name_only() const;
    /// The table's "entered_from": scenes only ever entered from another scene that sets them
    /// up (a loading screen needs its destination, the market its kit), each with that scene.
    std::map<std::string, std::string> read_entered_from() const;
    /// The table's `"described"`: a few words for a scene whose name alone misleads a person
    /// typing it ("the kitchen menu").
    std::map<std::string, std::string> read_described() const;
    std::filesystem::path scene_file(const std::string& name) const;
    /// A scene file as JSON, read as every content file is; nullopt when it is missing or broken.
    std::optional<nlohmann::json> scene_json(const std::string& name) const;
    bool has_scene(const std::string& name) const;
    /// Every scene file name (without .json), sorted.
    std::vector<std::string> scene_names() const;

    /// Art asset: path exists? (The folder is asked once per path per run.)
    bool has_asset(const std::string& path) const;
    std::filesystem::path asset_file(const std::string& path) const;
    /// Intrinsic size in SVG pixels; nullopt when missing or unreadable. Cached.
    std::optional<Vec2> asset_pixels(const std::string& path) const;

    bool has_sound(const std::string& name) const;
    /// Sound description (docs/sounds.md); nullptr when missing or unreadable. Cached.
    const nlohmann::json* sound(const std::string& name) const;
    /// Length of one play in seconds (0 when unknown).
    double sound_duration(const std::string& name) const;
    /// Why a sound whose file is there cannot be used (not a regular file, too big, not JSON,
    /// malformed or over its work limits); empty when it can, or when there is no file.
    std::string sound_refusal(const std::string& name) const;
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    /// A clip's synthesised samples (media/synth.h), rendered on first use and kept until
    /// dropped; null when the clip is missing or cannot be rendered (`*error` says why).
    Samples sound_samples(const std::string& name, std::string* error = nullptr) const;
    /// Keeps samples rendered ahead of need (a window prepares a coming scene's clips).
    void keep_sound_samples(const std::string& name, Samples samples) const;
    bool has_sound_samples(const std::string& name) const { return samples_.count(name) != 0; }
    /// Forgets a clip's samples (the sound device holds its own copy once loaded).
    void drop_sound_samples(const std::string& name) const { samples_.erase(name); }

    bool has_material(const std::string& name) const;
    /// Material colour; nullopt when missing or unreadable. Cached.
    std::optional<Color> material_color(const std::string& name) const;

    /// Reads and builds a scene (not yet begun). On a missing or malformed file returns
    /// nullptr and puts the reason in `*error`.
    std::unique_ptr<Scene> read_scene(GameServices& game, const std::string& name, int index,
                                      std::string* error) const;

private:
    std::map<std::string, std::string> read_table_map(const char* key) const;

    std::filesystem::path root_;
    mutable std::map<std::string, bool, std::less<>> assets_;
    mutable std::map<std::string, std::optional<Vec2>> sizes_;
    mutable std::map<std::string, std::optional<nlohmann::json>> sounds_;
    mutable std::map<std::string, double> durations_;
    mutable std::map<std::string, std::string> sound_refusals_;
    mutable std::map<std::string, Samples> samples_;
    mutable std::map<std::string, std::optional<Color>> materials_;
};

/// The scene an index of the content folder's scene table ("7") or a scene's name names: its
/// name, or nullopt with a one-line `why` that, for a name with no file, lists the scenes there
/// are (with the table's descriptions) so a mistyped name can be put right.
std::optional<std::string> find_scene(const std::filesystem::path& content_dir, const std::string& which,
                                      std::string* why);

/// The scene a start-up choice names (`tinsel --start`, the web page's `#kitchens`): an index of
/// the content folder's scene table ("7") or a scene's name. Its name, or nullopt with a
/// one-line `why` when no scene file answers to it.
std::optional<std::string> find_start_scene(const std::filesystem::path& content_dir, const std::string& which,
                                            std::string* why);

}  // namespace tinsel
