#pragma once
#include <functional>
#include <string>
#include <vector>

#include "making/IngredientDragTable.h"
#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/ease.h"

// What the five making games share, as per-game tables beside one mechanism: the colour bar
// and its bottles, ingredient pours, the stroke counter, the pour into the jar or case, and
// the two ways out. Each game script derives from MakingGame and keeps only its own steps.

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

/// The colour bar: one button per colour; the chosen bottle comes in, the others go off.
struct MakingColour {
    const char* name;     ///< "Red" ...; its bottle is name + "_Bottle"
    const char* tween_id; ///< its indicator's bounce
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

struct MakingKit {
    const IngredientDragTable& drag;
    std::vector<MakingColour> colours;
    MakingColourPour colour_pour;
    MakingWay next, home;
};

class MakingGame : public tinsel::Behaviour {
public:
    explicit MakingGame(const MakingKit& kit) : kit_(kit) {}

    std::string color_name;

    void win_sound_play();
    tinsel::StepScript entry();

    /// Colour bottle dropped on the bowl (every bottle of the bar calls this).
    void red_bottle_drag(std::string bottle);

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
    void fade_all(std::initializer_list<const char*> layers, double alpha);
    /// The scene-configured object field, or the named object (logged) when it is not set.
    tinsel::SceneObject& configured(const tinsel::ObjectRef& ref, const char* field, const char* name);
    /// The bowl's particle effect takes the colour's material.
    void set_bowl_material();

    /// Slides the next object in with the entry sound; `offer` then points at it.
    void enter(const MakingNext& next);
    void offer(const MakingNext& next);
    tinsel::StepScript bring_in(MakingNext next);
    /// After the last stirring: the spoon leaves, the bowl steps aside, `jar` slides in to
    /// `jar_to` and its "Jar_Cap" lights.
    tinsel::StepScript clear_for_jar(const char* jar, tinsel::Vec2 jar_to);
    /// An object slid in with no indicator of its own (the spoon, the colour bar).
    virtual void arrived(const std::string& /*object*/) {}

    void pour(const MakingPour& pour);

    void choose_colour(int colour);
    /// The chosen bottle has poured and left; the game's next step.
    virtual void colour_poured() = 0;

    /// The mixture wobble; `started` keeps it to one loop, `done` ends it.
    void start_wobble(bool& started, const bool& done, std::vector<std::string> mirrored,
                      std::vector<std::string> unmirrored);

    void fill_jar(const MakingJarFill& fill);
    void leave(const MakingWay& way);

    bool colour_poured_ = false;

private:
    tinsel::StepScript ingredient_pour(const MakingPour& pour);
    tinsel::StepScript color_wait(int chosen, int choice);
    tinsel::StepScript color_pour(tinsel::ObjectHandle bottle);
    tinsel::StepScript wobble(const bool& done, std::vector<std::string> mirrored, std::vector<std::string> unmirrored);
    tinsel::StepScript jar_fill(const MakingJarFill& fill);
    tinsel::StepScript leaving(const MakingWay& way);

    const MakingKit& kit_;
    bool leaving_ = false;
    int choice_ = 0;  ///< the latest colour tap; an earlier one still sliding in gives way
};
