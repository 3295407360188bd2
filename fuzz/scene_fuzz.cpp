// libFuzzer target for the scene reader: any bytes as a scene file, built against the game's
// own content and behaviours, as `tinsel check` builds each scene. A file may be refused or
// have problems; it must never crash, hang, exhaust memory or do anything undefined. Built
// from nlohmann's tree (as `tinsel check` reads it) and from the text (as a load reads it),
// it must give the same error and the same problems.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/json_text.h"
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
    scene.reset();
    tinsel::JsonDoc doc;
    doc.read(std::string(reinterpret_cast<const char*>(data), size));
    std::string read_error;
    std::vector<std::string> read_problems;
    auto read = tinsel::build_scene(*game, game->content(), doc.root(), "Fuzzed", -1, &read_error, &read_problems);
    if (read_error != error || read_problems != problems) {
        std::fprintf(stderr, "the scene read from its text differs from the one built from nlohmann's tree:\n"
                             "error \"%s\" vs \"%s\", %zu vs %zu problems\n",
                     error.c_str(), read_error.c_str(), problems.size(), read_problems.size());
        std::abort();
    }
    return 0;
}
