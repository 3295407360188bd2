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

// Once a scene: the game scenes keep their own "Bg_Sound" among their other sounds, played
// only when nothing carries a tune in; it still says which tune the scene's family plays.
void BgSoundScript::update() {
    if (!object().survives() || (&scene() == seen_scene_ && scene().name() == seen_name_)) return;
    seen_scene_ = &scene();
    seen_name_ = scene().name();
    const tinsel::Sound* own = nullptr;
    scene().for_each([&](tinsel::SceneObject& o) {
        if (!own && &o != &object() && o.name() == object().name() && o.sound()) own = o.sound();
    });
    if (own) take_up(*own);
}

void BgSoundScript::take_up(const tinsel::Sound& scene_tune) {
    tinsel::Sound* tune = object().sound();
    if (!tune || scene_tune.clip.empty() || scene_tune.clip == tune->clip) return;
    const bool was_playing = tune->is_playing();
    tune->clip = scene_tune.clip;
    tune->loop = scene_tune.loop;
    tune->volume = scene_tune.volume;
    tune->duration = scene_tune.duration;
    tune->music = scene_tune.music;
    if (was_playing) tune->play();
}

bool BgSoundScript::give_way_to_survivor() {
    BgSoundScript* other = nullptr;
    for (const auto& root : scene().roots()) {
        if (!root || root.get() == &object() || root->destroyed() || !root->survives()) continue;
        if (auto* script = root->get<BgSoundScript>()) other = script;
    }
    if (!other) return false;
    if (const tinsel::Sound* own = object().sound()) other->take_up(*own);
    scene().destroy(object());
    return true;
}
