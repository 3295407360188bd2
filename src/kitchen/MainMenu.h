#pragma once
#include "platform/scene/behaviour.h"

/// The kitchen main menu: the way on to the kitchen choice, the way home to the holiday game,
/// and the privacy page.
class MainMenu : public tinsel::Behaviour {
public:
    void Selection();
    void home();
    void policy();
};
