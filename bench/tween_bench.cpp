// The scene's tween step beside tweeny (Debian's libtweeny-dev) on the same 10,000 tweens:
// a float (a sprite's alpha) and a vector (a local position), endless, eased, written back to
// the same objects each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/game/game.h"

#if __has_include(<tweeny/tweeny.h>)
#include <tweeny/tweeny.h>
// Set only when the header is found, so without tweeny the Tinsel benchmarks still build and run
// by themselves.
#define TINSEL_HAVE_TWEENY 1
#endif

using namespace tinsel;

namespace {

constexpr int tween_count = 10000;
constexpr double step_dt = 1.0 / 60.0;

// Each benchmark builds its own Field, a game whose scene holds 10,000 objects with a sprite each.
// The pointers in objects lead into that scene, so they hold only as long as game keeps it.
struct Field {
    std::unique_ptr<Game> game;
    std::vector<SceneObject*> objects;
    Field() {
        GameConfig c;
        c.fresh = c.quiet = true;
        game = std::make_unique<Game>(c);
        Scene& s = game->install_scene(std::make_unique<Scene>(*game, "Bench", -1));
        s.tweens().reserve(tween_count);
        for (int i = 0; i < tween_count; ++i) {
            SceneObject& o = s.create("T" + std::to_string(i));
            o.add_sprite();
            objects.push_back(&o);
        }
    }
    Tweens& tweens() { return game->scene().tweens(); }
};

// Arg 1: InOutSine (both libraries spend most of the step in cos); arg 0: linear, the step's
// own overhead.
void BM_FloatTweens_Tinsel(benchmark::State& state) {
    Field f;
    Ease ease = state.range(0) ? Ease::InOutSine : Ease::Linear;
    // Endless restarts keep the load constant however many iterations the library picks; tweens
    // that ended would leave later frames with less to do.
    for (SceneObject* o : f.objects) f.tweens().fade(*o, 0, 0.5).ease(ease).loops(-1, Loop::Restart);
    // Only this loop is timed, so building the field and starting the tweens stay out of the
    // figure. One iteration is one frame of 1/60 s, so a 0.5 s fade restarts about every 30
    // iterations.
    for (auto _ : state) f.tweens().update(step_dt);
    // Counts tweens, not frames, so the items per second compare directly across the benchmarks.
    state.SetItemsProcessed(state.iterations() * tween_count);
}
BENCHMARK(BM_FloatTweens_Tinsel)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_VectorTweens_Tinsel(benchmark::State& state) {
    Field f;
    for (SceneObject* o : f.objects) f.tweens().move_local(*o, {1, 2, 0}, 0.5).ease(Ease::InOutSine).loops(-1, Loop::Restart);
    for (auto _ : state) f.tweens().update(step_dt);
    state.SetItemsProcessed(state.iterations() * tween_count);
}
BENCHMARK(BM_VectorTweens_Tinsel)->Unit(benchmark::kMicrosecond);

#ifdef TINSEL_HAVE_TWEENY
// tweeny counts whole milliseconds: 16 per frame over 500.
void BM_FloatTweens_Tweeny(benchmark::State& state) {
    Field f;
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(tween_count);
    for (int i = 0; i < tween_count; ++i) {
        auto t = tweeny::from(1.0f).to(0.0f).during(500);
        if (state.range(0)) t.via(tweeny::easing::sinusoidalInOut);
        else t.via(tweeny::easing::linear);
        tweens.push_back(t);
    }
    for (auto _ : state) {
        for (int i = 0; i < tween_count; ++i) {
            auto& t = tweens[i];
            float a = t.step(16);
            // A tweeny tween stops at its end, so the restart is done by hand. Steps of 16 reach
            // 496 after 31 frames and the end on the 32nd; a was read before seek(0), so the end
            // value is still written.
            if (t.progress() >= 1.0f) t.seek(0);
            f.objects[i]->sprite()->tint.a = a;
        }
    }
    state.SetItemsProcessed(state.iterations() * tween_count);
}
BENCHMARK(BM_FloatTweens_Tweeny)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_VectorTweens_Tweeny(benchmark::State& state) {
    Field f;
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(tween_count);
    for (int i = 0; i < tween_count; ++i)
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f).to(1.0f, 2.0f, 0.0f).during(500).via(tweeny::easing::sinusoidalInOut));
    for (auto _ : state) {
        for (int i = 0; i < tween_count; ++i) {
            auto& t = tweens[i];
            // Three values of one type come back as an array, hence the indexing below.
            auto v = t.step(16);
            if (t.progress() >= 1.0f) t.seek(0);
            f.objects[i]->set_local_position({v[0], v[1], v[2]});
        }
    }
    state.SetItemsProcessed(state.iterations() * tween_count);
}
BENCHMARK(BM_VectorTweens_Tweeny)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
