// The web build's entry points: the page (browser/tinsel.js) calls these exports each frame and
// for each pointer event; drawing, sound, pages and settings go back out through the imports
// of the "tinsel" module. One Game, the same Game::tick as the desktop window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/scroll.h"
#include "platform/game/game.h"
#include "platform/services/ads.h"
#include "platform/services/pages.h"
#include "platform/web/draw.h"
#include "platform/web/settings.h"
#include "platform/web/sound.h"

#define TINSEL_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace tinsel {

extern "C" {
__attribute__((import_module("tinsel"), import_name("open_page"))) void js_open_page(const char* address, int len);
}

namespace {

/// Opens an address in a new browser tab (the parents' gate decides whether to ask).
class WebPageOpener : public PageOpener {
public:
    void open(const std::string& address) override {
        // The same rule as the desktop opener: only plain web addresses leave the game.
        if (auto why = web_address_problem(address); !why.empty()) {
            if (Game::has_current())
                Game::current().log().error("pages: refused to open \"" + printable_address(address) + "\": " + why);
            return;
        }
        js_open_page(address.data(), static_cast<int>(address.size()));
    }
};

/// No advert network in the browser build: banners and interstitials show nothing, and a
/// rewarded video counts as watched, so a child never waits for an advert that cannot come.
class NoAdService : public AdService {
public:
    void initialise() override {}
    void show_banner(bool, bool) override {}
    void show_interstitial() override {}
    void show_rewarded(std::function<void(bool)> done) override {
        if (done) done(true);
    }
};

struct Module {
    std::string start;        ///< where the page asked the game to start ("" scene 0)
    std::vector<std::string> languages;  ///< the browser's, best first (navigator.languages)
    std::string first_scene;  ///< the scene the game opened at
    bool left_first = false;  ///< it has gone on from there
    WebSettings* settings = nullptr;
    std::unique_ptr<Game> game;
    std::unique_ptr<WebDraw> draw;
    std::unique_ptr<WebSound> sound;
};

Module& module() {
    static Module m;
    return m;
}

WebSettings& pending_settings() {
    static std::unique_ptr<WebSettings> s = std::make_unique<WebSettings>();
    return *s;
}

std::string& scratch() {
    static std::string s;
    return s;
}

}  // namespace
}  // namespace tinsel

using namespace tinsel;

/// A buffer of `bytes` the page writes a string into before the next call that reads one.
TINSEL_EXPORT(tinsel_scratch) char* tinsel_scratch_export(int bytes) {
    scratch().assign(static_cast<size_t>(std::max(bytes, 0)), '\0');
    return scratch().data();
}

/// After start: the page's own words (English, in the scratch buffer) in the game's language,
/// left in the scratch buffer; their length. `tinsel_said` is where they are.
TINSEL_EXPORT(tinsel_say) int tinsel_say() {
    if (Module& m = module(); m.game) scratch() = m.game->messages().text(scratch());
    return static_cast<int>(scratch().size());
}
TINSEL_EXPORT(tinsel_said) const char* tinsel_said() { return scratch().data(); }

/// Before start: a saved setting (key in the scratch buffer).
TINSEL_EXPORT(tinsel_restore) void tinsel_restore(std::int64_t value) { pending_settings().restore(scratch(), value); }

/// Before start: the scene to start at, a name or a table index in the scratch buffer (the
/// page's `#kitchens`); the game starts at scene 0 without it.
TINSEL_EXPORT(tinsel_start_at) void tinsel_start_at() { module().start = scratch(); }

/// Before start: one of the browser's languages ("fr-CA"), in the scratch buffer, best first.
TINSEL_EXPORT(tinsel_prefer_language) void tinsel_prefer_language() { module().languages.push_back(scratch()); }

/// Starts the game with content under /content, at scene 0 or where `tinsel_start_at` said.
/// Returns 0 when it started, 1 when the start scene names no scene (the page says so).
TINSEL_EXPORT(tinsel_start) int tinsel_start(std::uint32_t seed) {
    Module& m = module();
    if (m.game) return 0;
    GameConfig config;
    config.content_dir = "/content";
    config.seed = seed;
    config.seeded = true;
    config.preferred_languages = m.languages;
    if (!m.start.empty()) {
        std::string why;
        auto found = find_start_scene(config.content_dir, m.start, &why);
        if (!found) {
            std::fprintf(stderr, "tinsel: start at %s: %s\n", m.start.c_str(), why.c_str());
            return 1;
        }
        config.start = *found;
    }
    static std::unique_ptr<WebSettings> owned;
    auto settings = std::make_unique<WebSettings>(pending_settings());
    m.settings = settings.get();
    m.game = std::make_unique<Game>(config, std::make_unique<NoAdService>(), std::make_unique<WebPageOpener>(),
                                    std::move(settings));
    m.settings->set_log(&m.game->log());
    m.draw = std::make_unique<WebDraw>(m.game->content(), m.game->log(), seed);
    m.sound = std::make_unique<WebSound>(m.game->content(), m.game->log());
    m.game->scenes().load_start();
    return 0;
}

/// A pointer event in canvas pixels: kind 0 down, 1 move, 2 up; `id` 0 for the mouse.
TINSEL_EXPORT(tinsel_pointer) void tinsel_pointer(int kind, double x, double y, int id) {
    Module& m = module();
    if (!m.game) return;
    const Input::Kind k = kind == 0 ? Input::Kind::Down : kind == 2 ? Input::Kind::Up : Input::Kind::Move;
    m.game->input().push(k, {x, y}, id);
}

/// One frame of `dt` seconds on a w x h canvas: ticks, mirrors sounds, and returns the draw
/// list (floats; length from tinsel_draw_length).
TINSEL_EXPORT(tinsel_frame) const float* tinsel_frame(double dt, int w, int h) {
    Module& m = module();
    if (!m.game) return nullptr;
    m.game->input().set_viewport(w, h);
    m.game->tick(dt);
    if (!m.left_first) {
        const std::string& now = m.game->scenes().current_name();
        if (m.first_scene.empty()) m.first_scene = now;
        else if (now != m.first_scene) m.left_first = true;
    }
    m.sound->sync(m.game->scene());
    m.draw->draw(*m.game, w, h);
    return m.draw->commands().data();
}

/// The Escape key in the page: what the game's screen does with it (a game screen pauses).
/// 1 when something took it.
TINSEL_EXPORT(tinsel_escape) int tinsel_escape() {
    Module& m = module();
    return m.game && m.game->escape() ? 1 : 0;
}

TINSEL_EXPORT(tinsel_draw_length) int tinsel_draw_length() {
    Module& m = module();
    return m.draw ? static_cast<int>(m.draw->commands().size()) : 0;
}

/// For tests and the page: the current scene's index (-1 before the first load).
TINSEL_EXPORT(tinsel_scene_index) int tinsel_scene_index() {
    Module& m = module();
    return m.game ? m.game->scene().index() : -1;
}

/// The current scene's name, NUL-terminated (for tests: the named kitchen scenes have no index).
TINSEL_EXPORT(tinsel_scene_name) const char* tinsel_scene_name() {
    Module& m = module();
    return m.game ? m.game->scenes().current_name().c_str() : "";
}

/// 1 once the game has gone on from the scene it opened at: the page's start links are for the
/// grown-up at the first screen, not for a child's taps in the middle of a game.
TINSEL_EXPORT(tinsel_left_first_scene) int tinsel_left_first_scene() { return module().left_first ? 1 : 0; }

/// A setting's value (key in the scratch buffer).
TINSEL_EXPORT(tinsel_setting) std::int64_t tinsel_setting() {
    Module& m = module();
    return m.game ? m.game->settings().get_int64(scratch()) : pending_settings().get_int64(scratch());
}

/// Errors logged so far (a test fails on any).
TINSEL_EXPORT(tinsel_error_count) int tinsel_error_count() {
    Module& m = module();
    return m.game ? static_cast<int>(m.game->log().error_count()) : 0;
}

TINSEL_EXPORT(tinsel_cursor_visible) int tinsel_cursor_visible() {
    Module& m = module();
    return m.game && m.game->input().cursor_visible ? 1 : 0;
}

/// For tests: where a tap on the named object lands, in canvas pixels (the centre of a control,
/// or of a hit box in the world), as the .play driver aims. Null when there is no such object.
TINSEL_EXPORT(tinsel_locate) const double* tinsel_locate() {
    static double point[2];
    Module& m = module();
    if (!m.game) return nullptr;
    SceneObject* o = m.game->scene().find(scratch());
    if (!o) return nullptr;
    Input& in = m.game->input();
    const Vec2 p = o->on_canvas() ? in.overlay_to_screen(drawn_overlay_rect(*o).centre())
                                  : in.world_to_screen(o->hitbox() ? o->hitbox_rect().centre() : o->position().xy(),
                                                       m.game->scene());
    point[0] = p.x;
    point[1] = p.y;
    return point;
}

/// For tests: the named object's state as bits: 1 found, 2 active in the tree, 4 its button
/// enabled, 8 its hit box enabled.
TINSEL_EXPORT(tinsel_object_state) int tinsel_object_state() {
    Module& m = module();
    if (!m.game) return 0;
    SceneObject* o = m.game->scene().find(scratch());
    if (!o) return 0;
    return 1 | (o->active_in_hierarchy() ? 2 : 0) | (o->button() && o->button()->enabled ? 4 : 0) |
           (o->hitbox() && o->hitbox()->enabled ? 8 : 0);
}

/// For tests: a world point in canvas pixels, through the current scene's camera.
TINSEL_EXPORT(tinsel_world_to_screen) const double* tinsel_world_to_screen(double x, double y) {
    static double point[2];
    Module& m = module();
    if (!m.game) return nullptr;
    const Vec2 p = m.game->input().world_to_screen({x, y}, m.game->scene());
    point[0] = p.x;
    point[1] = p.y;
    return point;
}

/// For tests: asks for a scene by name (in the scratch buffer).
TINSEL_EXPORT(tinsel_load_name) void tinsel_load_name() {
    Module& m = module();
    if (m.game) m.game->scenes().load(scratch());
}

/// For tests: every button of the current scene, one line each, "name\tactive\tx0\ty0\tx1\ty1"
/// in canvas pixels: overlay buttons by their drawn box, world buttons by their enabled hit box
/// (what a finger has to land on). NUL-terminated.
TINSEL_EXPORT(tinsel_controls) const char* tinsel_controls() {
    static std::string text;
    text.clear();
    Module& m = module();
    if (!m.game) return text.c_str();
    Input& in = m.game->input();
    Scene& s = m.game->scene();
    s.for_each([&](SceneObject& o) {
        Vec2 a, b;
        if (o.on_canvas()) {
            if (!o.button()) return;
            const Rect r = drawn_overlay_rect(o);
            a = in.overlay_to_screen(r.min);
            b = in.overlay_to_screen(r.max);
        } else {
            if (!o.button() || !o.hitbox() || !o.hitbox()->enabled) return;
            const Rect r = o.hitbox_rect();
            a = in.world_to_screen(r.min, s);
            b = in.world_to_screen(r.max, s);
        }
        char line[96];
        std::snprintf(line, sizeof line, "\t%d\t%.1f\t%.1f\t%.1f\t%.1f\n", o.active_in_hierarchy() ? 1 : 0, std::min(a.x, b.x),
                      std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        text += o.name();
        text += line;
    });
    return text.c_str();
}

