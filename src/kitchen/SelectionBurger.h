#pragma once
#include "platform/scene/behaviour.h"

/// The burger level screen: twenty numbered level buttons ("1" to "20"); a chosen level is
/// remembered and opens the burger kitchen.
class SelectionBurger : public tinsel::Behaviour {
public:
    void start() override;

    void SelectLevel();
    void rate();
    void more();
    void policy();
};
