// Heap allocations in the steady frames of the play-throughs (goal: none): every frame from
// half a second after a scene change on, taps, drags and all. The driver's own work between
// frames is not counted, only the game's tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "alloc_count.h"
#include "platform/driver/play.h"
#include "platform/game/game.h"

using namespace tinsel;

namespace {

// At 30, the tick that first shows a new scene and the 30 after it are skipped; the 31st is the
// first one counted.
constexpr int settle_frames = 30;

void BM_PlayThroughSteadyAllocations(benchmark::State& state, const char* play) {
    const auto root = std::filesystem::path(TINSEL_SOURCE_DIR);
    // These totals run across all iterations and are divided by the run count below, while the
    // hooks' own state starts afresh in each.
    std::uint64_t steady = 0, allocating = 0, allocs = 0;
    int failed = 0;
    for (auto _ : state) {
        PlayOptions options;
        options.config.content_dir = root / "content";
        options.config.fresh = options.config.quiet = true;
        options.config.seed = 7;
        options.config.seeded = true;
        std::uint64_t before = 0;
        // Null matches no scene, so the first tick counts as a scene change and play opens with a
        // settling period.
        const Scene* scene = nullptr;
        int since_change = 0;
        options.before_tick = [&](Game&) { before = bench::allocations(); };
        options.after_tick = [&](Game& game) {
            // Taken before anything else in the hook, so the difference spans only what ran since
            // before_tick.
            const std::uint64_t made = bench::allocations() - before;
            if (&game.scene() != scene) {
                scene = &game.scene();
                since_change = 0;
            } else if (++since_change > settle_frames) {
                ++steady;
                // The comparison adds 0 or 1: a frame with 5 allocations adds 1 here and 5 to
                // allocs.
                allocating += made > 0;
                allocs += made;
            }
            return true;
        };
        std::ifstream in(root / "tests/play" / play);
        std::ostringstream out;
        failed += run_play(in, out, options) != 0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["steady_frames"] = static_cast<double>(steady) / runs;
    state.counters["allocating_frames"] = static_cast<double>(allocating) / runs;
    // Averaged over steady frames, not runs; a play with no steady frame reports 0 instead of
    // dividing by zero.
    state.counters["allocs_per_frame"] = steady ? static_cast<double>(allocs) / static_cast<double>(steady) : 0;
    if (failed) state.SkipWithError("the play-through failed");
}

// The name serves as both benchmark label and script file: spa runs spa.play.
#define PLAY_ALLOCS(name) \
    BENCHMARK_CAPTURE(BM_PlayThroughSteadyAllocations, name, #name ".play")->Iterations(1)->Unit(benchmark::kMillisecond)

PLAY_ALLOCS(kitchen_donut_win);
PLAY_ALLOCS(kitchen_burger_win);
PLAY_ALLOCS(kitchen_fish_win);
PLAY_ALLOCS(kitchen_pizza_win);
PLAY_ALLOCS(market_lipstick);
PLAY_ALLOCS(market_eyeshade);
PLAY_ALLOCS(making_chain);
PLAY_ALLOCS(nail_polish_making);
PLAY_ALLOCS(spa);
PLAY_ALLOCS(makeover_makeup_dressup_home);
PLAY_ALLOCS(makeover_nails_home);

}  // namespace
