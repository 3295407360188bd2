#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/handle.h"

namespace tinsel {

class Content;
class Log;
class Scene;

/// Mirrors the scene's Sound components to Web Audio once a frame, as the desktop's
/// AudioPlayer does to SDL_mixer: the runtime owns play, stop, loop and volume. Each clip is
/// synthesised once, when a scene naming it loads, and its samples handed to the page.
class WebSound {
public:
    WebSound(Content& content, Log& log) : content_(content), log_(log) {}
    void sync(Scene& scene);

private:
    int clip(const std::string& name);  // page clip number; -1 for a clip that failed (logged)
    struct Voice {
        ObjectHandle object;
        int voice = -1;  // page voice number, -1 when silent
        std::uint32_t serial = 0;
        bool started = false;
        double volume = -1;
        bool held = false;
        std::uint64_t seen = 0;
    };
    Content& content_;
    Log& log_;
    std::map<std::string, int> clips_;
    std::map<std::uint32_t, Voice> voices_;  // by object handle index
    std::uint64_t pass_ = 0;
    int next_voice_ = 1;
    const Scene* last_scene_ = nullptr;
};

}  // namespace tinsel
