#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tinsel {

class Random;

/// Straight-alpha colour, each channel 0..1.
struct ParticleColour {
    float r = 1, g = 1, b = 1, a = 1;
};

/// What a particle effect emits (the "particles" entry of a scene object; docs in particles.cpp).
/// Distances are world units, angles degrees (0 = +x, 90 = up), times seconds.
struct EmitterDesc {
    enum class Mode { Burst, Stream };
    Mode mode = Mode::Burst;
    int count = 20;          ///< burst: particles per start; stream: also the cap on live ones
    double rate = 20;        ///< stream: particles per second
    double lifetime = 1.0;
    double lifetime_random = 0.2;  ///< fraction by which a lifetime may vary
    double speed = 2.0;
    double speed_random = 0.3;     ///< fraction by which a speed may vary
    double spread = 360;     ///< full cone width around `direction`
    double direction = 90;
    double gravity = 0;      ///< downward acceleration, world units / s²
    double size = 0.1;       ///< diameter at birth
    double size_end = 0.5;   ///< diameter at death, as a fraction of `size`
    double duration = 0;     ///< stream: seconds of emission; 0 = until stopped
    double spin = 0;         ///< degrees per second, random sign (for sprites)
    std::string sprite;      ///< asset path; empty = a soft round dot

    /// Reads a description; nullopt (and `*error`) for a malformed one.
    static std::optional<EmitterDesc> from_json(const nlohmann::json& j, std::string* error = nullptr);
};

struct Particle {
    float x = 0, y = 0;    ///< relative to the emitter, world units
    float vx = 0, vy = 0;  ///< world units / s
    float age = 0, lifetime = 1;
    float size = 0.1f;     ///< current diameter
    float rotation = 0, spin = 0;  ///< degrees, degrees / s
    ParticleColour colour;         ///< material colour with the fade applied
};

/// A particle simulation independent of the scene. Capacity is reserved up front, so updates
/// never allocate. Identical seeds and steps give identical particles.
class ParticleSim {
public:
    explicit ParticleSim(EmitterDesc desc = {});

    /// Burst: emits `count` particles now. Stream: (re)starts emitting.
    void start();
    /// Stops emitting; living particles finish their lives.
    void stop();
    /// Removes every particle and stops.
    void clear();
    void update(double dt, Random& rng);

    /// The material colour; applies to particles from now on and to living ones.
    void set_colour(ParticleColour colour) { colour_ = colour; }
    bool is_emitting() const { return emitting_; }
    /// True while emitting or while any particle lives.
    bool is_alive() const { return emitting_ || !particles_.empty() || pending_burst_; }
    std::span<const Particle> particles() const { return particles_; }
    const EmitterDesc& desc() const { return desc_; }
    size_t capacity() const { return capacity_; }

private:
    void emit(Random& rng);

    EmitterDesc desc_;
    std::vector<Particle> particles_;
    size_t capacity_ = 0;
    ParticleColour colour_;
    bool emitting_ = false;
    bool pending_burst_ = false;
    double emit_clock_ = 0;  // stream: seconds emitted so far
    double owed_ = 0;        // stream: fractional particles not yet emitted
};

}  // namespace tinsel
