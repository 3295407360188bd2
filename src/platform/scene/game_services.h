#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/step_script.h"
#include "platform/scene/types.h"

namespace tinsel {

class AdService;
class Behaviour;
class Content;
class Input;
class Log;
class Messages;
class PageAddresses;
class ParentalGate;
class Random;
class Scene;
class SceneManager;
class Settings;

/// What a scene, its objects and its behaviours ask of the running game: the run's services,
/// the current scene and clock, and the scheduler's part (step scripts, repeating calls). The
/// Game (game/game.h) is the one implementation; the scene layer knows no more of it than this,
/// so scene/ sits below content/, input/ and game/ instead of in a loop with them.
class GameServices {
public:
    /// The game being run (one at a time per process).
    static GameServices& current();
    static bool has_current();

    virtual Log& log() = 0;
    virtual Settings& settings() = 0;
    virtual AdService& ads() = 0;
    virtual Random& random() = 0;
    virtual SceneManager& scenes() = 0;
    virtual Content& content() = 0;
    virtual Input& input() = 0;
    /// The grown-ups' gate every external page passes through.
    virtual ParentalGate& gate() = 0;
    virtual const PageAddresses& page_addresses() const = 0;
    /// What every text a person sees reads as in the run's language.
    virtual const Messages& messages() const = 0;
    /// Asks for the configured page `name`; it opens only past the gate.
    virtual void open_page(const std::string& name) = 0;
    /// The current scene (an empty one before the first load).
    virtual Scene& scene() = 0;
    virtual double time() const = 0;
    /// Frames run so far.
    virtual std::uint64_t frame() const = 0;
    /// The scene the app starts at (`tinsel --start`); "" for scene 0.
    virtual const std::string& start_scene() const = 0;
    /// The size in SVG pixels of the art at `asset`; nullopt when there is none.
    virtual std::optional<Vec2> asset_pixels(const std::string& asset) = 0;

    // Step scripts and repeating calls, kept by the game's Scheduler and keyed by owner.
    virtual void start_script(Behaviour& owner, StepScript script) = 0;
    virtual void add_repeating(Behaviour& owner, std::string name, double first, double every,
                               std::function<void()> fn) = 0;
    virtual void cancel_repeating(Behaviour& owner, const std::string& name) = 0;
    virtual void drop_scripts(Behaviour& owner) = 0;

protected:
    GameServices() = default;
    ~GameServices() = default;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;
    /// Makes this the current game; `step_down` gives the place back to the one before it.
    void step_up();
    void step_down();

private:
    GameServices* previous_current_ = nullptr;
};

}  // namespace tinsel
