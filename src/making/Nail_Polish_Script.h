#pragma once
#include <string>

#include "making/MakingGame.h"

/// The nail-polish making game: colour choice, six pours, stirring, and filling the jar.
/// Draggable objects get their Nail_Polish_Drag from here; its drops call back the handlers.
class Nail_Polish_Script : public MakingGame {
public:
    Nail_Polish_Script();

    bool spoon_helper = false;
    bool mix_helper = false;
    tinsel::Vec3 lastPos;
    tinsel::ObjectRef obj;
    double threshold = 0.4;
    int a = 0;

    void update() override;

    // The colour, cap, next and home buttons are MakingGame's, under the kit's names.

    // Counted drops (called by the drag controller); red_bottle_drag is MakingGame's.
    void water_bottle_drag();
    void base_drag();
    void cucumber_drag();
    void glitter_bottle_drag();
    void steel_bottle_drag();
    void bowl_drag_work();

private:
    void colour_poured() override;
    void arrived(const std::string& object) override;

    MakingStirring stirring_;
};
