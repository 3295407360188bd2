/*
 * Turns 16-bit mono samples into loudness and peak figures by feeding libebur128 in short hops,
 * once as recorded and once after a high-pass filter. Both passes go through the same measuring
 * helper, so they differ only in the signal. Peaks stay linear until the public function converts
 * them, and -200 stands for silence or no reading throughout.
 */
#include "platform/driver/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace tinsel {
namespace {

// Loudness is already logarithmic and starts at the -200 floor; peaks are linear, so their zero
// becomes -200 in `db`.
struct Figures {
    double momentary_max = -200, integrated = -200, sample_peak = 0, true_peak = 0;
};

// Half of full scale, 0.5, gives about -6.02; the test keeps log10(0) from yielding minus
// infinity.
double db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -200; }

// Momentary loudness is read every 100 ms (the standard's update rate); one extra read at
// the end catches a sound shorter than the 400 ms window.
Figures measure(const std::vector<float>& samples, int rate) {
    Figures f;
    // The library's destroy call wants the address of a pointer, so the deleter passes that of its
    // own copy.
    const auto destroy = [](ebur128_state* s) { ebur128_destroy(&s); };
    std::unique_ptr<ebur128_state, decltype(destroy)> st(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_M | EBUR128_MODE_I |
                                                              EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK),
        destroy);
    if (!st) return f;
    const size_t hop = static_cast<size_t>(rate) / 10;
    for (size_t at = 0; at < samples.size(); at += hop) {
        const size_t n = std::min(hop, samples.size() - at);
        ebur128_add_frames_float(st.get(), samples.data() + at, n);
        double m = -HUGE_VAL;
        // Silence reads as minus infinity, which is dropped so the floor stands.
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS && std::isfinite(m))
            f.momentary_max = std::max(f.momentary_max, m);
    }
    // A sound shorter than the window is heard whole: pad it with silence to one window.
    if (samples.size() < static_cast<size_t>(rate) * 4 / 10) {
        // At 48000 Hz a 4800-sample sound gets 14400 zeros. This comes before the global reading,
        // so the integrated figure includes the padding too.
        std::vector<float> pad(static_cast<size_t>(rate) * 4 / 10 - samples.size(), 0.f);
        ebur128_add_frames_float(st.get(), pad.data(), pad.size());
        double m = -HUGE_VAL;
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS && std::isfinite(m))
            f.momentary_max = std::max(f.momentary_max, m);
    }
    double i = -HUGE_VAL;
    if (ebur128_loudness_global(st.get(), &i) == EBUR128_SUCCESS && std::isfinite(i)) f.integrated = i;
    ebur128_sample_peak(st.get(), 0, &f.sample_peak);
    ebur128_true_peak(st.get(), 0, &f.true_peak);
    return f;
}

}  // namespace

std::vector<float> high_pass(const std::vector<float>& in, int sample_rate, double cutoff) {
    // Fourth-order Butterworth as two RBJ biquads: a phone speaker falls off steeply.
    std::vector<float> out(in);
    // These Q values belong to a fourth-order Butterworth; the second section filters the first's
    // output in place. `cutoff` must stay below half the sample rate, or alpha turns negative and
    // the filter diverges.
    for (double q : {0.54119610, 1.3065630}) {
        const double w = 2.0 * std::numbers::pi * cutoff / sample_rate;
        const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0;
        const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : out) {
            const double x = v, y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // Older history shifts first, or both delays would hold the same sample.
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            v = static_cast<float>(y);
        }
    }
    return out;
}

Loudness measure_loudness(const std::vector<std::int16_t>& pcm, int sample_rate, bool loops) {
    Loudness l;
    if (pcm.empty() || sample_rate <= 0) return l;
    l.seconds = static_cast<double>(pcm.size()) / sample_rate;
    std::vector<float> samples;
    samples.reserve(pcm.size() * (loops ? 2 : 1));
    double sum = 0;
    for (int pass = 0; pass < (loops ? 2 : 1); ++pass)
        for (std::int16_t s : pcm) samples.push_back(static_cast<float>(s / 32768.0));
    // Length and mean come from `pcm`, not `samples`, so a loop's second pass doesn't count.
    for (std::int16_t s : pcm) sum += s / 32768.0;
    l.dc = sum / static_cast<double>(pcm.size());
    const Figures whole = measure(samples, sample_rate);
    l.momentary_max = whole.momentary_max;
    l.integrated = whole.integrated;
    l.peak_dbfs = db(whole.sample_peak);
    l.true_peak_dbfs = db(whole.true_peak);
    const Figures phone = measure(high_pass(samples, sample_rate, 300.0), sample_rate);
    l.momentary_max_hp = phone.momentary_max;
    l.integrated_hp = phone.integrated;
    return l;
}

}  // namespace tinsel
