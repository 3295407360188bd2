// libFuzzer target for the scene reader: any bytes as a scene file, built against the game's
// own content and behaviours, as `tinsel check` builds each scene. A file may be refused or
// have problems; it must never crash, hang, exhaust memory or do anything undefined.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/scene_reader.h"
#include "platform/game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tinsel::Game* game = [] {
        tinsel::GameConfig config;
        config.content_dir = TINSEL_FUZZ_CONTENT;
        config.fresh = true;
        config.quiet = true;
        auto* g = new tinsel::Game(config);
        g->log().set_silent(true);
        return g;
    }();
    auto file = nlohmann::json::parse(data, data + size, nullptr, false);
    if (file.is_discarded()) return 0;
    std::string error;
    std::vector<std::string> problems;
    auto scene = tinsel::build_scene(*game, game->content(), file, "Fuzzed", -1, &error, &problems);
    return 0;
}
