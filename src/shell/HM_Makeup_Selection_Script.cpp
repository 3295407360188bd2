#include "shell/HM_Makeup_Selection_Script.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"

TINSEL_BEHAVIOUR(HM_Makeup_Selection_Script, t) {
    t.loads({11, 7});
    t.handler("lipstick_btn", &HM_Makeup_Selection_Script::lipstick_btn);
    t.handler("mascara_btn", &HM_Makeup_Selection_Script::mascara_btn);
    t.handler("nail_paint_btn", &HM_Makeup_Selection_Script::nail_paint_btn);
    t.handler("blushon_btn", &HM_Makeup_Selection_Script::blushon_btn);
    t.handler("eyelash_btn", &HM_Makeup_Selection_Script::eyelash_btn);
    t.handler("home_btn", &HM_Makeup_Selection_Script::home_btn);
    t.needs({"Maskara_Button", "Nail_Paint_Button", "Blushon_Button", "EyeLash_Button"});
}

namespace {
struct Lock {
    const char* button;
    const char* key;
    int lock_child;
};
// In the order of the making chain; each key is written by the kit before.
constexpr Lock locks[] = {{"Maskara_Button", "mascara1", 2},
                          {"Nail_Paint_Button", "nailpaint1", 2},
                          {"Blushon_Button", "blushon1", 1},
                          {"EyeLash_Button", "eyelash1", 4}};
}  // namespace

// The scene lays every lockable kit out locked: lock shown, button disabled and locked (a
// press shakes it and says no).
void HM_Makeup_Selection_Script::start() {
    for (const Lock& lock : locks) {
        if (settings().get_int(lock.key) != 1) continue;
        find(std::string(lock.button) + "/#" + std::to_string(lock.lock_child)).set_active(false);
        if (auto* button = find(lock.button).button()) {
            button->locked = false;
            button->enabled = true;
        }
    }
}

tinsel::StepScript HM_Makeup_Selection_Script::open_market(std::string making_name) {
    Christmas_GameManager::Instance().making_name = std::move(making_name);
    co_await tinsel::wait(0.15);
    scenes().load(11);
}

void HM_Makeup_Selection_Script::lipstick_btn() { start_script(open_market("lipstick")); }
void HM_Makeup_Selection_Script::mascara_btn() { start_script(open_market("mascara")); }
void HM_Makeup_Selection_Script::nail_paint_btn() { start_script(open_market("nails")); }
void HM_Makeup_Selection_Script::blushon_btn() { start_script(open_market("blushon")); }
void HM_Makeup_Selection_Script::eyelash_btn() { start_script(open_market("eyeshade")); }

// A way back to the hub for a child who changes their mind; the tune goes on.
void HM_Makeup_Selection_Script::home_btn() { scenes().load(7); }
