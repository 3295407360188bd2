#pragma once
#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// The kitchen splash: asks the parent once for consent (the same stored answer as the
/// makeover start-up), fills the loading bar and opens the kitchen main menu.
class Splash : public tinsel::Behaviour {
public:
    tinsel::ObjectRef Consent;  ///< the consent panel

    void start() override;

    void GiveConsent();
    void policy();

private:
    tinsel::StepScript loading();
    void hide_consent();
};
