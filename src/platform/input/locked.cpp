#include "platform/input/locked.h"

#include <string>

#include "platform/content/content.h"
#include "platform/scene/game_services.h"
#include "platform/scene/scene.h"

namespace tinsel {

namespace {
constexpr double wobble_degrees = 7;
constexpr double wobble_half = 0.06;  // seconds out (and as long back), each side once

void play_locked_sound(Scene& scene) {
    SceneObject* o = nullptr;
    scene.for_each([&](SceneObject& x) {
        if (!o && x.sound() && x.name() == locked_sound) o = &x;
    });
    if (!o) {
        o = &scene.create(locked_sound);
        o->set_runs_while_paused(true);  // a locked control on a pause panel still says no
        Sound& s = o->add_sound();
        s.clip = locked_sound;
        s.duration = scene.game().content().sound_duration(s.clip);
    }
    o->sound()->play();
}
}  // namespace

void answer_locked(Scene& scene, SceneObject& control) {
    play_locked_sound(scene);
    Tweens& tweens = scene.tweens();
    const std::string id = "locked_wobble#" + std::to_string(control.handle().index());
    if (tweens.is_tweening(id)) return;
    const Vec3 rest = control.local_rotation();
    const ObjectHandle target = control.handle();
    // One side then the other; each yoyo ends where it began, and the last step sets the rest
    // rotation itself so no rounding is left behind.
    tweens.rotate_local(control, rest + Vec3{0, 0, wobble_degrees}, wobble_half)
        .ease(Ease::InOutSine)
        .loops(2, Loop::Yoyo)
        .id(id)
        .on_complete([&tweens, target, rest, id] {
            SceneObject* o = target.get();
            if (!o) return;
            tweens.rotate_local(*o, rest - Vec3{0, 0, wobble_degrees}, wobble_half)
                .ease(Ease::InOutSine)
                .loops(2, Loop::Yoyo)
                .id(id)
                .on_complete([target, rest] {
                    if (SceneObject* t = target.get()) t->set_local_rotation(rest);
                });
        });
}

}  // namespace tinsel
