#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/scene/game_services.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/script/scheduler.h"
#include "platform/services/ads.h"
#include "platform/services/log.h"
#include "platform/services/messages.h"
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
    /// The language asked for this run (`--lang`, the page's `?lang=`); "" to take the stored
    /// "language" setting, else `preferred_languages`.
    std::string language;
    /// The person's languages, best first (the desktop's locale, the browser's list); none
    /// for headless runs, which are in English unless asked otherwise.
    std::vector<std::string> preferred_languages;
};

/// Everything that outlives a scene: services, game state, surviving objects, the frame loop.
/// Scenes and behaviours see it as GameServices.
class Game final : public GameServices {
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
    Settings& settings() override { return *settings_; }
    AdService& ads() override { return *ads_; }
    /// The raw opener: game code asks for a page through `gate()` instead.
    PageOpener& pages() { return *pages_; }
    /// The grown-ups' gate every external page passes through.
    ParentalGate& gate() override { return *gate_; }
    const PageAddresses& page_addresses() const override { return addresses_; }
    /// Where a packager's or a test's addresses go (content/pages.json is read at start).
    PageAddresses& page_addresses() { return addresses_; }
    void open_page(const std::string& name) override;
    /// What every text a person sees reads as in the run's language (drawn texts pass through it).
    const Messages& messages() const override { return messages_; }
    /// Speaks `code` (one of `game_languages()`) from now on: texts are drawn in it at once, the
    /// gate asks in it the next time it shows. False, with `*why`, for a language it lacks.
    bool set_language(const std::string& code, std::string* why = nullptr);
    Random& random() override { return random_; }
    Log& log() override { return log_; }
    Content& content() override { return content_; }
    SceneManager& scenes() override { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() override { return input_; }

    /// The current scene (an empty one before the first load).
    Scene& scene() override { return *scene_; }
    double time() const override { return time_; }
    std::uint64_t frame() const override { return frame_; }
    const std::string& start_scene() const override { return config_.start; }
    std::optional<Vec2> asset_pixels(const std::string& asset) override { return content_.asset_pixels(asset); }

    void start_script(Behaviour& owner, StepScript script) override;
    void add_repeating(Behaviour& owner, std::string name, double first, double every,
                       std::function<void()> fn) override;
    void cancel_repeating(Behaviour& owner, const std::string& name) override;
    void drop_scripts(Behaviour& owner) override;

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

    /// The stored setting naming the grown-up's language choice: 1 + its index in
    /// `game_languages()`, 0 (or none) to follow the system.
    static constexpr const char* language_setting = "language";
    /// What the desktop's Esc key does in this scene: a game screen's pause registers its own.
    /// The action is dropped once its owner dies (the scene is left).
    void set_escape(ObjectHandle owner, std::function<void()> action);
    /// Runs the registered action (contained); false when the scene has none.
    bool escape();

    /// Today, as a day number (days since 1970 in local time): what a daily rule counts by.
    /// `set_today` fixes it (the .play `day` line); a negative day follows the clock again.
    int today() const;
    void set_today(int day) { today_ = day; }

    /// Whether the app may close itself (the desktop window may; a web page may not).
    bool can_quit() const { return can_quit_; }
    void set_can_quit(bool can) { can_quit_ = can; }
    /// Asks the window to close after this frame (a grown-up's Quit).
    void request_quit() { quit_requested_ = can_quit_; }
    bool quit_requested() const { return quit_requested_; }

private:
    void switch_scene(std::unique_ptr<Scene> next);
    void load_messages();
    /// Logs a scene change game code asked for that no script of the scene declares.
    void check_declared(const SceneManager::Request& request);

    GameConfig config_;
    Log log_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<PageOpener> pages_;
    PageAddresses addresses_;
    Messages messages_;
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
    ObjectHandle escape_owner_;
    std::function<void()> escape_;
    bool can_quit_ = false, quit_requested_ = false;
    int today_ = -1;
};

}  // namespace tinsel
