#pragma once
#include <string>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/ease.h"

/// The nail-polish making game: colour choice, six pours, stirring, and filling the jar.
/// Draggable objects get their Nail_Polish_Drag from here; its drops call back the handlers.
class Nail_Polish_Script : public tinsel::Behaviour {
public:
    std::string color_name;
    bool spoon_helper = false;
    bool mix_helper = false;
    tinsel::Vec3 lastPos;
    tinsel::ObjectRef obj;
    double threshold = 0.4;
    int a = 0;

    void start() override;
    void update() override;

    // Buttons.
    void red_btn();
    void purple_btn();
    void blue_btn();
    void green_btn();
    void pink_btn();
    void jar_cap_btn();
    void next_btn();
    void home_btn();

    // Counted drops (called by the drag controller).
    void red_bottle_drag(std::string bottle);
    void water_bottle_drag();
    void base_drag();
    void cucumber_drag();
    void glitter_bottle_drag();
    void steel_bottle_drag();
    void bowl_drag_work();

    void win_sound_play();
    tinsel::StepScript entry();

    struct Pour;

private:
    tinsel::StepScript intro();
    /// `choice` numbers the taps: a later tap supersedes this one's remaining steps.
    tinsel::StepScript color_wait(int colour, int choice);
    tinsel::StepScript color_pour(tinsel::ObjectHandle bottle);
    tinsel::StepScript ingredient_pour(const Pour& pour);
    tinsel::StepScript mixture_wobble();
    tinsel::StepScript after_stirring();
    tinsel::StepScript jar_cap_wait();
    tinsel::StepScript bowl_wait();
    tinsel::StepScript leave(bool next);

    void choose_colour(int colour);
    void pour(const Pour& pour);
    void count_stroke_milestone();
    void attach(tinsel::SceneObject& object);
    void slide(tinsel::SceneObject& object, tinsel::Vec2 to, tinsel::Ease ease);
    void slide(tinsel::SceneObject& object, tinsel::Vec2 to);
    void pour_pose(tinsel::SceneObject& object, tinsel::Vec2 to, double angle);
    void bounce(tinsel::SceneObject& indicator, tinsel::Vec2 to, const std::string& id);
    void play_entry();
    tinsel::SceneObject& spoon();

    // Guards against a child's quick double taps (each would start the step again).
    bool colour_poured_ = false;
    int colour_choice_ = 0;
    bool cap_opened_ = false;
    bool leaving_ = false;
    bool wobbling_ = false;
};
