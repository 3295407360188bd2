/*
 * Maps a tween's progress t to eased progress, for one value or for an array in place. The
 * formulas sit in curve, which the single call uses directly, while the array call picks a loop
 * from runs, a table indexed by the enumerator's value. Linear and the sine eases go through
 * curve_lanes a group at a time and leave the remainder to curve, so both paths must give the same
 * bits. The sine kernels are templates for that reason: one body serves a double and a group of
 * lanes. No state is kept between calls.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/tween/lanes.h"

namespace tinsel {

namespace {

using std::numbers::pi;

// With this overshoot InBack dips to about -0.1 near t = 0.42, and OutBack peaks at about 1.1 near
// t = 0.58.
constexpr double back_s = 1.70158;
constexpr double back_s_in_out = back_s * 1.525;
constexpr double elastic_c = 2 * pi / 3;           // period 0.3 of the unit time
constexpr double elastic_c_in_out = 2 * pi / 4.5;  // period 0.45 for the two-sided curve

// Four parabolas that meet at height 1. Since n = d * d, the first reaches exactly 1 at t = 1 / d;
// the second has its low point 0.75 at 1.5 / d and is back at 1 half a unit of 1 / d later (0.25 +
// 0.75). Changing n, d or one offset alone makes the curve jump.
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
    // With a square, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The
    // halves meet at 0.5 because in(1) is 1.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double power_in(double t, int n) { return std::pow(t, n); }

// The sine eases without a call into libm: the tween step runs them thousands of times a
// frame. fdlibm's minimax polynomials for cos and sin on [-pi/4, pi/4] (y: the tail of a reduced
// argument), and a reduction by multiples of pi/2 split in two (the first part has 33 bits, so
// x - k * pio2_hi is exact). Within an ulp of libm's cos and sin (the same bits most of the time).
constexpr double pio2_hi = 1.57079632673412561417e+00;
constexpr double pio2_lo = 6.07710050650619224932e-11;

// The argument is x + y, with y too small to show in x; to first order it changes the cosine by -x
// * y.
template <class T>
inline T cos_kernel(T x, T y) {
    constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                     c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                     c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
    T z = x * x, w = z * z;
    T r = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
    T hz = 0.5 * z;
    w = 1.0 - hz;
    // 1.0 - hz was rounded into w; (1.0 - w) - hz recovers what the rounding lost. Regrouping
    // these terms, or building with fast-math, would drop that correction.
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// The tail y enters as y * (1 - z / 2), the slope of the sine near x, and x is added last to keep
// its low bits.
template <class T>
inline T sin_kernel(T x, T y) {
    constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                     s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                     s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
    T z = x * x, w = z * z;
    T r = s2 + z * (s3 + z * s4) + z * w * (s5 + z * s6);
    T v = z * x;
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

/// x - k * pi / 2 as hi + lo.
template <class T>
inline void reduce(T x, double k, T& hi, T& lo) {
    T z = x - k * pio2_hi;
    hi = z - k * pio2_lo;
    // Recovers the part of k * pio2_lo that rounding dropped from hi, so the order of these
    // subtractions matters.
    lo = (z - hi) - k * pio2_lo;
}

/// cos(x) for x in [0, pi].
inline double cos_0_pi(double x) {
    if (x <= pi / 4) return cos_kernel(x, 0.0);
    double hi, lo;
    // Around pi / 2, cos(x) = -sin(x - pi / 2): x = 2 leaves 0.4292 and gives -0.4161. Above that,
    // cos(x) = -cos(x - pi). Either way the kernel's argument stays within pi / 4 of zero.
    if (x <= 3 * pi / 4) {
        reduce(x, 1, hi, lo);
        return -sin_kernel(hi, lo);
    }
    reduce(x, 2, hi, lo);
    return -cos_kernel(hi, lo);
}

/// sin(x) for x in [0, pi / 2].
inline double sin_0_pio2(double x) {
    if (x <= pi / 4) return sin_kernel(x, 0.0);
    double hi, lo;
    reduce(x, 1, hi, lo);
    return cos_kernel(hi, lo);
}

// The same two for a vector of arguments. Lanes on the same branch (tweens started together
// mostly are) share one kernel; a kernel no lane needs is skipped.
inline bool none(lanes::Mask m) { return (m[0] | m[1]) == 0; }
inline bool all(lanes::Mask m) { return (m[0] & m[1]) != 0; }

inline lanes::Lanes cos_0_pi(lanes::Lanes x) {
    using lanes::pick;
    // The boundaries fall on the same side as in the scalar version; otherwise a lane at a
    // boundary could take another kernel and differ in its last bit.
    const lanes::Mask low = x <= pi / 4, high = x > 3 * pi / 4;
    const lanes::Mask middle = ~(low | high);
    lanes::Lanes hi, lo;
    if (all(middle)) {
        reduce(x, 1, hi, lo);
        return -sin_kernel(hi, lo);
    }
    // Both ends take cos_kernel: of x itself, or (negated) of x - pi.
    reduce(x, 2, hi, lo);
    // Low lanes use x with a zero tail, as the scalar call does.
    const lanes::Lanes c = cos_kernel(pick(low, x, hi), pick(low, lanes::Lanes{}, lo));
    const lanes::Lanes ends = pick(low, c, -c);
    if (none(middle)) return ends;
    // Overwrites hi and lo, so ends has to be computed before this.
    reduce(x, 1, hi, lo);
    return pick(middle, -sin_kernel(hi, lo), ends);
}

inline lanes::Lanes sin_0_pio2(lanes::Lanes x) {
    const lanes::Mask low = x <= pi / 4;
    if (all(low)) return sin_kernel(x, lanes::Lanes{});
    lanes::Lanes hi, lo;
    reduce(x, 1, hi, lo);
    const lanes::Lanes c = cos_kernel(hi, lo);
    // In a mixed group both kernels run on both lanes, and the result from the wrong branch is
    // discarded.
    return none(low) ? c : lanes::pick(low, sin_kernel(x, lanes::Lanes{}), c);
}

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
// Also ties the size of runs to the enum. It checks only the count, not for a repeated entry, and
// relies on InOutBounce staying the last enumerator.
static_assert(names.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1, "a name per ease");

}  // namespace

namespace {

// The first test is negated so that NaN also gives 0. Past both tests t lies strictly between 0
// and 1, which the square roots and the ranges of the sine helpers depend on.
[[gnu::always_inline]] inline double curve(Ease ease, double t) {
    // Exact ends, so a finished tween lands exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - cos_0_pi(t * pi / 2);
    case Ease::OutSine: return sin_0_pio2(t * pi / 2);
    case Ease::InOutSine: return -(cos_0_pi(pi * t) - 1) / 2;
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
    // The formula alone starts at 2^-10, about 0.001, not at 0; the end tests above supply the
    // exact value.
    case Ease::InExpo: return std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                       : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    // At t = 1 the angle is -0.75 * 2 * pi / 3 = -pi / 2, so the sine is -1 and the curve arrives
    // at 1.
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
    // Both halves give 0.5 in the middle: u = 1 yields ((s + 1) - s) / 2, and u = -1 yields (-1 +
    // 2) / 2.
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
        // For t = 0.25, out_bounce(0.5) is 0.765625, so the result is 0.1171875.
        return t < 0.5 ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    }
    // Reached only for a value that is no enumerator, which then eases linearly.
    return t;
}

/// The curves with a vector form: curve's, lane for lane.
template <Ease E>
constexpr bool has_lanes = E == Ease::Linear || E == Ease::InSine || E == Ease::OutSine || E == Ease::InOutSine;

template <Ease E>
[[gnu::always_inline]] inline lanes::Lanes curve_lanes(lanes::Lanes t) {
    using lanes::pick;
    const lanes::Lanes zero{}, one = lanes::splat(1);
    lanes::Lanes v = t;
    if constexpr (E == Ease::InSine) v = 1 - cos_0_pi(t * pi / 2);
    if constexpr (E == Ease::OutSine) v = sin_0_pio2(t * pi / 2);
    if constexpr (E == Ease::InOutSine) v = -(cos_0_pi(pi * t) - 1) / 2;
    // Lanes outside (0, 1) were computed too and are replaced here. NaN fails t > zero and becomes
    // 0, as in curve.
    return pick(t > zero, pick(t >= one, one, v), zero);
}

// One loop per ease, the curve's switch folded away.
template <Ease E>
void curve_run(double* t, std::size_t n) {
    std::size_t i = 0;
    if constexpr (has_lanes<E>)
        for (; i + lanes::width <= n; i += lanes::width) lanes::store(t + i, curve_lanes<E>(lanes::load(t + i)));
    // Finishes what the lanes left over, or does the whole array when the ease has no vector form,
    // since i is then still 0.
    for (; i < n; ++i) t[i] = curve(E, t[i]);
}

template <std::size_t... I>
constexpr auto make_runs(std::index_sequence<I...>) {
    return std::array<void (*)(double*, std::size_t), sizeof...(I)>{&curve_run<static_cast<Ease>(I)>...};
}
constexpr auto runs = make_runs(std::make_index_sequence<names.size()>());

}  // namespace

double apply_ease(Ease ease, double t) { return curve(ease, t); }

void apply_ease(Ease ease, double* t, std::size_t n) {
    const auto i = static_cast<std::size_t>(ease);
    // A negative value converts to a huge index and fails this test too, so it takes the same
    // linear fallback as the single call.
    if (i < runs.size()) {
        runs[i](t, n);
    } else {
        for (std::size_t k = 0; k < n; ++k) t[k] = curve(ease, t[k]);
    }
}

// The match is exact, including case: "outback" gives nullopt.
std::optional<Ease> ease_from_name(std::string_view name) {
    for (const auto& [ease, text] : names)
        if (text == name) return ease;
    return std::nullopt;
}

// The view points into a string literal and stays valid; a value not in the table gives an empty
// view.
std::string_view ease_name(Ease ease) {
    for (const auto& [e, text] : names)
        if (e == ease) return text;
    return {};
}

}  // namespace tinsel
