/*
 * Exposes the tween's settings as scene fields and starts it with them on start().
 */
#include "making/Indicator_Bounce.h"

#include "platform/content/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tweens.h"

TINSEL_BEHAVIOUR(Indicator_Bounce, t) {
    t.field("id", &Indicator_Bounce::id);
    t.field("to", &Indicator_Bounce::to);
    t.field("duration", &Indicator_Bounce::duration);
}

void Indicator_Bounce::start() {
    tinsel::SceneObject& o = object();
    // The target has only x and y, so the object keeps its own z.
    tweens().move_local(o, {to.x, to.y, o.local_position().z}, duration)
        .ease(tinsel::Ease::InOutSine)
        .loops(-1, tinsel::Loop::Yoyo)
        .id(id);
}
