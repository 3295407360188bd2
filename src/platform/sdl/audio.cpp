#include "platform/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#ifdef TINSEL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "platform/content/content.h"
#include "platform/media/synth.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {
namespace {

constexpr int channel_count = 32;

void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xffff));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

#ifdef TINSEL_HAVE_ALSA
// alsa-lib writes its own lines to stderr when there is no sound card; the one info line we
// log says it better.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// A tune that starts after its scene came in fades in over this, rather than cutting in.
constexpr int late_fade_ms = 600;

int mix_volume(double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

}  // namespace

std::vector<std::uint8_t> wav_bytes(const std::vector<std::int16_t>& pcm, int sample_rate) {
    const auto data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + data_bytes);
    for (char c : std::string("RIFF")) b.push_back(static_cast<std::uint8_t>(c));
    put32(b, 36 + data_bytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<std::uint32_t>(sample_rate));
    put32(b, static_cast<std::uint32_t>(sample_rate * 2));
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    put32(b, data_bytes);
    for (std::int16_t s : pcm) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

AudioPlayer::AudioPlayer(Content& content, Log& log) : content_(content), log_(log) {
#ifdef TINSEL_HAVE_ALSA
    snd_lib_error_set_handler(quiet_alsa);
#endif
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_.info(std::string("audio: no audio device (") + SDL_GetError() + "); playing silently");
            return;
        }
        started_audio_ = true;
    }
    // Every clip is synthesised mono: mixing in mono keeps each loaded clip at half the memory a
    // stereo mix would convert it to, and SDL spreads the mix over the device's own channels.
    if (Mix_OpenAudioDevice(synth_sample_rate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        log_.info(std::string("audio: cannot open the device (") + Mix_GetError() + "); playing silently");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(channel_count);
    channel_owner_.assign(channel_count, 0);
}

AudioPlayer::~AudioPlayer() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (started_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioPlayer::chunk(const std::string& clip, bool may_wait) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    // A tune takes about 0.1 s to make: on this thread that would be a stalled frame.
    if (may_wait && coming_ && !content_.has_sound_samples(clip) && coming_(clip)) {
        waiting_.insert(clip);
        return nullptr;
    }
    waiting_.erase(clip);
    Mix_Chunk* made = nullptr;
    std::string error;
    if (Content::Samples pcm = content_.sound_samples(clip, &error); !pcm) {
        log_.error_once("audio:" + clip, "audio: " + (content_.sound(clip) ? "sound \"" + clip + "\": " : "") + error);
    } else {
        // The device was opened in the synthesiser's own format (mono, 16-bit, its rate, no
        // changes allowed), so the mixer plays the samples where they are: no WAV image, no
        // conversion, no second copy of a minute-long tune, and little work on this thread.
        made = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm->data())),
                                 static_cast<Uint32>(pcm->size() * sizeof(std::int16_t)));
        if (!made) log_.error_once("audio:" + clip, "audio: cannot load \"" + clip + "\": " + Mix_GetError());
        else samples_[clip] = pcm;
    }
    // The mixer's chunk holds the samples now.
    content_.drop_sound_samples(clip);
    chunks_[clip] = made;
    return made;
}

void AudioPlayer::preload(Scene& scene) {
    if (!open_) return;
    scene.for_each([&](SceneObject& o) {
        if (const Sound* s = o.sound(); s && !s->clip.empty()) chunk(s->clip, s->music);
    });
}

// A tune is megabytes; the one a family left behind is let go as another starts, so only the
// tunes sounding are held (a later scene naming it again has it made again, off this thread).
void AudioPlayer::let_go_of_other_tunes(const std::string& starting) {
    for (auto it = tunes_.begin(); it != tunes_.end();) {
        if (*it == starting) {
            ++it;
            continue;
        }
        auto c = chunks_.find(*it);
        bool sounding = false;
        for (int ch = 0; c != chunks_.end() && c->second && ch < static_cast<int>(channel_owner_.size()); ++ch)
            sounding = sounding || (Mix_Playing(ch) && Mix_GetChunk(ch) == c->second);
        if (sounding) {
            ++it;
            continue;
        }
        if (c != chunks_.end()) {
            if (c->second) Mix_FreeChunk(c->second);
            chunks_.erase(c);
        }
        samples_.erase(*it);
        it = tunes_.erase(it);
    }
    tunes_.insert(starting);
}

void AudioPlayer::halt(std::uint32_t id, int channel) {
    if (channel >= 0 && channel_owner_[static_cast<size_t>(channel)] == id) {
        Mix_HaltChannel(channel);
        channel_owner_[static_cast<size_t>(channel)] = 0;
    }
}

void AudioPlayer::sync(Scene& scene) {
    if (!open_) return;
    if (&scene != last_scene_) {
        last_scene_ = &scene;
        preload(scene);
    }
    const bool music = music_on(scene.game().settings());
    const bool effects = effects_on(scene.game().settings());
    ++pass_;
    scene.for_each([&](SceneObject& o) {
        const Sound* s = o.sound();
        if (!s) return;
        const std::uint32_t id = o.handle().index();
        auto it = voices_.find(id);
        if (it != voices_.end() && it->second.object != o.handle()) {
            // The slot belongs to a new object now; the old one's voice ends.
            halt(id, it->second.channel);
            voices_.erase(it);
            it = voices_.end();
        }
        if (s->playing) {
            if (it == voices_.end()) it = voices_.emplace(id, Voice{}).first;
            Voice& v = it->second;
            v.object = o.handle();
            v.seen = pass_;
            v.music = s->music;
            const bool mine = v.channel >= 0 && channel_owner_[static_cast<size_t>(v.channel)] == id;
            if (!s->audible(music, effects)) {
                // Switched off: silent now. Music starts again when switched back on; an effect
                // counts as started, so this play of it is never heard.
                if (mine) halt(id, v.channel);
                v.channel = -1;
                v.started = !s->music;
                v.serial = s->serial;
                return;
            }
            // Only a new play restarts a voice; one that already ended on the device while the
            // runtime still counts it (rounding at the end) stays ended.
            if (!v.started || v.serial != s->serial) {
                if (mine) Mix_HaltChannel(v.channel);
                v.started = true;
                v.serial = s->serial;
                v.channel = -1;
                v.held = false;
                Mix_Chunk* c = chunk(s->clip, s->music);
                if (!c && waiting_.count(s->clip)) {
                    // Silent until the tune comes (the scene did not wait for it), then faded in.
                    v.started = false;
                    v.late = true;
                } else if (c) {
                    if (s->music) let_go_of_other_tunes(s->clip);
                    const int ch = Mix_PlayChannel(-1, c, s->loop ? -1 : 0);
                    v.fade_from = v.late ? SDL_GetTicks() : 0;
                    v.late = false;
                    if (ch >= 0) {
                        v.channel = ch;
                        channel_owner_[static_cast<size_t>(ch)] = id;
                        if (s->music && !focused_) Mix_Pause(ch);
                    }
                }
            }
            if (v.channel >= 0 && channel_owner_[static_cast<size_t>(v.channel)] == id) {
                double fade = 1;
                if (v.fade_from) {
                    fade = static_cast<double>(SDL_GetTicks() - v.fade_from) / late_fade_ms;
                    if (fade >= 1) v.fade_from = 0;
                }
                Mix_Volume(v.channel, mix_volume(s->volume * std::min(fade, 1.0)));
                // The scene's pause holds the voice where it is; its end takes it on from there.
                if (s->held != v.held) {
                    v.held = s->held;
                    if (v.held) Mix_Pause(v.channel);
                    else if (!(v.music && !focused_)) Mix_Resume(v.channel);
                }
            }
        } else if (it != voices_.end()) {
            halt(id, it->second.channel);
            voices_.erase(it);
        }
    });
    // Sounds whose objects are gone (scene left, object destroyed) fall silent.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen == pass_) {
            ++it;
            continue;
        }
        halt(it->first, it->second.channel);
        it = voices_.erase(it);
    }
}

void AudioPlayer::set_focus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!open_) return;
    for (auto& [id, v] : voices_) {
        if (!v.music || v.channel < 0 || channel_owner_[static_cast<size_t>(v.channel)] != id) continue;
        if (focused) Mix_Resume(v.channel);
        else Mix_Pause(v.channel);
    }
}

int AudioPlayer::music_playing() const {
    int n = 0;
    if (!open_) return 0;
    for (auto& [id, v] : voices_)
        if (v.music && v.channel >= 0 && channel_owner_[static_cast<size_t>(v.channel)] == id &&
            Mix_Playing(v.channel) && !Mix_Paused(v.channel))
            ++n;
    return n;
}

void AudioPlayer::stop_all() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channel_owner_.begin(), channel_owner_.end(), 0u);
    voices_.clear();
}

int AudioPlayer::voices_playing() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace tinsel
