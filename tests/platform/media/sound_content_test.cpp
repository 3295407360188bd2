#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/media/synth.h"

namespace tinsel {
namespace {

const std::filesystem::path audio_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content/audio";

nlohmann::json read(const std::string& name) {
    std::ifstream in(audio_dir / (name + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(SoundContent, EverySoundTheScenesNameExists) {
    const char* names[] = {"Bg_Sound", "Button1", "Button2", "Button3", "Button4", "Button5",
                           "Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4", "Win_Sound5",
                           "Down_Sound", "Up_Sound", "Shower_Sound", "Soap_Sound", "Towel_Sound",
                           "Mask_Sound", "Hi_Sound", "Enter", "Entry", "Bottle_Sound", "Water_Sound",
                           "Base_Sound", "CB_Sound", "GB_Sound", "St_Sound", "Bowl_Sound",
                           "Spoon_Sound", "Spoon_Sound2", "eatingsound", "Click"};
    for (const char* name : names) EXPECT_TRUE(std::filesystem::exists(audio_dir / (std::string(name) + ".json"))) << name;
}

TEST(SoundContent, EveryDescriptionRendersSoftlyAndLoopsWithoutAClick) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(audio_dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string name = entry.path().stem().string();
        const auto d = read(name);
        std::string error;
        const auto pcm = render_sound(d, &error);
        ASSERT_FALSE(pcm.empty()) << name << ": " << error;
        int peak = 0;
        for (auto s : pcm) peak = std::max(peak, std::abs(int{s}));
        // Quiet enough for a child's ears next to the music, loud enough to be heard.
        EXPECT_LE(peak, 0.6 * 32767) << name;
        EXPECT_GE(peak, 0.05 * 32767) << name;
        EXPECT_GT(sound_duration(d), 0.02) << name;
        EXPECT_LT(sound_duration(d), 30.5) << name;
        if (d.value("loop", false)) {
            // Looping seam: the last sample flows into the first.
            EXPECT_LT(std::abs(pcm.back() - pcm.front()), 0.1 * 32767) << name;
        } else {
            EXPECT_LT(std::abs(int{pcm.back()}), 0.02 * 32767) << name << " ends abruptly";
        }
    }
    EXPECT_GE(files, 31);
}

TEST(SoundContent, LongSoundsLastAsLongAsTheGameExpects) {
    const double music = sound_duration(read("Bg_Sound"));
    EXPECT_GE(music, 16);
    EXPECT_LE(music, 30);
    EXPECT_NEAR(sound_duration(read("Shower_Sound")), 3.0, 0.01);
    EXPECT_NEAR(sound_duration(read("Bowl_Sound")), 2.5, 0.01);
    for (const char* looping : {"Bg_Sound", "Shower_Sound", "Soap_Sound", "Towel_Sound", "Spoon_Sound"})
        EXPECT_TRUE(read(looping).value("loop", false)) << looping;
}

}  // namespace
}  // namespace tinsel
