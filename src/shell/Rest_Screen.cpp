/*
 * Runs endless tweens on the tree and the z's, and waits for one button. Passing the gate lifts
 * the limit for today and loads scene 1.
 */
#include "shell/Rest_Screen.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/overlay/gate.h"
#include "platform/scene/tweens.h"
#include "shell/PlayTime.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Rest_Screen, t) {
    t.handler("grown_ups", &Rest_Screen::grown_ups);
    t.needs({"Rest_Tree", "Rest_Z1", "Rest_Z2", "Rest_Z3"});
    t.loads({1});
}

void Rest_Screen::start() {
    // A slow breath, and the z's rising one after another.
    tweens().scale(find("Rest_Tree"), 1.04, 2.2).ease(Ease::InOutSine).loops(-1, Loop::Yoyo).id("rest_breath");
    const char* zs[] = {"Rest_Z1", "Rest_Z2", "Rest_Z3"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& z = find(zs[i]);
        const Vec3 at = z.local_position();
        // Starts are staggered by 0, 0.8 and 1.6 seconds, each measured from the z's own scene
        // position.
        tweens().move_local(z, {at.x + 20, at.y + 40, at.z}, 2.4).delay(0.8 * i).ease(Ease::InOutSine)
            .loops(-1, Loop::Yoyo).id("rest_z");
    }
}

void Rest_Screen::grown_ups() {
    Game& g = Game::current();
    g.gate().request_action("rest", [&g] {
        // Lift first: while time is up, the scene load rule turns this load back to the rest
        // screen.
        play_time::lift_for_today(g);
        g.scenes().load(1);
    });
}
