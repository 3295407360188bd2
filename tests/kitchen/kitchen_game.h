#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../shell/shell_game.h"
#include "kitchen/CharacterManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"

// A real kitchen scene, loaded by name and run headless, with customers seated and plates
// filled by hand from its art folder (`art`, e.g. "Kitchen/Donut/").
struct KitchenGame : ShellGame {
    KitchenGame(const char* scene, std::string art) : ShellGame(real_content()), art_(std::move(art)) {
        game->scenes().load(scene);
        frames(2);
    }
    template <class T>
    T& script() { return *game->scene().find_behaviour<T>(); }
    PlaceHolderManager& counter() { return script<PlaceHolderManager>(); }
    CharacterManager& customers() { return script<CharacterManager>(); }

    // Puts customer n at its counter place with its order showing; a patience below 0 leaves
    // the patience bar as it is.
    void seat(int n, std::initializer_list<const char*> order, double patience = -1) {
        const std::string c = "C" + std::to_string(n);
        obj("Character" + std::to_string(n)).set_local_position({customers().CustomerPlaceHolder[n - 1], 0.85, 0});
        obj(c + "_Order").set_local_scale({0.6, 0.6, 0.6});
        if (patience >= 0) obj(c + "_Patience").set_local_scale({0.96, patience, 1});
        int s = 1;
        for (const char* name : order) tinsel::set_sprite_asset(obj(c + "_Order" + std::to_string(s++)), art_ + name);
    }
    double scale(const std::string& name) { return obj(name).local_scale().x; }
    void on_plate(int plate, const std::string& name, double size = 1.5) {
        tinsel::SceneObject& item = obj("Plate" + std::to_string(plate) + "_Item");
        tinsel::set_sprite_asset(item, art_ + name);
        item.set_local_scale({size, size, size});
    }

private:
    std::string art_;
};

// Runs `tinsel play SCRIPT` (a path from the source folder) with its settings in `data`, as
// one run of the app: its exit code and what it printed.
inline std::pair<int, std::string> play_with_data(const std::filesystem::path& data, const char* script) {
    const std::filesystem::path out = data / "out.txt";
    const std::string cmd = std::string("cd " TINSEL_SOURCE_DIR " && " TINSEL_BINARY " play ") + script +
                            " --seed 7 --content content --data-dir " + data.string() + " >" + out.string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {rc, text.str()};
}

// Plays `first` and then `second` as two runs of the app on one fresh data folder, so the second
// finds what the first stored; both must pass.
inline void expect_kept_next_run(const char* name, const char* first, const char* second) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("tinsel_" + std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    auto [rc1, out1] = play_with_data(data, first);
    EXPECT_EQ(rc1, 0) << out1;
    EXPECT_TRUE(fs::exists(data / "settings.db"));
    auto [rc2, out2] = play_with_data(data, second);
    EXPECT_EQ(rc2, 0) << out2;
    EXPECT_NE(out2.find(" 0 failed"), std::string::npos) << out2;
    fs::remove_all(data);
}
