#include "shell/Animation_Script.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/sprite_assets.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Animation_Script, t) {
    t.field("anim_array", &Animation_Script::anim_array);
}

void Animation_Script::startanimation(SceneObject& other) {
    if (helper) return;
    helper = true;
    helper2 = false;
    start_script(frame_step(other.handle()));
}

void Animation_Script::stopanim() {
    helper = false;
    helper2 = true;
}

StepScript Animation_Script::frame_step(ObjectHandle other) {
    // One script for the whole stepping (not one a step): a step costs no allocation.
    for (;;) {
        SceneObject* o = other.get();
        if (!o || !o->sprite()) co_return;
        if (counter >= static_cast<int>(anim_array.size()) || o->sprite()->sprite_name() == "Pimple-6") co_return;
        set_sprite_asset(*o, anim_array[static_cast<std::size_t>(counter)].path);
        co_await wait(0.5);
        ++counter;
        // A stepping is five frames long whatever the list holds; `helper` stays set after it.
        if (counter == 5) {
            helper2 = true;
            counter = 0;
            co_return;
        }
        if (helper2 || !other) co_return;
    }
}
