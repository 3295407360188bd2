#include "shell/Christmas_Loading.h"

#include "platform/scene/playback.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"
#include "shell/loading_route.h"

using tinsel::Ease;

namespace {
// Tested in this order; the keys are exact texts.
const LoadingRoute routes[] = {{"spa", 3},       {"nail", 4},    {"home", 1},  {"kitchen", 8},
                               {"selection", 7}, {"dressup", 6}, {"makeup", 5}};
}

TINSEL_BEHAVIOUR(Christmas_Loading, t) {
    t.needs({"Bg_Sound", "DepthMask", "Dot1", "Dot2", "Dot3"});
    t.loads(route_scenes(routes));
}

int Christmas_Loading::scene_for(const std::string& key) { return route_index(routes, key); }

void Christmas_Loading::start() {
    // The destination is known now; a window gets it ready while the bar slides.
    prepare_route(*this, Christmas_GameManager::Instance().scene_name, scene_for);
    start_script(loading());
}

tinsel::StepScript Christmas_Loading::loading() {
    // The makeover games bring their own mood: silence the menu tune first.
    tinsel::stop_sound(find("Bg_Sound"));
    co_await tinsel::wait(0.5);
    tweens().move_local_x(find("DepthMask"), 0.73, 0.5).ease(Ease::Linear);
    co_await tinsel::wait(1.5);
    tweens().move_local_x(find("DepthMask"), 1.44, 0.5).ease(Ease::Linear);
    tweens().move_local_x(find("Dot1"), 0.799, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(1.5);
    tweens().move_local_x(find("DepthMask"), 2.19, 0.5).ease(Ease::Linear);
    tweens().move_local_x(find("Dot2"), 0.954, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(1.5);
    tweens().move_local_x(find("DepthMask"), 3.04, 0.5).ease(Ease::Linear);
    tweens().move_local_x(find("Dot3"), 1.099, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(1);
    ads().show_interstitial();
    co_await tinsel::wait(0.3);
    load_route(*this, "Christmas_Loading", Christmas_GameManager::Instance().scene_name, scene_for);
}
