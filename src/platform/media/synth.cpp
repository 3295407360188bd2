#include "platform/media/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tinsel {
namespace {

using nlohmann::json;

// A typo such as "duration": 3000 must not allocate minutes of audio.
constexpr double max_sound_seconds = 120.0;
// The work one description may ask for, so none takes a shipped machine more than about a
// second or 64 MB however its events, overtones, voices and notes are combined (the longest
// tune shipped asks for about 8 million samples of partials).
constexpr std::size_t max_events = 8192;            // segment repeats and tune notes together
constexpr std::size_t max_overtones = 32;           // per segment or voice
constexpr std::size_t max_voices = 32;
constexpr std::size_t max_notes = 8192;             // one voice's list, rests included
constexpr double max_partial_samples = 6e7;         // samples rendered times (1 + overtones), summed
constexpr double two_pi = 2.0 * std::numbers::pi;

struct BadSound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.02;
};

/// An extra partial: frequency ratio to the note, amplitude, and its own fall (0: the note's).
struct Partial {
    double ratio = 1, amp = 0, ring = 0;
};

/// One sounding event, after parsing: a segment, one repeat of a segment, or one tune note.
struct Event {
    double start = 0, duration = 0;
    Wave wave = Wave::Sine;
    double freq = 440, freq_end = 440;
    bool exp_sweep = true;
    Envelope env;
    double volume = 1;
    double vibrato_rate = 0, vibrato_depth = 0;  // Hz, semitones
    double tremolo_rate = 0, tremolo_depth = 0;  // Hz, 0..1
    double lowpass = 0, lowpass_end = 0;         // Hz; 0 = off
    double highpass = 0;                         // Hz; 0 = off
    double ring = 0;                             // s to fall 60 dB after the strike; 0 = held
    std::vector<Partial> overtones;
    double noise = 0, noise_ring = 0;            // struck noise mixed into a tone, and its fall
    std::uint32_t seed = 1;
};

struct Plan {
    std::vector<Event> events;
    double length = 0;
    bool loop = false;
    double volume = 0.4;
};

/// Adds an event, refusing a description past its work limits before it takes the memory.
void add_event(Plan& plan, const Event& e) {
    if (plan.events.size() >= max_events)
        throw BadSound("more than " + std::to_string(max_events) + " notes and segment repeats");
    if (e.overtones.size() > max_overtones)
        throw BadSound(std::to_string(e.overtones.size()) + " overtones; at most " + std::to_string(max_overtones));
    plan.events.push_back(e);
}

double plan_work(const std::vector<Event>& events);

Wave wave_from(const std::string& name) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    throw BadSound("unknown wave \"" + name + "\" (sine, square, triangle, saw, noise)");
}

double number(const json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw BadSound(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

double non_negative(const json& j, const char* key, double fallback) {
    const double v = number(j, key, fallback);
    if (!(v >= 0) || !std::isfinite(v))
        throw BadSound(std::string("\"") + key + "\" must be a finite number >= 0");
    return v;
}

double frequency_of(const json& j, const char* freq_key, const char* note_key, double fallback) {
    if (auto it = j.find(note_key); it != j.end()) {
        if (!it->is_string()) throw BadSound(std::string("\"") + note_key + "\" must be a note name");
        const double f = note_frequency(it->get<std::string>());
        if (f <= 0) throw BadSound("unknown note \"" + it->get<std::string>() + "\"");
        return f;
    }
    const double f = number(j, freq_key, fallback);
    if (!(f > 0) || f > 20000) throw BadSound(std::string("\"") + freq_key + "\" must be in (0, 20000] Hz");
    return f;
}

Envelope envelope_from(const json& j, Envelope env) {
    env.attack = non_negative(j, "attack", env.attack);
    env.decay = non_negative(j, "decay", env.decay);
    env.sustain = std::clamp(number(j, "sustain", env.sustain), 0.0, 1.0);
    env.release = non_negative(j, "release", env.release);
    return env;
}

// Struck and plucked instruments (docs/sounds.md). Each is a set of timbre keys that a
// segment's or voice's own keys override. Bars and bells ring with inharmonic partials, each
// falling at its own rate (modal synthesis): the high ones die first, as in a real bar.
const json& instruments() {
    static const json table = json::parse(R"({
      "glockenspiel": {"wave": "sine", "attack": 0.001, "sustain": 1, "release": 0.05, "ring": 1.5,
                       "noise": 0.15, "noise_ring": 0.012, "highpass": 120,
                       "overtones": [[2.76, 0.42, 0.55], [5.40, 0.26, 0.3], [8.93, 0.15, 0.18],
                                     [13.34, 0.08, 0.1], [18.64, 0.04, 0.06], [2.0, 0.06, 0.9],
                                     [3.0, 0.03, 0.5], [4.0, 0.02, 0.35]]},
      "bell": {"wave": "sine", "attack": 0.001, "sustain": 1, "release": 0.08, "ring": 1.4,
               "noise": 0.08, "noise_ring": 0.01,
               "overtones": [[2.0, 0.45, 1.0], [2.76, 0.3, 0.6], [3.01, 0.25, 0.5], [4.07, 0.18, 0.4],
                             [5.40, 0.12, 0.3], [6.8, 0.07, 0.2], [8.93, 0.05, 0.14]]},
      "celesta": {"wave": "sine", "attack": 0.002, "sustain": 1, "release": 0.06, "ring": 1.1,
                  "noise": 0.06, "noise_ring": 0.008,
                  "overtones": [[2.0, 0.18, 0.5], [3.93, 0.22, 0.3], [3.0, 0.05, 0.3], [9.1, 0.05, 0.08]]},
      "music_box": {"wave": "sine", "attack": 0.001, "sustain": 1, "release": 0.05, "ring": 1.3,
                    "noise": 0.1, "noise_ring": 0.006,
                    "overtones": [[2.0, 0.12, 0.6], [6.27, 0.2, 0.18], [4.0, 0.04, 0.3], [17.55, 0.05, 0.05]]},
      "woodblock": {"wave": "sine", "attack": 0.0006, "sustain": 1, "release": 0.02, "ring": 0.09,
                    "noise": 0.15, "noise_ring": 0.008, "lowpass": 6000, "highpass": 250,
                    "overtones": [[2.31, 0.5, 0.05], [3.62, 0.25, 0.035], [5.1, 0.1, 0.02]]},
      "jingle": {"wave": "sine", "attack": 0.001, "sustain": 1, "release": 0.03, "ring": 0.22,
                 "noise": 0.45, "noise_ring": 0.05, "highpass": 2500,
                 "overtones": [[1.19, 0.9, 0.2], [1.47, 0.8, 0.17], [1.83, 0.6, 0.14], [2.23, 0.45, 0.12],
                               [2.71, 0.3, 0.1]]},
      "pluck": {"wave": "triangle", "attack": 0.003, "sustain": 1, "release": 0.05, "ring": 0.45,
                "lowpass": 2400, "overtones": [[2.0, 0.25, 0.2], [3.0, 0.08, 0.12]]}
    })");
    return table;
}

void read_own_timbre(const json& j, Event& e);

/// Reads the timbre fields shared by segments and tune voices into `e`: the instrument's
/// first, then the object's own.
void read_timbre(const json& j, Event& e) {
    if (auto it = j.find("instrument"); it != j.end()) {
        const auto& table = instruments();
        auto found = it->is_string() ? table.find(it->get<std::string>()) : table.end();
        if (found == table.end()) {
            std::string names;
            for (const auto& [name, ignored] : table.items()) names += (names.empty() ? "" : ", ") + name;
            throw BadSound("unknown instrument (" + names + ")");
        }
        read_own_timbre(*found, e);
    }
    read_own_timbre(j, e);
}

void read_own_timbre(const json& j, Event& e) {
    if (auto it = j.find("wave"); it != j.end()) {
        if (!it->is_string()) throw BadSound("\"wave\" must be a name");
        e.wave = wave_from(it->get<std::string>());
    }
    e.env = envelope_from(j, e.env);
    e.volume = non_negative(j, "volume", e.volume);
    if (auto it = j.find("vibrato"); it != j.end()) {
        e.vibrato_rate = non_negative(*it, "rate", 5);
        e.vibrato_depth = non_negative(*it, "depth", 0.3);
    }
    if (auto it = j.find("tremolo"); it != j.end()) {
        e.tremolo_rate = non_negative(*it, "rate", 8);
        e.tremolo_depth = std::clamp(number(*it, "depth", 0.5), 0.0, 1.0);
    }
    e.lowpass = non_negative(j, "lowpass", e.lowpass);
    e.lowpass_end = non_negative(j, "lowpass_end", e.lowpass);
    e.highpass = non_negative(j, "highpass", e.highpass);
    if (auto it = j.find("sweep"); it != j.end()) {
        if (*it == "linear") e.exp_sweep = false;
        else if (*it == "exp") e.exp_sweep = true;
        else throw BadSound("\"sweep\" must be \"linear\" or \"exp\"");
    }
    e.ring = non_negative(j, "ring", e.ring);
    e.noise = non_negative(j, "noise", e.noise);
    e.noise_ring = non_negative(j, "noise_ring", e.noise_ring);
    if (auto it = j.find("overtones"); it != j.end()) {
        if (!it->is_array()) throw BadSound("\"overtones\" must be a list of [ratio, amplitude(, ring)]");
        e.overtones.clear();  // a voice's own list replaces its instrument's
        for (const auto& o : *it) {
            if (!o.is_array() || o.size() < 2 || o.size() > 3 || !o[0].is_number() || !o[1].is_number() ||
                (o.size() == 3 && !o[2].is_number()))
                throw BadSound("each overtone must be [ratio, amplitude] or [ratio, amplitude, ring]");
            const Partial p{o[0].get<double>(), o[1].get<double>(), o.size() == 3 ? o[2].get<double>() : 0.0};
            if (!(p.ratio > 0) || !std::isfinite(p.ratio) || !std::isfinite(p.amp) || !(p.ring >= 0) ||
                !std::isfinite(p.ring))
                throw BadSound("an overtone needs a ratio > 0, a finite amplitude and a ring >= 0");
            e.overtones.push_back(p);
        }
    }
}

void plan_segments(const json& segments, Plan& plan) {
    if (!segments.is_array() || segments.empty()) throw BadSound("\"segments\" must be a non-empty list");
    double cursor = 0;
    std::uint32_t seed = 1;
    for (const auto& s : segments) {
        if (!s.is_object()) throw BadSound("each segment must be an object");
        Event e;
        read_timbre(s, e);
        e.duration = non_negative(s, "duration", 0.1);
        if (e.duration <= 0) throw BadSound("a segment needs \"duration\" > 0");
        e.freq = frequency_of(s, "freq", "note", 440);
        e.freq_end = s.contains("freq_end") || s.contains("note_end")
                         ? frequency_of(s, "freq_end", "note_end", e.freq)
                         : e.freq;
        e.seed = static_cast<std::uint32_t>(number(s, "seed", seed++ * 7919));
        const double repeat_count = number(s, "repeat", 1);
        if (repeat_count < 1 || repeat_count > 1000) throw BadSound("\"repeat\" must be 1..1000");
        const double gap = non_negative(s, "gap", 0);
        // Each repeat may wander in pitch, so a row of clinks or squeaks does not sound stamped.
        const double repeat_pitch = number(s, "repeat_pitch", 0);  // semitones per repeat
        double t = s.contains("at") ? non_negative(s, "at", 0) : cursor + non_negative(s, "delay", 0);
        for (int i = 0; i < static_cast<int>(repeat_count); ++i) {
            Event r = e;
            r.start = t;
            const double shift = std::pow(2.0, repeat_pitch * i / 12.0);
            r.freq *= shift;
            r.freq_end *= shift;
            r.seed = e.seed + static_cast<std::uint32_t>(i) * 104729u;
            add_event(plan, r);
            t += e.duration + gap;
        }
        cursor = std::max(cursor, t - gap);
        plan.length = std::max(plan.length, cursor);
    }
}

/// "E5:1", "R:0.5" (a rest) or a chord "C4+E4+G4:2"; the number is in beats.
void plan_tune(const json& tune, Plan& plan) {
    const double tempo = number(tune, "tempo", 120);
    if (!(tempo >= 20 && tempo <= 400)) throw BadSound("\"tempo\" must be 20..400 beats per minute");
    const double beat = 60.0 / tempo;
    const double legato = std::clamp(number(tune, "legato", 0.85), 0.05, 1.0);
    auto voices = tune.find("voices");
    if (voices == tune.end() || !voices->is_array() || voices->empty())
        throw BadSound("a tune needs a non-empty \"voices\" list");
    if (voices->size() > max_voices) throw BadSound("more than " + std::to_string(max_voices) + " voices");
    std::uint32_t seed = 1;
    for (const auto& v : *voices) {
        if (!v.is_object()) throw BadSound("each voice must be an object");
        Event base;
        base.env = Envelope{0.01, 0.1, 0.6, 0.08};
        read_timbre(v, base);
        const double voice_legato = std::clamp(number(v, "legato", legato), 0.05, 1.0);
        auto notes = v.find("notes");
        if (notes == v.end() || !notes->is_array()) throw BadSound("each voice needs a \"notes\" list");
        if (notes->size() > max_notes) throw BadSound("a voice of more than " + std::to_string(max_notes) + " notes");
        double t = 0;
        for (const auto& n : *notes) {
            if (!n.is_string()) throw BadSound("a note must be a text such as \"E5:1\"");
            const std::string text = n.get<std::string>();
            const auto colon = text.find(':');
            double beats = 1;
            std::string pitches = text.substr(0, colon);
            if (colon != std::string::npos) {
                try {
                    size_t used = 0;
                    beats = std::stod(text.substr(colon + 1), &used);
                    if (used != text.size() - colon - 1) throw BadSound("");
                } catch (const std::exception& bad_length) {
                    throw BadSound("bad note length in \"" + text + "\"");
                }
            }
            if (!(beats > 0)) throw BadSound("note length must be > 0 in \"" + text + "\"");
            const double slot = beats * beat;
            if (pitches != "R" && pitches != "r") {
                size_t from = 0;
                while (from <= pitches.size()) {
                    const auto plus = pitches.find('+', from);
                    const std::string name = pitches.substr(from, plus - from);
                    Event e = base;
                    e.freq = e.freq_end = note_frequency(name);
                    if (e.freq <= 0) throw BadSound("unknown note \"" + name + "\" in \"" + text + "\"");
                    e.start = t;
                    e.duration = slot * voice_legato + e.env.release;
                    // A struck bar or bell rings on past its slot, as it would undamped.
                    if (e.ring > 0) e.duration = std::max(e.duration, e.ring + e.env.release);
                    e.seed = seed++;
                    add_event(plan, e);
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            t += slot;
        }
        plan.length = std::max(plan.length, t);
    }
    plan.loop = true;  // a tune is music: it always loops seamlessly
}

Plan plan_of(const json& d) {
    if (!d.is_object()) throw BadSound("a sound description must be a JSON object");
    Plan plan;
    plan.volume = std::clamp(number(d, "volume", plan.volume), 0.0, 1.0);
    const bool has_tune = d.contains("tune"), has_segments = d.contains("segments");
    if (has_tune == has_segments) throw BadSound("a sound needs either \"segments\" or \"tune\"");
    if (has_tune) plan_tune(d["tune"], plan);
    else plan_segments(d["segments"], plan);
    if (auto it = d.find("loop"); it != d.end()) {
        if (!it->is_boolean()) throw BadSound("\"loop\" must be true or false");
        plan.loop = plan.loop || it->get<bool>();
    }
    // An explicit length lets a looping bed overlap its own start (a crossfade at the seam).
    if (d.contains("length")) plan.length = non_negative(d, "length", plan.length);
    if (plan.length <= 0) throw BadSound("the sound has no length");
    if (plan.length > max_sound_seconds) throw BadSound("the sound is longer than 120 s");
    if (plan_work(plan.events) > max_partial_samples)
        throw BadSound("too much to render: its events and overtones add up to over " +
                       std::to_string(static_cast<long long>(max_partial_samples)) + " partial samples");
    return plan;
}

double envelope_at(const Envelope& env, double t, double duration) {
    double a = env.attack, d = env.decay, r = env.release;
    // A short note squeezes its envelope rather than cutting it off with a click.
    if (const double sum = a + r; sum > duration && sum > 0) {
        a *= duration / sum;
        r *= duration / sum;
        d = 0;
    }
    if (t < 0 || t >= duration) return 0;
    // Without a decay the attack rises straight to the sustain level.
    const double peak = d > 0 ? 1.0 : env.sustain;
    double level;
    if (a > 0 && t < a) level = peak * t / a;
    else if (d > 0 && t < a + d) {
        const double x = (t - a) / d;
        level = env.sustain + (1 - env.sustain) * (1 - x) * (1 - x);
    } else level = env.sustain;
    const double release_start = duration - r;
    if (t > release_start && r > 0) {
        const double x = (duration - t) / r;  // 1 -> 0
        level *= x * x;
    }
    return level;
}

// PolyBLEP smooths the jumps of square and saw waves, which otherwise alias into a harsh buzz.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double dt, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(two_pi * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw: return 2.0 * phase - 1.0 - poly_blep(phase, dt);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += poly_blep(phase, dt);
            v -= poly_blep(std::fmod(phase + 0.5, 1.0), dt);
            return v;
        }
        case Wave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
    }
    return 0;
}

// Per-sample gain that makes a level fall 60 dB over `ring` seconds (1: no fall).
double fall_per_sample(double ring) {
    return ring > 0 ? std::pow(10.0, -3.0 / (ring * synth_sample_rate)) : 1.0;
}

struct Filters {
    double low = 0, high_in = 0, high_out = 0;
    double low_alpha = 0, high_a = 0;
};

void render_event(const Event& e, std::vector<float>& out) {
    const double sr = synth_sample_rate;
    const auto first = static_cast<std::ptrdiff_t>(std::llround(e.start * sr));
    auto count = static_cast<std::ptrdiff_t>(std::llround(e.duration * sr));
    // The note and its partials: ratio, amplitude, per-sample fall.
    struct Mode {
        double ratio, amp, fall, level;
    };
    std::vector<Mode> modes{{1.0, 1.0, fall_per_sample(e.ring), 1.0}};
    for (const auto& p : e.overtones)
        modes.push_back({p.ratio, p.amp, fall_per_sample(p.ring > 0 ? p.ring : e.ring), 1.0});
    // Partials at or above Nyquist would fold back as harsh, wrong tones.
    const double top = std::max(e.freq, e.freq_end) * (e.vibrato_depth > 0 ? std::pow(2.0, e.vibrato_depth / 12) : 1);
    modes.erase(std::remove_if(modes.begin() + 1, modes.end(), [&](const Mode& m) { return top * m.ratio >= 0.45 * sr; }),
                modes.end());
    // Everything struck has died away (-80 dB) once its slowest partial has: stop there.
    bool all_ring = e.noise_ring > 0 || e.noise == 0;
    double slowest = e.noise > 0 ? e.noise_ring : 0;
    for (const auto& m : modes) {
        all_ring = all_ring && m.fall < 1.0;
        if (m.fall < 1.0) slowest = std::max(slowest, std::log(1e-4) / std::log(m.fall) / sr);
    }
    if (all_ring) count = std::min(count, static_cast<std::ptrdiff_t>(slowest * sr) + 1);
    const double noise_fall = fall_per_sample(e.noise_ring);
    double noise_level = e.noise;
    const bool steady_sine = e.wave == Wave::Sine && e.freq == e.freq_end && e.vibrato_depth == 0;
    // A steady sine turns by a fixed angle each sample: a rotation instead of a sin() call.
    std::vector<double> re(modes.size(), 0.0), im(modes.size(), 0.0), cos_step(modes.size()), sin_step(modes.size());
    for (size_t k = 0; k < modes.size(); ++k) {
        cos_step[k] = std::cos(two_pi * e.freq * modes[k].ratio / sr);
        sin_step[k] = std::sin(two_pi * e.freq * modes[k].ratio / sr);
        re[k] = 1.0;
    }
    std::vector<double> phases(modes.size(), 0.0);
    std::uint32_t noise = e.seed ? e.seed : 1, struck = (e.seed ? e.seed : 1) * 2654435761u + 1;
    Filters flt;
    if (e.highpass > 0) {
        const double rc = 1.0 / (two_pi * e.highpass);
        flt.high_a = rc / (rc + 1.0 / sr);
    }
    const bool sweeping_lowpass = e.lowpass > 0 && e.lowpass_end != e.lowpass;
    if (e.lowpass > 0) flt.low_alpha = 1.0 - std::exp(-two_pi * e.lowpass / sr);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const std::ptrdiff_t at = first + i;
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(out.size())) break;
        const double t = i / sr;
        const double x = e.duration > 0 ? t / e.duration : 0;
        double v = 0;
        if (steady_sine) {
            for (size_t k = 0; k < modes.size(); ++k) {
                v += modes[k].amp * modes[k].level * im[k];
                const double r = re[k] * cos_step[k] - im[k] * sin_step[k];
                im[k] = re[k] * sin_step[k] + im[k] * cos_step[k];
                re[k] = r;
                modes[k].level *= modes[k].fall;
            }
            // Rounding drifts the rotation off the unit circle: pull it back now and then.
            if ((i & 1023) == 1023)
                for (size_t k = 0; k < modes.size(); ++k) {
                    const double n = 1.0 / std::hypot(re[k], im[k]);
                    re[k] *= n;
                    im[k] *= n;
                }
        } else {
            double f = e.freq == e.freq_end ? e.freq
                       : e.exp_sweep         ? e.freq * std::pow(e.freq_end / e.freq, x)
                                             : e.freq + (e.freq_end - e.freq) * x;
            if (e.vibrato_depth > 0)
                f *= std::pow(2.0, e.vibrato_depth / 12.0 * std::sin(two_pi * e.vibrato_rate * t));
            for (size_t k = 0; k < modes.size(); ++k) {
                const double dt = std::min(0.5, f * modes[k].ratio / sr);
                v += modes[k].amp * modes[k].level * oscillator(e.wave, phases[k], dt, noise);
                phases[k] += dt;
                phases[k] -= std::floor(phases[k]);
                modes[k].level *= modes[k].fall;
            }
        }
        if (noise_level > 1e-5) {
            v += noise_level * oscillator(Wave::Noise, 0, 0, struck);
            noise_level *= noise_fall;
        }
        if (e.lowpass > 0) {
            if (sweeping_lowpass)
                flt.low_alpha = 1.0 - std::exp(-two_pi * (e.lowpass + (e.lowpass_end - e.lowpass) * x) / sr);
            flt.low += flt.low_alpha * (v - flt.low);
            v = flt.low;
        }
        if (e.highpass > 0) {
            flt.high_out = flt.high_a * (flt.high_out + v - flt.high_in);
            flt.high_in = v;
            v = flt.high_out;
        }
        double gain = e.volume * envelope_at(e.env, t, e.duration);
        if (e.tremolo_depth > 0)
            gain *= 1.0 - e.tremolo_depth * 0.5 * (1.0 + std::sin(two_pi * e.tremolo_rate * t));
        out[static_cast<size_t>(at)] += static_cast<float>(v * gain);
    }
}

// Everything about an event but where it starts: two events with the same sound the same.
// The seed counts only for a noise wave; a tone's struck click may repeat note for note.
std::vector<double> sound_of(const Event& e) {
    std::vector<double> k = {static_cast<double>(e.wave), e.duration, e.freq, e.freq_end, e.exp_sweep ? 1.0 : 0.0,
                             e.env.attack, e.env.decay, e.env.sustain, e.env.release, e.volume, e.vibrato_rate,
                             e.vibrato_depth, e.tremolo_rate, e.tremolo_depth, e.lowpass, e.lowpass_end, e.highpass,
                             e.ring, e.noise, e.noise_ring,
                             e.wave == Wave::Noise ? static_cast<double>(e.seed) : 0.0};
    for (const auto& p : e.overtones) k.insert(k.end(), {p.ratio, p.amp, p.ring});
    return k;
}


// What rendering `events` costs, in partial samples: a distinct sound is synthesised once, each
// partial of it, and every further time it sounds is one add per sample (render_events).
double plan_work(const std::vector<Event>& events) {
    std::vector<std::pair<std::vector<double>, size_t>> keyed;
    keyed.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) keyed.emplace_back(sound_of(events[i]), i);
    std::sort(keyed.begin(), keyed.end());
    double work = 0;
    for (size_t k = 0; k < keyed.size(); ++k) {
        const Event& e = events[keyed[k].second];
        const double samples = std::min(e.duration, 2 * max_sound_seconds) * synth_sample_rate;
        const bool first = k == 0 || keyed[k].first != keyed[k - 1].first;
        work += samples * (first ? static_cast<double>(1 + e.overtones.size()) : 1.0);
    }
    return work;
}

// A tune plays the same few notes again and again: each distinct sound is rendered once and
// added wherever it starts, which makes a long tune several times cheaper.
void render_events(const std::vector<Event>& events, std::vector<float>& out) {
    std::vector<std::pair<std::vector<double>, size_t>> keyed;
    keyed.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) keyed.emplace_back(sound_of(events[i]), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<float> one;
    for (size_t from = 0; from < keyed.size();) {
        size_t to = from + 1;
        while (to < keyed.size() && keyed[to].first == keyed[from].first) ++to;
        if (to - from == 1) {
            render_event(events[keyed[from].second], out);
        } else {
            Event at_zero = events[keyed[from].second];
            at_zero.start = 0;
            // Never more than the sound itself: a note may ring past the end, which is not heard.
            one.assign(std::min(static_cast<size_t>(std::llround(at_zero.duration * synth_sample_rate)), out.size()), 0.f);
            render_event(at_zero, one);
            for (size_t k = from; k < to; ++k) {
                const auto first = std::llround(events[keyed[k].second].start * synth_sample_rate);
                for (size_t i = 0; i < one.size(); ++i) {
                    const auto at = first + static_cast<long long>(i);
                    if (at < 0) continue;
                    if (at >= static_cast<long long>(out.size())) break;
                    out[static_cast<size_t>(at)] += one[i];
                }
            }
        }
        from = to;
    }
}

}  // namespace

double note_frequency(const std::string& name) {
    static constexpr int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int note = semitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++note; ++i; }
    else if (name[i] == 'b') { --note; ++i; }
    if (i >= name.size()) return 0;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') { negative = true; ++i; }
    if (i >= name.size()) return 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        octave = octave * 10 + (name[i] - '0');
        if (octave > 10) return 0;
    }
    if (negative) octave = -octave;
    const int midi = 12 * (octave + 1) + note;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double sound_duration(const nlohmann::json& description) {
    try {
        return plan_of(description).length;
    } catch (const std::exception& bad) {
        return 0;
    }
}

std::optional<std::string> sound_problem(const nlohmann::json& description) {
    try {
        plan_of(description);
    } catch (const std::exception& bad) {
        return std::string(bad.what());
    }
    return std::nullopt;
}

std::vector<std::int16_t> render_sound(const nlohmann::json& description, std::string* error) {
    Plan plan;
    try {
        plan = plan_of(description);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return {};
    }
    const auto length = static_cast<size_t>(std::llround(plan.length * synth_sample_rate));
    double tail_end = plan.length;
    for (const auto& e : plan.events) tail_end = std::max(tail_end, e.start + e.duration);
    tail_end = std::min(tail_end, plan.length + max_sound_seconds);
    std::vector<float> mix(static_cast<size_t>(std::llround(tail_end * synth_sample_rate)) + 1, 0.f);
    render_events(plan.events, mix);
    if (plan.loop) {
        // Whatever rings past the loop point wraps round to the start, so the seam is seamless.
        for (size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
    }
    mix.resize(length);
    // A DC blocker (about 10 Hz): noise bursts and partial cycles leave a small offset, which
    // would thump as the sound starts and stops. A loop runs it round once first, so its
    // seam sees the state it will have in play.
    double x1 = 0, y1 = 0;
    for (int pass = plan.loop ? 0 : 1; pass < 2; ++pass)
        for (float& v : mix) {
            const double y = v - x1 + 0.9986 * y1;
            x1 = v;
            y1 = y;
            if (pass == 1) v = static_cast<float>(y);
        }
    std::vector<std::int16_t> pcm(length);
    for (size_t i = 0; i < length; ++i) {
        // Gentle soft clip: layered voices never wrap round into a crackle.
        const double v = std::tanh(mix[i] * plan.volume * 1.2) / 1.2;
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return pcm;
}

}  // namespace tinsel
