#pragma once
#include "platform/scene/behaviour.h"

/// The calm screen shown once the day's play time is used up: a sleeping tree breathing slowly
/// under the moon. Nothing on it plays; its one button is the grown-ups': past the gate, play
/// goes on for the rest of the day, from the main menu.
class Rest_Screen : public tinsel::Behaviour {
public:
    void start() override;
    void grown_ups();
};
