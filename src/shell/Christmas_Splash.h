#pragma once
#include "platform/scene/behaviour.h"

/// The first scene: starts the ad service, asks the parent once for consent, runs the loading
/// bar and opens the makeover main menu.
class Christmas_Splash : public tinsel::Behaviour {
public:
    void awake() override;
    void start() override;

    void GiveConsent();
    void policy();

private:
    tinsel::StepScript loading_bar();
};
