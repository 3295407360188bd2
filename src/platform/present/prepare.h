#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/present/svg.h"
#include "platform/scene/types.h"

namespace tinsel {

class AudioPlayer;
class Content;
class Game;
class Renderer;

/// What a scene file shows and plays, read from the file alone (the scene is not built).
struct SceneNeeds {
    struct Art {
        std::string asset;
        Vec2 size;     ///< as laid out, parents' scales applied: world units, or overlay units
        bool overlay;  ///< under the canvas
    };
    double half_height = 3.2;
    double zoom = 1;
    std::vector<Art> art;             ///< one entry per picture and size
    std::vector<std::string> clips;   ///< each clip once
};

/// The art and clips of a scene file, inactive objects included (they are shown later).
/// Sizes follow the file's scales; a rotation about x or y (a flip) is taken at full size.
SceneNeeds scene_needs(const nlohmann::json& scene, const Content& content);

/// Gets the scene a loading screen names (`SceneManager::upcoming`) ready in the window while
/// the loading screen runs: its clips synthesised into the content store and loaded into the
/// mixer, its art rasterised at the size its first frame draws it and uploaded, so that frame
/// has nothing to build. Synthesis and rasterising run on one worker thread; textures are made
/// here, on the render thread, a few each frame. Only the window makes one: headless runs start
/// no thread.
class ScenePreparer {
public:
    ScenePreparer();
    ~ScenePreparer();
    ScenePreparer(const ScenePreparer&) = delete;
    ScenePreparer& operator=(const ScenePreparer&) = delete;

    /// After each frame is drawn (a `width` x `height` target): starts on a newly named scene
    /// and takes in finished work, uploading for at most about `budget_ms`.
    void update(Game& game, Renderer& renderer, AudioPlayer& audio, int width, int height, double budget_ms = 4);
    /// Work queued, running or waiting to be taken in.
    bool busy();
    /// The scene last prepared for ("" for none).
    const std::string& target() const { return target_; }

private:
    struct Job {
        std::uint64_t generation = 0;
        std::string name;             // clip, or asset
        nlohmann::json sound;         // a clip's description (copied: the worker owns it)
        std::string file;             // an asset's SVG
        int bucket = 0, width = 0, height = 0;
        bool art = false;
    };
    struct Done {
        Job job;
        std::vector<std::int16_t> samples;
        PixelImage image;
        std::string error;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    int running_ = 0;
    bool quit_ = false;
    std::uint64_t generation_ = 0;  // bumped per target: older work is dropped
    std::string target_;
    int width_ = 0, height_ = 0;
    std::thread worker_;
};

}  // namespace tinsel
