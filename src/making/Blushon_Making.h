#pragma once
#include <string>

#include "making/BowlHelperFlag.h"
#include "making/MakingGame.h"

/// The blush-on making game: wax melted in the oven, coconut oil and oil, a colour,
/// stirring, and filling the jar. The bowl is dropped twice: into the oven, then on the jar.
class Blushon_Making : public MakingGame, public BowlHelperFlag {
public:
    Blushon_Making();

    tinsel::Vec3 lastPos;
    tinsel::ObjectRef obj;
    double threshold = 0.4;
    int a = 0;
    bool spoon_helper = false;
    bool mix_helper = false;
    bool bowl_helper = false;

    bool bowl_helper_set() const override { return bowl_helper; }

    void start() override;
    void update() override;

    // The colour, cap, next and home buttons are MakingGame's, under the kit's names.

    void oven_door_btn1();
    void oven_door_btn2();
    void oven_door_btn3();

    void wax_drag();
    void bowl_drag();
    void coconut_oil_drag();
    void oil_bottle_drag();
    void bowl_drag2();

private:
    tinsel::StepScript wax_pour();
    tinsel::StepScript door_opened();
    tinsel::StepScript bowl_in_oven();
    tinsel::StepScript bake();
    tinsel::StepScript take_out();

    void colour_poured() override;
    void arrived(const std::string& object) override;
    void cap_opened() override;
    /// The door button calls the handler of `step` (1 open, 2 close and bake, 3 open and
    /// take out) from now on, and is lit again.
    void door_calls(int step);
    bool door_expects(int step);
    void point(const char* hand, const char* id);
    void door_pressed(const char* hand, const char* id);

    tinsel::HitBox bowl_box_;  ///< the bowl's hit box as laid out; the oven drop takes it away
    bool has_bowl_box_ = false;
    int door_step_ = 0;  ///< the door press expected now; 0 while none is
    MakingStirring stirring_;
};
