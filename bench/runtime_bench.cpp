// Runtime costs: tweens per frame, overlaps of a dragged tool, loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

#include "platform/game/game.h"

using namespace tinsel;

namespace {

constexpr double frame_dt = 1.0 / 60.0;

GameConfig quiet_config(const std::filesystem::path& content = {}) {
    GameConfig c;
    c.content_dir = content;
    c.fresh = true;
    c.quiet = true;
    return c;
}

// 10,000 endless tweens of mixed properties, as a busy scene would run them; one frame each.
void BM_TweensPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Game game(quiet_config());
    Scene& s = game.install_scene(std::make_unique<Scene>(game, "Bench", -1));
    s.tweens().reserve(count);
    for (int i = 0; i < count; ++i) {
        SceneObject& o = s.create("T" + std::to_string(i));
        o.add_sprite();
        switch (i % 4) {
            case 0: s.tweens().move_local(o, {1, 2, 0}, 0.7).loops(-1, Loop::Yoyo); break;
            case 1: s.tweens().scale(o, 1.2, 0.4).ease(Ease::OutBack).loops(-1, Loop::Yoyo); break;
            case 2: s.tweens().rotate_local(o, {0, 0, 90}, 1.1).loops(-1, Loop::Restart); break;
            default: s.tweens().fade(o, 0, 0.5).ease(Ease::InOutSine).loops(-1, Loop::Yoyo); break;
        }
    }
    for (auto _ : state) s.tweens().update(frame_dt);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(s.tweens().size());
}
BENCHMARK(BM_TweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,500 small spot hit boxes in a 60 x 25 grid, and a tool box to drag over them.
SceneObject& spot_field(Game& game, bool with_sprites) {
    Scene& s = game.install_scene(std::make_unique<Scene>(game, "Bench", -1));
    for (int i = 0; i < 1500; ++i) {
        SceneObject& spot = s.create("Spot" + std::to_string(i));
        spot.set_local_position({-3 + 0.1 * (i % 60), 1.5 - 0.1 * (i / 60)});
        spot.add_hitbox().size = {0.08, 0.08};
        if (with_sprites) spot.add_sprite();
    }
    SceneObject& tool = s.create("Tool");
    tool.add_hitbox().size = {0.4, 0.4};
    return tool;
}

// One tool hit box dragged over 1,500 spot hit boxes: the overlap pass of one frame.
void BM_OverlapDragOverSpots(benchmark::State& state) {
    Game game(quiet_config());
    SceneObject& tool = spot_field(game, false);
    Scene& s = game.scene();
    s.overlaps().update(s);
    std::vector<Vec2> path;
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 60; ++c) path.push_back({-3 + 0.1 * (row % 2 ? 59 - c : c), 1.5 - 0.1 * row});
    std::size_t step = 0;
    std::size_t begun = 0;
    for (auto _ : state) {
        tool.set_local_position(path[step++ % path.size()]);
        s.overlaps().update(s);
        begun += s.overlaps().pair_count();
    }
    benchmark::DoNotOptimize(begun);
    state.counters["boxes"] = static_cast<double>(s.overlaps().tracked_count());
}
BENCHMARK(BM_OverlapDragOverSpots)->Unit(benchmark::kMicrosecond);

// The reference: every frame, every box's world rectangle against the tool's (what the pass
// would cost if it looked at everything).
void BM_OverlapBruteForceScan(benchmark::State& state) {
    Game game(quiet_config());
    SceneObject& tool = spot_field(game, false);
    const Scene& s = game.scene();
    std::vector<Vec2> path;
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 60; ++c) path.push_back({-3 + 0.1 * (row % 2 ? 59 - c : c), 1.5 - 0.1 * row});
    std::size_t step = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        tool.set_local_position(path[step++ % path.size()]);
        Rect r = std::as_const(tool).hitbox_rect();
        for (auto& root : s.roots()) {
            const SceneObject& o = *root;
            if (&o != &tool && o.hitbox() && o.active_in_hierarchy() && o.hitbox_rect().overlaps(r)) ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_OverlapBruteForceScan)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene (every phase, the overlap pass included).
void BM_FrameWithToolOverSpots(benchmark::State& state) {
    Game game(quiet_config());
    SceneObject& tool = spot_field(game, true);
    game.tick(frame_dt);
    double x = -3;
    for (auto _ : state) {
        x = x > 3 ? -3 : x + 0.05;
        tool.set_local_position({x, 0});
        game.tick(frame_dt);
    }
}
BENCHMARK(BM_FrameWithToolOverSpots)->Unit(benchmark::kMicrosecond);

// A content folder with a generated scene "Big" of `count` objects (sprites, hit boxes,
// children) and its one picture.
std::filesystem::path big_scene_dir(int count) {
    auto dir = std::filesystem::temp_directory_path() / ("tinsel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "art/Bench");
    std::ofstream(dir / "art/Bench/Dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#f6a"/></svg>)";
    std::ofstream(dir / "scenes/table.json") << R"({"indices": ["Big"]})";
    nlohmann::json objects = nlohmann::json::array({{{"name", "Main Camera"}, {"camera", nlohmann::json::object()}}});
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-5, 5);
    int made = 1;
    for (int g = 0; made < count; ++g) {
        nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
        ++made;
        for (int k = 0; k < 9 && made < count; ++k, ++made)
            group["children"].push_back({{"name", "Item" + std::to_string(made)},
                                         {"tag", "item"},
                                         {"position", {pos(rng), pos(rng)}},
                                         {"sprite", {{"asset", "Bench/Dot"}, {"order", k}}},
                                         {"hitbox", nlohmann::json::object()}});
        objects.push_back(group);
    }
    std::ofstream(dir / "scenes/Big.json") << nlohmann::json{{"objects", objects}}.dump();
    return dir;
}

// Reading and building a generated 2,000-object scene file (sprites, hit boxes, children).
void BM_LoadSceneFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto dir = big_scene_dir(count);
    Game game(quiet_config(dir));
    std::size_t objects = 0;
    for (auto _ : state) {
        std::string error;
        auto scene = game.content().read_scene(game, "Big", 0, &error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        objects = 0;
        scene->for_each([&](SceneObject&) { ++objects; });
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(dir / "scenes/Big.json")) / 1024;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor under the scene read: the same file read and parsed by nlohmann alone.
void BM_RawParseSceneFile(benchmark::State& state) {
    auto dir = big_scene_dir(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(dir / "scenes/Big.json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawParseSceneFile)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
