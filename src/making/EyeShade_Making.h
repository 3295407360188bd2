#pragma once
#include <string>

#include "making/MakingGame.h"

/// The eyeshadow making game, last of the making chain: powder, a colour, stirring, and
/// filling the case. It unlocks nothing; both ways out lead back to the makeover.
class EyeShade_Making : public MakingGame {
public:
    EyeShade_Making();

    bool spoon_helper = false;
    bool mix_helper = false;
    tinsel::Vec3 lastPos;
    tinsel::ObjectRef obj;
    double threshold = 0.4;
    int a = 0;

    void update() override;

    void red_btn();
    void pink_btn();
    void blue_btn();
    void green_btn();
    void yellow_btn();
    void jar_cap_btn();
    void next_btn();
    void home_btn();

    void powder_drag();
    void bowl_drag();

private:
    void colour_poured() override;
    void arrived(const std::string& object) override;

    MakingStirring stirring_;
};
