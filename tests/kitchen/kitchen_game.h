#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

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

// Runs `tinsel play SCRIPT` (seed 7, the source content) on the data directory `data`, as a
// second launch of the app would: its exit code and everything it wrote.
inline std::pair<int, std::string> play_on(const std::filesystem::path& data, const char* script) {
    const std::filesystem::path out = data / "out.txt";
    const std::string cmd = std::string("cd " TINSEL_SOURCE_DIR " && " TINSEL_BINARY " play ") + script +
                            " --seed 7 --content content --data-dir " + data.string() + " >" + out.string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {rc, text.str()};
}
