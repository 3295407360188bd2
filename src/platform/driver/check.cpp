#include "platform/driver/check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include "platform/services/file_read.h"
#include "platform/content/registry.h"
#include "platform/media/svg.h"
#include "platform/media/synth.h"
#include "platform/services/log.h"
#include "platform/services/pages.h"
#include "platform/content/scene_reader.h"
#include "platform/input/frame.h"
#include "platform/input/input.h"
#include "platform/scene/behaviour.h"
#include "platform/game/game.h"
#include "platform/scene/contain.h"
#include "platform/services/messages.h"

namespace tinsel {

namespace {

constexpr double frame_time = 1.0 / 60.0;
// Long enough for a handler's own step script (a splash's bar after its agree button, 4 s) and
// then a loading screen's whole show.
constexpr int frames_to_leave = 5 * 60;
constexpr int frames_to_arrive = 10 * 60;

GameConfig route_config(const std::filesystem::path& content_dir) {
    GameConfig config;
    config.content_dir = content_dir;
    config.fresh = true;
    config.quiet = true;
    config.seeded = true;
    config.seed = 7;
    return config;
}

// The scene's buttons that do something, in scene order (the same order in every fresh copy).
std::vector<SceneObject*> bound_buttons(Scene& scene) {
    std::vector<SceneObject*> out;
    scene.for_each([&](SceneObject& o) {
        if (o.button() && !o.button()->on_click.empty()) out.push_back(&o);
    });
    return out;
}

std::string handler_names(const Button& button) {
    std::string out;
    for (auto& bind : button.on_click) out += (out.empty() ? "@" : " @") + bind.handler;
    return out;
}

// Why a binding's arguments do not fit the parameters its handler declares ("" when they do,
// or when there is no such handler: the reader reports that).
std::string binding_problem(const HandlerBinding& bind) {
    SceneObject* target = bind.target.get();
    if (!target) return "";
    for (auto& b : target->behaviours()) {
        if (!b->type()) continue;
        auto h = b->type()->handlers.find(bind.handler);
        if (h == b->type()->handlers.end()) continue;
        std::string why = handler_args_problem(h->second.params, bind.args);
        return why.empty() ? why : b->type()->name + "." + bind.handler + " " + why;
    }
    return "";
}

// Each button's bound arguments against its handler: a wrong kind or count would fail every
// time a child pressed it.
// Each language's catalogue reads and translates exactly the texts the English one lists.
void check_catalogues(const std::filesystem::path& content_dir, std::vector<std::string>& problems) {
    Messages english;
    std::string why;
    if (!english.load(content_dir / "lang", "en", &why)) {
        problems.push_back("language en: " + why);
        return;
    }
    const auto keys = english.keys();
    for (const auto& code : game_languages()) {
        Messages m;
        if (!m.load(content_dir / "lang", code, &why)) {
            problems.push_back("language " + code + ": " + why);
            continue;
        }
        const auto has = m.keys();
        for (const auto& k : keys)
            if (!std::binary_search(has.begin(), has.end(), k))
                problems.push_back("language " + code + ": no text for \"" + k + "\"");
        for (const auto& k : has)
            if (!std::binary_search(keys.begin(), keys.end(), k))
                problems.push_back("language " + code + ": \"" + k + "\" is not a text of lang/en.json");
    }
}

// A label's text that lang/en.json lacks would stay English in every language.
void check_texts(Scene& scene, const Messages& english, std::vector<std::string>& problems) {
    scene.for_each([&](SceneObject& o) {
        const Label* l = o.label();
        if (!l || std::none_of(l->text.begin(), l->text.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; }))
            return;
        if (!english.find(l->text)) {
            std::string text = l->text;
            std::replace(text.begin(), text.end(), '\n', '|');
            problems.push_back("scene \"" + scene.name() + "\", object \"" + o.name() + "\": the text \"" + text +
                               "\" is in no message catalogue (content/lang/en.json and the others)");
        }
    });
}

void check_handler_args(Scene& scene, std::vector<std::string>& problems) {
    scene.for_each([&](SceneObject& o) {
        if (!o.button()) return;
        for (const auto& bind : o.button()->on_click)
            if (std::string why = binding_problem(bind); !why.empty())
                problems.push_back("scene \"" + scene.name() + "\", object \"" + o.name() + "\": onClick " + why);
    });
}

// The scene manager's own words for a scene change that cannot happen.
bool is_failed_load(const std::string& error) {
    return error.starts_with("cannot load scene") || error.starts_with("no scene at index") ||
           error.starts_with(undeclared_change_prefix);
}

// Where each button of a scene leads. Each press is played out in a game of its own: the
// button's handlers run, and the game follows the scene changes they start (through a loading
// screen to where it sends the child). A change that fails (no scene file, no table entry) is a
// problem, and so is any error logged once the button has taken the child to another scene (a
// loading screen given a destination key no route knows). Errors of the handlers themselves,
// run out of their step order here, are left to the play-throughs. Every scene change seen is a
// road, from the scene left to the scene entered.
using Roads = std::map<std::string, std::set<std::string>>;
void check_routes(const std::filesystem::path& content_dir, const std::string& scene_name,
                  std::vector<std::string>& problems, Roads& roads) {
    std::size_t count = 0;
    {
        Game game(route_config(content_dir));
        game.log().set_silent(true);
        game.scenes().load(scene_name);
        game.tick(frame_time);
        if (game.scene().name() != scene_name) return;  // reported by the scene check
        count = bound_buttons(game.scene()).size();
    }
    for (std::size_t k = 0; k < count; ++k) {
        Game game(route_config(content_dir));
        game.log().set_silent(true);
        game.scenes().load(scene_name);
        game.tick(frame_time);
        auto buttons = bound_buttons(game.scene());
        if (k >= buttons.size()) break;
        SceneObject& o = *buttons[k];
        // Arguments that do not fit are reported once, by check_handler_args.
        const auto& binds = o.button()->on_click;
        if (std::any_of(binds.begin(), binds.end(), [](auto& b) { return !binding_problem(b).empty(); })) continue;
        const std::string who = "scene \"" + scene_name + "\", object \"" + o.name() + "\" (" +
                                handler_names(*o.button()) + ")";
        std::size_t logged = game.log().entries().size();
        // As the child's press would: from inside a frame, so its loads are the game's own.
        game.scenes().set_in_frame(true);
        fire_button(o);
        game.scenes().set_in_frame(false);
        const Scene* at = &game.scene();
        std::string at_name = scene_name;  // the scene left is gone by the time it is seen left
        int changes = 0;
        std::size_t left = 0;  // log entries before the first scene change
        for (int f = 0; f < frames_to_leave + (changes ? frames_to_arrive : 0) && changes < 2; ++f) {
            std::size_t before = game.log().entries().size();
            game.tick(frame_time);
            if (&game.scene() != at) {
                roads[at_name].insert(game.scene().name());
                at = &game.scene();
                at_name = at->name();
                if (++changes == 1) left = before;
                f = 0;
            }
        }
        const auto& entries = game.log().entries();
        if (!changes) left = entries.size();
        for (std::size_t i = logged; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (e.level == Log::Level::Error && (i >= left || is_failed_load(e.text) || is_failure_report(e.text)))
                problems.push_back(who + ": " + e.text);
        }
    }
}

// The scenes a script declares it may load from a table of its own (a loading screen's routes):
// each needs a table entry and a file, and each is a road from this scene.
void check_declared_loads(Game& game, Scene& scene, std::vector<std::string>& problems, Roads& roads) {
    scene.for_each([&](SceneObject& o) {
        for (auto& b : o.behaviours()) {
            if (!b->type()) continue;
            for (int index : b->type()->loaded_scenes) {
                std::string where = "scene \"" + scene.name() + "\", object \"" + o.name() + "\" (" +
                                    b->type()->name + "): routes to scene " + std::to_string(index);
                auto name = game.scenes().name_at(index);
                if (!name) problems.push_back(where + ", which is not in the scene table");
                else if (!game.content().has_scene(*name))
                    problems.push_back(where + " \"" + *name + "\", which has no file");
                else roads[scene.name()].insert(*name);
            }
            for (const std::string& name : b->type()->loaded_scene_names)
                if (game.content().has_scene(name)) roads[scene.name()].insert(name);
                else
                    problems.push_back("scene \"" + scene.name() + "\", object \"" + o.name() + "\" (" +
                                       b->type()->name + "): routes to scene \"" + name + "\", which has no file");
        }
    });
}

// Every built scene that no road from scene 0 reaches, unless the table lists it under "by_name"
// (entered only by name on purpose: a test scene, a start chosen on the command line). A family
// of scenes nobody can tap their way into is a game no child finds.
void check_reachable(Game& game, const std::vector<std::string>& built, const Roads& roads,
                     std::vector<std::string>& problems) {
    const auto& table = game.scenes().table();
    const auto by_name = game.content().read_by_name_only();
    for (const auto& name : by_name)
        if (!game.content().has_scene(name))
            problems.push_back("scenes/table.json: \"by_name\" lists \"" + name + "\", which has no file");
    if (table.empty() || std::find(built.begin(), built.end(), table[0]) == built.end()) return;  // reported already
    std::set<std::string> reached{table[0]};
    std::deque<std::string> todo{table[0]};
    for (; !todo.empty(); todo.pop_front()) {
        auto it = roads.find(todo.front());
        if (it == roads.end()) continue;
        for (const auto& next : it->second)
            if (reached.insert(next).second) todo.push_back(next);
    }
    for (const auto& name : built)
        if (!reached.count(name) && std::find(by_name.begin(), by_name.end(), name) == by_name.end())
            problems.push_back("scene \"" + name + "\": no tap road from scene 0 \"" + table[0] +
                               "\" reaches it (list it under \"by_name\" in scenes/table.json if it is entered only by name on purpose)");
}

}  // namespace

// A picture drawn many frames across (a sprite sized 300 units, a huge SVG) is almost surely a
// mistake, and costly to draw even cut to the frame.
void check_picture_sizes(Scene& scene, std::vector<std::string>& problems, std::set<std::string>& svgs_seen) {
    const auto check_svg = [&](const std::string& asset, SceneObject& o) {
        if (!svgs_seen.insert(asset).second || !scene.game().content().has_asset(asset)) return;
        std::string why;
        auto text = read_regular_file(scene.game().content().asset_file(asset).string(), file_limits::svg_bytes, false, &why);
        const std::string where = "scene \"" + scene.name() + "\", object \"" + o.name() + "\": art \"" + asset + "\": ";
        if (!text) problems.push_back(where + why);
        else if (auto filter = filter_in(*text)) problems.push_back(where + "uses a filter (" + *filter + "), which is refused");
    };
    const Vec2 world = Frame::world_rect(scene).size();
    const Vec2 overlay{Frame::overlay_width, Frame::overlay_height};
    scene.for_each([&](SceneObject& o) {
        Vec2 drawn, frame;
        const Vec3 k = o.world_scale();
        if (const Sprite* s = o.sprite(); s && !s->asset.empty()) {
            check_svg(s->asset, o);
            drawn = {s->size.x * std::abs(k.x), s->size.y * std::abs(k.y)};
            frame = world;
        } else if (const Image* im = o.image(); im && !im->asset.empty()) {
            check_svg(im->asset, o);
            drawn = {im->size.x * std::abs(k.x), im->size.y * std::abs(k.y)};
            frame = overlay;
        } else {
            return;
        }
        const double times = std::max(drawn.x / frame.x, drawn.y / frame.y);
        if (times > scene_limits::far_beyond_frame) {
            char what[96];
            std::snprintf(what, sizeof what, "%.0f x %.0f px, %.0f frames across", drawn.x / frame.x * overlay.x,
                          drawn.y / frame.y * overlay.y, times);
            problems.push_back("scene \"" + scene.name() + "\", object \"" + o.name() + "\": picture drawn " + what +
                               " (at most " + std::to_string(static_cast<int>(scene_limits::far_beyond_frame)) + ")");
        }
    });
}

// Every sound description as the game would read and plan it, without rendering it.
void check_sounds(const std::filesystem::path& content_dir, std::vector<std::string>& problems) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(content_dir / "audio", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string where = "audio/" + file.filename().string() + ": ";
        std::string why;
        auto text = read_regular_file(file.string(), file_limits::sound_bytes, false, &why);
        if (!text) {
            problems.push_back(where + why);
            continue;
        }
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) problems.push_back(where + "not valid JSON");
        else if (auto bad = sound_problem(j)) problems.push_back(where + *bad);
    }
}

// The page addresses the game would refuse (or not know) at run time.
void check_pages(const std::filesystem::path& content_dir, std::vector<std::string>& problems) {
    const auto file = content_dir / "pages.json";
    // Anything there counts, a dangling link too: the reader says what it refuses.
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) return;
    Log log;
    log.set_silent(true);
    PageAddresses().load(file, log);
    for (const auto& e : log.entries())
        if (e.level == Log::Level::Warn || e.level == Log::Level::Error) problems.push_back(e.text);
}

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
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!game.content().has_scene(table[i]))
            out << "note: scene " << i << " \"" << table[i] << "\" has no file yet\n";
    // Content with no catalogues (a test's own folder) is English only.
    const bool languages = std::filesystem::is_directory(content_dir / "lang");
    Messages english;
    if (languages) {
        std::vector<std::string> found;
        check_catalogues(content_dir, found);
        english.load(content_dir / "lang", "en");
        for (auto& p : found) out << p << "\n";
        problems += static_cast<int>(found.size());
    }
    int scenes = 0;
    std::vector<std::string> built;
    Roads roads;
    std::set<std::string> svgs_seen;
    for (const auto& name : game.content().scene_names()) {
        std::vector<std::string> found;
        std::string error;
        auto file = game.content().scene_file(name);
        std::string why;
        auto text = read_regular_file(file.string(), file_limits::json_bytes, false, &why);
        if (!text) {
            out << "scene \"" << name << "\": " << why << "\n";
            ++problems;
            continue;
        }
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(*text);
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
        ++scenes;
        built.push_back(name);
        check_declared_loads(game, *scene, found, roads);
        check_handler_args(*scene, found);
        if (languages) check_texts(*scene, english, found);
        check_picture_sizes(*scene, found, svgs_seen);
        for (auto& p : found) out << p << "\n";
        problems += static_cast<int>(found.size());
    }
    for (const auto& name : built) {
        std::vector<std::string> found;
        check_routes(content_dir, name, found, roads);
        for (auto& p : found) out << p << "\n";
        problems += static_cast<int>(found.size());
    }
    std::vector<std::string> files;
    check_sounds(content_dir, files);
    check_pages(content_dir, files);
    for (auto& p : files) out << p << "\n";
    problems += static_cast<int>(files.size());
    std::vector<std::string> unreached;
    check_reachable(game, built, roads, unreached);
    for (auto& p : unreached) out << p << "\n";
    problems += static_cast<int>(unreached.size());
    out << scenes << " scene(s) checked, " << problems << " problem(s)\n";
    return problems;
}

}  // namespace tinsel
