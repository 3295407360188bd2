#include "platform/scene/tweens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/scene/contain.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/lanes.h"

namespace tinsel {

TweenExtra& TweenBuilder::extra() { return tweens_->extras_[index_]; }
TweenBuilder& TweenBuilder::ease(Ease e) { tweens_->ease_[index_] = e; return *this; }
TweenBuilder& TweenBuilder::delay(double s) { tweens_->delay_[index_] = std::max(0.0, s); return *this; }
TweenBuilder& TweenBuilder::loops(int count, Loop type) {
    const int loops = count == 0 ? 1 : count;
    tweens_->loops_[index_] = loops;
    tweens_->end_[index_] = Tweens::common_end(loops, tweens_->duration_[index_]);
    std::uint8_t& flags = tweens_->flags_[index_];
    flags = type == Loop::Yoyo ? flags | Tweens::Yoyo : flags & ~Tweens::Yoyo;
    return *this;
}
TweenBuilder& TweenBuilder::id(std::string id) { extra().id = std::move(id); return *this; }
TweenBuilder& TweenBuilder::on_complete(std::function<void()> fn) { extra().on_complete = std::move(fn); return *this; }

double Tweens::common_end(int loops, double duration) {
    if (!(duration > 0)) return -std::numeric_limits<double>::infinity();
    constexpr double int_max = std::numeric_limits<int>::max();
    return loops >= 0 ? std::min<double>(loops, int_max) : int_max;
}

template <class F>
void Tweens::for_each_column(F&& f) {
    f(elapsed_); f(duration_); f(delay_); f(end_); f(loops_); f(ease_); f(flags_);
    f(targets_); f(extras_); f(resolved_); f(ends_);
}

void Tweens::clear() {
    for_each_column([](auto& v) { v.clear(); });
}

void Tweens::reserve(std::size_t n) {
    for_each_column([n](auto& v) { v.reserve(n); });
    eased_.reserve(n);
    step_cycle_.reserve(n);
    next_elapsed_.reserve(n);
}

TweenBuilder Tweens::add(SceneObject& o, TweenProperty p, Vec3 to, double duration) {
    elapsed_.push_back(0);
    duration_.push_back(std::max(0.0, duration));
    delay_.push_back(0);
    end_.push_back(common_end(1, duration_.back()));
    loops_.push_back(1);
    ease_.push_back(default_ease);
    flags_.push_back(0);
    TweenTarget t;
    t.target = o.handle();
    t.property = p;
    t.to = to;
    targets_.push_back(t);
    extras_.emplace_back();
    resolved_.push_back(resolve(t));
    ends_.emplace_back();
    return TweenBuilder(*this, targets_.size() - 1);
}

TweenBuilder Tweens::move(SceneObject& o, Vec3 w, double d) { return add(o, TweenProperty::Position, w, d); }
TweenBuilder Tweens::move_x(SceneObject& o, double x, double d) { return add(o, TweenProperty::PositionX, {x, 0, 0}, d); }
TweenBuilder Tweens::move_y(SceneObject& o, double y, double d) { return add(o, TweenProperty::PositionY, {y, 0, 0}, d); }
TweenBuilder Tweens::move_local(SceneObject& o, Vec3 l, double d) { return add(o, TweenProperty::LocalPosition, l, d); }
TweenBuilder Tweens::move_local_x(SceneObject& o, double x, double d) { return add(o, TweenProperty::LocalPositionX, {x, 0, 0}, d); }
TweenBuilder Tweens::move_local_y(SceneObject& o, double y, double d) { return add(o, TweenProperty::LocalPositionY, {y, 0, 0}, d); }
TweenBuilder Tweens::jump_local(SceneObject& o, Vec3 l, double power, int count, double d) {
    TweenBuilder b = add(o, TweenProperty::LocalJump, l, d);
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
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (!(flags_[i] & Dead) && extras_[i].id == id) flags_[i] |= Paused;
}
void Tweens::play(const std::string& id) {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (!(flags_[i] & Dead) && extras_[i].id == id) flags_[i] &= ~Paused;
}
void Tweens::kill(const std::string& id) {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (extras_[i].id == id) {
            flags_[i] |= Dead;
            any_dead_ = true;
        }
}
void Tweens::kill(SceneObject& target) {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (targets_[i].target == target.handle()) {
            flags_[i] |= Dead;
            any_dead_ = true;
        }
}
bool Tweens::is_tweening(const std::string& id) const {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (!(flags_[i] & Dead) && extras_[i].id == id) return true;
    return false;
}
std::optional<Vec3> Tweens::end_value(const std::string& id) const {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (!(flags_[i] & Dead) && extras_[i].id == id) return targets_[i].to;
    return std::nullopt;
}
bool Tweens::is_tweening(const SceneObject& target) const {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (!(flags_[i] & Dead) && targets_[i].target == target.handle()) return true;
    return false;
}
std::size_t Tweens::size() const {
    return static_cast<std::size_t>(std::count_if(flags_.begin(), flags_.end(), [](std::uint8_t f) { return !(f & Dead); }));
}

namespace {
/// The field a scalar tween writes, or null when the object has nothing for it.
double* scalar_field(SceneObject& o, TweenProperty p) {
    switch (p) {
        case TweenProperty::Alpha:  // sprite, else overlay image, else label
            if (o.sprite()) return &o.sprite()->tint.a;
            if (o.image()) return &o.image()->tint.a;
            if (o.label()) return &o.label()->color.a;
            return nullptr;
        case TweenProperty::Fill:
            if (o.image()) return &o.image()->fill;
            if (o.sprite()) return &o.sprite()->fill;
            return nullptr;
        case TweenProperty::Zoom: return o.camera() ? &o.camera()->zoom : nullptr;
        default: return nullptr;
    }
}
Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
}  // namespace

Tweens::Resolved Tweens::resolve(const TweenTarget& t) {
    SceneObject* o = t.target.get();
    if (!o || o->destroyed()) return {};
    return {o, scalar_field(*o, t.property)};
}

void Tweens::begin(std::size_t i, SceneObject& o) {
    TweenTarget& t = targets_[i];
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
        case TweenProperty::Alpha: case TweenProperty::Fill: case TweenProperty::Zoom: {
            const double* f = scalar_field(o, t.property);
            t.from = {f ? *f : 1, 0, 0};
            break;
        }
    }
    // Single-axis tweens keep the other axes as they are at the start.
    if (t.property == TweenProperty::PositionX || t.property == TweenProperty::LocalPositionX || t.property == TweenProperty::ScaleX)
        t.to = {t.to.x, t.from.y, t.from.z};
    if (t.property == TweenProperty::PositionY || t.property == TweenProperty::LocalPositionY || t.property == TweenProperty::ScaleY)
        t.to = {t.from.x, t.to.x, t.from.z};
    ends_[i] = {t.from.x, t.to.x};
}

[[gnu::always_inline]] inline void Tweens::apply(const TweenTarget& t, std::size_t i, SceneObject& o, double e) {
    Vec3 v = lerp(t.from, t.to, e);
    double s = t.from.x + (t.to.x - t.from.x) * e;
    switch (t.property) {
        case TweenProperty::Position: case TweenProperty::PositionX: case TweenProperty::PositionY:
            o.set_position(v); break;
        case TweenProperty::LocalPosition: case TweenProperty::LocalPositionX: case TweenProperty::LocalPositionY:
            o.set_local_position(v); break;
        case TweenProperty::LocalJump: {
            const TweenExtra& x = extras_[i];
            double hop = x.jump_power * std::abs(std::sin(pi * x.jump_count * e));
            o.set_local_position({v.x, v.y + hop, v.z});
            break;
        }
        case TweenProperty::Rotation: o.set_rotation(v); break;
        case TweenProperty::LocalRotation: o.set_local_rotation(v); break;
        case TweenProperty::Scale: case TweenProperty::ScaleX: case TweenProperty::ScaleY:
            o.set_local_scale(v); break;
        case TweenProperty::Alpha: case TweenProperty::Fill: case TweenProperty::Zoom:
            if (double* f = scalar_field(o, t.property)) *f = s;
            break;
    }
}

Tweens::Timing Tweens::time_step(std::size_t i, double dt) const {
    Timing s;
    s.elapsed = elapsed_[i] + dt;
    if (s.elapsed + 1e-9 < delay_[i]) {
        s.waiting = true;
        return s;
    }
    const double duration = duration_[i];
    const int loops = loops_[i];
    double run = s.elapsed - delay_[i];
    if (duration <= 0) {
        s.progress = 1;
        s.finished = loops >= 0;
    } else {
        double cycles = run / duration;
        if (loops >= 0 && cycles + 1e-9 >= loops) {
            s.finished = true;
            s.cycle = loops - 1;
            s.progress = 1;
        } else {
            s.cycle = static_cast<int>(std::floor(cycles + 1e-9));
            s.progress = std::clamp(cycles - s.cycle, 0.0, 1.0);
        }
    }
    return s;
}

namespace {

using namespace lanes;

/// time_step's common case (past its delay, a duration, not finishing) for `width`
/// clocks: the same operations in the same order, so the same bits. Where it does not hold,
/// the cycle is a NaN and the tween takes time_step at its turn.
[[gnu::always_inline]] inline void step_lanes(const double* elapsed, const double* duration, const double* delay,
                                              const double* end, double dt, double* progress, double* cycle,
                                              double* next) {
    const Lanes zero{}, one = splat(1), tiny = splat(1e-9);
    const Lanes now = load(elapsed) + dt;
    const Lanes wait = load(delay);
    const Lanes cycles = (now - wait) / load(duration);
    const Lanes c = cycles + tiny;
    // end_ also rules out no duration and a cycle past int's range.
    const Mask common = opaque(c >= zero) & opaque(c < load(end)) & opaque(now + tiny >= wait);
    const Lanes k = trunc_small(pick(common, c, zero));  // floor(c) where the common case holds
    Lanes p = cycles - k;  // clamped to [0, 1] as std::clamp does
    p = pick(p < zero, zero, p);
    p = pick(one < p, one, p);
    // Outside the common case all bits set: a NaN, which fails the `>= 0` test at its turn.
    store(cycle, (Lanes)((Mask)k | ~common));
    store(progress, p);  // eased regardless, unused outside the common case
    store(next, now);
}

}  // namespace

void Tweens::step_clocks(std::size_t from, std::size_t to, double dt) {
    const double *elapsed = elapsed_.data(), *duration = duration_.data(), *delay = delay_.data(), *end = end_.data();
    double *progress = eased_.data(), *cycle = step_cycle_.data(), *next = next_elapsed_.data();
    std::size_t i = from;
    for (; i + width <= to; i += width)
        step_lanes(elapsed + i, duration + i, delay + i, end + i, dt, progress + i, cycle + i, next + i);
    if (i == to) return;
    // The last few through the same lanes, the spare ones filled with a harmless clock.
    double e[width] = {}, d[width], w[width] = {}, n[width], p[width], c[width], x[width];
    std::fill(d, d + width, 1.0);
    std::fill(n, n + width, 1.0);
    for (std::size_t j = 0; i + j < to; ++j) {
        e[j] = elapsed[i + j];
        d[j] = duration[i + j];
        w[j] = delay[i + j];
        n[j] = end[i + j];
    }
    step_lanes(e, d, w, n, dt, p, c, x);
    for (std::size_t j = 0; i + j < to; ++j) {
        progress[i + j] = p[j];
        cycle[i + j] = c[j];
        next[i + j] = x[j];
    }
}

void Tweens::step_and_ease(double dt) {
    const std::size_t count = ease_.size();
    eased_.resize(count);
    step_cycle_.resize(count);
    next_elapsed_.resize(count);
    // A block of clocks, then its runs of tweens with one ease, each run in one loop: the
    // block's progress is eased while it is still in the cache.
    constexpr std::size_t block = 256;
    for (std::size_t b = 0; b < count; b += block) {
        const std::size_t end = std::min(b + block, count);
        step_clocks(b, end, dt);
        for (std::size_t i = b; i < end;) {
            std::size_t j = i + 1;
            while (j < end && ease_[j] == ease_[i]) ++j;
            apply_ease(ease_[i], &eased_[i], j - i);
            i = j;
        }
    }
}

// The common step (running, past its delay, not finishing, its target as found): its clock
// is in step_cycle_, eased_ and next_elapsed_ already.
[[gnu::always_inline]] inline void Tweens::write_common(std::size_t i, Resolved r) {
    double e = eased_[i];
    if ((flags_[i] & Yoyo) && static_cast<int>(step_cycle_[i]) % 2 == 1) e = 1 - e;
    if (r.field) *r.field = ends_[i].from + (ends_[i].to - ends_[i].from) * e;
    else apply(targets_[i], i, *r.object, e);
}

std::size_t Tweens::write_run(std::size_t i, std::size_t count) {
    for (; i < count; ++i) {
        const Resolved r = resolved_[i];
        if ((flags_[i] & (Dead | Paused | Started | Held)) != Started || !(step_cycle_[i] >= 0) || !r.object ||
            ObjectHandle::changes() != resolved_at_)
            return i;
        write_common(i, r);
    }
    return count;
}

void Tweens::update(double dt, bool (*held)(const SceneObject&)) {
    // A pause marks what it holds for this frame (a paused tween is held by the same path).
    if (held || any_held_) {
        any_held_ = false;
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            const SceneObject* o = held ? targets_[i].target.get() : nullptr;
            if (o && held(*o)) {
                flags_[i] |= Held;
                any_held_ = true;
            } else {
                flags_[i] &= static_cast<std::uint8_t>(~Held);
            }
        }
    }
    // Every clock first and then every ease, a run of tweens with the same ease in one loop:
    // neither reads an object, so they are worked out ahead of the pass that writes.
    step_and_ease(dt);
    if (ObjectHandle::changes() != resolved_at_) {
        for (std::size_t i = 0; i < targets_.size(); ++i) resolved_[i] = resolve(targets_[i]);
        resolved_at_ = ObjectHandle::changes();
    }
    // In index order, as one tween at a time would go. Completion actions may start new tweens
    // (they begin next frame) or pause, play and kill others: after the first has run, the rest
    // are worked out afresh at their turn.
    const std::size_t count = eased_.size();
    bool ahead = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (ahead && (i = write_run(i, count)) == count) break;
        const std::uint8_t flags = flags_[i];
        if (flags & (Dead | Paused | Held)) {
            next_elapsed_[i] = elapsed_[i];  // held
            continue;
        }
        // A completion action may have changed objects: then look the target up afresh.
        const bool found = ObjectHandle::changes() == resolved_at_;
        const Resolved r = found ? resolved_[i] : resolve(targets_[i]);
        SceneObject* o = r.object;
        if (!o) {  // target gone: end quietly
            flags_[i] |= Dead;
            any_dead_ = true;
            continue;
        }
        Timing s = time_step(i, dt);
        const double eased = apply_ease(ease_[i], s.progress);
        next_elapsed_[i] = s.elapsed;
        if (s.waiting) continue;
        if (!(flags & Started)) {
            begin(i, *o);
            flags_[i] |= Started;
        }
        bool backwards = (flags & Yoyo) && (s.cycle % 2 == 1);
        apply(targets_[i], i, *o, backwards ? 1 - eased : eased);
        if (s.finished) {
            flags_[i] |= Dead;
            any_dead_ = true;
            auto done = std::move(extras_[i].on_complete);
            if (done) {
                ahead = false;
                const std::string& id = extras_[i].id;
                const std::string what = id.empty() ? "tween completion" : "tween \"" + id + "\" completion";
                contain(o, what, done);  // may push new tweens
            }
        }
    }
    // Tweens started during the pass have not been stepped.
    next_elapsed_.insert(next_elapsed_.end(), elapsed_.begin() + static_cast<std::ptrdiff_t>(count), elapsed_.end());
    elapsed_.swap(next_elapsed_);
    if (!any_dead_) return;
    any_dead_ = false;
    // Every array loses the same entries, so they stay index for index.
    std::size_t kept = 0;
    const std::size_t all = flags_.size();
    for (std::size_t i = 0; i < all; ++i) {
        if (flags_[i] & Dead) continue;
        if (kept != i) for_each_column([&](auto& v) { v[kept] = std::move(v[i]); });
        ++kept;
    }
    for_each_column([kept](auto& v) { v.resize(kept); });
}

}  // namespace tinsel
