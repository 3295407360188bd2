#pragma once
#include "platform/scene/behaviour.h"

/// Stamps a copy of the "DepthMask" object where it is told (a bite taken out, with a sound).
class FinalScene : public tinsel::Behaviour {
public:
    void AddMask(double x, double y);
};
