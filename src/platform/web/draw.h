#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/media/stage.h"
#include "platform/scene/types.h"

namespace tinsel {

class Content;
class Frame;
class Game;
class Log;
class Messages;
class Scene;
class SceneObject;

/// Draws a scene for the page: the same stage as the desktop renderer (world through the
/// camera, the overlay on top, both clipped to the 16:9 frame, bars round it), written as a
/// list of commands the page plays on a 2D canvas with the SVG art the browser rasterises.
///
/// Command list (floats): op, then its arguments.
///   1 frame      bar r g b, stage x y w h, stage r g b
///   2 clip       x y w h (w < 0: the stage)
///   3 image      name, centre x y, w h, angle (radians), flip x, flip y, source fill 0..1, r g b a
///   4 rect       x y w h, r g b a
///   5 text       name, centre x y, pixel size, angle, r g b a
///   6 dot        centre x y, size, r g b a
///   7 shine      as image, with the light stripe's centre (0..1 across) in place of the fill
/// Names (asset paths, label texts) are numbered once and handed to the page as they first
/// appear.
class WebDraw {
public:
    WebDraw(Content& content, Log& log, std::uint64_t seed);
    void draw(Game& game, int width, int height);
    const std::vector<float>& commands() const { return out_; }

private:
    struct View;
    int name(const std::string& text, int kind);
    /// The page's number for an asset, 0 for a missing one (logged once). Cached: asking the
    /// content folder costs a call into the page.
    int asset(const std::string& path);
    /// The bars round the frame: the scene's backdrop, enlarged and darkened (media/backdrop.h).
    void draw_bar_backdrop(Scene& scene, const Frame& frame, int width, int height);
    void draw_world(Scene& scene, const View& view, double time);
    void draw_sprite(SceneObject& o, const View& view, double time);
    void draw_particles(SceneObject& o, const View& view, bool overlay);
    void draw_overlay(SceneObject& o, const View& view, Vec2 offset, const Rect& clip);
    void draw_overlay_node(SceneObject& o, const View& view, Vec2 offset);
    void quad(int asset, const Affine& m, const Rect& local, bool mirror_x, bool mirror_y, double fill, Color colour,
              int op = 3);
    void clip(const Rect& r);

    Content& content_;
    Log& log_;
    StageEffects effects_;
    std::map<std::string, int, std::less<>> assets_, texts_;
    const Messages* messages_ = nullptr;  ///< the run's language, for every text drawn
    std::vector<WorldItem> items_;
    std::vector<float> out_;
};

}  // namespace tinsel
