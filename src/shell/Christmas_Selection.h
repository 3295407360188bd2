#pragma once
#include "platform/scene/behaviour.h"

/// The makeover selection, the hub: every family of games is entered from here.
class Christmas_Selection : public tinsel::Behaviour {
public:
    void start() override;

    void makeup_btn();
    void spa_btn();
    void making_btn();
    void donut_btn();
    void kitchens_btn();
    void home_btn();

private:
    void stop_music();
};
