#pragma once
#include <string>

#include "platform/scene/behaviour.h"

/// The looping bounce an indicator has from the scene's start (the spoon's stir hint): a
/// local move to `to` and back, endlessly, under the tween id the game scripts pause and play.
class Indicator_Bounce : public tinsel::Behaviour {
public:
    std::string id;
    tinsel::Vec2 to;
    double duration = 0.5;

    void start() override;
};
