/*
 * Plays the games by itself, sending pointer presses and moves as a child's hand would. Each table
 * gives a scene's rules for what to press, and the Demo constructor turns the registered tables
 * and a seed into a playing order. before_tick must run once before each game tick: it sends one
 * queued step or, with none queued and the pause over, asks plan for the next ones from the
 * current scene's table. Scene changes settle whether a game was finished; a long wait or too long
 * a game ends the demo. run_demo_once drives this loop headless and turns results and logged
 * errors into an exit status.
 */
#include "platform/driver/demo.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <random>

#include "platform/overlay/gate.h"
#include "platform/input/scroll.h"
#include "platform/services/pages.h"
#include "platform/services/ads.h"

namespace tinsel {

namespace {

constexpr double frame_time = 1.0 / 60.0;
constexpr int settle_frames = 24;           // a child looks before the next tap
constexpr double game_seconds_limit = 420;  // one game, at most

// The list lives inside the function so that it exists by the first call, even when tables are
// registered during static initialisation in another source file, where the order between files is
// not fixed.
std::vector<DemoTable>& tables() {
    static std::vector<DemoTable> all;
    return all;
}

}  // namespace

// The result is constantly true; having one lets the call initialise a namespace-scope variable,
// so that a table can be registered before main starts.
bool register_demo_table(DemoTable table) {
    tables().push_back(std::move(table));
    return true;
}

const std::vector<DemoTable>& demo_tables() { return tables(); }

// Builds order_ in stages: shuffled hub games, then one-way games when playing a single round,
// then chained games put in after the game they follow, and last the families behind doors. The
// shuffles share one generator, so the same seed, tables and wanted games give the same order.
Demo::Demo(Game& game, std::uint64_t seed, std::vector<std::string> only, bool once)
    : game_(game), only_(std::move(only)), once_(once) {
    std::vector<std::string> one_way;
    std::map<std::string, std::vector<std::string>> behind;  // by door, in name order
    for (const DemoTable& t : tables())
        for (const DemoRule& r : t.rules) {
            // The first Choose rule that names a game decides its door; later ones are skipped, so
            // a game is not listed twice here.
            if (r.act != DemoRule::Act::Choose || door_of_.count(r.game)) continue;
            door_of_[r.game] = t.door;
            // A door outweighs one_way: a one-way game behind a door is still filed with its
            // door's family.
            if (!t.door.empty()) behind[t.door].push_back(r.game);
            else if (r.one_way) one_way.push_back(r.game);
            else order_.push_back(r.game);
        }
    auto has = [](const std::vector<std::string>& v, const std::string& g) {
        return std::find(v.begin(), v.end(), g) != v.end();
    };
    // A game reached only through a chain is played with the games before it.
    for (std::size_t i = 0; i < only_.size(); ++i)
        for (const DemoTable& t : tables())
            if (!t.then.empty() && t.then == only_[i] && !has(only_, t.game)) only_.push_back(t.game);
    // An empty only_ means that every game is wanted.
    auto unwanted = [&](const std::string& g) { return !only_.empty() && !has(only_, g); };
    std::erase_if(order_, unwanted);
    // The seed picks the order the hub's games are played in; the game's own draws are untouched.
    std::mt19937_64 rng(seed);
    std::shuffle(order_.begin(), order_.end(), rng);
    // When the demo loops, one-way games stay out of order_, and plan therefore passes over their
    // Choose rules.
    if (once_) {
        std::erase_if(one_way, unwanted);
        order_.insert(order_.end(), one_way.begin(), one_way.end());
    }
    // Each chain runs on straight after the game it starts from.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const DemoTable* t = table_of_game(order_[i]);
        // The chained game goes in right after the current one and the loop visits it next, so
        // longer chains unroll too: A with then B, and B with then C, gives A, B, C. The test
        // against order_ also ends the loop when a chain leads back to its start.
        if (t && !t->then.empty() && !unwanted(t->then) && !has(order_, t->then))
            order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(i) + 1, t->then);
    }
    // The games behind a door follow, each family's shuffled in turn.
    for (auto& [door, games] : behind) {
        std::erase_if(games, unwanted);
        std::shuffle(games.begin(), games.end(), rng);
        order_.insert(order_.end(), games.begin(), games.end());
    }
    // With no tables, or none of the wanted games in them, there is nothing to play and
    // before_tick returns at once.
    if (order_.empty()) done_ = true;
}

const DemoTable* Demo::table_for(const std::string& scene) const {
    for (const DemoTable& t : tables())
        if (t.scene == scene) return &t;
    return nullptr;
}

// A game may span several scenes and so several tables; the first one registered answers for it,
// and the constructor reads the chain from that one.
const DemoTable* Demo::table_of_game(const std::string& game) const {
    for (const DemoTable& t : tables())
        if (t.game == game) return &t;
    return nullptr;
}

// Looks at the object and all its ancestors, so naming a container in the avoid list rules out
// everything inside it.
bool Demo::avoided(const DemoTable& t, const SceneObject& o) const {
    for (const SceneObject* up = &o; up; up = up->parent())
        for (const auto& a : t.avoid)
            if (name_matches(a, up->name())) return true;
    return false;
}

// Where a child would press `o`, if it is seen, lit and a press there would reach it.
std::optional<Vec2> Demo::pressable(const DemoTable& t, SceneObject& o) const {
    if (!SceneView::seen(o) || avoided(t, o)) return std::nullopt;
    Input& in = game_.input();
    Scene& scene = game_.scene();
    Vec2 at;
    if (o.on_canvas()) {
        if (!o.button() || !o.button()->enabled) return std::nullopt;
        at = in.overlay_to_screen(drawn_overlay_rect(o).centre());
    } else {
        // A world button counts only while lit, as on the canvas.
        if (!o.hitbox() || !o.hitbox()->enabled || (o.button() && !o.button()->enabled)) return std::nullopt;
        at = in.world_to_screen(o.hitbox_rect().centre(), scene);
    }
    // A target whose centre lies outside the frame is refused, even if part of it can be seen.
    if (!in.frame().contains_screen(at)) return std::nullopt;
    // Asks the input code what a press here would hit. The object itself or one of its ancestors
    // will do; anything else, such as a panel lying on top, means the press would not reach it.
    SceneObject* target = in.target_at(scene, at).get();
    for (SceneObject* up = &o; up; up = up->parent())
        if (up == target) return at;
    return std::nullopt;
}

// Takes the first match in scene order that can be pressed now. When there is none it returns null
// and leaves *at as it was.
SceneObject* Demo::first_pressable(const DemoTable& t, const std::string& pattern, Vec2* at,
                                   const std::string& cue) const {
    SceneObject* found = nullptr;
    const SceneView view(game_.scene());
    game_.scene().for_each([&](SceneObject& o) {
        if (found || !name_matches(pattern, o.name())) return;
        // The cue is a suffix to the object's own name: with cue "Glow", an object "Cup" counts
        // only while "CupGlow" is shown.
        if (!cue.empty() && !view.shown(o.name() + cue)) return;
        if (auto p = pressable(t, o)) {
            found = &o;
            *at = *p;
        }
    });
    return found;
}

// Presses the tool, then moves the pointer so the tool's reference point follows `wants` one
// frame each, then lets go. Stops early when the tool is taken away or let go by the game.
void Demo::plan_hold(SceneObject& tool, Vec2 at, std::vector<std::function<std::optional<Vec2>()>> wants) {
    // The steps run on later frames, when the tool may be gone, so they keep a handle and look it
    // up each time instead of holding the reference.
    ObjectHandle h = tool.handle();
    steps_.push_back([at](const Send& send) {
        send(Input::Kind::Down, at);
        return true;
    });
    for (auto& want : wants) {
        steps_.push_back([this, h, want](const Send& send) {
            SceneObject* held = h.get();
            Input& in = game_.input();
            // False tells before_tick to drop the remaining moves and go straight to the last
            // step, which lets go.
            if (!held || !held->active_in_hierarchy() || !in.pointer_down() || in.pressed().get() != held) return false;
            auto w = want();
            // No wish for this frame: the pointer rests where it is and the hold goes on.
            if (!w) return true;
            Scene& scene = game_.scene();
            Vec2 pointer = in.screen_to_world(in.pointer_screen(), scene);
            // Moves the pointer by the distance the tool still has to go, which keeps the offset
            // between finger and tool. With the pointer at x 2, the tool at 1.5 and a wish of 3,
            // the pointer goes to 3.5.
            send(Input::Kind::Move, in.world_to_screen(pointer + (*w - held->position().xy()), scene));
            return true;
        });
    }
    steps_.push_back([this](const Send& send) {
        if (game_.input().pointer_down()) send(Input::Kind::Up, game_.input().pointer_screen());
        return true;
    });
}

// The first rule that applies to what is on screen now becomes the next few frames of input.
bool Demo::plan(const DemoTable& t) {
    // Rules are tried in table order, so earlier ones take priority. True means that steps were
    // queued; a rule with nothing to act on gives way to the next.
    Scene& scene = game_.scene();
    for (const DemoRule& r : t.rules) {
        if (r.act == DemoRule::Act::Choose) {
            if (played_.count(r.game)) continue;
            if (std::find(order_.begin(), order_.end(), r.game) == order_.end()) continue;
            // Games are started in the round's order: the hub waits for the next one's button.
            auto next = std::find_if(order_.begin(), order_.end(), [&](const std::string& g) { return !played_.count(g); });
            if (next == order_.end() || *next != r.game) continue;
        }
        Vec2 at;
        SceneObject* o = nullptr;
        if (r.act == DemoRule::Act::Pick) {
            // The rule's function names candidates by preference, and the first that can be
            // pressed now is taken.
            for (const std::string& name : r.pick(SceneView(scene)))
                if ((o = first_pressable(t, name, &at))) break;
        } else {
            o = first_pressable(t, r.object, &at, r.cue);
        }
        if (!o) continue;
        // Seconds become frames at 60 a second. The extra wait is added to the table's own settle
        // time once the last step of this action has run.
        extra_settle_ = static_cast<int>(std::lround(r.after * 60));
        // Only the presence of the variable is tested, so even an empty value turns the trace on.
        if (std::getenv("TINSEL_DEMO_TRACE") && r.act != DemoRule::Act::Tap && r.act != DemoRule::Act::Pick && r.act != DemoRule::Act::Choose)
            std::cerr << scene_ << ": hold " << o->name() << " t=" << game_.time() << "\n";
        switch (r.act) {
            case DemoRule::Act::Tap:
            case DemoRule::Act::Pick:
            case DemoRule::Act::Choose: {
                if (r.act == DemoRule::Act::Choose) {
                    // The game's clock starts with the tap on its button, so loading the scene
                    // counts towards its time limit.
                    current_ = r.game;
                    started_ = game_.time();
                    finishing_ = false;
                }
                if (std::getenv("TINSEL_DEMO_TRACE")) std::cerr << scene_ << ": tap " << o->name() << " under " << (o->parent() ? o->parent()->name() : "") << " at " << at.x << "," << at.y << " t=" << game_.time() << "\n";
                // A tap on the finish object marks the game as ending, provided the won object is
                // shown when the table names one. Without this mark scene_changed does not count
                // leaving the scene as a success.
                if (!t.finish.empty() && name_matches(t.finish, o->name()) &&
                    (t.won.empty() || SceneView(scene).shown(t.won)))
                    finishing_ = true;
                tap_at(at);
                return true;
            }
            case DemoRule::Act::Scrub: {
                std::vector<std::function<std::optional<Vec2>()>> wants;
                const Rect a = r.area;
                // Counts grid points, both edges included. The small addition guards against
                // rounding: 0.3 / 0.1 comes out just below 3 and would be cut to 2, losing the
                // last column; with it the result is 3 + 1 = 4 columns.
                const int cols = static_cast<int>((a.max.x - a.min.x) / r.step + 1e-9) + 1;
                const int rows = static_cast<int>((a.max.y - a.min.y) / r.step + 1e-9) + 1;
                ObjectHandle h = o->handle();
                // Zero or negative times still gives one pass.
                for (int pass = 0; pass < std::max(1, r.times); ++pass)
                for (int row = 0; row < rows; ++row)
                    for (int c = 0; c < cols; ++c) {
                        // Odd rows run backwards, so the tool sweeps to and fro without jumping
                        // across the area: with 4 columns, 0 1 2 3 and then 3 2 1 0.
                        const int cc = row % 2 == 0 ? c : cols - 1 - c;
                        const Vec2 point{a.min.x + cc * r.step, a.min.y + row * r.step};
                        // The sweep moves the hit box's centre; the hold moves the position.
                        wants.push_back([h, point]() -> std::optional<Vec2> {
                            SceneObject* held = h.get();
                            if (!held || !held->hitbox()) return std::nullopt;
                            // Turns a place for the hit box into a place for the tool: if the
                            // box's centre lies 0.5 above the position, the position must go 0.5
                            // below the point. It is worked out on the frame of use, from the tool
                            // as it then is.
                            return point - (held->hitbox_rect().centre() - held->position().xy());
                        });
                    }
                plan_hold(*o, at, std::move(wants));
                return true;
            }
            case DemoRule::Act::Rub: {
                std::vector<ObjectHandle> spots;
                scene.for_each([&](SceneObject& s) {
                    if (s.active_in_hierarchy() && name_matches(r.target, s.name())) spots.push_back(s.handle());
                });
                // With no active target left, the next rule gets its turn.
                if (spots.empty()) continue;
                std::vector<std::function<std::optional<Vec2>()>> wants;
                for (auto& spot : spots)
                    for (int k = 0; k < r.times; ++k)
                        for (double dx : {0.01, -0.01})
                            wants.push_back([spot, dx]() -> std::optional<Vec2> {
                                // A spot that vanishes during the rub leaves its remaining frames
                                // without a move; the hold then carries on to the next spot.
                                // Reading the position each frame also follows a spot that moves.
                                SceneObject* s = spot.get();
                                if (!s || !s->active_in_hierarchy()) return std::nullopt;
                                return s->position().xy() + Vec2{dx, 0};
                            });
                plan_hold(*o, at, std::move(wants));
                return true;
            }
            case DemoRule::Act::Drag: {
                // A piece already lying where it goes is left alone.
                const Vec2 off = o->position().xy() - r.to;
                // Compares squares, so no root is needed: within 0.25 units counts as in place,
                // and the next rule is tried.
                if (off.x * off.x + off.y * off.y < 0.25 * 0.25) continue;
                std::vector<std::function<std::optional<Vec2>()>> wants;
                const Vec2 from = o->position().xy();
                const int n = 12;
                // Starts at 1 because the piece is already at the start point, and ends at n, on
                // the target. A drag from x 0 to 6 moves 0.5 a frame for 12 frames.
                for (int k = 1; k <= n; ++k) {
                    const Vec2 p = from + (r.to - from) * (static_cast<double>(k) / n);
                    wants.push_back([p]() -> std::optional<Vec2> { return p; });
                }
                plan_hold(*o, at, std::move(wants));
                return true;
            }
        }
    }
    return false;
}

// Ends the demo in either case. A failure between games has no game to blame, so it is recorded as
// "(route)" with no time.
void Demo::give_up(const std::string& why) {
    if (!current_.empty()) {
        results_.push_back({current_, false, why, game_.time() - started_});
        played_.insert(current_);
        // The game is left where it stuck: nothing the demo may press leads on from here.
        done_ = true;
    } else {
        results_.push_back({"(route)", false, why, 0});
        done_ = true;  // nothing past here can be reached
    }
    current_.clear();
    finishing_ = false;
}

void Demo::scene_changed(const std::string& from, const std::string& to) {
    const DemoTable* was = table_for(from);
    // A game counts as finished only when all of this holds: one is being played, its finish
    // object was tapped, the scene left belongs to it, and the new scene is the one its table
    // names as next. Any other change leaves the game running with its clock going, as when it
    // moves between its own scenes.
    if (!current_.empty() && finishing_ && was && was->game == current_ && was->next == to) {
        results_.push_back({current_, true, "", game_.time() - started_});
        played_.insert(current_);
        current_.clear();
        finishing_ = false;
        // A chain runs straight on into its next game.
        if (!was->then.empty() && !played_.count(was->then) &&
            std::find(order_.begin(), order_.end(), was->then) != order_.end()) {
            // No button is tapped for a chained game, so its name and clock are set here instead
            // of in plan.
            current_ = was->then;
            started_ = game_.time();
        }
    }
    const bool round_over = std::all_of(order_.begin(), order_.end(), [&](const std::string& g) { return played_.count(g) > 0; });
    if (round_over && current_.empty()) {
        // A single round ends here; otherwise the played marks are wiped and the same order begins
        // again.
        if (once_) done_ = true;
        else played_.clear();
    }
}

std::string Demo::next_game() const {
    auto next = std::find_if(order_.begin(), order_.end(), [&](const std::string& g) { return !played_.count(g); });
    return next == order_.end() ? std::string() : *next;
}

void Demo::tap_at(Vec2 at) {
    // Press and release are two steps because before_tick runs one a frame, so the game sees the
    // pointer down for a tick.
    steps_.push_back([at](const Send& s) { s(Input::Kind::Down, at); return true; });
    steps_.push_back([at](const Send& s) { s(Input::Kind::Up, at); return true; });
    idle_ = 0;
}

// Lets go of whatever is held before dropping the queue, which may contain the release step
// itself.
void Demo::stop(const Send& send) {
    if (!done_ && game_.input().pointer_down()) send(Input::Kind::Up, game_.input().pointer_screen());
    steps_.clear();
    done_ = true;
}

// The order of the checks matters: an advert suspends everything else, a scene change voids old
// steps, and queued steps finish before anything new is planned. Most paths return after one
// action, so the game can tick before the next look.
void Demo::before_tick(const Send& send, std::optional<Vec2> advert_close) {
    if (done_) return;
    // A full-screen advert: look at it a moment, then close it; a video closes by itself.
    if (game_.ads().covers_screen()) {
        // Frames are counted only when a place to close the advert is given; the press comes on
        // the 91st, about a second and a half in. Without one the demo just waits.
        if (advert_close && ++advert_frames_ > 90) {
            send(Input::Kind::Down, *advert_close);
            send(Input::Kind::Up, *advert_close);
            advert_frames_ = 0;
        }
        return;
    }
    advert_frames_ = 0;
    const std::string& now = game_.scenes().current_name();
    if (now != scene_) {
        const std::string from = scene_;
        scene_ = now;
        // The queued positions and tools belong to the scene that was left.
        steps_.clear();
        settle_ = settle_frames;
        idle_ = 0;
        scene_changed(from, now);
        if (done_) return;
    }
    // Checked ahead of the queue, so a long hold cannot carry a game past its limit.
    if (!current_.empty() && game_.time() - started_ > game_seconds_limit) {
        give_up("not finished after " + std::to_string(static_cast<int>(game_seconds_limit)) + " s in " + scene_);
        return;
    }
    // Normally one step runs per frame. A step that returns false has lost its tool; the queue is
    // then cut to its last step, the release, which this loop runs in the same frame. This relies
    // on the queue holding a single plan that ends by letting go.
    while (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step(send)) {
            if (steps_.empty()) {
                const DemoTable* t = table_for(scene_);
                // The pause begins when the last step has run: a settle of 0.5 s and an after of 1
                // s give 30 + 60 = 90 frames.
                settle_ = (t ? static_cast<int>(std::lround(t->settle * 60)) : settle_frames) + extra_settle_;
                extra_settle_ = 0;
            }
            return;
        }
        // The tool went away under the hand: let go and look again.
        while (steps_.size() > 1) steps_.pop_front();
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    // A grown-ups' gate is not for a child: close it.
    if (game_.gate().is_open()) {
        if (SceneObject* close = game_.scene().find(ParentalGate::close_name)) {
            const Vec2 at = game_.input().overlay_to_screen(drawn_overlay_rect(*close).centre());
            steps_.push_back([at](const Send& s) { s(Input::Kind::Down, at); return true; });
            steps_.push_back([at](const Send& s) { s(Input::Kind::Up, at); return true; });
            return;
        }
    }
    // Stands in where a scene has no table. It also serves for the home button below, so the
    // scene's own avoid list does not apply to that press.
    static const DemoTable anywhere;
    const DemoTable* t = table_for(scene_);
    const std::string next = current_.empty() ? next_game() : std::string();
    // A chained game may have no Choose rule and thus no entry; the lookup then adds an empty
    // name, which means no door.
    const std::string& next_door = next.empty() ? next : door_of_[next];
    // Between games, the next one may lie behind a door: tap it where it is seen.
    if (!next_door.empty()) {
        Vec2 at;
        if (first_pressable(t ? *t : anywhere, next_door, &at)) {
            if (std::getenv("TINSEL_DEMO_TRACE")) std::cerr << scene_ << ": door " << next_door << " t=" << game_.time() << "\n";
            tap_at(at);
            return;
        }
    }
    // Behind a door, home only when the next game lies elsewhere.
    if (t && current_.empty() && !t->home.empty() && (t->door.empty() || t->door != next_door)) {
        // Reached between games, when the next one is not behind this scene's door. If it is
        // behind the same door, the demo stays and plan picks its button here.
        Vec2 at;
        if (first_pressable(anywhere, t->home, &at)) {
            tap_at(at);
            return;
        }
    }
    if (t && plan(*t)) {
        idle_ = 0;
        return;
    }
    // Nothing to do for this long: the game is stuck.
    const int stuck_frames = static_cast<int>(std::lround((t ? t->patience : DemoTable{}.patience) * 60));
    if (++idle_ > stuck_frames) {
        give_up("nothing to press in " + scene_ + " for " + std::to_string(stuck_frames / 60) + " s");
        idle_ = 0;
    }
}

// Reports the first unknown name together with the games to choose from, or nothing when every
// name is known.
std::optional<std::string> unknown_demo_game(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        bool known = false;
        for (const DemoTable& t : demo_tables()) known = known || t.game == name;
        if (known) continue;
        std::string text = "demo: no game \"" + name + "\"; the games are:";
        // Tables that belong to no game have an empty name and are left out of the list.
        for (const DemoTable& t : demo_tables())
            if (!t.game.empty()) text += " " + t.game;
        return text;
    }
    return std::nullopt;
}

// Returns 0 when every game finished and no error was logged, 1 when the round failed, and 2 when
// a requested game does not exist.
int run_demo_once(const DemoOptions& options, std::ostream& out) {
    auto ads = std::make_unique<RecordingAdService>();
    // The game takes ownership of the service below, so this plain pointer is kept to work it and
    // is good for as long as the game lives.
    RecordingAdService* recorded = ads.get();
    GameConfig config = options.config;
    config.strict = true;
    Game game(config, std::move(ads), std::make_unique<RecordingPageOpener>());
    game.input().set_viewport(1280, 720);
    std::vector<std::string> errors;
    game.log().set_silent(true);
    game.log().on_write = [&](const Log::Entry& e) {
        if (e.level == Log::Level::Error) errors.push_back(e.text);
    };
    if (auto unknown = unknown_demo_game(options.only)) {
        out << *unknown << "\n";
        // The hook writes to errors, which is destroyed before game because it was declared later.
        // It must be unhooked on each way out, or a message logged while the game shuts down would
        // reach a dead vector.
        game.log().on_write = nullptr;
        return 2;
    }
    Demo demo(game, config.seed, options.only, true);
    game.scenes().load_start();
    Input& input = game.input();
    const Demo::Send send = [&](Input::Kind kind, Vec2 at) { input.push(kind, at); };
    // Far more than a round takes; a demo that runs past it is stuck in a way the demo cannot see.
    const long long limit = static_cast<long long>(60 * 60 * 60);
    long long frame = 0;
    std::size_t reported = 0;
    for (; frame < limit && !demo.done(); ++frame) {
        // A video a child sits through to the end.
        if (recorded->rewarded_pending()) recorded->finish_rewarded(true);
        // Input goes in before the tick, so that the tick can act on it.
        demo.before_tick(send);
        game.tick(frame_time);
        // Prints each result as soon as it appears, and reported remembers how far the list has
        // been printed.
        for (; reported < demo.results().size(); ++reported) {
            const auto& r = demo.results()[reported];
            out << std::left << std::setw(14) << r.game << (r.finished ? " finished" : " NOT finished: " + r.why)
                << " (" << std::fixed << std::setprecision(1) << r.seconds << " s)\n";
            out.flush();
        }
    }
    game.log().on_write = nullptr;
    // A run with no results at all counts as a failure too.
    bool ok = frame < limit && !demo.results().empty();
    for (const auto& r : demo.results()) ok = ok && r.finished;
    // A game that gets stuck ends the demo, so the games after it have no result; they are named
    // here instead of being passed over in silence.
    for (const auto& g : demo.games()) {
        bool seen = false;
        for (const auto& r : demo.results()) seen = seen || r.game == g;
        if (!seen) {
            out << std::left << std::setw(14) << g << " NOT played\n";
            ok = false;
        }
    }
    for (const auto& e : errors) out << "error: " << e << "\n";
    if (frame >= limit) out << "demo: still playing after " << limit / 3600 << " game minutes\n";
    // One logged error fails the run even when every game was finished.
    ok = ok && errors.empty();
    out << (ok ? "demo: every game finished\n" : "demo: FAILED\n");
    return ok ? 0 : 1;
}

}  // namespace tinsel
