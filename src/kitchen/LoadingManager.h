#pragma once
#include "platform/scene/behaviour.h"

/// The kitchen loading screen: fills its bar for four seconds, then opens the kitchen named
/// by the game state's `SceneName`.
class LoadingManager : public tinsel::Behaviour {
public:
    void start() override;

private:
    tinsel::StepScript loading();
};
