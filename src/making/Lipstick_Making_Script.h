/*
 * Declares the lipstick game's script: the fields and handlers that its registration names, and
 * the two hooks the shared game calls between steps.
 */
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

    void red_btn();
    void purple_btn();
    void blue_btn();
    void green_btn();
    void orange_btn();
    void cap_btn();
    void next_btn();
    void home_btn();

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
