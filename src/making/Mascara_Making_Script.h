#pragma once
#include <string>

#include "making/MakingGame.h"

/// The mascara making game: five pours, a first stirring, charcoal and water, a second
/// stirring, and filling the jar. No colour choice.
class Mascara_Making_Script : public MakingGame {
public:
    Mascara_Making_Script();

    bool spoon_helper = false;
    bool mix_helper = false;
    bool spoon_helper2 = false;
    bool mix_helper2 = false;
    tinsel::Vec3 lastPos;  ///< shared by both stirrings
    tinsel::ObjectRef obj;
    double threshold = 0.4;
    int a = 0;
    int b = 0;
    tinsel::ObjectRef obj2;

    void update() override;

    // The next and home buttons are MakingGame's.

    void coconut_oil_drag();
    void butter_drag();
    void wax_drag();
    void plate_drag();
    void water_jug_drag();
    void charcoal_drag();
    void water_jug_drag2();
    void bowl_drag_work();

private:
    tinsel::StepScript after_first_stirring();

    void colour_poured() override {}
    void arrived(const std::string& object) override;

    MakingStirring first_, second_;
};
