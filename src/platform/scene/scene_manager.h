#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tinsel {

class GameServices;

/// How the error for a scene change no script declared begins (`tinsel check` finds it so).
inline constexpr const char* undeclared_change_prefix = "undeclared scene change: ";

/// The scene table and scene changes. A load asked for during a frame takes effect at the
/// start of the next frame; the last request of a frame wins.
class SceneManager {
public:
    explicit SceneManager(GameServices& game) : game_(&game) {}

    /// Loads the scene at `index` of the table (at once: next frame start).
    void load(int index);
    /// Loads a scene by name, in the background (also applied at the next frame start).
    void load(const std::string& name);
    void reload();
    /// Starts the app: the start scene the run was given (`GameConfig::start`), else scene 0.
    void load_start();
    /// Names the scene a loading screen will open soon, so a window can get its art and sounds
    /// ready meanwhile. Changes nothing in the game; an unknown index is ignored (the load says so).
    void prepare(int index);
    void prepare(const std::string& name) { upcoming_ = name; }
    /// The scene last named by `prepare` since the last scene change ("" for none).
    const std::string& upcoming() const { return upcoming_; }

    int current_index() const { return current_index_; }
    const std::string& current_name() const { return current_name_; }
    /// Scene name at a table index, or nullopt.
    std::optional<std::string> name_at(int index) const;
    int index_of(const std::string& name) const;
    void set_table(std::vector<std::string> names) { table_ = std::move(names); }
    const std::vector<std::string>& table() const { return table_; }

    struct Request {
        std::string name;
        int index;
        bool by_game = false;  ///< asked by game code during a frame (not by a driver or test)
    };
    /// A rule every scene change passes through before it is made (registered by the game at
    /// start-up): it may send the change elsewhere (a rest screen once play time is up).
    using LoadRule = void (*)(GameServices&, Request&);
    static void add_load_rule(LoadRule rule);
    /// Game code runs between these (`Game::tick`): a load asked for then is the game's own, and
    /// must go where the scene's scripts declare.
    void set_in_frame(bool in_frame) { in_frame_ = in_frame; }
    /// Takes the request to apply it; a scene named by `prepare` is reached (or passed over) then.
    std::optional<Request> take_pending();
    bool has_pending() const { return pending_.has_value(); }
    const std::optional<Request>& pending() const { return pending_; }
    void set_current(const std::string& name, int index) { current_name_ = name; current_index_ = index; }

private:
    GameServices* game_;
    std::vector<std::string> table_;
    std::optional<Request> pending_;
    int current_index_ = -1;
    std::string current_name_;
    std::string upcoming_;
    bool in_frame_ = false;
};

}  // namespace tinsel
