#include "kitchen/LoadingManager.h"

#include <string_view>

#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/services/log.h"
#include "platform/scene/tweens.h"
#include "shell/Christmas_GameManager.h"

namespace {
// The kitchens the selection screen can choose.
constexpr std::string_view kitchens[] = {"FishKitchen", "PizzaKitchen", "DonutKitchen", "Burger"};
}

TINSEL_BEHAVIOUR(LoadingManager, t) {
    for (std::string_view kitchen : kitchens) t.loads_named({std::string(kitchen)});
    t.needs({"load"});
}

void LoadingManager::start() {
    // The kitchen is known now; a window gets it ready while the bar fills.
    const std::string& kitchen = Christmas_GameManager::Instance().SceneName;
    for (std::string_view known : kitchens)
        if (kitchen == known) scenes().prepare(kitchen);
    start_script(loading());
}

tinsel::StepScript LoadingManager::loading() {
    tweens().scale_x(find("load"), 1, 4).ease(tinsel::Ease::Linear);
    co_await tinsel::wait(3);
    co_await tinsel::wait(1);
    const std::string& kitchen = Christmas_GameManager::Instance().SceneName;
    for (std::string_view known : kitchens) {
        if (kitchen == known) {
            scenes().load(kitchen);
            co_return;
        }
    }
    // Only the selection screen writes SceneName; a caller that forgot to stays here, named.
    log().error("LoadingManager: no kitchen called \"" + kitchen + "\"; staying on the loading screen");
}
