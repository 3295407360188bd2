#include "platform/web/sound.h"

#include "platform/content/content.h"
#include "platform/media/synth.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {

extern "C" {
__attribute__((import_module("tinsel"), import_name("sound_define"))) void js_sound_define(int clip, const std::int16_t* pcm,
                                                                                             int samples, int rate);
__attribute__((import_module("tinsel"), import_name("sound_play"))) void js_sound_play(int voice, int clip, int loop,
                                                                                         double volume);
__attribute__((import_module("tinsel"), import_name("sound_stop"))) void js_sound_stop(int voice);
__attribute__((import_module("tinsel"), import_name("sound_volume"))) void js_sound_volume(int voice, double volume);
__attribute__((import_module("tinsel"), import_name("sound_hold"))) void js_sound_hold(int voice, int held);
}

int WebSound::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    int made = -1;
    const nlohmann::json* description = content_.sound(name);
    if (!description) {
        log_.error_once("audio:" + name, "audio: no sound description \"" + name + "\"");
    } else {
        std::string error;
        const auto pcm = render_sound(*description, &error);
        if (pcm.empty()) {
            log_.error_once("audio:" + name, "audio: sound \"" + name + "\": " + error);
        } else {
            // Failed names are counted in the size too, so numbers stay unique but may skip: after
            // one good clip (1) and one failure (-1), the next is 3.
            made = static_cast<int>(clips_.size()) + 1;
            // The samples sit in a local vector, so the pointer is valid only until this function
            // returns.
            js_sound_define(made, pcm.data(), static_cast<int>(pcm.size()), synth_sample_rate);
        }
    }
    // Failures are stored as well, so a bad name is not looked up or rendered again on later
    // plays.
    clips_[name] = made;
    return made;
}

void WebSound::sync(Scene& scene) {
    if (&scene != last_scene_) {
        // Every clip the scene names is synthesised as it loads, so a first play never stalls
        // a frame (a scrub's sound starting mid-drag), as the desktop's AudioPlayer does.
        last_scene_ = &scene;
        scene.for_each([&](SceneObject& o) {
            if (const Sound* s = o.sound(); s && !s->clip.empty()) clip(s->clip);
        });
    }
    ++pass_;
    scene.for_each([&](SceneObject& o) {
        const Sound* s = o.sound();
        if (!s) return;
        const std::uint32_t id = o.handle().index();
        auto it = voices_.find(id);
        if (it != voices_.end() && it->second.object != o.handle()) {
            // The slot belongs to a new object now; the old one's voice ends.
            if (it->second.voice > 0) js_sound_stop(it->second.voice);
            voices_.erase(it);
            it = voices_.end();
        }
        if (s->playing) {
            if (it == voices_.end()) it = voices_.emplace(id, Voice{}).first;
            Voice& v = it->second;
            v.object = o.handle();
            v.seen = pass_;
            // Only a new play restarts a voice.
            if (!v.started || v.serial != s->serial) {
                if (v.voice > 0) js_sound_stop(v.voice);
                v.started = true;
                v.serial = s->serial;
                v.voice = -1;
                v.held = false;
                if (const int c = clip(s->clip); c > 0) {
                    v.voice = next_voice_++;
                    v.volume = s->volume;
                    js_sound_play(v.voice, c, s->loop ? 1 : 0, s->volume);
                }
            }
            if (v.voice > 0 && v.volume != s->volume) {
                v.volume = s->volume;
                js_sound_volume(v.voice, s->volume);
            }
            // The scene's pause holds the voice where it is; its end takes it on from there.
            if (v.voice > 0 && v.held != s->held) {
                v.held = s->held;
                js_sound_hold(v.voice, v.held ? 1 : 0);
            }
        } else if (it != voices_.end()) {
            if (it->second.voice > 0) js_sound_stop(it->second.voice);
            voices_.erase(it);
        }
    });
    // Sounds whose objects are gone (scene left, object destroyed) fall silent.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen == pass_) {
            ++it;
            continue;
        }
        if (it->second.voice > 0) js_sound_stop(it->second.voice);
        it = voices_.erase(it);
    }
}

}  // namespace tinsel
