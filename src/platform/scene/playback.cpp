/*
 * Reads and writes the two stored sound switches, and forwards sound and particle calls to an
 * object's component, passing to one shared reporter when the component is absent.
 */
#include "platform/scene/playback.h"

#include "platform/scene/game_services.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"

namespace tinsel {

// The stored value means off, so the test is inverted: 0 gives true, any other number false.
bool music_on(const Settings& settings) { return settings.get_int(music_off_key) == 0; }
bool effects_on(const Settings& settings) { return settings.get_int(effects_off_key) == 0; }
void set_music_on(Settings& settings, bool on) { settings.set_int(music_off_key, on ? 0 : 1); }
void set_effects_on(Settings& settings, bool on) { settings.set_int(effects_off_key, on ? 0 : 1); }

namespace {
void missing(const SceneObject& object, const char* what) {
    // With no current services there is no log to reach, so the call is dropped silently.
    if (!GameServices::has_current()) return;
    // The key holds both component and name, as in "playback|sound|door": objects sharing a name
    // share one report, but a missing particle effect is still reported separately.
    GameServices::current().log().error_once(std::string("playback|") + what + "|" + object.name(),
                                     "\"" + object.name() + "\" has no " + what);
}
}  // namespace

void play_sound(SceneObject& object) {
    if (object.sound()) object.sound()->play();
    else missing(object, "sound");
}

void play_sound_if_silent(SceneObject& object) {
    if (!object.sound()) missing(object, "sound");
    else if (!object.sound()->is_playing()) object.sound()->play();
}

void stop_sound(SceneObject& object) {
    if (object.sound()) object.sound()->stop();
    else missing(object, "sound");
}

bool sound_playing(SceneObject& object) {
    if (object.sound()) return object.sound()->is_playing();
    // The caller gets the same false as for a silent sound.
    missing(object, "sound");
    return false;
}

void play_particles(SceneObject& object) {
    if (object.particles()) object.particles()->play();
    else missing(object, "particle effect");
}

void stop_particles(SceneObject& object) {
    if (object.particles()) object.particles()->stop();
    else missing(object, "particle effect");
}

}  // namespace tinsel
