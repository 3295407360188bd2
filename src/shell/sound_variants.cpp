/*
 * Picks one of five numbered sound objects by name and plays it.
 */
#include "shell/sound_variants.h"

#include "platform/scene/behaviour.h"
#include "platform/scene/playback.h"
#include "platform/services/random.h"

void play_sound_variant(tinsel::Behaviour& script, const std::string& prefix) {
    // The upper bound is left out: 6 is never drawn.
    int n = script.random().range(1, 6);
    tinsel::play_sound(script.find(prefix + std::to_string(n)));
}
