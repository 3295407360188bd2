// The spa's frame cost while a tool is scrubbed over the face (1,532 spots in the scene).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "alloc_count.h"
#include "makeover/Christmas_Spa_Script.h"
#include "platform/content/json_text.h"
#include "platform/game/game.h"

using namespace tinsel;

namespace {

constexpr double spa_dt = 1.0 / 60.0;

struct Spa {
    std::unique_ptr<Game> game;
    Christmas_Spa_Script* spa = nullptr;

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->tick(spa_dt);
    }
    Vec2 screen(Vec2 world) { return game->input().world_to_screen(world, game->scene()); }

    /// A fresh spa, nothing in hand.
    void open() {
        ask();
        frames(1);
        spa = game->scene().find_behaviour<Christmas_Spa_Script>();
    }
    /// A fresh game with scene `index` (the spa) asked for: the next frame loads it.
    void ask(int index = 3) {
        GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content";
        c.fresh = c.quiet = true;
        c.seeded = true;
        game.reset();
        game = std::make_unique<Game>(c);
        game->scenes().load(index);
    }
    /// A fresh spa with the soap in hand, as the child has it after pressing the soap button.
    void arm_soap() {
        open();
        spa->soap_btn();
        frames(20);
        SceneObject* soap = game->scene().find("Soap");
        game->input().push(Input::Kind::Down, screen(soap->hitbox_rect().centre()));
        frames(1);
    }
};

// The pointer zigzags over the face in 0.05-unit steps, one move a frame; the soap takes the
// spots its tip touches. When the treatment completes the scene is built again (not timed).
void BM_SpaScrubFrame(benchmark::State& state) {
    Spa s;
    s.arm_soap();
    std::vector<Vec2> path;
    for (int row = 0; row <= 45; ++row)
        for (int c = 0; c <= 50; ++c) path.push_back({-1.25 + 0.05 * (row % 2 ? 50 - c : c), 0.8 - 0.05 * row});
    // The press point is the soap's resting centre; the tip sits 0.06 above it.
    Vec2 grip = s.game->input().pointer_world();
    Vec2 tip = s.game->scene().find("Soap")->hitbox_rect().centre();
    std::size_t i = 0;
    std::size_t rebuilt = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (s.spa->soap_helper || i == path.size()) {
            state.PauseTiming();
            s.arm_soap();
            grip = s.game->input().pointer_world();
            tip = s.game->scene().find("Soap")->hitbox_rect().centre();
            i = 0;
            ++rebuilt;
            state.ResumeTiming();
        }
        bench::AllocationWindow w;
        s.game->input().push(Input::Kind::Move, s.screen(grip + (path[i++] - tip)));
        s.game->tick(spa_dt);
        allocations += w.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["spots_taken"] = s.spa->soap_count;
    state.counters["rebuilt"] = static_cast<double>(rebuilt);
}
BENCHMARK(BM_SpaScrubFrame)->Unit(benchmark::kMicrosecond);

// Frames of a settled scene, counting the heap allocations each makes (goal: none).
template <class Arm>
void steady_frames(benchmark::State& state, Arm arm) {
    Spa s;
    arm(s);
    s.frames(120);  // let the entrance tweens and sounds finish
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationWindow w;
        s.game->tick(spa_dt);
        allocations += w.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The same scene with the soap held still: the floor the scrubbing cost sits on.
void BM_SpaHoldingFrame(benchmark::State& state) {
    steady_frames(state, [](Spa& s) { s.arm_soap(); });
}
BENCHMARK(BM_SpaHoldingFrame)->Unit(benchmark::kMicrosecond);

// The spa with nothing in hand.
void BM_SpaIdleFrame(benchmark::State& state) {
    steady_frames(state, [](Spa& s) { s.open(); });
}
BENCHMARK(BM_SpaIdleFrame)->Unit(benchmark::kMicrosecond);

// The spa's first load in a fresh game (nothing of its art, sounds or scene seen yet), as
// `tinsel bench` times it: the frame that ends the loading screen, reads the file, builds
// ~1,800 objects and starts their behaviours.
void BM_SpaFirstLoad(benchmark::State& state) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Spa s;
        s.ask(2);  // the loading screen before it
        s.frames(1);
        s.game->scenes().load(3);
        state.ResumeTiming();
        bench::AllocationWindow w;
        s.frames(1);
        allocations += w.count();
        state.PauseTiming();
        s.game.reset();
        state.ResumeTiming();
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpaFirstLoad)->Unit(benchmark::kMillisecond);

// Spa.json from memory into a tree and freed: nlohmann's parser (0) and the game's (1); and
// into the flat document a scene load reads (2), which builds no tree.
void BM_SpaParse(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(TINSEL_SOURCE_DIR) / "content/scenes/Spa.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        if (state.range(0) == 2) {
            JsonDoc doc;
            doc.read(text);
            benchmark::DoNotOptimize(doc.root().count);
            continue;
        }
        auto j = state.range(0) ? parse_json(text) : nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_SpaParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
