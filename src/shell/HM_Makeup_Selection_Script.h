#pragma once
#include <string>

#include "platform/scene/behaviour.h"

/// The making selection: five kits, four of them locked until the kit before them is played.
class HM_Makeup_Selection_Script : public tinsel::Behaviour {
public:
    void start() override;

    void lipstick_btn();
    void mascara_btn();
    void nail_paint_btn();
    void blushon_btn();
    void eyelash_btn();
    void home_btn();

private:
    tinsel::StepScript open_market(std::string making_name);
};
