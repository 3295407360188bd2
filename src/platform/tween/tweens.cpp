/*
 * Animates properties of scene objects over time. Each tween is one index across three parallel
 * arrays: its clock, its target and its rarely needed extras. The factory methods append through
 * add and return a builder that adjusts the new entry by index. update then works out timings and
 * eased values for the whole set, writes them to the objects in index order and runs completion
 * actions. Killing or finishing a tween only marks it dead; the end of update drops dead entries
 * from all three arrays together, which shifts the later indexes.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/contain.h"
#include "platform/scene/scene_object.h"

namespace tinsel {

// Looked up on each call, because adding a tween may move the arrays. The index itself holds only
// until an update drops entries, so a builder is for setting up a tween right after it is made.
TweenClock& TweenBuilder::clock() { return tweens_->clocks_[index_]; }
TweenExtra& TweenBuilder::extra() { return tweens_->extras_[index_]; }
TweenBuilder& TweenBuilder::ease(Ease e) { clock().ease = e; return *this; }
TweenBuilder& TweenBuilder::delay(double s) { clock().delay = std::max(0.0, s); return *this; }
TweenBuilder& TweenBuilder::loops(int count, Loop type) {
    // Zero would finish at cycle -1, so it counts as one. A negative count repeats until the tween
    // is killed or its target goes.
    clock().loops = count == 0 ? 1 : count;
    clock().loop_type = type;
    return *this;
}
TweenBuilder& TweenBuilder::id(std::string id) { extra().id = std::move(id); return *this; }
TweenBuilder& TweenBuilder::on_complete(std::function<void()> fn) { extra().on_complete = std::move(fn); return *this; }

// Appends to all three arrays so the indexes keep matching. The start value isn't read here but in
// begin, on the first update past the delay, so a delayed tween starts from wherever its object is
// by then.
TweenBuilder Tweens::add(SceneObject& o, TweenProperty p, Vec3 to, double duration) {
    TweenClock c;
    c.duration = std::max(0.0, duration);
    clocks_.push_back(c);
    TweenTarget t;
    t.target = o.handle();
    t.property = p;
    t.to = to;
    targets_.push_back(t);
    extras_.emplace_back();
    return TweenBuilder(*this, clocks_.size() - 1);
}

TweenBuilder Tweens::move(SceneObject& o, Vec3 w, double d) { return add(o, TweenProperty::Position, w, d); }
TweenBuilder Tweens::move_x(SceneObject& o, double x, double d) { return add(o, TweenProperty::PositionX, {x, 0, 0}, d); }
// The y goal travels in the x slot; begin moves it to y once it knows the other axes.
TweenBuilder Tweens::move_y(SceneObject& o, double y, double d) { return add(o, TweenProperty::PositionY, {y, 0, 0}, d); }
TweenBuilder Tweens::move_local(SceneObject& o, Vec3 l, double d) { return add(o, TweenProperty::LocalPosition, l, d); }
TweenBuilder Tweens::move_local_x(SceneObject& o, double x, double d) { return add(o, TweenProperty::LocalPositionX, {x, 0, 0}, d); }
TweenBuilder Tweens::move_local_y(SceneObject& o, double y, double d) { return add(o, TweenProperty::LocalPositionY, {y, 0, 0}, d); }
TweenBuilder Tweens::jump_local(SceneObject& o, Vec3 l, double power, int count, double d) {
    TweenBuilder b = add(o, TweenProperty::LocalJump, l, d);
    // The back entry is the one add has just appended.
    extras_.back().jump_power = power;
    extras_.back().jump_count = std::max(1, count);
    return b;
}
TweenBuilder Tweens::rotate(SceneObject& o, Vec3 e, double d) { return add(o, TweenProperty::Rotation, e, d); }
TweenBuilder Tweens::rotate_local(SceneObject& o, Vec3 e, double d) { return add(o, TweenProperty::LocalRotation, e, d); }
TweenBuilder Tweens::scale(SceneObject& o, double u, double d) { return add(o, TweenProperty::Scale, {u, u, u}, d); }
TweenBuilder Tweens::scale(SceneObject& o, Vec3 s, double d) { return add(o, TweenProperty::Scale, s, d); }
TweenBuilder Tweens::scale_x(SceneObject& o, double x, double d) { return add(o, TweenProperty::ScaleX, {x, 0, 0}, d); }
TweenBuilder Tweens::scale_y(SceneObject& o, double y, double d) { return add(o, TweenProperty::ScaleY, {y, 0, 0}, d); }
TweenBuilder Tweens::fade(SceneObject& o, double a, double d) { return add(o, TweenProperty::Alpha, {a, 0, 0}, d); }
TweenBuilder Tweens::fill(SceneObject& o, double f, double d) { return add(o, TweenProperty::Fill, {f, 0, 0}, d); }
TweenBuilder Tweens::zoom(SceneObject& c, double z, double d) { return add(c, TweenProperty::Zoom, {z, 0, 0}, d); }

void Tweens::pause(const std::string& id) {
    // Each living tween with this id is paused. update skips it, so its elapsed time, delay
    // included, stands still until play.
    for (std::size_t i = 0; i < clocks_.size(); ++i)
        if (!clocks_[i].dead && extras_[i].id == id) clocks_[i].paused = true;
}
void Tweens::play(const std::string& id) {
    for (std::size_t i = 0; i < clocks_.size(); ++i)
        if (!clocks_[i].dead && extras_[i].id == id) clocks_[i].paused = false;
}
void Tweens::kill(const std::string& id) {
    for (std::size_t i = 0; i < clocks_.size(); ++i)
        if (extras_[i].id == id) {
            // Only marked, since a completion action may call this while update is walking the
            // arrays by index. A killed tween's own completion action doesn't run.
            clocks_[i].dead = true;
            any_dead_ = true;
        }
}
void Tweens::kill(SceneObject& target) {
    for (std::size_t i = 0; i < clocks_.size(); ++i)
        if (targets_[i].target == target.handle()) {
            clocks_[i].dead = true;
            any_dead_ = true;
        }
}
bool Tweens::is_tweening(const std::string& id) const {
    for (std::size_t i = 0; i < clocks_.size(); ++i)
        if (!clocks_[i].dead && extras_[i].id == id) return true;
    return false;
}
bool Tweens::is_tweening(const SceneObject& target) const {
    for (std::size_t i = 0; i < clocks_.size(); ++i)
        if (!clocks_[i].dead && targets_[i].target == target.handle()) return true;
    return false;
}
std::size_t Tweens::size() const {
    // Dead entries stay in the array until update drops them, so they are left out of the count.
    return static_cast<std::size_t>(std::count_if(clocks_.begin(), clocks_.end(), [](const TweenClock& c) { return !c.dead; }));
}

namespace {
double sprite_alpha(SceneObject& o) {
    if (o.sprite()) return o.sprite()->tint.a;
    if (o.image()) return o.image()->tint.a;
    if (o.label()) return o.label()->color.a;
    return 1;
}
// Checks the components in the same order as sprite_alpha, so the alpha written belongs to the one
// the start value came from. An object with none of them is left alone.
void set_sprite_alpha(SceneObject& o, double a) {
    if (o.sprite()) o.sprite()->tint.a = a;
    else if (o.image()) o.image()->tint.a = a;
    else if (o.label()) o.label()->color.a = a;
}
Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
}  // namespace

void Tweens::begin(TweenTarget& t, SceneObject& o) {
    switch (t.property) {
        case TweenProperty::Position: case TweenProperty::PositionX: case TweenProperty::PositionY:
            t.from = o.position(); break;
        case TweenProperty::LocalPosition: case TweenProperty::LocalPositionX:
        case TweenProperty::LocalPositionY: case TweenProperty::LocalJump:
            t.from = o.local_position(); break;
        case TweenProperty::Rotation: t.from = o.rotation(); break;
        case TweenProperty::LocalRotation: t.from = o.local_rotation(); break;
        case TweenProperty::Scale: case TweenProperty::ScaleX: case TweenProperty::ScaleY:
            t.from = o.local_scale(); break;
        case TweenProperty::Alpha: t.from = {sprite_alpha(o), 0, 0}; break;
        // Image before sprite, as in apply; the two must agree or the tween would start from
        // another component's fill.
        case TweenProperty::Fill: t.from = {o.image() ? o.image()->fill : o.sprite() ? o.sprite()->fill : 1, 0, 0}; break;
        case TweenProperty::Zoom: t.from = {o.camera() ? o.camera()->zoom : 1, 0, 0}; break;
    }
    // Single-axis tweens keep the other axes as they are at the start.
    if (t.property == TweenProperty::PositionX || t.property == TweenProperty::LocalPositionX || t.property == TweenProperty::ScaleX)
        t.to = {t.to.x, t.from.y, t.from.z};
    // The goal is in `to.x`: move_y to 5 from (2, 3, 0) turns (5, 0, 0) into (2, 5, 0).
    if (t.property == TweenProperty::PositionY || t.property == TweenProperty::LocalPositionY || t.property == TweenProperty::ScaleY)
        t.to = {t.from.x, t.to.x, t.from.z};
}

[[gnu::always_inline]] inline void Tweens::apply(const TweenTarget& t, std::size_t i, SceneObject& o, double e) {
    // `e` may leave 0 to 1 under Back and Elastic eases, and the value then runs past its ends.
    // Vector properties use `v`; alpha, fill and zoom use `s`, built from x alone.
    Vec3 v = lerp(t.from, t.to, e);
    double s = t.from.x + (t.to.x - t.from.x) * e;
    switch (t.property) {
        case TweenProperty::Position: case TweenProperty::PositionX: case TweenProperty::PositionY:
            o.set_position(v); break;
        case TweenProperty::LocalPosition: case TweenProperty::LocalPositionX: case TweenProperty::LocalPositionY:
            o.set_local_position(v); break;
        case TweenProperty::LocalJump: {
            const TweenExtra& x = extras_[i];
            // The sine's absolute value gives one arch per jump. With power 1 and count 2, e =
            // 0.25 is a peak of 1 and e = 0.5 is back on the straight path.
            double hop = x.jump_power * std::abs(std::sin(pi * x.jump_count * e));
            o.set_local_position({v.x, v.y + hop, v.z});
            break;
        }
        case TweenProperty::Rotation: o.set_rotation(v); break;
        case TweenProperty::LocalRotation: o.set_local_rotation(v); break;
        case TweenProperty::Scale: case TweenProperty::ScaleX: case TweenProperty::ScaleY:
            o.set_local_scale(v); break;
        case TweenProperty::Alpha: set_sprite_alpha(o, s); break;
        case TweenProperty::Fill: if (o.image()) o.image()->fill = s; else if (o.sprite()) o.sprite()->fill = s; break;
        case TweenProperty::Zoom: if (o.camera()) o.camera()->zoom = s; break;
    }
}

// Works out where a clock stands after `dt` without changing it, so update can do this ahead of
// time and throw the result away if a completion action runs first.
[[gnu::always_inline]] inline Tweens::Timing Tweens::time_step(const TweenClock& c, double dt) {
    Timing s;
    s.elapsed = c.elapsed + dt;
    s.cycle = c.cycle;
    // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1 and would
    // otherwise wait a frame too long on a delay of 1.
    if (s.elapsed + 1e-9 < c.delay) {
        s.waiting = true;
        return s;
    }
    double run = s.elapsed - c.delay;
    // Kept apart to avoid dividing by zero. The end value applies at once; with endless loops it
    // is applied again each update and never finishes.
    if (c.duration <= 0) {
        s.progress = 1;
        s.finished = c.loops >= 0;
    } else {
        double cycles = run / c.duration;
        // With duration 0.5 and 3 loops, a run of 0.75 is 1.5 cycles: cycle 1, progress 0.5. At
        // 1.5 it finishes, held at cycle 2 and progress 1 rather than at the start of a fourth
        // cycle.
        if (c.loops >= 0 && cycles + 1e-9 >= c.loops) {
            s.finished = true;
            s.cycle = c.loops - 1;
            s.progress = 1;
        } else {
            s.cycle = static_cast<int>(std::floor(cycles + 1e-9));
            // The margin can round the cycle up just past `cycles`, leaving a tiny negative
            // progress that the clamp turns into 0.
            s.progress = std::clamp(cycles - s.cycle, 0.0, 1.0);
        }
    }
    return s;
}

void Tweens::update(double dt) {
    // Fixed here so that tweens added by completion actions, which land past it, wait for the next
    // update.
    const std::size_t count = clocks_.size();
    // Every clock first and then every ease, a run of tweens with the same ease in one loop:
    // neither reads an object, so they are worked out ahead of the pass that writes.
    timings_.resize(count);
    eased_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TweenClock& c = clocks_[i];
        Timing s;
        if (!c.dead && !c.paused) {
            s = time_step(c, dt);
            s.stepped = true;
        }
        // Dead and paused tweens fill their slots too, keeping timings and eased values in step
        // with the clocks.
        timings_[i] = s;
        eased_[i] = s.progress;
    }
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && clocks_[j].ease == clocks_[i].ease) ++j;
        // Eases OutQuad, OutQuad, Linear make two calls, one for two values and one for a single
        // value.
        apply_ease(clocks_[i].ease, &eased_[i], j - i);
        i = j;
    }
    // In index order, as one tween at a time would go. Completion actions may start new tweens
    // (they begin next frame) or pause, play and kill others: after the first has run, the rest
    // are worked out afresh at their turn.
    bool ahead = true;
    for (std::size_t i = 0; i < count; ++i) {
        // Tested again because a completion action earlier in this pass may have killed or paused
        // this tween since its timing was worked out.
        if (clocks_[i].dead || clocks_[i].paused) continue;
        SceneObject* o = targets_[i].target.get();
        if (!o || o->destroyed()) {  // target gone: end quietly
            clocks_[i].dead = true;
            any_dead_ = true;
            continue;
        }
        TweenClock& c = clocks_[i];
        Timing s = timings_[i];
        double eased = eased_[i];
        // A tween that was paused in the first pass and has been played since has no timing ready.
        if (!ahead || !s.stepped) {
            s = time_step(c, dt);
            eased = apply_ease(c.ease, s.progress);
        }
        // Stored before the waiting check, or the delay would never run down.
        c.elapsed = s.elapsed;
        if (s.waiting) continue;
        if (!c.started) {
            begin(targets_[i], *o);
            c.started = true;
        }
        c.cycle = s.cycle;
        // Odd Yoyo cycles run from goal to start by mirroring the eased value. Two loops finish on
        // cycle 1 with eased 1, so 0 is applied and the object ends where it began.
        bool backwards = c.loop_type == Loop::Yoyo && (c.cycle % 2 == 1);
        apply(targets_[i], i, *o, backwards ? 1 - eased : eased);
        if (s.finished) {
            // Marked dead before the action runs, so is_tweening no longer counts this tween when
            // the action asks.
            c.dead = true;
            any_dead_ = true;
            // Moved out first: an action that adds tweens may make `extras_` reallocate, which
            // would destroy the function while it runs. `what` is likewise its own string,
            // finished before the call, because `id` refers into that array.
            auto done = std::move(extras_[i].on_complete);
            if (done) {
                ahead = false;
                const std::string& id = extras_[i].id;
                const std::string what = id.empty() ? "tween completion" : "tween \"" + id + "\" completion";
                contain(o, what, done);  // may push new tweens: `c` is not used after this
            }
        }
    }
    if (!any_dead_) return;
    any_dead_ = false;
    // The arrays lose the same entries, so they stay index for index.
    std::size_t kept = 0;
    // Goes over the present size, not `count`, so tweens added during this update are kept.
    for (std::size_t i = 0; i < clocks_.size(); ++i) {
        if (clocks_[i].dead) continue;
        // Skips moving an entry onto itself, which could lose its id and action. With entry 1 of
        // four dead, 0 stays, 2 goes to 1 and 3 to 2, and the arrays shrink to three.
        if (kept != i) {
            clocks_[kept] = clocks_[i];
            targets_[kept] = targets_[i];
            extras_[kept] = std::move(extras_[i]);
        }
        ++kept;
    }
    clocks_.resize(kept);
    targets_.resize(kept);
    extras_.resize(kept);
}

}  // namespace tinsel
