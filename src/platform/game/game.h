#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/script/scheduler.h"
#include "platform/services/ads.h"
#include "platform/services/log.h"
#include "platform/services/pages.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"

namespace tinsel {

class ParentalGate;

/// A plain run-wide object (game state, counters): created on first use, lives for the run,
/// never stored. `query` answers the .play driver's `state FIELD`.
class RunObject {
public:
    virtual ~RunObject() = default;
    virtual std::optional<std::string> query(const std::string& /*field*/) const { return std::nullopt; }
};

struct GameConfig {
    std::filesystem::path content_dir;
    std::filesystem::path data_dir;
    bool fresh = false;          ///< settings in memory only
    std::uint64_t seed = 0;
    bool seeded = false;
    bool strict = false;         ///< a missing object is a failure (tests, `tinsel play`)
    bool quiet = false;          ///< only errors reach stderr
    /// The scene the app starts at (`tinsel --start`, a name found by `find_start_scene`);
    /// "" for scene 0.
    std::string start;
};

/// Everything that outlives a scene: services, game state, surviving objects, the frame loop.
class Game {
public:
    explicit Game(GameConfig config, std::unique_ptr<AdService> ads = nullptr,
                  std::unique_ptr<PageOpener> pages = nullptr, std::unique_ptr<Settings> settings = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The game being run (one at a time per process).
    static Game& current();
    static bool has_current();

    const GameConfig& config() const { return config_; }
    Settings& settings() { return *settings_; }
    AdService& ads() { return *ads_; }
    /// The raw opener: game code asks for a page through `gate()` instead.
    PageOpener& pages() { return *pages_; }
    /// The grown-ups' gate every external page passes through.
    ParentalGate& gate() { return *gate_; }
    const PageAddresses& page_addresses() const { return addresses_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Content& content() { return content_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }

    /// The current scene (an empty one before the first load).
    Scene& scene() { return *scene_; }
    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }

    /// Runs one frame of `dt` seconds, in this order: apply a pending scene load -> start of
    /// behaviours new since the last frame -> overlap events -> pointer events -> update ->
    /// step scripts and repeating calls that are due -> tweens -> sounds advance -> free what
    /// was destroyed. Drawing happens after, outside.
    /// While the scene is paused (Scene::pause) every phase still runs, for what runs while
    /// paused only: start, update, overlap and pointer events skip frozen objects, and the
    /// scripts, tweens and sounds of frozen objects hold, the scene's clock too. Start, overlaps,
    /// pointer and update read the pause as they begin; scripts, tweens and sounds read it once,
    /// after update, so those three always agree on a frame. A new scene is never paused.
    void tick(double dt);
    /// Frame order as written above, for tests that pin it.
    static constexpr const char* frame_order =
        "load,start,overlaps,pointer,update,scripts,tweens,sounds,flush";

    /// A run-wide object of type T, created on first use.
    template <class T>
    T& run_object() {
        auto key = std::type_index(typeid(T));
        auto it = run_objects_.find(key);
        if (it == run_objects_.end()) it = run_objects_.emplace(key, std::make_unique<T>()).first;
        return static_cast<T&>(*it->second);
    }
    /// Answers `state FIELD` from the registered queryable run objects (creating them).
    std::optional<std::string> query_state(const std::string& field);
    /// Run-object types the driver may query (registered by the game's shell).
    static void register_state_type(std::function<RunObject&(Game&)> get);

    /// Installs a scene built in code (tests); it begins at once.
    Scene& install_scene(std::unique_ptr<Scene> scene);

private:
    void switch_scene(std::unique_ptr<Scene> next);
    /// Logs a scene change game code asked for that no script of the scene declares.
    void check_declared(const SceneManager::Request& request);

    GameConfig config_;
    Log log_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<PageOpener> pages_;
    PageAddresses addresses_;
    std::unique_ptr<ParentalGate> gate_;
    Random random_;
    Content content_;
    Scheduler scheduler_;
    Input input_;
    SceneManager scenes_;
    std::unique_ptr<Scene> scene_;
    std::map<std::type_index, std::unique_ptr<RunObject>> run_objects_;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    Game* previous_current_ = nullptr;
};

}  // namespace tinsel
