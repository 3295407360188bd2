/*
 * Steps a ParticleSim frame by frame and checks how many particles it holds, where they are, how
 * faded they are and when the last one goes. Emitters are written as JSON, which desc turns into
 * an EmitterDesc; the sim is then started and updated at 60 frames a second with a Random of fixed
 * seed. The first update emits a burst without moving it, so expected distances count one frame
 * fewer than were run.
 */
#include "platform/media/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/random.h"

namespace tinsel {
namespace {

using nlohmann::json;

// A rejected description is reported with its reason, and a default one is returned so the caller
// never reads an empty optional.
EmitterDesc desc(const char* text) {
    std::string error;
    auto d = EmitterDesc::from_json(json::parse(text), &error);
    EXPECT_TRUE(d) << error;
    return d.value_or(EmitterDesc{});
}

void run(ParticleSim& sim, Random& rng, int frames) {
    for (int i = 0; i < frames; ++i) sim.update(1.0 / 60, rng);
}

TEST(Particles, BurstEmitsItsCountWhichFadeAndDieAfterTheirLifetime) {
    ParticleSim sim(desc(R"({"mode": "burst", "count": 30, "lifetime": 0.5, "lifetime_random": 0,
                             "speed": 2, "spread": 360})"));
    sim.set_colour({1, 0, 0, 1});
    Random rng(1);
    sim.start();
    EXPECT_TRUE(sim.is_alive());
    run(sim, rng, 1);
    ASSERT_EQ(sim.particles().size(), 30u);
    run(sim, rng, 14);  // a quarter of a second
    float mean_alpha = 0;
    for (const auto& p : sim.particles()) {
        // Of the 15 frames run, 14 are flight: 2 * 14 / 60 is about 0.47. The description sets no
        // speed_random, so the tolerance allows 30 percent either way.
        EXPECT_NEAR(std::hypot(p.x, p.y), 2 * 14 / 60.0, 2 * 0.3 * 14 / 60.0 + 1e-4);
        EXPECT_EQ(p.colour.r, 1);
        EXPECT_EQ(p.colour.g, 0);
        mean_alpha += p.colour.a / 30;
    }
    EXPECT_GT(mean_alpha, 0.3f);
    EXPECT_LT(mean_alpha, 0.8f);
    // This makes 31 frames, an age of 30 frames or the full 0.5 s.
    run(sim, rng, 16);
    EXPECT_TRUE(sim.particles().empty());
    EXPECT_FALSE(sim.is_alive());
}

TEST(Particles, StreamEmitsAtItsRateForItsDurationAndStopLetsParticlesFinish) {
    // Count and lifetime are far out of reach, so rate and duration alone decide the number: 60 *
    // 0.5 = 30.
    ParticleSim sim(desc(R"({"mode": "stream", "count": 1000, "rate": 60, "lifetime": 10,
                             "lifetime_random": 0, "duration": 0.5})"));
    Random rng(2);
    sim.start();
    run(sim, rng, 30);
    EXPECT_NEAR(static_cast<double>(sim.particles().size()), 30, 1);
    run(sim, rng, 30);  // emission has ended by itself
    EXPECT_FALSE(sim.is_emitting());
    EXPECT_NEAR(static_cast<double>(sim.particles().size()), 30, 1);

    ParticleSim endless(desc(R"({"mode": "stream", "count": 1000, "rate": 60, "lifetime": 0.5,
                                 "lifetime_random": 0})"));
    endless.start();
    // Fewer frames than the 30 a particle lives, so none has died before stop.
    run(endless, rng, 20);
    const size_t before = endless.particles().size();
    endless.stop();
    run(endless, rng, 1);
    EXPECT_GE(endless.particles().size(), before - 1);  // still alive after stop
    run(endless, rng, 40);
    EXPECT_TRUE(endless.particles().empty());
}

TEST(Particles, GravityDirectionAndSpreadShapeTheFlight) {
    ParticleSim sim(desc(R"({"count": 10, "speed": 3, "speed_random": 0, "spread": 0,
                             "direction": 0, "gravity": 9.8, "lifetime": 2})"));
    Random rng(3);
    sim.start();
    run(sim, rng, 31);  // emitted on the first, then flies 30 frames
    for (const auto& p : sim.particles()) {
        EXPECT_NEAR(p.x, 1.5, 1e-3);
        EXPECT_LT(p.y, -0.5);  // fallen under gravity
        EXPECT_NEAR(p.vx, 3, 1e-4);
    }
}

TEST(Particles, SameSeedSameParticlesAndNoGrowthInSteadyState) {
    const auto d = desc(R"({"mode": "stream", "rate": 200, "lifetime": 0.4, "count": 500})");
    ParticleSim a(d), b(d);
    // Each sim needs its own generator, as sharing one would split its draws between them.
    Random ra(42), rb(42);
    a.start();
    b.start();
    const auto* storage = a.particles().data();
    for (int i = 0; i < 600; ++i) {
        a.update(1.0 / 60, ra);
        b.update(1.0 / 60, rb);
        // About 200 * 11 / 60 = 36 particles exist here and the steady state is 200 * 0.4 = 80, so
        // the address must survive that growth.
        if (i == 10) storage = a.particles().data();
    }
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (size_t i = 0; i < a.particles().size(); ++i) {
        EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
        EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
    }
    EXPECT_LE(a.particles().size(), a.capacity());
    EXPECT_EQ(a.particles().data(), storage);  // never reallocated
}

TEST(Particles, BadDescriptionsAreRejectedWithAReason) {
    for (const char* text : {R"({"mode": "fountain"})", R"({"count": -1})", R"({"lifetime": 0})",
                             R"({"spread": "wide"})", R"({"sprite": 3})", R"([1])"}) {
        std::string error;
        EXPECT_FALSE(EmitterDesc::from_json(json::parse(text), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    auto d = desc(R"({"mode": "stream", "sprite": "Fx/Star", "size": 0.3})");
    EXPECT_EQ(d.mode, EmitterDesc::Mode::Stream);
    EXPECT_EQ(d.sprite, "Fx/Star");
    EXPECT_DOUBLE_EQ(d.size, 0.3);
}

}  // namespace
}  // namespace tinsel
