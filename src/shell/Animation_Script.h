#pragma once
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// Steps another object's sprite through `anim_array`, one frame every 0.5 s, on request
/// (the spa's pimples shrink under the pimple remover). Never changes a sprite that already
/// shows "Pimple-6".
class Animation_Script : public tinsel::Behaviour {
public:
    std::vector<tinsel::AssetRef> anim_array;
    bool helper = false;   ///< a stepping has been started and not stopped
    bool helper2 = false;  ///< stop requested
    int counter = 0;       ///< next frame; shared by every object stepped, kept across stops

    void startanimation(tinsel::SceneObject& other);
    void stopanim();

private:
    tinsel::StepScript frame_step(tinsel::ObjectHandle other);
};
