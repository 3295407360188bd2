/*
 * Carries the player from a destination key in the shared game state to the scene it names. At
 * start it prepares that scene and launches a timed script, which moves the bar and dots, asks for
 * an interstitial and then loads the route. Preparing and loading use the same lookup, so both
 * agree as long as the key stays unchanged in between.
 */
#include "shell/HM_Makeup_Loading.h"

#include "platform/scene/playback.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"
#include "shell/loading_route.h"

using tinsel::Ease;

namespace {
// Keys must match what the callers write into `scene_name`; Christmas_Selection, for one, writes
// "making", which leads to scene 10.
const LoadingRoute routes[] = {{"making", 10}, {"lipstick", 14}, {"mascara", 15},
                               {"nails", 16},  {"blushon", 12},  {"eyeshade", 13}};
}

TINSEL_BEHAVIOUR(HM_Makeup_Loading, t) {
    t.needs({"Bg_Sound", "DepthMask", "Dot1", "Dot2", "Dot3"});
    // The declared scenes come from the route table, so a new route needs no second list.
    t.loads(route_scenes(routes));
}

int HM_Makeup_Loading::scene_for(const std::string& key) { return route_index(routes, key); }

void HM_Makeup_Loading::start() {
    // The destination is known now; a window gets it ready while the bar slides.
    prepare_route(*this, Christmas_GameManager::Instance().scene_name, scene_for);
    start_script(loading());
}

// The bar moves at 0.5, 1.5, 3.0 and 4.5 s, the last three times together with a dot. The
// interstitial is asked for at 4.5 s and the scene is loaded 0.3 s later.
tinsel::StepScript HM_Makeup_Loading::loading() {
    // Unlike Christmas_Loading, which stops the tune, this screen starts it if it is not already
    // playing.
    tinsel::play_sound_if_silent(find("Bg_Sound"));
    co_await tinsel::wait(0.5);
    tweens().move_local_x(find("DepthMask"), 0.59, 0.5).ease(Ease::Linear);
    co_await tinsel::wait(1);
    tweens().move_local_x(find("DepthMask"), 1.22, 0.5).ease(Ease::Linear);
    tweens().move_local_x(find("Dot1"), 0.58, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(1.5);
    tweens().move_local_x(find("DepthMask"), 1.79, 0.5).ease(Ease::Linear);
    tweens().move_local_x(find("Dot2"), 0.73, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(1.5);
    tweens().move_local_x(find("DepthMask"), 2.74, 0.5).ease(Ease::Linear);
    tweens().move_local_x(find("Dot3"), 0.88, 0.3).ease(Ease::OutBack);
    ads().show_interstitial();
    co_await tinsel::wait(0.3);
    load_route(*this, "HM_Makeup_Loading", Christmas_GameManager::Instance().scene_name, scene_for);
}
