#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/types.h"
#include "platform/tween/ease.h"

namespace tinsel {

class SceneObject;

enum class Loop : std::uint8_t { Restart, Yoyo };

enum class TweenProperty : std::uint8_t {
    Position, PositionX, PositionY,                 // world
    LocalPosition, LocalPositionX, LocalPositionY,
    LocalJump,
    Rotation, LocalRotation,                        // Euler degrees (world z / local)
    Scale, ScaleX, ScaleY,                          // local scale
    Alpha,                                          // sprite (or overlay image) tint alpha
    Fill,                                           // overlay image fill fraction
    Zoom,                                           // camera zoom factor
};

/// One tween's clock: what every frame's step reads before any object, packed together.
struct TweenClock {
    double elapsed = 0;      ///< seconds since created, including the delay
    double duration = 0;
    double delay = 0;
    int loops = 1;           ///< cycles in all; -1 = endless
    int cycle = 0;
    Ease ease = default_ease;
    Loop loop_type = Loop::Restart;
    bool started = false;
    bool paused = false;
    bool dead = false;
};

/// What one tween moves, read when its eased value is written. Its start value is taken when
/// it starts (after its delay), not when it is created.
struct TweenTarget {
    ObjectHandle target;
    Vec3 from;
    Vec3 to;                 ///< target (scalars use x)
    TweenProperty property;
};

/// What a step seldom reads (at the start, the end, or when asked by id), kept beside the
/// clocks and targets, index for index.
struct TweenExtra {
    std::string id;
    std::function<void()> on_complete;
    double jump_power = 0;
    int jump_count = 1;
};

class Tweens;

/// Returned by every Tweens starter; configure the tween in the same statement.
class TweenBuilder {
public:
    TweenBuilder(Tweens& tweens, std::size_t index) : tweens_(&tweens), index_(index) {}
    TweenBuilder& ease(Ease e);
    TweenBuilder& delay(double seconds);
    /// `count` cycles in all (-1 = endless), each restarting or running back (yoyo).
    TweenBuilder& loops(int count, Loop type = Loop::Restart);
    TweenBuilder& id(std::string id);
    TweenBuilder& on_complete(std::function<void()> fn);

private:
    TweenClock& clock();
    TweenExtra& extra();
    Tweens* tweens_;
    std::size_t index_;
};

/// Every running tween of one scene; dropped with the scene.
class Tweens {
public:
    TweenBuilder move(SceneObject& o, Vec3 world, double duration);
    TweenBuilder move_x(SceneObject& o, double x, double duration);
    TweenBuilder move_y(SceneObject& o, double y, double duration);
    TweenBuilder move_local(SceneObject& o, Vec3 local, double duration);
    TweenBuilder move_local_x(SceneObject& o, double x, double duration);
    TweenBuilder move_local_y(SceneObject& o, double y, double duration);
    /// Local jump to `local`: `count` hops of height `power` on the way.
    TweenBuilder jump_local(SceneObject& o, Vec3 local, double power, int count, double duration);
    /// World rotation (z summed through parents; x/y local), Euler degrees.
    TweenBuilder rotate(SceneObject& o, Vec3 euler, double duration);
    TweenBuilder rotate_local(SceneObject& o, Vec3 euler, double duration);
    TweenBuilder scale(SceneObject& o, double uniform, double duration);
    TweenBuilder scale(SceneObject& o, Vec3 scale, double duration);
    TweenBuilder scale_x(SceneObject& o, double x, double duration);
    TweenBuilder scale_y(SceneObject& o, double y, double duration);
    TweenBuilder fade(SceneObject& o, double alpha, double duration);
    TweenBuilder fill(SceneObject& o, double fill, double duration);
    TweenBuilder zoom(SceneObject& camera, double zoom, double duration);

    void pause(const std::string& id);
    void play(const std::string& id);
    /// Removes the tweens with that id without completing them.
    void kill(const std::string& id);
    void kill(SceneObject& target);
    /// True while a tween with that id exists (running or paused).
    bool is_tweening(const std::string& id) const;
    bool is_tweening(const SceneObject& target) const;

    /// Advances every tween by `dt` seconds.
    void update(double dt);
    void clear() {
        clocks_.clear();
        targets_.clear();
        extras_.clear();
    }
    std::size_t size() const;
    void reserve(std::size_t n) {
        clocks_.reserve(n);
        targets_.reserve(n);
        extras_.reserve(n);
    }

private:
    friend class TweenBuilder;
    TweenBuilder add(SceneObject& o, TweenProperty p, Vec3 to, double duration);
    void begin(TweenTarget& t, SceneObject& o);
    void apply(const TweenTarget& t, std::size_t i, SceneObject& o, double eased);

    /// Where one tween's clock stands after this frame's step, before it is kept.
    struct Timing {
        double elapsed = 0;
        double progress = 0;
        int cycle = 0;
        bool waiting = false;   ///< still in its delay
        bool finished = false;
        bool stepped = false;   ///< worked out ahead, in the clocks pass
    };
    static Timing time_step(const TweenClock& c, double dt);

    std::vector<TweenClock> clocks_;
    std::vector<TweenTarget> targets_;
    std::vector<TweenExtra> extras_;
    std::vector<Timing> timings_;  // this frame's, by index
    std::vector<double> eased_;    // this frame's, by index
    bool any_dead_ = false;
};

}  // namespace tinsel
