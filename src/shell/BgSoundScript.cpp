#include "shell/BgSoundScript.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"

TINSEL_BEHAVIOUR(BgSoundScript, t) {}

// Checked at awake as well, so the duplicate is gone before any script looks up "Bg_Sound".
void BgSoundScript::awake() { give_way_to_survivor(); }

void BgSoundScript::start() {
    if (give_way_to_survivor()) return;
    if (object().parent()) {
        log().error("BgSoundScript on \"" + object().name() + "\": only a root object can survive scene loads");
        return;
    }
    object().set_survives(true);
}

bool BgSoundScript::give_way_to_survivor() {
    bool other = false;
    for (const auto& root : scene().roots()) {
        if (!root || root.get() == &object() || root->destroyed() || !root->survives()) continue;
        if (root->get<BgSoundScript>()) other = true;
    }
    if (other) scene().destroy(object());
    return other;
}
