#pragma once
#include "platform/scene/behaviour.h"

/// The makeover main menu: the title and buttons slide in; play opens the makeover selection.
class Christmas_MainMenu_Script : public tinsel::Behaviour {
public:
    void start() override;

    void play_btn();
    void more_btn();
    void privacy_btn();
    void rate_btn();

private:
    tinsel::StepScript intro();
};
