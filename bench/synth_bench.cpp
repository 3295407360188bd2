// What a tune costs to render at load (on the preparer's thread): each family's tune, and a
// 120 s one (the longest a description may be) made of the longest tune looped.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/media/synth.h"

namespace {

nlohmann::json tune(const char* name) {
    std::ifstream in(std::string(TINSEL_SOURCE_DIR) + "/content/audio/" + name + ".json");
    return nlohmann::json::parse(in);
}

const char* const tunes[] = {"Bg_Sound", "Bg_Sound_Makeover", "Bg_Sound_Kitchen"};

void BM_RenderTune(benchmark::State& state) {
    const auto d = tune(tunes[state.range(0)]);
    state.SetLabel(tunes[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(tinsel::render_sound(d));
    state.counters["seconds"] = tinsel::sound_duration(d);
}
BENCHMARK(BM_RenderTune)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Every voice's notes repeated until the tune lasts 120 s.
void BM_RenderTune120s(benchmark::State& state) {
    auto d = tune("Bg_Sound_Kitchen");
    const double once = tinsel::sound_duration(d);
    const double wanted = 119.5;
    for (auto& v : d["tune"]["voices"]) {
        const auto notes = v["notes"];
        nlohmann::json longer = nlohmann::json::array();
        double beats = 0, per_pass = 0;
        for (const auto& n : notes) per_pass += std::stod(n.get<std::string>().substr(n.get<std::string>().find(':') + 1));
        const double need = per_pass * wanted / once;
        while (beats + 1e-9 < need)
            for (const auto& n : notes) {
                const std::string text = n.get<std::string>();
                const double b = std::stod(text.substr(text.find(':') + 1));
                if (beats + b > need + 1e-9) {
                    if (need - beats > 1e-6) longer.push_back("R:" + std::to_string(need - beats));
                    beats = need;
                    break;
                }
                longer.push_back(text);
                beats += b;
            }
        v["notes"] = longer;
    }
    state.counters["seconds"] = tinsel::sound_duration(d);
    for (auto _ : state) benchmark::DoNotOptimize(tinsel::render_sound(d));
}
BENCHMARK(BM_RenderTune120s)->Unit(benchmark::kMillisecond);

}  // namespace
