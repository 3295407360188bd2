// Content that tries to crash, hang or exhaust the game: pictures drawn far beyond the frame,
// filters, files that are not files or are too big, labels and sounds past their work limits.
// One row per hostile file (tests/fixtures/hostile, plus what cannot live in git: FIFOs, links
// to devices, big files) with what the game must say loading and drawing it and what
// `tinsel check` must say of it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/driver/check.h"
#include "platform/game/game.h"
#include "platform/sdl/renderer.h"
#include "platform/scene/scene.h"

namespace tinsel {
namespace {

namespace fs = std::filesystem;

struct HostileFile {
    const char* scene;                    // loaded by name
    std::function<void(const fs::path&)> make;  // writes what the fixture folder cannot hold
    const char* game_says;                // in a log line while loading and drawing ("" = nothing)
    bool loads;                           // the scene is entered (else the game stays put)
    const char* check_says;               // in `tinsel check`'s report
};

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string scene_with_sound(const std::string& clip) {
    return R"({"objects": [{"name": "Noise", "sound": {"clip": ")" + clip + R"(", "play": true}}]})";
}

const std::vector<HostileFile>& hostile_files() {
    static const std::vector<HostileFile> rows = {
        // A no-break space in an address: refused at the start and by check.
        {"Here", [](const fs::path& d) { write(d / "pages.json", "{\"store\": \"https://tinsel.example/\u00a0x\"}"); },
         "refused (it holds a space or a control character)", true, "\"store\" is \"https://tinsel.example/"},
        {"BigSprite", nullptr, "", true, "object \"Big\": picture drawn 33750 x 33750 px"},
        // 30000 x 30000 px in 123 bytes: drawn at most 4096 px across by default.
        {"HugeArt", nullptr, "", true, ""},
        {"BlurArt", nullptr, "uses a filter (<filter>), which can take unbounded time to draw", true,
         "art \"Hostile/Blur\": uses a filter (<filter>), which is refused"},
        {"BigSvg",
         [](const fs::path& d) {
             write(d / "art/Hostile/Big.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><!--)" +
                                                  std::string(9 << 20, 'x') + "--></svg>");
             write(d / "scenes/BigSvg.json", R"({"objects": [{"name": "Big", "sprite": {"asset": "Hostile/Big"}}]})");
         },
         "bytes is over the limit of 8388608", true, "art \"Hostile/Big\": "},
        {"LongLabel",
         [](const fs::path& d) {
             write(d / "scenes/LongLabel.json", R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [)"
                                                R"({"name": "Long", "label": {"text": ")" + std::string(200000, 'A') + R"("}}]}]})");
         },
         "label.text (characters): 200000 is over the limit of 2000", false,
         "label.text (characters): 200000 is over the limit of 2000"},
        {"Fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "scenes/Fifo.json").c_str(), 0644), 0); },
         "Fifo.json: refused: it is a FIFO, not a regular file", false, "Fifo.json: refused: it is a FIFO"},
        {"Zero", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "scenes/Zero.json"); },
         "Zero.json: refused: it is a device, not a regular file", false, "Zero.json: refused: it is a device"},
        {"SoundEvents", nullptr, "sound \"Hostile_Events\" refused: more than 8192 notes and segment repeats", true,
         "audio/Hostile_Events.json: more than 8192 notes and segment repeats"},
        {"SoundOvertones", nullptr, "refused: 33 overtones; at most 32", true, "audio/Hostile_Overtones.json: 33 overtones"},
        {"SoundOverlap", nullptr, "refused: too much to render", true, "audio/Hostile_Overlap.json: too much to render"},
        {"SoundVoices", nullptr, "refused: more than 32 voices", true, "audio/Hostile_Voices.json: more than 32 voices"},
        {"SoundNotes",
         [](const fs::path& d) {
             std::string notes;
             for (int i = 0; i < 10000; ++i) notes += std::string(i ? "," : "") + "\"C4:0.01\"";
             write(d / "audio/Hostile_Notes.json", R"({"tune": {"tempo": 400, "voices": [{"notes": [)" + notes + "]}]}}");
         },
         "refused: a voice of more than 8192 notes", true, "audio/Hostile_Notes.json: a voice of more than 8192 notes"},
        {"SoundBigSound",
         [](const fs::path& d) {
             write(d / "audio/Hostile_BigSound.json", R"({"segments": [{"duration": 0.1}])" + std::string(2 << 20, ' ') + "}");
         },
         "bytes is over the limit of 1048576", true, "audio/Hostile_BigSound.json: "},
        {"SoundFifoSound", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "audio/Hostile_FifoSound.json").c_str(), 0644), 0); },
         "refused: it is a FIFO", true, "audio/Hostile_FifoSound.json: "},
    };
    return rows;
}

fs::path hostile_content() {
    const fs::path dir = fs::temp_directory_path() / ("tinsel_hostile_content_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(TINSEL_SOURCE_DIR) / "tests/fixtures/hostile", dir, fs::copy_options::recursive);
    for (const HostileFile& row : hostile_files())
        if (row.make) row.make(dir);
    return dir;
}

TEST(HostileContent, EachFileIsLoadedDrawnAndCheckedSayingWhatWasRefused) {
    const fs::path dir = hostile_content();
    GameConfig config;
    config.content_dir = dir;
    config.fresh = true;
    config.quiet = true;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    for (const HostileFile& row : hostile_files()) {
        SCOPED_TRACE(row.scene);
        Game game(config);
        game.scenes().load("Here");
        game.tick(1.0 / 60);
        game.scenes().load(std::string(row.scene));
        for (int i = 0; i < 3; ++i) game.tick(1.0 / 60);
        EXPECT_EQ(game.scene().name(), row.loads ? row.scene : "Here");
        {
            Renderer renderer(sdl, game.content(), game.log(), 5);
            renderer.draw(game, 1280, 720);
            SDL_RenderFlush(sdl);
        }
        std::string said, besides_pages;  // every game of the folder reads its pages.json
        for (const auto& e : game.log().entries()) {
            said += e.text + "\n";
            if (!e.text.starts_with("pages: ")) besides_pages += e.text + "\n";
            EXPECT_LE(e.text.size(), 1100u) << "a log line, not the file";
        }
        if (*row.game_says) EXPECT_NE(said.find(row.game_says), std::string::npos) << said;
        else EXPECT_EQ(besides_pages, "");
    }
    // The 30000 px picture's default size is capped: 4096 px, 40.96 world units.
    {
        Game game(config);
        game.scenes().load("HugeArt");
        game.tick(1.0 / 60);
        ASSERT_NE(game.scene().find("Huge"), nullptr);
        EXPECT_DOUBLE_EQ(game.scene().find("Huge")->sprite()->size.x, 40.96);
        EXPECT_DOUBLE_EQ(game.scene().find("HugeImage")->image()->size.x, 4096);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);

    std::ostringstream out;
    run_check(dir, out);
    for (const HostileFile& row : hostile_files())
        if (*row.check_says) EXPECT_NE(out.str().find(row.check_says), std::string::npos) << row.scene << "\n" << out.str();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tinsel
