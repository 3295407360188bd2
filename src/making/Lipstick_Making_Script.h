#pragma once
#include <string>

#include "making/MakingGame.h"

/// The lipstick making game: glycerine and oil, a colour, stirring, and filling the case.
class Lipstick_Making_Script : public MakingGame {
public:
    Lipstick_Making_Script();

    tinsel::Vec3 lastPos;
    tinsel::ObjectRef obj;
    double threshold = 0.4;
    int a = 0;
    bool helper = false;
    bool mix_helper = false;

    void update() override;

    // The colour, cap, next and home buttons are MakingGame's, under the kit's names.

    void glycerine_drag();
    void oil_bottle_drag();
    void bowl_drag();

private:
    void colour_poured() override;
    void arrived(const std::string& object) override;

    // Declared after the fields that its initialiser uses, since members are built in declaration
    // order.
    MakingStirring stirring_;
};
