#include "platform/services/random.h"

namespace tinsel {

int Random::range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine_);
}

double Random::real(double a, double b) {
    if (b <= a) return a;
    // Closed interval: draw on [a, b] by stretching the half-open draw by one ulp.
    return std::uniform_real_distribution<double>(a, std::nextafter(b, b + 1.0))(engine_);
}

}  // namespace tinsel
