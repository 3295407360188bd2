#pragma once
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/sdl/autoplay.h"
#include "platform/game/game.h"
#include "platform/scene/scene_view.h"

namespace tinsel {

/// One thing a child does in a scene, tried in table order once the scene is still. `object` and
/// `target` are name patterns (`*` any run, `?` one character) matched against active objects.
/// A rule applies only to what is seen (`SceneView::seen`), lit (an enabled button or hit box) and
/// would take a press there (`Input::target_at`).
///   Tap    press and release the first pressable `object` (a `Choose` rule on the hub is a tap
///          that also names the game it leads to, tried while that game is still unplayed).
///   Scrub  hold the tool `object` and sweep its hit-box centre over `area` (world units) row by
///          row in `step`s, `times` passes, until it is let go or taken away.
///   Rub    hold the tool `object` and rub it over every active `target` in turn, `times` times each.
///   Drag   hold `object` and carry it so its position lands on `to` (world units).
///   Pick   tap the first pressable of the names `pick` gives for what is seen (a kitchen's
///          orders: the plate that matches a shown order slot, else the next ingredient).
struct DemoRule {
    enum class Act { Tap, Choose, Scrub, Rub, Drag, Pick };
    Act act = Act::Tap;
    std::string object;
    std::string target;   ///< Rub: the spots
    std::string game;     ///< Choose: the game the button leads to
    Rect area;            ///< Scrub
    double step = 0.1;    ///< Scrub
    int times = 1;        ///< Rub: rubs per spot; Scrub: passes
    Vec2 to;              ///< Drag
    bool one_way = false;  ///< Choose
    std::function<std::vector<std::string>(const SceneView&)> pick;  ///< Pick
    /// When set, only while the object's own indicator (its name + `cue`) is shown.
    std::string cue;

    /// Seconds to watch after this rule's action, past the table's settle (something slides in).
    double after = 0;
    DemoRule then_wait(double seconds) && {
        after = seconds;
        return std::move(*this);
    }

    DemoRule when_cued(std::string suffix) && {
        cue = std::move(suffix);
        return std::move(*this);
    }

    static DemoRule picker(std::function<std::vector<std::string>(const SceneView&)> pick) {
        DemoRule r = make(Act::Pick, "");
        r.pick = std::move(pick);
        return r;
    }

    static DemoRule tap(std::string object) { return make(Act::Tap, std::move(object)); }
    /// `one_way`: the game runs on into games the demo does not play and never comes back to
    /// the hub, so it is played last in `--once` and left out of the window's endless rounds
    /// (a chain the demo plays to its end, `DemoTable::then`, is not one way).
    static DemoRule choose(std::string object, std::string game, bool one_way = false) {
        DemoRule r = make(Act::Choose, std::move(object));
        r.game = std::move(game);
        r.one_way = one_way;
        return r;
    }
    static DemoRule scrub(std::string tool, Rect area, double step, int passes = 1) {
        DemoRule r = make(Act::Scrub, std::move(tool));
        r.area = area;
        r.step = step;
        r.times = passes;
        return r;
    }
    static DemoRule rub(std::string tool, std::string spots, int times) {
        DemoRule r = make(Act::Rub, std::move(tool));
        r.target = std::move(spots);
        r.times = times;
        return r;
    }
    static DemoRule drag(std::string piece, Vec2 to) {
        DemoRule r = make(Act::Drag, std::move(piece));
        r.to = to;
        return r;
    }

private:
    static DemoRule make(Act act, std::string object) {
        DemoRule r;
        r.act = act;
        r.object = std::move(object);
        return r;
    }
};

/// How the demo plays one scene. `game` names a game the scene belongs to ("" for the menus and
/// hubs it only passes through); the game counts as finished when a tap on `finish` takes the
/// scene on to `next`. Objects matching an `avoid` pattern are never pressed (home buttons,
/// pages behind the grown-ups' gate).
struct DemoTable {
    std::string scene;
    std::string game;
    std::string finish;
    std::string next;
    /// When set, the finish counts only while this object is shown (a win panel, not a lose one).
    std::string won;
    /// A chain: the game a finish here runs straight on into, not chosen from the hub. It is
    /// played next in the round; a run that names it plays the games before it too.
    std::string then;
    /// Between games (none being played), the way back towards the hub: pressed before any rule,
    /// even when `avoid` names it (a chain that runs on into the next game is left here).
    std::string home;
    /// Seconds a child looks before the next action.
    double settle = 0.4;
    /// Seconds with nothing to press before the game counts as stuck (a kitchen waits that long
    /// for its next customer).
    double patience = 40;
    /// A scene behind a door (a family of games with menus of its own, entered by one button of
    /// the first hub): that button. The games a hub behind it chooses are played after the
    /// first hub's, family by family; between games the demo taps the door wherever it is seen.
    /// Behind the door, `home` is pressed only when the next game lies elsewhere.
    std::string door;
    std::vector<std::string> avoid;
    std::vector<DemoRule> rules;
};

/// Adds a table (static registration from the game folders, like behaviours). One per scene.
bool register_demo_table(DemoTable table);
const std::vector<DemoTable>& demo_tables();

/// Registers the table `make()` returns, at start-up.
#define TINSEL_DEMO_TABLE(Id)                                                                    \
    static ::tinsel::DemoTable tinsel_demo_##Id();                                             \
    [[maybe_unused]] static const bool tinsel_demo_registered_##Id =                          \
        ::tinsel::register_demo_table(tinsel_demo_##Id());                                    \
    static ::tinsel::DemoTable tinsel_demo_##Id()

/// Plays the game as a child would, through pointer events only: each frame, before the tick,
/// it looks at what is shown and sends at most one press, move or release. It never calls a
/// handler, loads a scene or writes state. The grown-ups' gate is closed through its close button.
class Demo {
public:
    using Send = std::function<void(Input::Kind, Vec2)>;
    struct Result {
        std::string game;
        bool finished = false;
        std::string why;  ///< when not finished
        double seconds = 0;
    };

    /// `only`: the scene names of the games to play (all when empty). `once`: stop after one
    /// round of the hub's games; else start the next round.
    Demo(Game& game, std::uint64_t seed, std::vector<std::string> only, bool once);

    /// Before each tick. `send` delivers an event as a person's would be delivered;
    /// `advert_close`: where to close a covering advert (closed after a child's look at it).
    void before_tick(const Send& send, std::optional<Vec2> advert_close = std::nullopt);
    /// Lets go of any press and stops for good.
    void stop(const Send& send);
    /// Once: every game of the round was finished or given up.
    bool done() const { return done_; }
    const std::vector<Result>& results() const { return results_; }
    /// The games the hub offers in this run, in playing order.
    const std::vector<std::string>& games() const { return order_; }

private:
    using Step = std::function<bool(const Send&)>;
    const DemoTable* table_for(const std::string& scene) const;
    const DemoTable* table_of_game(const std::string& game) const;
    bool avoided(const DemoTable& t, const SceneObject& o) const;
    std::optional<Vec2> pressable(const DemoTable& t, SceneObject& o) const;
    SceneObject* first_pressable(const DemoTable& t, const std::string& pattern, Vec2* at, const std::string& cue = {}) const;
    bool plan(const DemoTable& t);
    void plan_hold(SceneObject& tool, Vec2 at, std::vector<std::function<std::optional<Vec2>()>> wants);
    void scene_changed(const std::string& from, const std::string& to);
    /// The next game of the round not yet played ("" when the round is over).
    std::string next_game() const;
    void tap_at(Vec2 at);
    void give_up(const std::string& why);

    Game& game_;
    std::vector<std::string> only_;
    bool once_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> door_of_;  ///< by game: the door its hub lies behind ("" none)
    std::set<std::string> played_;  ///< this round
    std::deque<Step> steps_;
    int settle_ = 0;
    int extra_settle_ = 0;  ///< the last rule's own wait, in frames
    int idle_ = 0;
    std::string scene_;
    std::string current_;          ///< the game being played
    double started_ = 0;
    bool finishing_ = false;       ///< its way-out button was tapped
    bool done_ = false;
    int advert_frames_ = 0;
    std::vector<Result> results_;
};

/// The demo in the window: plays round after round until a person takes over, or (`once`)
/// one round of every game, one-way games last, and is then done.
class DemoAutoplay : public Autoplay {
public:
    DemoAutoplay(Game& game, std::uint64_t seed, std::vector<std::string> only, bool once = false)
        : demo_(game, seed, std::move(only), once) {}
    void before_tick(const Send& send, std::optional<Vec2> advert_close) override {
        demo_.before_tick(send, advert_close);
    }
    void person(const Send& send) override { demo_.stop(send); }
    bool done() const override { return demo_.done(); }
    const Demo& demo() const { return demo_; }

private:
    Demo demo_;
};

struct DemoOptions {
    GameConfig config;
    std::vector<std::string> only;
};

/// Nothing when every name is a game the demo plays, else one line naming the games there are.
std::optional<std::string> unknown_demo_game(const std::vector<std::string>& names);

/// `tinsel demo --once`: plays each game once headless, one line per game to `out`. 0 when every
/// game was finished with no error logged.
int run_demo_once(const DemoOptions& options, std::ostream& out);

}  // namespace tinsel
