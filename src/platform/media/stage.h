#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/particles.h"
#include "platform/scene/handle.h"
#include "platform/scene/types.h"
#include "platform/services/random.h"

namespace tinsel {

class GameServices;
class Log;
class Scene;
class SceneObject;

// What the window's renderer and the page's drawing share, so the two look the same.

/// A sprite's look while its button is held down.
inline constexpr double pressed_scale = 0.94;
inline constexpr double pressed_shade = 0.82;
inline constexpr Color clear_colour{0.07, 0.07, 0.11, 1};
/// A winter night behind the stage: dark enough to sit back, blue enough to feel festive.
inline constexpr Color bar_colour{0.09, 0.13, 0.24, 1};

inline Color shaded(Color c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// One thing the world draws: a sprite, or an object's particles (drawn after its sprite).
struct WorldItem {
    int order;
    std::uint32_t sequence;
    SceneObject* object;
    bool particles;
};
/// The scene's world sprites and particle emitters into `items`, in drawing order: draw order
/// first, scene order second.
void world_items(Scene& scene, std::vector<WorldItem>& items);

/// How far a scroll view's children are moved up, in pixels (`k` pixels per overlay unit).
double scroll_offset(SceneObject& view, double k);

/// What drawing keeps between frames for the world's moving extras: each emitter's particles
/// and each jelly sprite's wobble, by object. Runs on its own generator, never the game's, so
/// drawing cannot change a run.
class StageEffects {
public:
    /// A material's colour by name (the content's materials), for particles that name one.
    using MaterialColour = std::function<std::optional<Color>(const std::string& material)>;
    StageEffects(MaterialColour material_colour, Log& log, std::uint64_t seed);
    /// Follows the game's current scene to its present time.
    void update(GameServices& game);
    /// The particles `o` shows; null for none or a broken emitter.
    const ParticleSim* particles(const SceneObject& o) const;
    /// `local` squashed and stretched about its bottom edge while `o` wobbles at `time`.
    Rect jelly(const SceneObject& o, Rect local, double time) const;

private:
    struct Particles {
        ObjectHandle object;  // handle indices are reused; the handle tells a new object apart
        ParticleSim sim;
        std::uint32_t serial = 0;
        bool broken = false;
    };
    struct Jelly {
        ObjectHandle object;
        double on_at = -1, off_at = -1;
        bool on = false;
    };
    MaterialColour material_colour_;
    Log& log_;
    Random random_;
    std::map<std::uint32_t, Particles> particles_;  // by object handle index
    std::map<std::uint32_t, Jelly> jelly_;
    double last_time_ = -1;
    const Scene* last_scene_ = nullptr;
};

}  // namespace tinsel
