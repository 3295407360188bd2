/*
 * Holds the sound descriptions in content/audio to rules about loudness, length and key. A table
 * gives each sound a role, and the role picks its loudness band, the sounds it is compared with
 * and the notes it may use. Loudness and click checks work on rendered samples, made once on first
 * use and shared, while length and key checks read the JSON directly. A new sound needs a row in
 * the table too, since the first test compares table and folder in both directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "platform/driver/loudness.h"
#include "platform/media/synth.h"

namespace tinsel {
namespace {

const std::filesystem::path audio_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content/audio";

// Parses without exceptions, so a missing or malformed file gives a discarded value instead of a
// throw from the parser.
nlohmann::json read(const std::string& name) {
    std::ifstream in(audio_dir / (name + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

// What each shipped sound is for decides the loudness it must have.
enum class Role { Music, Effect, Tap, Win, No };

const std::map<std::string, Role>& roles() {
    static const std::map<std::string, Role> table = {
        {"Bg_Sound", Role::Music}, {"Bg_Sound_Makeover", Role::Music}, {"Bg_Sound_Kitchen", Role::Music},
        {"Button1", Role::Tap}, {"Button2", Role::Tap}, {"Button3", Role::Tap}, {"Button4", Role::Tap},
        {"Button5", Role::Tap}, {"Click", Role::Tap}, {"s_btn", Role::Tap}, {"s_serve", Role::Tap},
        {"Down_Sound", Role::Tap}, {"Up_Sound", Role::Tap},
        {"Win_Sound1", Role::Win}, {"Win_Sound2", Role::Win}, {"Win_Sound3", Role::Win},
        {"Win_Sound4", Role::Win}, {"Win_Sound5", Role::Win}, {"s_win", Role::Win}, {"s_win2", Role::Win},
        {"No_Sound", Role::No}, {"s_lose", Role::No},
        {"Base_Sound", Role::Effect}, {"Bottle_Sound", Role::Effect}, {"Bowl_Sound", Role::Effect},
        {"Butter_Sound", Role::Effect}, {"CB_Sound", Role::Effect}, {"Coconut_Oil_Sound", Role::Effect},
        {"Enter", Role::Effect}, {"Entry", Role::Effect}, {"GB_Sound", Role::Effect},
        {"Glycerine_Sound", Role::Effect}, {"Hi_Sound", Role::Effect}, {"Jug1_Sound", Role::Effect},
        {"Jug2_Sound", Role::Effect}, {"Mask_Sound", Role::Effect}, {"Oil_Sound", Role::Effect},
        {"Oven_Sound", Role::Effect}, {"Powder_Sound", Role::Effect}, {"Shower_Sound", Role::Effect},
        {"Soap_Sound", Role::Effect}, {"Spoon_Sound", Role::Effect}, {"Spoon_Sound2", Role::Effect},
        {"St_Sound", Role::Effect}, {"Towel_Sound", Role::Effect}, {"Water_Sound", Role::Effect},
        {"Wax_Sound", Role::Effect}, {"eatingsound", Role::Effect}, {"s_bin", Role::Effect},
        {"s_coin", Role::Effect}, {"s_customer_come", Role::Effect}, {"s_fries", Role::Effect},
        {"s_fry", Role::Effect}, {"s_heart", Role::Effect}, {"s_machine", Role::Effect},
        {"s_match", Role::Effect}, {"s_order", Role::Effect}, {"s_pour", Role::Effect},
        {"s_ready", Role::Effect}, {"s_sause", Role::Effect}, {"s_serve_move", Role::Effect},
    };
    return table;
}

// Filled by position in measured, so field order matters. The loudness starts empty because it is
// computed from the samples once they are stored here.
struct Measured {
    Role role;
    bool loops;
    std::vector<std::int16_t> pcm;
    Loudness loudness;
};

// Every description rendered and measured once for the whole suite.
const std::map<std::string, Measured>& measured() {
    static const std::map<std::string, Measured> all = [] {
        std::map<std::string, Measured> m;
        for (const auto& entry : std::filesystem::directory_iterator(audio_dir)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = entry.path().stem().string();
            const auto d = read(name);
            auto role = roles().find(name);
            // A sound with no row is measured as an Effect, leaving the missing row to the test
            // that looks for it. A tune counts as looping even without a loop flag, which sends it
            // to the seam checks.
            Measured s{role == roles().end() ? Role::Effect : role->second, d.contains("tune") || d.value("loop", false),
                       render_sound(d), {}};
            s.loudness = measure_loudness(s.pcm, synth_sample_rate, s.loops);
            m.emplace(name, std::move(s));
        }
        return m;
    }();
    return all;
}

// Level of a stretch of samples in dB relative to full scale. Indexes wrap, so a window that
// starts just before the end carries on at the beginning, as a loop does when played. Neither the
// samples nor count may be empty or zero. The 1e-20 puts pure silence at -200 dB instead of minus
// infinity.
double rms_db(const std::vector<std::int16_t>& pcm, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double v = pcm[(from + i) % pcm.size()] / 32768.0;
        sum += v * v;
    }
    return 10 * std::log10(sum / static_cast<double>(count) + 1e-20);
}

TEST(SoundContent, EverySoundTheScenesNameExistsAndHasARole) {
    for (const auto& [name, role] : roles())
        EXPECT_TRUE(std::filesystem::exists(audio_dir / (name + ".json"))) << name;
    for (const auto& [name, sound] : measured()) EXPECT_TRUE(roles().count(name)) << name << " needs a row in roles()";
}

// The loudness contract: every effect well above the music under it, a "no" softer than any
// win, nothing near full scale, no clicks, and something left on a phone's speaker.
TEST(SoundContent, EverySoundMeetsTheLoudnessContract) {
    // Both reference levels need a full pass first, because a sound may come before the music or
    // wins it is compared with.
    double loudest_music = -200, softest_win = 0;
    for (const auto& [name, s] : measured()) {
        if (s.role == Role::Music) loudest_music = std::max(loudest_music, s.loudness.integrated);
        if (s.role == Role::Win) softest_win = std::min(softest_win, s.loudness.momentary_max);
    }
    struct Band {
        double low, high;
    };
    // The relative rules below can be tighter than these bands. Wins stop at -17 and a No stays 3
    // under the softest, so it reaches -20 at most; it must also be 4 above the loudest music,
    // which holds music to -24 although its band runs to -23.5.
    const std::map<Role, Band> bands = {{Role::Effect, {-21, -17}}, {Role::Win, {-21, -17}},
                                        {Role::No, {-21, -17}},     {Role::Tap, {-24, -17}},
                                        {Role::Music, {-26.5, -23.5}}};
    for (const auto& [name, s] : measured()) {
        SCOPED_TRACE(name);
        // Stops the test, because front, back and the wrapping index need at least one sample.
        ASSERT_FALSE(s.pcm.empty());
        const Loudness& l = s.loudness;
        const Band band = bands.at(s.role);
        if (s.role == Role::Music) {
            EXPECT_GE(l.integrated, band.low);
            EXPECT_LE(l.integrated, band.high);
            EXPECT_LE(l.integrated - l.integrated_hp, 8.0) << "the tune vanishes on a phone";
        } else {
            EXPECT_GE(l.momentary_max, band.low);
            EXPECT_LE(l.momentary_max, band.high);
            EXPECT_LE(l.momentary_max - l.momentary_max_hp, 6.0) << "the sound vanishes on a phone";
            // A short tap is measured over a 400 ms window that is mostly silence: it reads
            // lower than it sounds, so it alone may sit close to the music.
            if (s.role != Role::Tap) EXPECT_GE(l.momentary_max, loudest_music + 4) << "drowned by the music";
        }
        if (s.role == Role::No) EXPECT_LE(l.momentary_max, softest_win - 3) << "a \"no\" louder than a win";
        EXPECT_LE(l.true_peak_dbfs, -1.0);
        EXPECT_LT(std::abs(l.dc), 2e-3) << "DC offset";  // -54 dBFS
        // Clicks: a one-shot starts from silence and goes back to it.
        if (!s.loops) {
            EXPECT_LT(std::abs(int{s.pcm.front()}), 0.01 * 32767) << "starts with a click";
            int tail = 0;
            // The last 220 samples are about 5 ms at 44100 a second. Taking the smaller of 220 and
            // the size keeps the unsigned subtraction from wrapping on a shorter sound.
            for (size_t i = s.pcm.size() - std::min<size_t>(s.pcm.size(), 220); i < s.pcm.size(); ++i)
                tail = std::max(tail, std::abs(int{s.pcm[i]}));
            EXPECT_LT(tail, 0.01 * 32767) << "ends abruptly";
        } else {
            // The seam: no jump larger than the sound makes anywhere else, and its level (50 ms
            // windows within 150 ms of it) no further than 1 dB outside what the rest spans.
            int largest_step = 0;
            // The largest step inside the sound is the yardstick for the step from its last sample
            // back to its first, so a noisy loop may jump further there than a smooth one.
            for (size_t i = 1; i < s.pcm.size(); ++i)
                largest_step = std::max(largest_step, std::abs(s.pcm[i] - s.pcm[i - 1]));
            EXPECT_LE(std::abs(s.pcm.front() - s.pcm.back()), largest_step) << "clicks at the seam";
            // Counted in samples: at 44100 a second the window is 2205 and the zone 6615. A loop
            // needs 2 * 6615 + 2205 = 15435 samples, about 0.35 s, to have one window clear of
            // both ends; with none, low stays at 1e9 and the dip check fails.
            const size_t window = synth_sample_rate / 20, zone = 3 * window, n = s.pcm.size();
            double low = 1e9, high = -1e9, seam_low = 1e9, seam_high = -1e9;
            for (size_t at = zone; at + zone + window <= n; at += window / 2) {
                low = std::min(low, rms_db(s.pcm, at, window));
                high = std::max(high, rms_db(s.pcm, at, window));
            }
            // These windows run past the end into the opening through the wrap in rms_db, the last
            // one ending about 150 ms in.
            for (size_t at = n - zone; at <= n + zone - window; at += window / 2) {
                seam_low = std::min(seam_low, rms_db(s.pcm, at, window));
                seam_high = std::max(seam_high, rms_db(s.pcm, at, window));
            }
            EXPECT_GE(seam_low, low - 1.0) << "the level dips at the seam";
            EXPECT_LE(seam_high, high + 1.0) << "the level jumps at the seam";
        }
    }
}

TEST(SoundContent, LongSoundsLastAsLongAsTheGameExpects) {
    for (const auto& [name, role] : roles()) {
        if (role != Role::Music) continue;
        const double music = sound_duration(read(name));
        EXPECT_GE(music, 60) << name << ": a short tune repeats too often";
        EXPECT_LE(music, 120) << name;
    }
    EXPECT_NEAR(sound_duration(read("Shower_Sound")), 3.0, 0.01);
    EXPECT_NEAR(sound_duration(read("Bowl_Sound")), 2.5, 0.01);
    for (const char* looping : {"Shower_Sound", "Soap_Sound", "Towel_Sound", "Spoon_Sound"})
        EXPECT_TRUE(read(looping).value("loop", false)) << looping;
}

// Taps sit in G major pentatonic and wins in G major, the key of every tune; a tune says its
// key with every note it plays.
TEST(SoundContent, TapsAndWinsAreInTheMusicsKey) {
    // Semitones above C: 7 is G, 9 A, 11 B, 2 D and 4 E; the major scale adds 0 for C and 6 for F
    // sharp.
    const std::set<int> pentatonic = {7, 9, 11, 2, 4}, major = {7, 9, 11, 0, 2, 4, 6};
    auto pitch_class = [](const std::string& note) {
        const double f = note_frequency(note);
        // Counts semitones from A4, then folds them so that C is 0 and A is 9. C4 is -9, and the
        // remainder keeps that sign, hence the added 12: -9 + 12 + 9 = 12, which folds to 0.
        return (static_cast<int>(std::lround(12 * std::log2(f / 440.0))) % 12 + 12 + 9) % 12;
    };
    for (const auto& [sound, role] : roles()) {
        if (role != Role::Tap && role != Role::Win && role != Role::Music) continue;
        const std::string& name = sound;  // a lambda may not take a structured binding (clang 14)
        const auto d = read(name);
        const std::set<int>& key = role == Role::Tap ? pentatonic : major;
        int notes = 0;
        auto check = [&](const std::string& note) {
            // Counted so that a sound with no pitched note fails at the end instead of passing
            // unchecked.
            ++notes;
            EXPECT_TRUE(key.count(pitch_class(note))) << name << ": " << note << " is out of key";
        };
        if (d.contains("tune")) {
            for (const auto& v : d["tune"]["voices"])
                if (v.value("wave", "") != "noise")
                    for (const auto& n : v["notes"]) {
                        const std::string text = n.get<std::string>();
                        const std::string pitches = text.substr(0, text.find(':'));
                        // Splits a chord at its plus signs: C4+E4+G4:2 has already lost its :2,
                        // and C4, E4 and G4 are checked in turn. A rest has no pitch and skips the
                        // loop.
                        for (size_t from = 0; pitches != "R" && from <= pitches.size();) {
                            const auto plus = pitches.find('+', from);
                            check(pitches.substr(from, plus - from));
                            if (plus == std::string::npos) break;
                            from = plus + 1;
                        }
                    }
        } else {
            for (const auto& seg : d["segments"]) {
                if (seg.value("wave", "") == "noise") continue;
                EXPECT_TRUE(seg.contains("note")) << name << ": a tonal segment names its note";
                if (seg.contains("note")) check(seg["note"].get<std::string>());
            }
        }
        EXPECT_GT(notes, 0) << name;
    }
}

}  // namespace
}  // namespace tinsel
