#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/svg.h"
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
    std::vector<std::string> behaviours;  ///< each behaviour type named once
};

/// The art and clips of a scene file, inactive objects included (they are shown later).
/// Sizes follow the file's scales; a rotation about x or y (a flip) is taken at full size.
SceneNeeds scene_needs(const nlohmann::json& scene, const Content& content);

/// Gets coming scenes ready in the window: their clips synthesised into the content store and
/// loaded into the mixer, their art rasterised at the size their first frame draws it and
/// uploaded, so that frame has nothing to build. Which scenes, most wanted first: the one a load
/// asks for; else the one a loading screen names (`SceneManager::upcoming`); else the scenes the
/// current one's scripts may load (`BehaviourTable::loads`, where its buttons lead), as far as
/// `speculative_bytes` of pictures go. Tunes come after all pictures and effects, and only for
/// the sure scene and the current one's own neighbours (each is megabytes, and none holds a
/// change). Synthesis and rasterising run on one worker thread;
/// textures are made here, on the render thread, a few each frame. Only the window makes one:
/// headless runs start no thread.
class ScenePreparer {
public:
    /// Pictures made for scenes that may never come (the current scene's neighbours), at most.
    static constexpr std::size_t speculative_bytes = 32u << 20;
    /// Of those, pictures for the scenes one step further on (where the neighbours lead).
    static constexpr std::size_t further_bytes = 6u << 20;
    /// Finished rasters waiting for the render thread, at most: the worker waits beyond it.
    static constexpr std::size_t waiting_bytes = 8u << 20;

    ScenePreparer();
    ~ScenePreparer();
    ScenePreparer(const ScenePreparer&) = delete;
    ScenePreparer& operator=(const ScenePreparer&) = delete;

    /// After each frame is drawn (a `width` x `height` target): plans for the scenes now wanted
    /// and takes in finished work, uploading for at most about `budget_ms`.
    void update(Game& game, Renderer& renderer, AudioPlayer& audio, int width, int height, double budget_ms = 4);
    /// Work queued, running or waiting to be taken in.
    bool busy();
    /// True when `scene` was planned for and all of it is in but its tune: a scene change never
    /// waits for a tune (about 0.1 s to make), the scene starts silent and the tune comes after.
    bool ready(const std::string& scene);
    /// True while `clip` is queued, being made or made and not yet taken in.
    bool making(const std::string& clip);
    /// Tells `audio` which tunes are being made here, so it waits for them rather than making
    /// them on the render thread (until this preparer goes).
    void serve(AudioPlayer& audio);
    /// The scenes planned for, most wanted first.
    const std::vector<std::string>& targets() const { return targets_; }
    /// The most wanted of them ("" for none).
    const std::string& target() const;

private:
    struct Job {
        std::string name;             // clip, or asset
        std::vector<std::string> scenes;  // wanted by
        nlohmann::json sound;         // a clip's description (copied: the worker owns it)
        std::string file;             // an asset's SVG
        int bucket = 0, width = 0, height = 0;
        bool art = false;
        bool tune = false;            // music: no scene change waits for it
    };
    struct Done {
        Job job;
        std::vector<std::int16_t> samples;
        PixelImage image;
        std::string error;
    };
    void work();
    /// The scenes wanted now; `*guess` says they are only where the current scene may go.
    const std::vector<std::string>& wanted(Game& game, bool* guess);
    const SceneNeeds* needs_of(Game& game, const std::string& scene);
    void plan(Game& game, Renderer& renderer, AudioPlayer& audio, const std::vector<std::string>& scenes, bool guess);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    std::size_t done_bytes_ = 0;
    std::vector<std::string> running_;  // the scenes of the job on the worker
    std::string running_clip_;          // its clip, when it is one
    bool running_tune_ = false;
    bool quit_ = false;
    std::vector<std::string> wanted_;   // as last planned for
    std::vector<std::string> one_;      // `wanted`'s answer when one scene is sure to come
    std::vector<std::string> targets_;  // those of them kept (a guess only within the budget)
    int width_ = 0, height_ = 0;
    std::map<std::string, std::optional<SceneNeeds>> needs_;  // each scene file read once a run
    const void* neighbours_of_ = nullptr;  // the scene `neighbours_` was read from
    std::string neighbours_scene_;
    std::vector<std::string> neighbours_;
    std::size_t near_ = 0;  // neighbours_ before this are the current scene's own (or one step away)
    std::size_t sure_ = 0;  // neighbours_ before this come for sure: the current scene's only way out
    AudioPlayer* served_ = nullptr;
    std::thread worker_;
};

}  // namespace tinsel
