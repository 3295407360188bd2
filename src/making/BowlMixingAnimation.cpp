/*
 * Plays a bowl's mixture frames on a repeating call and, once they have all been shown, swaps the
 * finished object for the next. StartAnimation sets the call going, frame_step advances
 * counterOfLimit, and CompleteAnimation acts only when that counter has reached limit. Stopping
 * keeps the counter, so a later start carries on from the frame reached.
 */
#include "making/BowlMixingAnimation.h"

#include "making/Drag.h"
#include "platform/game/game.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sprite_assets.h"

using tinsel::wait;

namespace {
// StartAnimation and StopAnimation must use the same key, or the cancel would miss the repeating
// call.
const char* const frame_call = "BowlMixingAnimation.frame_step";
}

TINSEL_BEHAVIOUR(BowlMixingAnimation, t) {
    using B = BowlMixingAnimation;
    t.field("animArray", &B::animArray);
    t.field("waitInSeconds", &B::waitInSeconds);
    t.field("NameOfSprite", &B::NameOfSprite);
    t.handler("StartAnimation", &B::StartAnimation);
    t.handler("StopAnimation", &B::StopAnimation);
    t.handler("ShakeLayer", &B::ShakeLayer);
    t.handler("CompleteAnimation", &B::CompleteAnimation);
}

void BowlMixingAnimation::start() {
    counterOfLimit = 0;
    Flag = true;
    limit = static_cast<int>(animArray.size());
}

void BowlMixingAnimation::StartAnimation() {
    // Flag stays false while stepping runs, so a repeated start is ignored until StopAnimation.
    if (!Flag) return;
    // A zero interval would step every frame of the game at once; the scheduler needs a gap.
    double every = waitInSeconds > 0 ? waitInSeconds : 1.0 / 60;
    invoke_repeating(frame_call, every, every, [this] { frame_step(); });
    tweens().fade(find(NameOfSprite), 1, 0.5);
    Flag = false;
}

void BowlMixingAnimation::frame_step() {
    // The repeating call goes on after the last frame, so this keeps the index in range: with 4
    // frames, indices 0 to 3 are shown and later calls do nothing.
    if (counterOfLimit >= limit) return;
    tinsel::set_sprite_asset(find(NameOfSprite), animArray[static_cast<std::size_t>(counterOfLimit)].path);
    start_script(wobble());
    ++counterOfLimit;
}

void BowlMixingAnimation::ShakeLayer() { start_script(wobble()); }

tinsel::StepScript BowlMixingAnimation::wobble() {
    co_await wait(0.5);
    if (auto* s = find(NameOfSprite).sprite()) s->mirror_x = true;
    co_await wait(0.5);
    if (auto* s = find(NameOfSprite).sprite()) s->mirror_x = false;
}

void BowlMixingAnimation::StopAnimation() {
    cancel_invoke(frame_call);
    Flag = true;
}

void BowlMixingAnimation::CompleteAnimation(std::string outObj, std::string inObj, double inObjPosX, double inObjPosY,
                                            double moveDuration) {
    if (counterOfLimit != limit) return;
    tinsel::SceneObject& out = find(outObj);
    // Without its Drag the object can no longer be pulled about by the finger while it leaves.
    out.remove<Drag>();
    tweens().move(out, {20, out.position().y, 0}, moveDuration).delay(2);
    tinsel::SceneObject& in = find(inObj);
    // The next object sets off half a second after the first: with a moveDuration of 1, one moves
    // from 2 to 3 s and the other from 2.5 to 3.5 s.
    tweens().move_local(in, {inObjPosX, inObjPosY, in.local_position().z}, moveDuration).delay(2.5);
}
