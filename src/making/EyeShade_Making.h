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

    // The colour, cap, next and home buttons are MakingGame's, under the kit's names.

    void powder_drag();
    void bowl_drag();

private:
    void colour_poured() override;
    void arrived(const std::string& object) override;

    MakingStirring stirring_;
};
