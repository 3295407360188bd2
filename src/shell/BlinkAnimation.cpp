/*
 * Plays the frame list as timed scripts: forwards on the component's own object, backwards on an
 * object found by name. The first enabling starts the forward cycle, and handlers can start either
 * direction later. Both entries check for an empty list before starting a script, and the scripts
 * rely on that check.
 */
#include "shell/BlinkAnimation.h"

#include "platform/game/game.h"
#include "platform/scene/sprite_assets.h"

TINSEL_BEHAVIOUR(BlinkAnimation, t) {
    t.field("animArray", &BlinkAnimation::animArray);
    t.field("time", &BlinkAnimation::time);
    t.field("loop", &BlinkAnimation::loop);
    t.handler("statCardAnimation", &BlinkAnimation::statCardAnimation);
    t.handler("repeatAnimation", &BlinkAnimation::repeatAnimation);
}

// Only the first enabling starts a cycle; a later one would stack a second cycle on it.
void BlinkAnimation::on_enable() {
    if (first_enable_done_) return;
    first_enable_done_ = true;
    statCardAnimation();
}

void BlinkAnimation::statCardAnimation() {
    if (has_frames()) start_script(forward_cycle());
}

void BlinkAnimation::repeatAnimation(std::string name) {
    // The name is looked up once, here; the script then keeps only a handle to that object.
    if (has_frames()) start_script(backward_cycle(find(name).handle()));
}

// An empty list would make a looping cycle spin without ever waiting.
bool BlinkAnimation::has_frames() {
    if (!animArray.empty()) return true;
    log().error_once("BlinkAnimation|" + object().name(),
                     "BlinkAnimation on \"" + object().name() + "\" has no frames");
    return false;
}

tinsel::StepScript BlinkAnimation::forward_cycle() {
    do {
        for (const auto& frame : animArray) {
            // The wait comes before the frame: with three frames and a time of 0.5 they appear at
            // 0.5, 1.0 and 1.5 s, and the sprite keeps its old picture until the first.
            co_await tinsel::wait(time);
            tinsel::set_sprite_asset(object(), frame.path);
        }
    } while (loop);
}

tinsel::StepScript BlinkAnimation::backward_cycle(tinsel::ObjectHandle target) {
    for (auto it = animArray.rbegin(); it != animArray.rend(); ++it) {
        co_await tinsel::wait(time);
        // The target may vanish during a wait, so it is resolved again for each frame and the
        // script ends once it is gone.
        if (tinsel::SceneObject* o = target.get()) tinsel::set_sprite_asset(*o, it->path);
        else co_return;
    }
}
