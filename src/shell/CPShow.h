#pragma once
#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// Shows its promotional object only on every `interval`-th appearance, counted across every
/// CPShow of the run.
class CPShow : public tinsel::Behaviour {
public:
    tinsel::ObjectRef cPObject;
    int interval = 1;

    void on_enable() override;
};
