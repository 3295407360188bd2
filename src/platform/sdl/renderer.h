#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/media/stage.h"
#include "platform/media/svg.h"
#include "platform/sdl/text.h"
#include "platform/sdl/tile_worker.h"
#include "platform/scene/handle.h"
#include "platform/scene/types.h"

namespace tinsel {

class Content;
class Frame;
class Game;
class Log;
class Scene;
class SceneObject;
struct Sprite;

/// Draws a scene: the world through the camera, then the overlay canvas letterboxed on top,
/// then any house advert. The same code draws the window and headless screenshots (software
/// renderer). SVGs are rasterised at about the size they are drawn and cached.
class Renderer {
public:
    /// `renderer` is borrowed and must outlive this object. Particles draw from their own
    /// generator seeded with `seed`, never the game's, so drawing cannot change a run.
    Renderer(SDL_Renderer* renderer, Content& content, Log& log, std::uint64_t seed = 1);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the game's current scene over the whole w x h target. The caller presents.
    void draw(Game& game, int width, int height);

    TextRenderer& text() { return text_; }
    size_t cached_textures() const { return textures_.size(); }
    /// Rasterisations done so far on this thread (a zoom should not make one every frame).
    std::uint64_t rasterisations() const { return rasterisations_; }

    /// The raster `asset` gets when drawn about `pixels_w` x `pixels_h`: its size step and size
    /// in pixels. Nullopt for a missing asset or nothing to draw. A whole raster is never much
    /// bigger than the frame last drawn (`whole_pixels`): a sprite drawn larger shows the tiles
    /// of it in view, and this raster stands in where a tile is not made yet.
    struct RasterPlan {
        int bucket = 0;
        int width = 0, height = 0;
    };
    std::optional<RasterPlan> plan(const std::string& asset, double pixels_w, double pixels_h) const;
    /// Tiles are made on a thread of their own (the window); without it (shots), when drawn.
    void make_tiles_off_thread() { tile_worker_ = std::make_unique<TileWorker>(); }
    /// Tiles held now (a zoomed-in picture shows only those in view).
    std::size_t cached_tiles() const { return tiles_.size(); }
    bool has_texture(const std::string& asset, int bucket) const;
    /// Makes the texture of a raster prepared elsewhere (straight alpha, `plan`'s size), kept
    /// while one of the scenes `pins` is current or kept (`keep_for`) even if not drawn yet.
    bool adopt(const std::string& asset, int bucket, const PixelImage& image, const std::vector<std::string>& pins);
    /// Pins a texture already made for `scene` too; false when there is none.
    bool pin(const std::string& asset, int bucket, const std::string& scene);
    /// The coming scenes whose pictures are kept (besides the current one's). A picture that the
    /// current scene has not drawn and no kept scene wants is let go at the next frame.
    void keep_for(std::vector<std::string> scenes) { kept_ = std::move(scenes); }
    /// Bytes of pixels held in textures (silhouettes included).
    std::size_t texture_bytes() const;

private:
    struct View;
    struct Texture {
        SDL_Texture* texture = nullptr;
        SDL_Texture* silhouette = nullptr;  // white with the sprite's alpha, for Shine
        int width = 0, height = 0;
        std::uint64_t last_used = 0;
        std::vector<std::string> pins;  // prepared for these scenes: kept while one is current or kept
    };
    struct Document {
        std::unique_ptr<SvgDocument> doc;  // null: failed
        std::uint64_t last_used = 0;
    };
    const SvgDocument* document(const std::string& asset);
    /// Texture for `asset` drawn about `pixels_w` x `pixels_h`; null when the asset is bad.
    Texture* texture(const std::string& asset, double pixels_w, double pixels_h);
    SDL_Texture* silhouette(const std::string& asset, Texture& t);
    SDL_Texture* dot_texture();

    /// The bars round the frame: the scene's backdrop, enlarged and darkened (media/backdrop.h).
    void draw_bar_backdrop(Scene& scene, const Frame& frame, int width, int height);
    void draw_world(Scene& scene, const View& view, double time);
    void draw_sprite(SceneObject& o, const View& view, double time);
    /// A sprite bigger than a whole raster may be: the tiles of it the frame shows.
    void draw_tiles(const Sprite& s, const Affine& m, const Rect& local, Color colour, const View& view,
                    const RasterPlan& full);
    /// The full raster of a sprite drawn too big to make whole; nullopt when it is drawn whole.
    std::optional<RasterPlan> tiled_plan(const Sprite& s, double pixels_w, double pixels_h) const;
    /// The tiles the view where the camera's glide lands will show, wished for ahead of it.
    void want_glide_tiles(Scene& scene, const View& view);
    /// What shows where a tile of `full` is not made yet: a whole raster of the asset.
    Texture* stand_in(const std::string& asset, const RasterPlan& full);
    std::optional<RasterPlan> plan_sized(const std::string& asset, double pixels_w, double pixels_h,
                                         double max_side, double max_pixels) const;
    Texture* make_whole(const std::string& asset, const RasterPlan& p);
    void take_tiles();
    void draw_particles(SceneObject& o, const View& view, bool overlay);
    void draw_overlay(SceneObject& o, const View& view, SDL_FPoint offset, const SDL_Rect* clip,
                      double time);
    void draw_overlay_node(SceneObject& o, const View& view, SDL_FPoint offset, double time);
    void evict(const std::string& current);
    /// Drops each texture `drop(texture, asset_drawn_this_frame)` says to.
    template <class Textures, class Drop>
    void sweep(Textures& textures, Drop drop);

    SDL_Renderer* r_;
    Content& content_;
    Log& log_;
    TextRenderer text_;
    StageEffects effects_;
    // Looked up every frame by (asset, size bucket): transparent comparators, so a lookup
    // copies no string.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, int>(a.first, a.second) <
                   std::pair<std::string_view, int>(b.first, b.second);
        }
    };
    std::map<std::string, Document, std::less<>> documents_;
    std::map<std::pair<std::string, int>, Texture, KeyLess> textures_;
    // By (asset, tile code): a code packs the size step and the tile's column and row.
    std::map<std::pair<std::string, int>, Texture, KeyLess> tiles_;
    std::unique_ptr<TileWorker> tile_worker_;
    std::vector<TileWorker::Tile> wanted_tiles_, asked_tiles_;
    double whole_pixels_ = 0;  // the largest whole raster, in pixels: twice the last frame's
    std::vector<WorldItem> items_;
    SDL_Texture* dot_ = nullptr;
    std::uint64_t frame_ = 0;
    std::uint64_t scene_began_ = 0;  // the current scene's first frame
    std::vector<std::string> kept_;
    std::uint64_t rasterisations_ = 0;
    const Scene* last_scene_ = nullptr;
};

}  // namespace tinsel
