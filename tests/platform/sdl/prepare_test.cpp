#include "platform/sdl/prepare.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>
#include <thread>

#include "platform/sdl/audio.h"
#include "platform/sdl/renderer.h"
#include "platform/content/registry.h"
#include "platform/sdl/timing.h"
#include "platform/game/game.h"
#include "platform/scene/behaviour.h"

// A hall whose buttons lead to "Shot" (or to "Huge", a scene too big to guess at).
struct Hall_Doors : tinsel::Behaviour {};
TINSEL_BEHAVIOUR(Hall_Doors, t) { t.loads_named({"Huge", "Shot"}); }
// A porch leading to the hall and a lane; the lane leads to "Wide", a picture of a few screens.
struct Porch_Doors : tinsel::Behaviour {};
TINSEL_BEHAVIOUR(Porch_Doors, t) { t.loads_named({"Hall", "Lane"}); }
struct Lane_Gate : tinsel::Behaviour {};
TINSEL_BEHAVIOUR(Lane_Gate, t) { t.loads_named({"Wide"}); }
// A stile whose only way out is the lane, as a splash leads on by itself.
struct Stile_Step : tinsel::Behaviour {};
TINSEL_BEHAVIOUR(Stile_Step, t) { t.loads_named({"Lane"}); }

#include "sdl_fixture.h"

namespace tinsel {
namespace {

GameConfig fixture() { return present_fixture(); }

constexpr int huge_pictures = 6;
const char* const huge_walls =
    R"(, {"name": "W1", "sprite": {"asset": "Test/Red", "size": [60, 30]}})"
    R"(, {"name": "W2", "sprite": {"asset": "Test/Green", "size": [60, 30]}})"
    R"(, {"name": "W3", "sprite": {"asset": "Test/Grey", "size": [60, 30]}})"
    R"(, {"name": "W4", "sprite": {"asset": "Test/White", "size": [60, 30]}})"
    R"(, {"name": "W5", "sprite": {"asset": "Test/Halves", "size": [60, 30]}})"
    R"(, {"name": "W6", "sprite": {"asset": "Test/Dot", "size": [60, 30]}})";

// A fixture content folder with the hall and the huge scene beside the fixture's own.
std::filesystem::path hall_content() {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(TINSEL_SOURCE_DIR) / "tests/fixtures/sdl";
    const fs::path dir = fs::temp_directory_path() / ("tinsel_hall_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const char* sub : {"art", "audio", "materials"}) fs::create_directory_symlink(from / sub, dir / sub);
    fs::copy_file(from / "scenes/Shot.json", dir / "scenes/Shot.json");
    std::ofstream(dir / "scenes/table.json") << R"({"indices": ["Hall", "Shot", "Huge", "Porch", "Lane", "Wide", "Stile"]})";
    std::ofstream(dir / "scenes/Stile.json")
        << R"({"objects": [{"name": "Camera", "camera": {}}, {"name": "Game", "behaviours": ["Stile_Step"]}]})";
    std::ofstream(dir / "scenes/Porch.json")
        << R"({"objects": [{"name": "Camera", "camera": {}}, {"name": "Game", "behaviours": ["Porch_Doors"]}]})";
    std::ofstream(dir / "scenes/Lane.json")
        << R"({"objects": [{"name": "Camera", "camera": {}}, {"name": "Game", "behaviours": [{"type": "Lane_Gate"}]}]})";
    // About 13 MB of picture: within a guess's budget, beyond what a scene one step further may take.
    std::ofstream(dir / "scenes/Wide.json")
        << R"({"objects": [{"name": "Camera", "camera": {}}, {"name": "Wall", "sprite": {"asset": "Test/Red", "size": [16, 16]}}]})";
    std::ofstream(dir / "scenes/Hall.json")
        << R"({"objects": [{"name": "Camera", "camera": {}}, {"name": "Game", "behaviours": ["Hall_Doors"]}]})";
    // Six pictures of 40 screens each, whole rasters of two screens each: beyond what a guess may hold.
    std::ofstream(dir / "scenes/Huge.json") << R"({"objects": [{"name": "Camera", "camera": {}})"
                                            << huge_walls << "]}";
    return dir;
}

// A 1280 x 720 software target and what the window keeps beside the game: its renderer, mixer
// and preparer, over the fixture's content or (`hall`) the hall content.
struct Rig {
    // Members end in reverse: the preparer first, the target and the content folder last.
    struct Target {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        std::filesystem::path dir;
        ~Target() {
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(surface);
            if (!dir.empty()) std::filesystem::remove_all(dir);
        }
    } target;
    SDL_Renderer* sdl = target.sdl;
    std::unique_ptr<Game> game;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioPlayer> audio;
    ScenePreparer preparer;

    explicit Rig(bool hall) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameConfig config = fixture();
        if (hall) config.content_dir = target.dir = hall_content();
        game = std::make_unique<Game>(config);
        renderer = std::make_unique<Renderer>(sdl, game->content(), game->log());
        renderer->make_tiles_off_thread();  // as in the window
        audio = std::make_unique<AudioPlayer>(game->content(), game->log());
    }
    /// Frames until the preparer has nothing left to do; `draw`: the current scene is drawn too.
    void settle(bool draw = true) {
        for (int i = 0; i < 2000 && (i == 0 || preparer.busy()); ++i) {
            if (draw) renderer->draw(*game, 1280, 720);
            preparer.update(*game, *renderer, *audio, 1280, 720);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void show(const char* scene) {
        game->scenes().load(scene);
        game->tick(1.0 / 60);
        settle();
    }
};

// The coming scene is got ready before it loads: its first frame rasterises nothing and its
// clips are in the mixer already.
TEST(Prepare, TheComingScenesFirstFrameHasNothingToBuild) {
    Rig rig(false);
    ASSERT_TRUE(rig.sdl);
    Game& game = *rig.game;
    Renderer& renderer = *rig.renderer;
    AudioPlayer& audio = *rig.audio;
    game.scenes().prepare("Shot");
    rig.settle(false);
    EXPECT_EQ(rig.preparer.target(), "Shot");
    EXPECT_GT(renderer.cached_textures(), 3u);
    if (audio.available()) {
        EXPECT_TRUE(audio.loaded("Beep") && audio.loaded("Hum") && audio.loaded("Tune"));
    }

    game.scenes().load("Shot");
    game.tick(1.0 / 60);
    renderer.draw(game, 1280, 720);
    audio.sync(game.scene());
    EXPECT_EQ(renderer.rasterisations(), 0u);
    EXPECT_EQ(game.log().error_count(), 0);
    // Once loaded into the mixer, the samples are not kept twice.
    EXPECT_FALSE(game.content().has_sound_samples("Beep"));
}

// Where the current scene's scripts may go is got ready while it is shown, within the budget
// for guesses; a load then beats the guesses, and what no scene wants any more is let go.
TEST(Prepare, WhereTheScenesButtonsLeadIsReadyBeforeAPress) {
    Rig rig(true);
    ASSERT_TRUE(rig.sdl);
    Game& game = *rig.game;
    Renderer& renderer = *rig.renderer;
    ScenePreparer& preparer = rig.preparer;
    rig.show("Hall");
    EXPECT_EQ(preparer.targets(), std::vector<std::string>{"Shot"});  // "Huge" is over the budget
    EXPECT_TRUE(preparer.ready("Shot"));
    EXPECT_FALSE(preparer.ready("Huge"));
    EXPECT_GT(renderer.cached_textures(), 3u);
    EXPECT_LE(renderer.texture_bytes(), ScenePreparer::speculative_bytes);

    // A load asked for is got ready whatever its size; the guess's pictures go.
    game.scenes().load("Huge");
    EXPECT_FALSE(preparer.ready("Huge"));
    rig.settle();
    EXPECT_EQ(preparer.targets(), std::vector<std::string>{"Huge"});
    EXPECT_TRUE(preparer.ready("Huge"));
    EXPECT_EQ(renderer.cached_textures(), static_cast<std::size_t>(huge_pictures));
    EXPECT_GT(renderer.texture_bytes(), ScenePreparer::speculative_bytes);

    game.tick(1.0 / 60);
    renderer.draw(game, 1280, 720);
    EXPECT_EQ(game.scene().name(), "Huge");
    EXPECT_EQ(renderer.rasterisations(), 0u);
    EXPECT_EQ(game.log().error_count(), 0);
}

// Where the neighbours lead is got ready too, after them and within a smaller budget, so a
// child who taps the moment a screen appears finds the next one ready.
TEST(Prepare, WhereTheNeighboursLeadComesNextWithinItsOwnBudget) {
    Rig rig(true);
    ASSERT_TRUE(rig.sdl);
    ScenePreparer& preparer = rig.preparer;
    rig.show("Porch");
    // The porch's own first; then the hall's "Shot", but neither "Huge" nor "Wide".
    EXPECT_EQ(preparer.targets(), (std::vector<std::string>{"Hall", "Lane", "Shot"}));
    EXPECT_TRUE(preparer.ready("Shot"));
    EXPECT_FALSE(preparer.ready("Wide"));
    EXPECT_LE(rig.renderer->texture_bytes(), ScenePreparer::further_bytes);
    // From the lane, "Wide" is a neighbour, and a neighbour's budget holds it.
    rig.show("Lane");
    EXPECT_TRUE(preparer.ready("Wide"));
    EXPECT_GT(rig.renderer->texture_bytes(), ScenePreparer::further_bytes);
    EXPECT_EQ(rig.game->log().error_count(), 0);
}

// A scene with one way out goes there, so where that leads is got ready as a neighbour is:
// "Wide", beyond the budget for two steps on, is ready from the stile.
TEST(Prepare, AfterTheOnlyWayOutIsOneStepAway) {
    Rig rig(true);
    ASSERT_TRUE(rig.sdl);
    rig.show("Stile");
    EXPECT_EQ(rig.preparer.targets(), (std::vector<std::string>{"Lane", "Wide"}));
    EXPECT_TRUE(rig.preparer.ready("Wide"));
    EXPECT_GT(rig.renderer->texture_bytes(), ScenePreparer::further_bytes);
    EXPECT_EQ(rig.game->log().error_count(), 0);
}

// A tune (megabytes) is made for a neighbour, never for a scene two steps away: no change
// waits for a tune, so one further off is made when its scene comes closer. Effects are.
TEST(Prepare, TunesAreMadeForNeighboursOnly) {
    Rig rig(true);
    ASSERT_TRUE(rig.sdl);
    if (!rig.audio->available()) GTEST_SKIP() << "no dummy audio driver";
    rig.preparer.serve(*rig.audio);
    rig.show("Porch");
    ASSERT_TRUE(rig.preparer.ready("Shot"));  // two steps away, pictures and effects in
    EXPECT_TRUE(rig.audio->loaded("Beep") && rig.audio->loaded("Hum"));
    EXPECT_FALSE(rig.audio->loaded("Tune"));
    EXPECT_FALSE(rig.game->content().has_sound_samples("Tune"));
    rig.show("Hall");
    EXPECT_TRUE(rig.audio->loaded("Tune"));
    // Shown at once: the tune is in the mixer, nothing waits.
    rig.game->scenes().load("Shot");
    rig.game->tick(1.0 / 60);
    rig.audio->sync(rig.game->scene());
    EXPECT_TRUE(rig.audio->waiting().empty());
    EXPECT_EQ(rig.game->log().error_count(), 0);
}

TEST(Prepare, SceneNeedsFollowScalesRepeatsAndTheCanvas) {
    Game game(fixture());
    const auto scene = nlohmann::json::parse(R"({
      "half_height": 4,
      "objects": [
        {"name": "Camera", "camera": {"zoom": 2}},
        {"name": "Big", "scale": [2, 3], "children": [
          {"name": "Red", "active": false, "sprite": {"asset": "Test/Red", "size": [1, 0.5]}, "sound": "Beep"}]},
        {"repeat": {"count": 50, "columns": 10, "origin": [0, 0], "step": [0.1, 0.1], "name": "Spot{i}"},
         "template": {"scale": 0.5, "sprite": "Test/Green", "sound": {"clip": "Beep"}}},
        {"name": "Canvas", "canvas": {}, "children": [
          {"name": "Panel", "image": {"asset": "Test/White", "size": [200, 40]}, "sprite": "Test/Red"}]}
      ]})");
    const SceneNeeds needs = scene_needs(scene, game.content());
    EXPECT_EQ(needs.half_height, 4);
    EXPECT_EQ(needs.zoom, 2);
    ASSERT_EQ(needs.clips, std::vector<std::string>{"Beep"});
    const auto px = game.content().asset_pixels("Test/Green");
    ASSERT_TRUE(px);
    ASSERT_EQ(needs.art.size(), 3u);  // the repeat is one picture; a sprite on the canvas is not drawn
    EXPECT_EQ(needs.art[0].asset, "Test/Green");
    EXPECT_DOUBLE_EQ(needs.art[0].size.x, px->x * 0.01 * 0.5);
    EXPECT_EQ(needs.art[1].asset, "Test/Red");
    EXPECT_DOUBLE_EQ(needs.art[1].size.x, 2);
    EXPECT_DOUBLE_EQ(needs.art[1].size.y, 1.5);
    EXPECT_FALSE(needs.art[1].overlay);
    EXPECT_EQ(needs.art[2].asset, "Test/White");
    EXPECT_TRUE(needs.art[2].overlay);
    EXPECT_DOUBLE_EQ(needs.art[2].size.x, 200);
}

TEST(WindowTiming, QuantilesAndSlowFramesByNearestRank) {
    WindowTiming t;
    EXPECT_EQ(t.frame_quantile(0.5), 0);
    Game game(fixture());
    game.scenes().load("Shot");
    game.tick(1.0 / 60);
    // A change is timed from the step that asked to the first frame of the new scene presented.
    t.presented(game);
    game.scenes().load("Shot");
    t.stepped(game);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    t.presented(game);  // still the old scene: the load is pending
    game.tick(1.0 / 60);
    t.presented(game);
    t.finish();
    ASSERT_EQ(t.changes().size(), 1u);
    EXPECT_EQ(t.changes()[0].to, "Shot");
    EXPECT_GE(t.changes()[0].ms, 60);
    ASSERT_EQ(t.frame_ms().size(), 2u);
    EXPECT_EQ(t.frames_over(50), 1);
    EXPECT_EQ(t.frame_quantile(1.0), *std::max_element(t.frame_ms().begin(), t.frame_ms().end()));
    EXPECT_EQ(t.frame_quantile(0.5), *std::min_element(t.frame_ms().begin(), t.frame_ms().end()));
    EXPECT_GT(peak_resident_mib(), 1);
}

}  // namespace
}  // namespace tinsel
