/*
 * Checks a content folder by building each of its scenes in a quiet, fresh game and printing what
 * goes wrong. A bad scene is counted and passed over, so one run covers them all.
 */
#include "platform/content/check.h"

#include <fstream>
#include <ostream>

#include "platform/content/scene_reader.h"
#include "platform/scene/game.h"

namespace tinsel {

// Returns the number of problems, 0 when none were found.
int run_check(const std::filesystem::path& content_dir, std::ostream& out) {
    GameConfig config;
    config.content_dir = content_dir;
    config.fresh = true;
    config.quiet = true;
    Game game(config);
    int problems = 0;
    const auto& table = game.scenes().table();
    if (table.empty()) {
        out << "the scene table (scenes/table.json) is missing or empty\n";
        ++problems;
    }
    // A listed scene without a file is only noted and does not raise the count.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!game.content().has_scene(table[i]))
            out << "note: scene " << i << " \"" << table[i] << "\" has no file yet\n";
    int scenes = 0;
    for (const auto& name : game.content().scene_names()) {
        std::vector<std::string> found;
        std::string error;
        auto file = game.content().scene_file(name);
        std::ifstream in(file);
        nlohmann::json j;
        try {
            // A file that could not be opened also ends up in the catch, since parsing an empty
            // stream throws.
            j = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            out << "scene \"" << name << "\": not valid JSON: " << e.what() << "\n";
            ++problems;
            continue;
        }
        auto scene = build_scene(game, game.content(), j, name, game.scenes().index_of(name), &error, &found);
        if (!scene) {
            out << error << "\n";
            ++problems;
            continue;
        }
        // Scenes that were built count as checked even when they have problems.
        ++scenes;
        for (auto& p : found) out << p << "\n";
        problems += static_cast<int>(found.size());
    }
    out << scenes << " scene(s) checked, " << problems << " problem(s)\n";
    return problems;
}

}  // namespace tinsel
