#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tinsel {

namespace {

using std::numbers::pi;

constexpr double back_s = 1.70158;
constexpr double back_s_in_out = back_s * 1.525;
constexpr double elastic_c = 2 * pi / 3;           // period 0.3 of the unit time
constexpr double elastic_c_in_out = 2 * pi / 4.5;  // period 0.45 for the two-sided curve

double out_bounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

/// Mirrors an ease-in curve into its two-sided form.
template <class In>
double in_out(double t, In in) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double power_in(double t, int n) { return std::pow(t, n); }

constexpr std::array<std::pair<Ease, std::string_view>, 31> names{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};
static_assert(names.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1, "a name per ease");

}  // namespace

double apply_ease(Ease ease, double t) {
    // Exact ends, so a finished tween lands exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return power_in(t, 2);
    case Ease::OutQuad: return 1 - power_in(1 - t, 2);
    case Ease::InOutQuad: return in_out(t, [](double x) { return power_in(x, 2); });
    case Ease::InCubic: return power_in(t, 3);
    case Ease::OutCubic: return 1 - power_in(1 - t, 3);
    case Ease::InOutCubic: return in_out(t, [](double x) { return power_in(x, 3); });
    case Ease::InQuart: return power_in(t, 4);
    case Ease::OutQuart: return 1 - power_in(1 - t, 4);
    case Ease::InOutQuart: return in_out(t, [](double x) { return power_in(x, 4); });
    case Ease::InQuint: return power_in(t, 5);
    case Ease::OutQuint: return 1 - power_in(1 - t, 5);
    case Ease::InOutQuint: return in_out(t, [](double x) { return power_in(x, 5); });
    case Ease::InExpo: return std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                       : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InElastic: return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * elastic_c);
    case Ease::OutElastic: return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * elastic_c) + 1;
    case Ease::InOutElastic:
        return t < 0.5
                   ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * elastic_c_in_out)) /
                         2
                   : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * elastic_c_in_out) /
                             2 +
                         1;
    case Ease::InBack: return (back_s + 1) * t * t * t - back_s * t * t;
    case Ease::OutBack: {
        double u = t - 1;
        return 1 + (back_s + 1) * u * u * u + back_s * u * u;
    }
    case Ease::InOutBack: {
        constexpr double s = back_s_in_out;
        if (t < 0.5) {
            double u = 2 * t;
            return u * u * ((s + 1) * u - s) / 2;
        }
        double u = 2 * t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - out_bounce(1 - t);
    case Ease::OutBounce: return out_bounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    }
    return t;
}

std::optional<Ease> ease_from_name(std::string_view name) {
    for (const auto& [ease, text] : names)
        if (text == name) return ease;
    return std::nullopt;
}

std::string_view ease_name(Ease ease) {
    for (const auto& [e, text] : names)
        if (e == ease) return text;
    return {};
}

}  // namespace tinsel
