#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// Plays a list of frames on its own sprite, once or in a loop (the oven light), and backwards
/// on another object on request.
class BlinkAnimation : public tinsel::Behaviour {
public:
    std::vector<tinsel::AssetRef> animArray;
    double time = 0.5;  ///< seconds before each frame is shown
    bool loop = false;

    void on_enable() override;

    void statCardAnimation();
    void repeatAnimation(std::string name);

private:
    tinsel::StepScript forward_cycle();
    tinsel::StepScript backward_cycle(tinsel::ObjectHandle target);
    bool has_frames();
    bool first_enable_done_ = false;
};
