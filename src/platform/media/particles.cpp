/*
 * Reads and checks an emitter description, then runs the particles it describes as a plain array
 * stepped by time. Starting only sets flags and clocks; particles are born inside the update,
 * which first ages, moves and recolours the living ones, then emits a waiting burst or the
 * stream's share for the step. Births stop at a capacity fixed at construction. Random draws
 * happen only at birth, so the order of births and draws decides the result for a given seed.
 */
#include "platform/media/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/services/random.h"

// Description keys, all optional, defaults in particles.h: "mode" "burst"|"stream", "count",
// "rate", "lifetime", "lifetime_random", "speed", "speed_random", "spread", "direction",
// "gravity", "size", "size_end", "duration", "spin", "sprite". The renderer also reads "order"
// (draw order among sprites; default the object's sprite order, drawn just above it).
// Unknown keys are ignored.

namespace tinsel {
namespace {

constexpr int max_particles = 4096;

// A missing key succeeds and leaves `out` at its default. The range test is written as a negated
// "inside", so NaN fails it too.
bool read_number(const nlohmann::json& j, const char* key, double& out, double lo, double hi,
                 std::string* error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
        if (error)
            *error = std::string("particle \"") + key + "\" must be a number in [" +
                     std::to_string(lo) + ", " + std::to_string(hi) + "]";
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

std::optional<EmitterDesc> EmitterDesc::from_json(const nlohmann::json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "a particle description must be an object";
        return std::nullopt;
    }
    EmitterDesc d;
    if (auto it = j.find("mode"); it != j.end()) {
        if (*it == "burst") d.mode = Mode::Burst;
        else if (*it == "stream") d.mode = Mode::Stream;
        else {
            if (error) *error = "particle \"mode\" must be \"burst\" or \"stream\"";
            return std::nullopt;
        }
    }
    // Read as a double to share the range check, then truncated: 2.7 becomes 2. The chain stops at
    // the first bad key, so that is the one the error names.
    double count = d.count;
    const bool ok = read_number(j, "count", count, 0, max_particles, error) &&
                    read_number(j, "rate", d.rate, 0, 10000, error) &&
                    read_number(j, "lifetime", d.lifetime, 0.001, 60, error) &&
                    read_number(j, "lifetime_random", d.lifetime_random, 0, 1, error) &&
                    read_number(j, "speed", d.speed, -1000, 1000, error) &&
                    read_number(j, "speed_random", d.speed_random, 0, 1, error) &&
                    read_number(j, "spread", d.spread, 0, 360, error) &&
                    read_number(j, "direction", d.direction, -3600, 3600, error) &&
                    read_number(j, "gravity", d.gravity, -1000, 1000, error) &&
                    read_number(j, "size", d.size, 0, 100, error) &&
                    read_number(j, "size_end", d.size_end, 0, 100, error) &&
                    read_number(j, "duration", d.duration, 0, 3600, error) &&
                    read_number(j, "spin", d.spin, -36000, 36000, error);
    if (!ok) return std::nullopt;
    d.count = static_cast<int>(count);
    if (auto it = j.find("sprite"); it != j.end()) {
        if (!it->is_string()) {
            if (error) *error = "particle \"sprite\" must be an asset path";
            return std::nullopt;
        }
        d.sprite = it->get<std::string>();
    }
    return d;
}

ParticleSim::ParticleSim(EmitterDesc desc) : desc_(std::move(desc)) {
    // Bursts get room for a second start while the first is still alive; streams for
    // everything their rate can keep alive at once.
    const double most = desc_.mode == EmitterDesc::Mode::Burst
                            ? 2.0 * desc_.count
                            : std::ceil(desc_.rate * desc_.lifetime * (1 + desc_.lifetime_random)) + 1;
    // A stream with rate 10, lifetime 2 and lifetime_random 0.5 needs 10 * 2 * 1.5 + 1 = 31
    // places; a count of 20 then lowers that to 20, while a count of 0 sets no cap.
    capacity_ = static_cast<size_t>(std::clamp(most, 1.0, static_cast<double>(max_particles)));
    if (desc_.mode == EmitterDesc::Mode::Stream && desc_.count > 0)
        capacity_ = std::min(capacity_, static_cast<size_t>(desc_.count));
    particles_.reserve(capacity_);
}

void ParticleSim::start() {
    if (desc_.mode == EmitterDesc::Mode::Burst) {
        // Emitted on the next update, where the random generator is at hand.
        pending_burst_ = true;
    } else {
        // Restarting resets the clock and the owed fraction but leaves living particles alone.
        emitting_ = true;
        emit_clock_ = 0;
        owed_ = 0;
    }
}

// Also cancels a burst that was started but has not yet been emitted.
void ParticleSim::stop() {
    emitting_ = false;
    pending_burst_ = false;
}

void ParticleSim::clear() {
    stop();
    particles_.clear();
}

void ParticleSim::emit(Random& rng) {
    // When full, the birth is dropped before any random draw, and the array never grows past its
    // reserve.
    if (particles_.size() >= capacity_) return;
    constexpr double deg = std::numbers::pi / 180.0;
    Particle p;
    // Half the spread lies on each side: direction 90 with spread 90 gives angles from 45 to 135.
    const double angle = (desc_.direction + rng.real(-0.5, 0.5) * desc_.spread) * deg;
    const double speed = desc_.speed * (1 + rng.real(-1, 1) * desc_.speed_random);
    p.vx = static_cast<float>(std::cos(angle) * speed);
    p.vy = static_cast<float>(std::sin(angle) * speed);
    p.lifetime = static_cast<float>(desc_.lifetime * (1 + rng.real(-1, 1) * desc_.lifetime_random));
    p.size = static_cast<float>(desc_.size);
    p.rotation = static_cast<float>(rng.real(0, 360));
    p.spin = static_cast<float>(desc_.spin * (rng.range(0, 2) ? 1 : -1));
    p.colour = {colour_.r, colour_.g, colour_.b, 0};  // fades in from its first update
    particles_.push_back(p);
}

void ParticleSim::update(double dt, Random& rng) {
    if (dt < 0) dt = 0;
    // Age and move first, so particles born this step start at the emitter.
    const float fdt = static_cast<float>(dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += fdt;
        // Tested before the division below, so a lifetime of 0 never divides.
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so that one is still stepped.
            // Array order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.vy -= static_cast<float>(desc_.gravity) * fdt;
        p.x += p.vx * fdt;
        p.y += p.vy * fdt;
        p.rotation += p.spin * fdt;
        const float life = p.age / p.lifetime;
        // With size 0.1 and size_end 0.5, a particle halfway through its life measures 0.075.
        p.size = static_cast<float>(desc_.size * (1 + (desc_.size_end - 1) * life));
        // Quick fade in, long fade out: sparkles appear crisply and melt away.
        const float fade = std::min(1.0f, life * 10.0f) * (1.0f - life);
        // Alpha peaks at 0.9 of the material's when a tenth of the life is over. The colour is
        // read afresh each update, which is how a change reaches living particles.
        p.colour = {colour_.r, colour_.g, colour_.b, colour_.a * fade};
        ++i;
    }
    if (pending_burst_) {
        pending_burst_ = false;
        for (int i = 0; i < desc_.count; ++i) emit(rng);
    }
    if (emitting_) {
        double span = dt;
        // Only the part of the step inside the duration emits: duration 1, clock 0.75 and dt 0.5
        // leave a span of 0.25, or 5 particles at rate 20.
        if (desc_.duration > 0) span = std::min(dt, std::max(0.0, desc_.duration - emit_clock_));
        emit_clock_ += dt;
        owed_ += span * desc_.rate;
        // Whole particles are paid out and the fraction carries over: 2.5 owed emits 2 and keeps
        // 0.5. A birth refused for lack of room is still paid, so no backlog bursts out later.
        while (owed_ >= 1.0) {
            owed_ -= 1.0;
            emit(rng);
        }
        if (desc_.duration > 0 && emit_clock_ >= desc_.duration) emitting_ = false;
    }
}

}  // namespace tinsel
