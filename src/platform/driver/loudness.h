#pragma once
#include <cstdint>
#include <vector>

namespace tinsel {

/// EBU R128 figures of one rendered sound (libebur128; native builds only).
struct Loudness {
    double seconds = 0;
    double peak_dbfs = -200;       // sample peak
    double true_peak_dbfs = -200;  // 4x oversampled peak
    double momentary_max = -200;   // LUFS, loudest 400 ms window
    double integrated = -200;      // LUFS, gated over the whole sound
    double momentary_max_hp = -200;  // the same after a 300 Hz high-pass: what a phone speaker leaves
    double integrated_hp = -200;
    double dc = 0;  // mean sample value, full scale = 1
};

/// Measures mono PCM. A looping sound is measured over two passes of its loop, so its seam
/// and the windows that span it count.
Loudness measure_loudness(const std::vector<std::int16_t>& pcm, int sample_rate, bool loops);

/// A fourth-order Butterworth high-pass at `cutoff` Hz (the phone check).
std::vector<float> high_pass(const std::vector<float>& in, int sample_rate, double cutoff);

}  // namespace tinsel
