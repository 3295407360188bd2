/*
 * Flips and shows a stored sound setting without keeping a copy of it: the toggle and the picture
 * both ask the settings through is_on(). start() settles the kind before the first picture is
 * chosen.
 */
#include "shell/SoundSwitch.h"

#include "platform/content/registry.h"
#include "platform/scene/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/sprite_assets.h"

TINSEL_BEHAVIOUR(SoundSwitch, t) {
    t.field("kind", &SoundSwitch::kind);
    t.handler("toggle", &SoundSwitch::toggle);
}

void SoundSwitch::start() {
    if (kind != "music" && kind != "effects") {
        log().error("SoundSwitch on \"" + object().name() + "\": kind must be music or effects, not \"" + kind + "\"");
        // Without this an unknown kind would act as effects, since music() tests for "music"
        // alone.
        kind = "music";
    }
    show();
}

bool SoundSwitch::is_on() const {
    return music() ? tinsel::music_on(settings()) : tinsel::effects_on(settings());
}

void SoundSwitch::toggle() {
    if (music()) tinsel::set_music_on(settings(), !is_on());
    else tinsel::set_effects_on(settings(), !is_on());
    // Reads back the value just written, so it follows the flip.
    show();
    // Switching effects off clicks silently: the switch is honoured from this very sound on.
    if (object().sound()) tinsel::play_sound(object());
}

void SoundSwitch::show() {
    tinsel::set_sprite_asset(object(), std::string("Shell/") + (music() ? "Music_" : "Effects_") + (is_on() ? "On" : "Off"));
}
