#pragma once
#include <cstdint>
#include <cmath>
#include <random>

namespace tinsel {

/// The run's one random generator; a fixed seed makes every draw reproducible.
class Random {
public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    /// Uniform integer in [a, b); returns a when the range is empty.
    int range(int a, int b);
    /// Uniform real in [a, b].
    double real(double a, double b);

private:
    std::mt19937_64 engine_;
};

}  // namespace tinsel
