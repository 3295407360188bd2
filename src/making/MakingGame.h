#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "making/IngredientDragTable.h"
#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/ease.h"

// What the five making games share, as per-game tables beside one mechanism: the opening, the
// colour bar and its bottles, ingredient pours, the stirrings, the jar's cap, the pour into the
// jar or case, and the two ways out. Each game script derives from MakingGame and keeps only
// its own steps.

/// A sprite for the colour chosen (a mixture's frame, the jar's filling).
using MakingFrame = std::function<std::string(const std::string& colour)>;

/// An object slid in after a step, and what then points at it. No indicator: the game's
/// `arrived` hook takes over (the spoon, the colour bar).
struct MakingNext {
    const char* object = nullptr;
    tinsel::Vec2 to{};
    tinsel::Ease ease = tinsel::Ease::OutBack;
    const char* indicator = nullptr;
    tinsel::Vec2 indicator_to{}; ///< a local point, or only its y when `indicator_y_only`
    bool indicator_y_only = false;
    const char* indicator_id = nullptr;
};

/// One ingredient poured into the bowl.
struct MakingPour {
    const char* object;
    tinsel::Vec2 pose;
    double angle;
    const char* particle;
    const char* sound;  ///< nullptr: a silent pour
    std::vector<const char*> layers;  ///< in-bowl layers grown to full size
    MakingNext next;
    std::vector<const char*> shrinks{};  ///< objects that shrink away as it pours (capsules)
    double pulse = 1.2, settle = 1;      ///< the squeeze before pouring
    tinsel::Ease layer_ease = tinsel::default_ease;
    double linger = 0.2;                 ///< after the win sound, before turning back upright
    tinsel::Ease upright_ease = tinsel::default_ease;
    double upright_wait = 0.1;
    tinsel::Vec2 out{7.13, -1};
    tinsel::Ease out_ease = tinsel::Ease::Linear;
    bool first_wait = true;              ///< 0.1 s before the squeeze
};

/// How a colour bottle pours.
struct MakingColourPour {
    const char* layer = "Color_in_Bowl";
    std::function<std::string(const std::string& colour)> layer_sprite;
    std::function<double(const std::string& colour)> layer_scale = [](const std::string&) { return 1.0; };
    std::function<bool(const std::string& colour)> drains = [](const std::string&) { return true; };
};

/// The bowl poured into the jar or case, until "next" and "home" arrive.
struct MakingJarFill {
    tinsel::Vec2 pose;
    double angle;
    bool first_wait;       ///< 0.1 s before the squeeze
    const char* drained;   ///< the bowl layer that empties
    const char* filling;   ///< the product growing in the jar; nullptr: none
    double filling_scale;
    double out_wait;       ///< after the bowl leaves
    const char* cap = nullptr;  ///< a cap put back on before the jar settles
    tinsel::Vec2 cap_to{};
    const char* jar;
    tinsel::Vec2 jar_to;
    /// The filling's sprite for the colour chosen, the bowl's particles then taking its
    /// material; none: both as laid out.
    MakingFrame filling_sprite{};
};

/// One way out ("next" or "home").
struct MakingWay {
    bool interstitial;
    bool interstitial_at_once;  ///< before the 0.15 s wait rather than after it
    const char* unlock;         ///< stored setting set to 1; nullptr: none
    const char* making_name;    ///< game-state kit for the market; nullptr: unchanged
    const char* scene_name;     ///< game-state destination key; nullptr: unchanged
    int scene;
};

/// The opening: "Bowl" slides in (and squeezes as it lands), then the first object.
struct MakingIntro {
    tinsel::Vec2 bowl_to;
    tinsel::Ease bowl_ease = tinsel::default_ease;
    bool bowl_squeezes = true;
    double settle = 0.3;  ///< after the squeeze
    MakingNext first;
    bool first_offered = true;  ///< false: it only slides in (the colour bar, whose buttons take over)
};

/// One stirring. When the spoon arrives the mixture takes its first frames and the spoon's
/// hint may show. At 20, 40 and `clear_at` strokes the poured layers fade out as the mixture
/// fades in, and from 20 it wobbles; at given strokes the mixture changes frame; where there
/// is a blend, it fades into "Mixture2" at 110 and 130; at `done_at` the spoon is let go.
struct MakingStir {
    const char* spoon = "Spoon";
    const char* field = "obj";          ///< the scene-configured field naming the spoon
    const char* sound = "Spoon_Sound";  ///< its stirring sound, stopped at the end
    MakingFrame first_frame{};          ///< the mixture's on arrival; none: as laid out
    MakingFrame second_frame{};         ///< "Mixture2"'s on arrival; none: as laid out
    const char* arrival_hint = nullptr; ///< "Spoon_Ind" shows and this tween plays on arrival
    std::vector<const char*> layers;
    const char* mixture = "Mixture";
    std::vector<std::string> mirrored{"Mixture"}, unmirrored{"Mixture"};
    int clear_at = 60;
    std::vector<std::pair<int, MakingFrame>> frames{};
    std::vector<const char*> blended{};  ///< fade out as "Mixture2" comes in; empty: no blend
    int done_at;
    const char* end_hint = nullptr;  ///< "Spoon_Ind" hides and this tween pauses at the end
};

/// A stirring as the game script keeps it: its table and the game's own fields it counts
/// with (named by the game, as the scene and its tests know them).
struct MakingStirring {
    const MakingStir& stir;
    const tinsel::ObjectRef& spoon;  ///< the field `stir.field`
    tinsel::Vec3& last;
    const double& threshold;
    int& count;
    bool& stirring;  ///< strokes are counted
    bool& mixed;     ///< done; ends the wobble
    bool wobbling = false;
};

/// After the last stirring: the spoon leaves, the bowl steps aside and the jar slides in.
struct MakingClear {
    const char* jar;
    tinsel::Vec2 jar_to;
    const char* spoon = "Spoon";
    double wait = 0.3;  ///< before the spoon leaves
    tinsel::Vec2 spoon_to{0.33, 4.67};
    double spoon_time = 0.3;
    tinsel::Ease spoon_ease = tinsel::Ease::Linear;
    tinsel::Vec2 bowl_to{-2.99, -1.23};
};

/// "Bowl_Ind" bouncing over the bowl, offered for the pour into the jar.
struct MakingBowlOffer {
    tinsel::Vec2 to;
    const char* id;
};

/// The jar's cap, a button: it opens, then the bowl is offered. From the jar's arrival until
/// it is pressed it shines and a hand ("Cap_Ind", a child of the jar, with its tap ring)
/// bounces over it, as every other step has its indicator.
struct MakingCap {
    const char* cap = "Jar_Cap";
    double indicator_y;  ///< the hand's bounce ("Cap_Ind"), a local y above its resting place
    bool resets_bowl_ind = false;  ///< "Bowl_Ind" back at its origin as it is pressed
    double open_wait = 0.2;        ///< after it is pressed and disabled
    bool slides = false;           ///< slid to `slide_to`; otherwise rotated to `angle`
    tinsel::Vec2 slide_to{};
    tinsel::Vec3 angle{};
    double open_time = 0.3;
    tinsel::Ease ease = tinsel::default_ease;
};

/// The handler names a game's scene binds to its buttons. They are the scene files' contract,
/// spelled as the scenes have them.
struct MakingButtons {
    std::vector<const char*> colours;  ///< the colour bar's buttons, in the drag table's bottle order
    const char* cap = nullptr;         ///< the cap button; none when the game has no cap
};

struct MakingKit {
    const IngredientDragTable& drag;
    MakingIntro intro;
    MakingColourPour colour_pour;
    std::optional<MakingCap> cap;  ///< none: the bowl is offered as soon as the jar is in
    MakingBowlOffer bowl;
    MakingWay next, home;
    MakingButtons buttons;
};

class MakingGame : public tinsel::Behaviour {
public:
    explicit MakingGame(const MakingKit& kit);
    // A game's stirrings hold references to its own fields.
    MakingGame(const MakingGame&) = delete;
    MakingGame& operator=(const MakingGame&) = delete;

    void start() override;

    std::string color_name;

    void win_sound_play();
    tinsel::StepScript entry();

    /// Colour bottle dropped on the bowl (every bottle of the bar calls this).
    void red_bottle_drag(std::string bottle);

    // The buttons every game has, registered under the kit's names by `describe_making_buttons`.
    template <std::size_t Colour>
    void colour_btn() { choose_colour(static_cast<int>(Colour)); }
    void cap_btn() { open_cap(); }
    void next_btn() { leave(kit_.next); }
    void home_btn() { leave(kit_.home); }
    static constexpr std::size_t max_colours = 5;

    /// One stroke test: horizontal travel of more than `threshold` since `lastPos` counts.
    static bool count_stroke(const tinsel::SceneObject& spoon, tinsel::Vec3& lastPos, double threshold, int& count);

protected:
    // Small steps.
    void slide(tinsel::SceneObject& object, tinsel::Vec2 to, tinsel::Ease ease = tinsel::default_ease);
    void pour_pose(tinsel::SceneObject& object, tinsel::Vec2 to, double angle);
    void bounce(tinsel::SceneObject& indicator, tinsel::Vec2 to, const std::string& id);
    void bounce_y(tinsel::SceneObject& indicator, double y, const std::string& id);
    void attach(tinsel::SceneObject& object);
    void play_entry();
    void fade_all(const std::vector<const char*>& layers, double alpha);
    /// The scene-configured object field, or the named object (logged) when it is not set.
    tinsel::SceneObject& configured(const tinsel::ObjectRef& ref, const char* field, const char* name);
    /// The bowl's particle effect takes the colour's material.
    void set_bowl_material();

    /// Slides the next object in with the entry sound; `offer` then points at it.
    void enter(const MakingNext& next);
    void offer(const MakingNext& next);
    tinsel::StepScript bring_in(MakingNext next);
    /// After the last stirring; then the jar's cap is enabled, lit and pointed at, or a jar
    /// without a cap has the bowl offered at once.
    tinsel::StepScript clear_for_jar(MakingClear clear);
    /// An object slid in with no indicator of its own (the spoon, the colour bar).
    virtual void arrived(const std::string& /*object*/) {}

    void pour(const MakingPour& pour);

    void choose_colour(int colour);
    /// The chosen bottle has poured and left; the game's next step.
    virtual void colour_poured() = 0;

    /// The spoon is in: it is the child's, and its strokes count from now on.
    void spoon_arrived(MakingStirring& s);
    /// Counts a stroke (each frame) and takes the step it reaches. At the last, `stirring`
    /// clears, `mixed` is set, the spoon is let go with the win sound and true is returned,
    /// for the game's next step.
    bool stir(MakingStirring& s);

    /// The cap button: opens the cap once, then `cap_opened`.
    void open_cap();
    virtual void cap_opened() { offer_bowl(); }
    /// Attaches "Bowl" (an object keeps the one controller it has) and bounces "Bowl_Ind" over it.
    void offer_bowl();

    void fill_jar(const MakingJarFill& fill);
    void leave(const MakingWay& way);

    bool colour_poured_ = false;

private:
    /// The mixture wobble; `started` keeps it to one loop, `done` ends it.
    void start_wobble(bool& started, const bool& done, std::vector<std::string> mirrored,
                      std::vector<std::string> unmirrored);
    tinsel::StepScript ingredient_pour(const MakingPour& pour);
    tinsel::StepScript color_wait(int chosen, int choice);
    tinsel::StepScript color_pour(tinsel::ObjectHandle bottle);
    tinsel::StepScript wobble(const bool& done, std::vector<std::string> mirrored, std::vector<std::string> unmirrored);
    tinsel::StepScript jar_fill(const MakingJarFill& fill);
    tinsel::StepScript leaving(const MakingWay& way);
    tinsel::StepScript intro();
    tinsel::StepScript cap_opening();

    const MakingKit& kit_;
    /// The colour bar's bottles, in button order: the drag table's bottles whose drop sends the
    /// bar away. The chosen one comes in; the others go off.
    std::vector<const DraggableRow*> colours_;
    bool leaving_ = false;
    // The cap button is only disabled 0.2 s after the tap; a quick second tap must not re-run it.
    bool cap_opened_ = false;
    int choice_ = 0;  ///< the latest colour tap; an earlier one still sliding in gives way
    int chosen_ = -1; ///< the colour of that tap, in button order; the only bottle that pours
};

namespace making_detail {
template <class T, std::size_t... C>
void describe_colour_buttons(tinsel::BehaviourTable<T>& t, const std::vector<const char*>& names,
                             std::index_sequence<C...>) {
    ((C < names.size() ? (void)t.handler(names[C], static_cast<void (T::*)()>(&MakingGame::colour_btn<C>))
                       : void()),
     ...);
}
}  // namespace making_detail

/// Registers game `T`'s shared button handlers under the names in `buttons`: each colour button
/// chooses its bottle, the bar's bottles pour through "red_bottle_drag", the cap button opens the
/// cap, and "next_btn" and "home_btn" leave by the kit's two ways, whose scenes it declares.
template <class T>
void describe_making_buttons(tinsel::BehaviourTable<T>& t, const MakingKit& kit) {
    const MakingButtons& buttons = kit.buttons;
    t.loads({kit.next.scene, kit.home.scene});
    if (buttons.colours.size() > MakingGame::max_colours)
        throw std::logic_error("a making game's colour bar has at most 5 buttons");
    making_detail::describe_colour_buttons(t, buttons.colours, std::make_index_sequence<MakingGame::max_colours>{});
    if (!buttons.colours.empty())
        t.handler("red_bottle_drag", static_cast<void (T::*)(std::string)>(&MakingGame::red_bottle_drag));
    if (buttons.cap) t.handler(buttons.cap, static_cast<void (T::*)()>(&MakingGame::cap_btn));
    t.handler("next_btn", static_cast<void (T::*)()>(&MakingGame::next_btn));
    t.handler("home_btn", static_cast<void (T::*)()>(&MakingGame::home_btn));
}
