#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/handle.h"

struct Mix_Chunk;

namespace tinsel {

class Content;
class Log;
class Scene;

/// Plays the scene's Sound components through SDL_mixer. The runtime owns the playback state
/// (play, stop, loop, is playing); this only mirrors it to the device once a frame. Without an
/// audio device it stays silent and harmless.
class AudioPlayer {
public:
    AudioPlayer(Content& content, Log& log);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// True when a device is open and sounds are heard.
    bool available() const { return open_; }
    /// Starts voices whose Sound was (re)played since the last call, stops those whose Sound
    /// stopped or whose object is gone, and follows volume changes. Honours the stored sound
    /// switches (playback.h): music switched off falls silent and starts again when switched
    /// on; an effect played while effects are off is never heard.
    void sync(Scene& scene);
    /// The window lost (false) or got back (true) the focus: music pauses and resumes.
    void set_focus(bool focused);
    /// Number of music voices sounding and not paused (tests).
    int music_playing() const;
    /// Renders every clip the scene names now, so the first play does not stall a frame.
    void preload(Scene& scene);
    /// Loads one clip now (from the content store's samples when they are ready), so its first
    /// play costs nothing. False when it cannot be played.
    bool prepare(const std::string& clip) { return !open_ || chunk(clip) != nullptr; }
    /// Tunes someone else is making (the window's preparer): one of them is not synthesised
    /// here when a scene plays it; the voice stays silent and fades in once the samples come
    /// (`prepare`). Effects are always made here when needed, so none is ever heard late.
    void set_coming(std::function<bool(const std::string&)> making) { coming_ = std::move(making); }
    /// Tunes a voice waits for (asked to play while still being made elsewhere).
    const std::set<std::string>& waiting() const { return waiting_; }
    /// Clips loaded so far, failed ones included.
    bool loaded(const std::string& clip) const { return !open_ || chunks_.count(clip) != 0; }
    void stop_all();
    /// Number of voices sounding (tests).
    int voices_playing() const;

private:
    /// `may_wait`: a tune being made elsewhere is waited for (null, not cached) rather than made.
    Mix_Chunk* chunk(const std::string& clip, bool may_wait = false);
    void halt(std::uint32_t id, int channel);
    void let_go_of_other_tunes(const std::string& starting);

    struct Voice {
        ObjectHandle object;  // an index can be reused by a new object: the handle tells
        int channel = -1;
        std::uint32_t serial = 0;
        bool started = false;
        bool music = false;
        bool held = false;       // paused on the mixer by the scene's pause
        bool late = false;       // its tune was still being made when it was asked to play
        std::uint32_t fade_from = 0;  // SDL ticks a late tune started at, while it fades in
        std::uint64_t seen = 0;  // sync pass that last saw its Sound
    };
    Content& content_;
    Log& log_;
    bool open_ = false;
    bool started_audio_ = false;
    bool focused_ = true;
    std::map<std::string, Mix_Chunk*> chunks_;  // null for a clip that failed (logged once)
    std::map<std::string, std::shared_ptr<const std::vector<std::int16_t>>> samples_;  // what the chunks play
    std::set<std::string> tunes_;  // clips started as music
    std::function<bool(const std::string&)> coming_;
    std::set<std::string> waiting_;
    std::map<std::uint32_t, Voice> voices_;     // by object handle index
    std::vector<std::uint32_t> channel_owner_;  // handle index per mixer channel, 0 = free
    std::uint64_t pass_ = 0;
    const Scene* last_scene_ = nullptr;
};

/// A mono 16-bit PCM WAV file image (what SDL_mixer loads and converts to the device format).
std::vector<std::uint8_t> wav_bytes(const std::vector<std::int16_t>& pcm, int sample_rate);

}  // namespace tinsel
