/*
 * Turns a JSON sound description into 16-bit samples in two stages. `plan_of` checks the
 * description and flattens its segments or tune into a list of timed events, throwing on the first
 * thing it refuses. `render_event` then adds each event to a shared float mix, which
 * `render_sound` folds at the loop point, soft clips and converts. The public functions catch what
 * parsing throws and return a zero, a message or an empty list instead.
 */
#include "platform/present/synth.h"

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

// Carries a message about the description. The public functions catch `std::exception`, so errors
// thrown by the JSON library end up in the same place.
struct BadSound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release are in seconds; sustain is a level from 0 to 1.
struct Envelope {
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.02;
};

/// One sounding event, after parsing: a segment, one repeat of a segment, or one tune note.
struct Event {
    double start = 0, duration = 0;
    Wave wave = Wave::Sine;
    // The pitch travels from `freq` to `freq_end` over the whole duration; equal values hold it
    // still.
    double freq = 440, freq_end = 440;
    bool exp_sweep = true;
    Envelope env;
    double volume = 1;
    double vibrato_rate = 0, vibrato_depth = 0;  // Hz, semitones
    double tremolo_rate = 0, tremolo_depth = 0;  // Hz, 0..1
    double lowpass = 0, lowpass_end = 0;         // Hz; 0 = off
    double highpass = 0;                         // Hz; 0 = off
    std::vector<std::pair<double, double>> overtones;  // (frequency ratio, amplitude)
    std::uint32_t seed = 1;
};

// What parsing hands to rendering. `length` is the length of the finished sound in seconds; events
// may ring on past it.
struct Plan {
    std::vector<Event> events;
    double length = 0;
    bool loop = false;
    double volume = 0.4;
    double work = 0;  // partial samples so far
};

/// Adds an event, refusing a description past its work limits before it takes the memory.
void add_event(Plan& plan, const Event& e) {
    if (plan.events.size() >= max_events)
        throw BadSound("more than " + std::to_string(max_events) + " notes and segment repeats");
    if (e.overtones.size() > max_overtones)
        throw BadSound(std::to_string(e.overtones.size()) + " overtones; at most " + std::to_string(max_overtones));
    // Two seconds with 3 overtones count as 8 seconds of samples. The duration is capped at 240 s
    // because the mix is never longer than that: at most 120 s of sound and 120 s of tail.
    plan.work += std::min(e.duration, 2 * max_sound_seconds) * synth_sample_rate * static_cast<double>(1 + e.overtones.size());
    if (plan.work > max_partial_samples)
        throw BadSound("too much to render: its events and overtones add up to over " +
                       std::to_string(static_cast<long long>(max_partial_samples)) + " partial samples");
    plan.events.push_back(e);
}

Wave wave_from(const std::string& name) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    throw BadSound("unknown wave \"" + name + "\" (sine, square, triangle, saw, noise)");
}

// A missing key takes the fallback, but a key of the wrong type is an error, so a mistake in the
// description is reported and not silently replaced.
double number(const json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw BadSound(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

double non_negative(const json& j, const char* key, double fallback) {
    const double v = number(j, key, fallback);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(v >= 0) || !std::isfinite(v))
        throw BadSound(std::string("\"") + key + "\" must be a finite number >= 0");
    return v;
}

// A note name wins when both keys are present.
double frequency_of(const json& j, const char* freq_key, const char* note_key, double fallback) {
    if (auto it = j.find(note_key); it != j.end()) {
        if (!it->is_string()) throw BadSound(std::string("\"") + note_key + "\" must be a note name");
        const double f = note_frequency(it->get<std::string>());
        if (f <= 0) throw BadSound("unknown note \"" + it->get<std::string>() + "\"");
        return f;
    }
    const double f = number(j, freq_key, fallback);
    // Zero is refused because the exponential sweep divides by the start frequency.
    if (!(f > 0) || f > 20000) throw BadSound(std::string("\"") + freq_key + "\" must be in (0, 20000] Hz");
    return f;
}

// `env` comes in holding the caller's defaults, and fields absent from the JSON keep them. An
// out-of-range sustain is clamped, while a negative time is an error.
Envelope envelope_from(const json& j, Envelope env) {
    env.attack = non_negative(j, "attack", env.attack);
    env.decay = non_negative(j, "decay", env.decay);
    env.sustain = std::clamp(number(j, "sustain", env.sustain), 0.0, 1.0);
    env.release = non_negative(j, "release", env.release);
    return env;
}

/// Reads the timbre fields shared by segments and tune voices into `e`.
void read_timbre(const json& j, Event& e) {
    if (auto it = j.find("wave"); it != j.end()) {
        if (!it->is_string()) throw BadSound("\"wave\" must be a name");
        e.wave = wave_from(it->get<std::string>());
    }
    e.env = envelope_from(j, e.env);
    e.volume = non_negative(j, "volume", e.volume);
    // The key alone switches the effect on: an empty object gives 5 Hz at 0.3 semitones.
    if (auto it = j.find("vibrato"); it != j.end()) {
        e.vibrato_rate = non_negative(*it, "rate", 5);
        e.vibrato_depth = non_negative(*it, "depth", 0.3);
    }
    if (auto it = j.find("tremolo"); it != j.end()) {
        e.tremolo_rate = non_negative(*it, "rate", 8);
        e.tremolo_depth = std::clamp(number(*it, "depth", 0.5), 0.0, 1.0);
    }
    e.lowpass = non_negative(j, "lowpass", e.lowpass);
    // Falls back to the `lowpass` read just above, so the order matters: without an end value the
    // cutoff stays put.
    e.lowpass_end = non_negative(j, "lowpass_end", e.lowpass);
    e.highpass = non_negative(j, "highpass", e.highpass);
    if (auto it = j.find("sweep"); it != j.end()) {
        if (*it == "linear") e.exp_sweep = false;
        else if (*it == "exp") e.exp_sweep = true;
        else throw BadSound("\"sweep\" must be \"linear\" or \"exp\"");
    }
    if (auto it = j.find("overtones"); it != j.end()) {
        if (!it->is_array()) throw BadSound("\"overtones\" must be a list of [ratio, amplitude]");
        for (const auto& o : *it) {
            if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
                throw BadSound("each overtone must be [ratio, amplitude]");
            e.overtones.emplace_back(o[0].get<double>(), o[1].get<double>());
        }
    }
}

// Lays segments end to end. `cursor` is the latest end so far: "delay" counts from it, while "at"
// is a time from the start of the sound and ignores it.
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
        // The counter moves on even when a seed is given, so fixing one segment's seed leaves the
        // default noise of the others as it was. The defaults run 7919, 15838 and so on.
        e.seed = static_cast<std::uint32_t>(number(s, "seed", seed++ * 7919));
        const double repeat_count = number(s, "repeat", 1);
        if (repeat_count < 1 || repeat_count > 1000) throw BadSound("\"repeat\" must be 1..1000");
        const double gap = non_negative(s, "gap", 0);
        // Each repeat may wander in pitch, so a row of clinks or squeaks does not sound stamped.
        const double repeat_pitch = number(s, "repeat_pitch", 0);  // semitones per repeat
        double t = s.contains("at") ? non_negative(s, "at", 0) : cursor + non_negative(s, "delay", 0);
        // A fraction is cut off, so a repeat of 2.9 plays twice.
        for (int i = 0; i < static_cast<int>(repeat_count); ++i) {
            Event r = e;
            r.start = t;
            // Both ends of the sweep move by the same factor, which keeps its interval. With 2
            // semitones per repeat, the fourth one (i = 3) is 6 semitones up, a factor of about
            // 1.414.
            const double shift = std::pow(2.0, repeat_pitch * i / 12.0);
            r.freq *= shift;
            r.freq_end *= shift;
            r.seed = e.seed + static_cast<std::uint32_t>(i) * 104729u;
            add_event(plan, r);
            t += e.duration + gap;
        }
        // The gap after the last repeat is taken off again. Three repeats of 0.1 s with a 0.05 s
        // gap start at 0, 0.15 and 0.3 and end at 0.4. Taking the maximum stops an early "at" from
        // pulling the cursor back.
        cursor = std::max(cursor, t - gap);
        plan.length = std::max(plan.length, cursor);
    }
}

/// "E5:1", "R:0.5" (a rest) or a chord "C4+E4+G4:2"; the number is in beats.
void plan_tune(const json& tune, Plan& plan) {
    const double tempo = number(tune, "tempo", 120);
    if (!(tempo >= 20 && tempo <= 400)) throw BadSound("\"tempo\" must be 20..400 beats per minute");
    // Seconds per beat: 0.5 at tempo 120.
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
        // Voices start from a softer envelope than segments. It must be set before `read_timbre`,
        // which overwrites only the fields the voice gives.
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
            // Without a colon this takes the whole text, and the note lasts one beat.
            std::string pitches = text.substr(0, colon);
            if (colon != std::string::npos) {
                try {
                    size_t used = 0;
                    beats = std::stod(text.substr(colon + 1), &used);
                    // The number must use up all the text after the colon, so "E5:1x" is refused.
                    // The empty message never gets out: the catch below replaces it, and does the
                    // same for what `std::stod` throws.
                    if (used != text.size() - colon - 1) throw BadSound("");
                } catch (const std::exception& bad_length) {
                    throw BadSound("bad note length in \"" + text + "\"");
                }
            }
            if (!(beats > 0)) throw BadSound("note length must be > 0 in \"" + text + "\"");
            const double slot = beats * beat;
            if (pitches != "R" && pitches != "r") {
                size_t from = 0;
                // Takes one name per pass between plus signs. The `<=` gives a trailing plus, as
                // in "C4+", one more pass with an empty name, which is then refused as an unknown
                // note.
                while (from <= pitches.size()) {
                    const auto plus = pitches.find('+', from);
                    const std::string name = pitches.substr(from, plus - from);
                    Event e = base;
                    e.freq = e.freq_end = note_frequency(name);
                    if (e.freq <= 0) throw BadSound("unknown note \"" + name + "\" in \"" + text + "\"");
                    e.start = t;
                    // The release is added after the held part, so the fade begins where the
                    // legato ends. At tempo 120, "C4:2" fills a 1 s slot; with legato 0.85 and
                    // release 0.08 it sounds for 0.93 s. At legato 1 it overlaps the next note by
                    // its release.
                    e.duration = slot * voice_legato + e.env.release;
                    e.seed = seed++;
                    add_event(plan, e);
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            t += slot;
        }
        // Counts whole slots, closing rests included, but not release tails. The longest voice
        // sets the length, and `render_sound` wraps the tails round.
        plan.length = std::max(plan.length, t);
    }
    plan.loop = true;  // a tune is music: it always loops seamlessly
}

Plan plan_of(const json& d) {
    if (!d.is_object()) throw BadSound("a sound description must be a JSON object");
    Plan plan;
    plan.volume = std::clamp(number(d, "volume", plan.volume), 0.0, 1.0);
    const bool has_tune = d.contains("tune"), has_segments = d.contains("segments");
    // The two flags are equal when both keys are present or both are missing; either case is
    // refused.
    if (has_tune == has_segments) throw BadSound("a sound needs either \"segments\" or \"tune\"");
    if (has_tune) plan_tune(d["tune"], plan);
    else plan_segments(d["segments"], plan);
    if (auto it = d.find("loop"); it != d.end()) {
        if (!it->is_boolean()) throw BadSound("\"loop\" must be true or false");
        // "loop" can switch looping on for segments, but false does not switch it off for a tune.
        plan.loop = plan.loop || it->get<bool>();
    }
    // An explicit length lets a looping bed overlap its own start (a crossfade at the seam).
    if (d.contains("length")) plan.length = non_negative(d, "length", plan.length);
    if (plan.length <= 0) throw BadSound("the sound has no length");
    if (plan.length > max_sound_seconds) throw BadSound("the sound is longer than 120 s");
    return plan;
}

// Gives the gain at `t` seconds into an event, zero outside it.
double envelope_at(const Envelope& env, double t, double duration) {
    double a = env.attack, d = env.decay, r = env.release;
    // A short note squeezes its envelope rather than cutting it off with a click.
    if (const double sum = a + r; sum > duration && sum > 0) {
        // With attack and release of 0.1 s each in a 0.1 s note, both shrink to 0.05 s and the
        // decay is dropped. Together they then fill the note exactly.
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
        // The fall is squared, quick at first and then easing into the sustain level: halfway to a
        // sustain of 0.6 the level is 0.6 + 0.4 * 0.25 = 0.7.
        const double x = (t - a) / d;
        level = env.sustain + (1 - env.sustain) * (1 - x) * (1 - x);
    } else level = env.sustain;
    // The fade multiplies the level already reached and does not replace it, so a release that
    // starts during the decay makes no jump.
    const double release_start = duration - r;
    if (t > release_start && r > 0) {
        const double x = (duration - t) / r;  // 1 -> 0
        level *= x * x;
    }
    return level;
}

// PolyBLEP smooths the jumps of square and saw waves, which otherwise alias into a harsh buzz.
double poly_blep(double t, double dt) {
    // `t` is the phase since the jump and `dt` the phase step per sample. The correction is -1
    // right at the jump and 0 one step later; on the approach it climbs from 0 to 1. A saw less
    // this value meets at 0 from both sides.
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

// `phase` runs from 0 up to 1 over a cycle. `noise` is the generator's state, moved on by each
// call for the noise wave and left alone by the others.
double oscillator(Wave wave, double phase, double dt, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(two_pi * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw: return 2.0 * phase - 1.0 - poly_blep(phase, dt);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += poly_blep(phase, dt);
            // A square wave jumps twice a cycle: up at phase 0 and down at 0.5. The second
            // correction is shifted half a cycle and has the opposite sign.
            v -= poly_blep(std::fmod(phase + 0.5, 1.0), dt);
            return v;
        }
        case Wave::Noise:
            // A xorshift step. A state of 0 would stay 0 for good, which is why `render_event`
            // replaces a zero seed with 1. Dividing by 2^31 and taking off 1 brings the result to
            // about -1..1.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
    }
    return 0;
}

// Adds to `out` and does not overwrite it, so events that overlap are mixed. Samples past the end
// of `out` are dropped.
void render_event(const Event& e, std::vector<float>& out) {
    const double sr = synth_sample_rate;
    const auto first = static_cast<std::ptrdiff_t>(std::llround(e.start * sr));
    const auto count = static_cast<std::ptrdiff_t>(std::llround(e.duration * sr));
    // Every partial keeps a running phase. Computing the phase afresh from the time would make it
    // jump as a sweep or vibrato changes the frequency.
    std::vector<double> phases(1 + e.overtones.size(), 0.0);
    std::uint32_t noise = e.seed ? e.seed : 1;
    double low = 0, high_in = 0, high_out = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const std::ptrdiff_t at = first + i;
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(out.size())) break;
        const double t = i / sr;
        const double x = e.duration > 0 ? t / e.duration : 0;
        // The exponential sweep covers equal intervals in equal times: from 200 to 800 Hz it is at
        // 400 Hz halfway, where the linear one is at 500.
        double f = e.exp_sweep ? e.freq * std::pow(e.freq_end / e.freq, x)
                               : e.freq + (e.freq_end - e.freq) * x;
        if (e.vibrato_depth > 0)
            f *= std::pow(2.0, e.vibrato_depth / 12.0 * std::sin(two_pi * e.vibrato_rate * t));
        double v = 0;
        for (size_t k = 0; k < phases.size(); ++k) {
            const double ratio = k == 0 ? 1.0 : e.overtones[k - 1].first;
            const double amp = k == 0 ? 1.0 : e.overtones[k - 1].second;
            // Half a cycle per sample is the highest pitch samples can carry; a partial above that
            // is held there.
            const double dt = std::min(0.5, f * ratio / sr);
            v += amp * oscillator(e.wave, phases[k], dt, noise);
            phases[k] += dt;
            phases[k] -= std::floor(phases[k]);
        }
        if (e.lowpass > 0) {
            const double cutoff = e.lowpass + (e.lowpass_end - e.lowpass) * x;
            // The weight of the new sample in a one-pole filter: near 1 for a high cutoff, which
            // lets `v` through, and 0 for a cutoff of 0, which freezes the output. It is worked
            // out per sample because the cutoff moves with `x`.
            const double alpha = 1.0 - std::exp(-two_pi * cutoff / sr);
            low += alpha * (v - low);
            v = low;
        }
        if (e.highpass > 0) {
            const double rc = 1.0 / (two_pi * e.highpass);
            const double a = rc / (rc + 1.0 / sr);
            // Passes on changes in the signal while a steady level leaks away. It works on the
            // output of the low-pass, so using both leaves a band.
            high_out = a * (high_out + v - high_in);
            high_in = v;
            v = high_out;
        }
        double gain = e.volume * envelope_at(e.env, t, e.duration);
        // The gain swings between 1 and 1 - depth, so tremolo only ever makes the sound quieter: a
        // depth of 0.5 moves it between 1 and 0.5.
        if (e.tremolo_depth > 0)
            gain *= 1.0 - e.tremolo_depth * 0.5 * (1.0 + std::sin(two_pi * e.tremolo_rate * t));
        out[static_cast<size_t>(at)] += static_cast<float>(v * gain);
    }
}

}  // namespace

// Reads a letter, an optional # or b, and an octave that may be negative. Anything else gives 0,
// which callers take as an unknown note.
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
        // Stopping here also keeps a long run of digits from overflowing `octave`.
        if (octave > 10) return 0;
    }
    if (negative) octave = -octave;
    // C4 is 12 * 5 + 0 = 60 and A4 is 69, which gives exactly 440 Hz. An accidental may cross the
    // octave: Cb4 is 59, the same as B3.
    const int midi = 12 * (octave + 1) + note;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Zero can only mean a refused description, because `plan_of` turns down a sound without length.
double sound_duration(const nlohmann::json& description) {
    try {
        return plan_of(description).length;
    } catch (const std::exception& bad) {
        return 0;
    }
}

// Runs the checks without rendering, and gives the same text that `render_sound` would put in
// `error`.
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
    // The mix must hold what rings past the nominal length, such as a tune's last release, so that
    // it can be wrapped round below.
    double tail_end = plan.length;
    for (const auto& e : plan.events) tail_end = std::max(tail_end, e.start + e.duration);
    tail_end = std::min(tail_end, plan.length + max_sound_seconds);
    std::vector<float> mix(static_cast<size_t>(std::llround(tail_end * synth_sample_rate)) + 1, 0.f);
    for (const auto& e : plan.events) render_event(e, mix);
    // In a 4 s loop that rings until 5 s, the last second is added to the first. The remainder
    // lets a tail longer than the loop wrap more than once.
    if (plan.loop) {
        // Whatever rings past the loop point wraps round to the start, so the seam is seamless.
        for (size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
    }
    // Cuts the tail off. A loop has already folded it in; a sound played once simply ends here.
    mix.resize(length);
    std::vector<std::int16_t> pcm(length);
    for (size_t i = 0; i < length; ++i) {
        // Gentle soft clip: layered voices never wrap round into a crackle.
        const double v = std::tanh(mix[i] * plan.volume * 1.2) / 1.2;
        // Quiet samples keep their level, as the 1.2 cancels out for small values. Loud ones level
        // off at 1 / 1.2, about 0.83 of full scale or 27306.
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return pcm;
}

}  // namespace tinsel
