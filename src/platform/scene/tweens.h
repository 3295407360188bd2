#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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
    /// The value the first live tween with that id ends on (a jump: where it lands), if any; a
    /// one-axis tween means only its axis.
    std::optional<Vec3> end_value(const std::string& id) const;
    bool is_tweening(const SceneObject& target) const;

    /// Advances every tween by `dt` seconds, but those whose target `held` says a pause holds:
    /// they stay where they are, their clocks too, until a frame that does not hold them.
    void update(double dt, bool (*held)(const SceneObject&) = nullptr);
    void clear();
    std::size_t size() const;
    void reserve(std::size_t n);

private:
    friend class TweenBuilder;
    TweenBuilder add(SceneObject& o, TweenProperty p, Vec3 to, double duration);
    void begin(std::size_t i, SceneObject& o);
    void apply(const TweenTarget& t, std::size_t i, SceneObject& o, double eased);

    /// A tween's target and, for a scalar with something to write, the field it writes;
    /// both null when the target is gone.
    struct Resolved {
        SceneObject* object = nullptr;
        double* field = nullptr;
    };
    static Resolved resolve(const TweenTarget& t);
    void write_common(std::size_t i, Resolved r);
    /// write_common from tween i on while it holds; returns the first tween it does not.
    std::size_t write_run(std::size_t i, std::size_t count);

    /// Where one tween's clock stands after this frame's step, before it is kept.
    struct Timing {
        double elapsed = 0;
        double progress = 0;
        int cycle = 0;
        bool waiting = false;   ///< still in its delay
        bool finished = false;
    };
    Timing time_step(std::size_t i, double dt) const;
    /// Works out the clocks of tweens [from, to) ahead into eased_ (their progress) and step_cycle_.
    void step_clocks(std::size_t from, std::size_t to, double dt);
    /// Every clock and then every ease, ahead of the pass that writes.
    void step_and_ease(double dt);
    template <class F> void for_each_column(F&& f);

    enum Flag : std::uint8_t { Dead = 1, Paused = 2, Started = 4, Yoyo = 8, Held = 16 };

    // The clocks, one array per field, index for index with targets_ and extras_: the first
    // pass reads only these and vectorises.
    std::vector<double> elapsed_;    // seconds since created, including the delay
    std::vector<double> duration_;
    std::vector<double> delay_;
    std::vector<double> end_;        // the common step holds below this many cycles: common_end
    /// Cycles in all, capped at int's range; endless: the cap; no duration: -infinity.
    static double common_end(int loops, double duration);
    std::vector<int> loops_;         // cycles in all; -1 = endless
    std::vector<Ease> ease_;
    std::vector<std::uint8_t> flags_;
    std::vector<TweenTarget> targets_;
    std::vector<TweenExtra> extras_;
    /// A scalar tween's from.x and to.x, set when it starts, beside the fields the write pass reads.
    struct Ends {
        double from = 0, to = 0;
    };
    std::vector<Ends> ends_;
    // Each target as found when ObjectHandle::changes() stood at resolved_at_: true while it
    // still does, so the write pass need not look the target up through its handle.
    std::vector<Resolved> resolved_;
    std::uint64_t resolved_at_ = 0;
    // This frame's, by index: the eased progress, the cycle when the common case holds (past
    // its delay, not finishing) or a NaN for the full step at its turn, and elapsed_ after the
    // step (the write pass puts it right where the common step does not hold, then it is
    // swapped in).
    std::vector<double> eased_;
    std::vector<double> step_cycle_;
    std::vector<double> next_elapsed_;
    bool any_dead_ = false;
    bool any_held_ = false;
};

}  // namespace tinsel
