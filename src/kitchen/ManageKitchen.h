#pragma once
#include "platform/scene/behaviour.h"

/// Lights the fish and donut kitchen buttons of the main menu, which the scene lays out greyed
/// and switched off.
class ManageKitchen : public tinsel::Behaviour {
public:
    void start() override;

private:
    void light(const char* name);
};
