/*
 * Plays the eating sound and places an unrotated copy of the mask at the given point, at depth 0.
 * Each call adds another copy, and without a mask the sound still plays.
 */
#include "shell/FinalScene.h"

#include "platform/scene/playback.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"

TINSEL_BEHAVIOUR(FinalScene, t) {
    t.handler("AddMask", &FinalScene::AddMask);
    t.needs({"eatingsound", "DepthMask"});
}

void FinalScene::AddMask(double x, double y) {
    log().debug("Rect Start");
    tinsel::play_sound(find("eatingsound"));
    tinsel::SceneObject* mask = try_find("DepthMask");
    if (!mask) {
        find("DepthMask");  // logs the missing object
        return;
    }
    tinsel::SceneObject& copy = scene().instantiate(*mask);
    copy.set_position({x, y, 0});
    copy.set_rotation({0, 0, 0});
}
