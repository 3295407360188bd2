#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// Steps a bowl's mixture layer through its frames at a fixed interval, wobbling it at each,
/// and once every frame has shown sends the finished object off and the next one in. Scenes
/// bind its four operations to their own events.
class BowlMixingAnimation : public tinsel::Behaviour {
public:
    std::vector<tinsel::AssetRef> animArray;
    int limit = 0;
    bool Flag = true;  ///< stepping is stopped, so a start is allowed
    int counterOfLimit = 0;
    double waitInSeconds = 0.5;
    std::string NameOfSprite;

    void start() override;

    void StartAnimation();
    void StopAnimation();
    void ShakeLayer();
    void CompleteAnimation(std::string outObj, std::string inObj, double inObjPosX, double inObjPosY,
                           double moveDuration);

private:
    void frame_step();
    tinsel::StepScript wobble();
};
