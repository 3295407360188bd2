#include "platform/media/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace tinsel {
namespace {

using nlohmann::json;

int zero_crossings(const std::vector<std::int16_t>& pcm, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < pcm.size(); ++i)
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++n;
    return n;
}

int peak(const std::vector<std::int16_t>& pcm, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < to && i < pcm.size(); ++i) p = std::max(p, std::abs(int{pcm[i]}));
    return p;
}

TEST(Synth, DurationFollowsSegmentsRepeatsLayersAndTunes) {
    struct Case {
        const char* description;
        double seconds;
    } cases[] = {
        {R"({"segments": [{"duration": 0.1}, {"duration": 0.25}]})", 0.35},
        {R"({"segments": [{"duration": 0.1, "repeat": 3, "gap": 0.05}]})", 0.4},
        {R"({"segments": [{"duration": 0.5}, {"at": 0.1, "duration": 0.2}]})", 0.5},
        {R"({"segments": [{"duration": 0.2}, {"delay": 0.3, "duration": 0.2}]})", 0.7},
        {R"({"loop": true, "length": 3, "segments": [{"wave": "noise", "duration": 3.05}]})", 3.0},
        {R"({"tune": {"tempo": 120, "voices": [{"notes": ["C4:1", "R:1", "E4:2"]},
                                               {"notes": ["C3:2"]}]}})", 2.0},
    };
    for (const auto& c : cases) {
        const json d = json::parse(c.description);
        EXPECT_NEAR(sound_duration(d), c.seconds, 1e-9) << c.description;
        EXPECT_EQ(render_sound(d).size(), static_cast<size_t>(std::llround(c.seconds * synth_sample_rate)))
            << c.description;
    }
}

TEST(Synth, ToneHasItsPitchAndSweepsBetweenFrequencies) {
    auto steady = render_sound(json::parse(
        R"({"volume": 0.5, "segments": [{"wave": "sine", "freq": 440, "duration": 1.0}]})"));
    ASSERT_EQ(steady.size(), 44100u);
    EXPECT_NEAR(zero_crossings(steady, 0, steady.size()), 880, 4);

    auto sweep = render_sound(json::parse(
        R"({"segments": [{"wave": "triangle", "freq": 200, "freq_end": 800, "duration": 1.0}]})"));
    const int early = zero_crossings(sweep, 0, 4410), late = zero_crossings(sweep, 39690, 44100);
    EXPECT_NEAR(early, 2 * 200 * 0.1, 6);
    EXPECT_NEAR(late, 2 * 760 * 0.1, 12);
}

TEST(Synth, VolumeAndEnvelopeKeepItSoftWithoutClicks) {
    auto pcm = render_sound(json::parse(R"({"volume": 0.4, "segments": [
        {"wave": "square", "note": "A4", "duration": 0.5, "attack": 0.05, "release": 0.1}]})"));
    ASSERT_FALSE(pcm.empty());
    EXPECT_LE(peak(pcm), 0.42 * 32767);
    EXPECT_GE(peak(pcm), 0.3 * 32767);
    EXPECT_LT(std::abs(int{pcm.front()}), 200);  // starts from silence
    EXPECT_LT(std::abs(int{pcm.back()}), 200);   // and returns to it
    EXPECT_LT(peak(pcm, 0, 220), peak(pcm, 4000, 8000) / 4);  // the attack ramps up

    // Loud layers are squashed, never wrapped round into a crackle.
    auto loud = render_sound(json::parse(R"({"volume": 1.0, "segments": [
        {"wave": "saw", "freq": 300, "duration": 0.2, "volume": 1},
        {"at": 0, "wave": "saw", "freq": 300, "duration": 0.2, "volume": 1},
        {"at": 0, "wave": "saw", "freq": 300, "duration": 0.2, "volume": 1}]})"));
    EXPECT_LE(peak(loud), 32767);
    for (size_t i = 1; i < loud.size(); ++i) ASSERT_LT(std::abs(loud[i] - loud[i - 1]), 40000);
}

TEST(Synth, NoiseIsReproducibleAndFilterable) {
    const json d = json::parse(R"({"segments": [{"wave": "noise", "duration": 0.3, "lowpass": 800}]})");
    EXPECT_EQ(render_sound(d), render_sound(d));
    auto raw = render_sound(json::parse(R"({"segments": [{"wave": "noise", "duration": 0.3}]})"));
    // A low-passed noise crosses zero far less often than white noise.
    EXPECT_LT(zero_crossings(render_sound(d), 0, 13000), zero_crossings(raw, 0, 13000) / 3);
}

TEST(Synth, LoopingTuneWrapsItsTailToTheStart) {
    // The first beat is a rest; the last note rings past the end, and that ring must be heard
    // at the start of the loop rather than cut off.
    auto pcm = render_sound(json::parse(R"({"tune": {"tempo": 60, "voices": [
        {"wave": "sine", "release": 0.3, "legato": 1.0, "notes": ["R:1", "A4:1"]}]}})"));
    ASSERT_EQ(pcm.size(), 2u * 44100);
    EXPECT_GT(peak(pcm, 0, 4410), 1000);
    EXPECT_LT(peak(pcm, 22050, 44100 - 100), 100);  // mid-rest stays quiet

    auto chord = render_sound(json::parse(
        R"({"tune": {"tempo": 120, "voices": [{"notes": ["C4+E4+G4:2"]}]}})"));
    EXPECT_EQ(chord.size(), 44100u);
}

TEST(Synth, MalformedDescriptionsReportWhyAndRenderNothing) {
    const char* bad[] = {
        R"([1, 2])",
        R"({})",
        R"({"segments": []})",
        R"({"segments": [{"wave": "kazoo", "duration": 1}]})",
        R"({"segments": [{"duration": -1}]})",
        R"({"segments": [{"note": "H9", "duration": 1}]})",
        R"({"segments": [{"duration": 1}], "tune": {}})",
        R"({"segments": [{"duration": 500}]})",
        R"({"tune": {"voices": [{"notes": ["C4:x"]}]}})",
        R"({"tune": {"voices": [{"notes": ["Q4:1"]}]}})",
        R"({"tune": {"tempo": 0, "voices": [{"notes": ["C4"]}]}})",
        R"({"segments": [{"duration": "long"}]})",
        R"({"segments": [{"instrument": "kazoo", "duration": 1}]})",
        R"({"segments": [{"duration": 1, "overtones": [[2.76, 0.5, -1]]}]})",
        R"({"segments": [{"duration": 1, "overtones": [[0, 0.5]]}]})",
    };
    for (const char* text : bad) {
        std::string error;
        const json d = json::parse(text);
        EXPECT_TRUE(render_sound(d, &error).empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(sound_duration(d), 0) << text;
    }
}

// A note heard more than once is made once and added where it sounds; a short sound asking for
// a very long note (rung far past its own end) makes only the part that is heard.
TEST(Synth, ARepeatedNoteLongerThanTheSoundIsMadeOnlyAsFarAsTheSoundGoes) {
    const json d = json::parse(R"({"length": 0.2, "segments": [{"wave": "sine", "freq": 880, "duration": 200000, "repeat": 2}]})");
    std::string error;
    const auto pcm = render_sound(d, &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(pcm.size(), static_cast<size_t>(std::llround(0.2 * synth_sample_rate)));
    EXPECT_GT(peak(pcm), 1000);
}

// Energy at one frequency (Goertzel), relative to full scale.
double level_at(const std::vector<std::int16_t>& pcm, double hz, size_t from, size_t count) {
    const double w = 2 * 3.14159265358979 * hz / synth_sample_rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + count && i < pcm.size(); ++i) {
        const double s0 = pcm[i] / 32768.0 + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(count);
}

TEST(Synth, StruckInstrumentsRingDownWithInharmonicPartials) {
    const double f = 784;  // G5
    auto glock = render_sound(json::parse(
        R"({"volume": 0.5, "segments": [{"instrument": "glockenspiel", "note": "G5", "duration": 1.6}]})"));
    ASSERT_FALSE(glock.empty());
    const size_t window = 4410;
    // The bar's first overtone sits at 2.76 times the note, not on a harmonic.
    EXPECT_GT(level_at(glock, f * 2.76, 0, window), 20 * level_at(glock, f * 2.5, 0, window));
    EXPECT_GT(level_at(glock, f * 2.76, 0, window), 5 * level_at(glock, f * 3.0, 0, window));
    // It rings on for about its ring time, the high partial dying first.
    const double early = level_at(glock, f, 0, window), late = level_at(glock, f, 44100, window);
    EXPECT_GT(late, early / 100);
    EXPECT_LT(late, early / 5);
    EXPECT_LT(level_at(glock, f * 2.76, 44100, window) / level_at(glock, f * 2.76, 0, window), late / early);
    // A voice's own keys override its instrument's: a shorter ring is quiet sooner.
    auto damped = render_sound(json::parse(
        R"({"volume": 0.5, "segments": [{"instrument": "glockenspiel", "ring": 0.2, "note": "G5", "duration": 1.6}]})"));
    EXPECT_LT(peak(damped, 22050, 26000), peak(glock, 22050, 26000) / 20);
    // In a tune a struck note rings past its slot (undamped), and is wrapped round the loop.
    auto tune = render_sound(json::parse(R"({"tune": {"tempo": 120, "voices": [
        {"instrument": "celesta", "notes": ["G5:0.5", "R:1.5"]}]}})"));
    EXPECT_GT(peak(tune, 22050, 26000), 300);
}

TEST(Synth, NoteNamesMapToEqualTemperament) {
    EXPECT_NEAR(note_frequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(note_frequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(note_frequency("C#5"), note_frequency("Db5"), 1e-9);
    EXPECT_NEAR(note_frequency("A5"), 880.0, 1e-9);
    EXPECT_NEAR(note_frequency("B3") * std::pow(2.0, 1.0 / 12), note_frequency("C4"), 1e-9);
    for (const char* bad : {"", "A", "H4", "A#", "C4x", "Cb"}) EXPECT_LE(note_frequency(bad), 0) << bad;
}

}  // namespace
}  // namespace tinsel
