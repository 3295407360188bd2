// libFuzzer target for content files: any bytes as a scene, a sound description or an SVG (told
// apart by what they start with, so the shipped files seed it as they are), put into a copy of
// the game's content, loaded as the game loads them, the sound rendered, and one frame drawn by
// the software renderer. Refusals are fine; a crash, a hang past -timeout or memory past
// -rss_limit_mb is a finding (scripts/fuzz.sh runs it with -rss_limit_mb=512 -timeout=5).
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/game/game.h"
#include "platform/sdl/renderer.h"
#include "platform/scene/scene.h"

namespace fs = std::filesystem;

namespace {

const fs::path& content() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tinsel-content-fuzz-" + std::to_string(getpid()));
        std::error_code ec;
        fs::remove_all(d, ec);
        fs::copy(TINSEL_FUZZ_CONTENT, d, fs::copy_options::recursive);
        // The scenes that show a fuzzed sound and a fuzzed picture.
        std::ofstream(d / "scenes/FuzzedSound.json") << R"({"objects": [{"name": "Noise", "sound": {"clip": "Fuzzed", "play": true}}]})";
        std::ofstream(d / "scenes/FuzzedArt.json")
            << R"({"objects": [{"name": "Camera", "camera": {}}, {"name": "Pic", "sprite": {"asset": "Fuzzed"}},)"
               R"( {"name": "Canvas", "canvas": {}, "children": [{"name": "Img", "image": {"asset": "Fuzzed"}}]}]})";
        std::atexit([] {
            std::error_code e;
            fs::remove_all(fs::temp_directory_path() / ("tinsel-content-fuzz-" + std::to_string(getpid())), e);
        });
        return d;
    }();
    return dir;
}

enum class Kind { Scene, Sound, Svg };

Kind kind_of(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && bytes[first] == '<') return Kind::Svg;
    const std::string_view head = bytes.substr(0, 4096);
    if (head.find("\"segments\"") != std::string_view::npos || head.find("\"tune\"") != std::string_view::npos)
        return Kind::Sound;
    return Kind::Scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    static SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Kind kind = kind_of(bytes);
    const fs::path file = content() / (kind == Kind::Svg     ? "art/Fuzzed.svg"
                                       : kind == Kind::Sound ? "audio/Fuzzed.json"
                                                             : "scenes/Fuzzed.json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    tinsel::GameConfig config;
    config.content_dir = content();
    config.fresh = true;
    config.quiet = true;
    config.seeded = true;
    config.seed = 7;
    tinsel::Game game(config);  // afresh: the content store caches what it read
    game.log().set_silent(true);
    game.scenes().load(kind == Kind::Svg ? "FuzzedArt" : kind == Kind::Sound ? "FuzzedSound" : "Fuzzed");
    for (int i = 0; i < 2; ++i) game.tick(1.0 / 60);
    if (kind == Kind::Sound) {
        std::string error;
        (void)game.content().sound_samples("Fuzzed", &error);
    }
    {
        tinsel::Renderer renderer(sdl, game.content(), game.log(), 7);
        renderer.draw(game, surface->w, surface->h);
        SDL_RenderFlush(sdl);
    }
    std::error_code ec;
    fs::remove(file, ec);
    return 0;
}
