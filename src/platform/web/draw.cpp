/*
 * Turns one frame of a scene into a flat list of floats: an op number followed by that op's
 * arguments, with no separators or lengths. draw() clears the list, opens it with the frame
 * command, then walks the world items and after them the overlay tree, so later commands paint
 * over earlier ones. Pictures and texts go in as small numbers, and a new one is announced through
 * js_name while the list is still being built. The item list, the number tables and the effects
 * live in the object and are reused from frame to frame.
 */
#include "platform/web/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content.h"
#include "platform/input/frame.h"
#include "platform/game/game.h"
#include "platform/media/backdrop.h"
#include "platform/media/stage.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {

extern "C" {
__attribute__((import_module("tinsel"), import_name("name"))) void js_name(int id, const char* text, int len, int kind);
}

namespace {

double length(Vec2 v) { return std::hypot(v.x, v.y); }

// These values go into the list as they are, so the page must agree on them. quad() takes its op
// as a plain int, with 3 (op_image) as the default in the header.
enum Op { op_frame = 1, op_clip = 2, op_image = 3, op_rect = 4, op_text = 5, op_dot = 6, op_shine = 7, op_backdrop = 8 };
constexpr int asset_name = 0, text_name = 1;

}  // namespace

// Worked out once per draw() and shared by the drawing methods. `ppu` and `k` are pixels per world
// unit and per overlay unit; `stage` is the outermost clip, in pixels.
struct WebDraw::View {
    double ppu = 1, k = 1;
    Affine world, overlay;
    Rect stage;
};

// Content and log are held by reference, so both must outlive this object.
WebDraw::WebDraw(Content& content, Log& log, std::uint64_t seed)
    : content_(content), log_(log),
      effects_([&content](const std::string& m) { return content.material_color(m); }, log, seed) {}

// Both tables draw on one run of numbers, so an id is unique across art and texts. Numbers start
// at 1, which leaves 0 for missing art. A missing path also takes up an entry: one picture, one
// missing path and then one label give 1, 0 and 3. Entries must not be removed, or the sum of the
// sizes would hand out a number already in use.
int WebDraw::name(const std::string& text, int kind) {
    auto& table = kind == asset_name ? assets_ : texts_;
    auto it = table.find(text);
    if (it != table.end()) return it->second;
    const int id = static_cast<int>(assets_.size() + texts_.size()) + 1;
    table.emplace(text, id);
    js_name(id, text.data(), static_cast<int>(text.size()), kind);
    return id;
}

// A missing path is stored as 0, so later frames find it in the table and skip both the content
// lookup and the log. Callers must test for 0 before they write an image.
int WebDraw::asset(const std::string& path) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second;
    if (!content_.has_asset(path)) {
        log_.error_once("art:" + path, "art \"" + path + "\": no such asset");
        assets_.emplace(path, 0);
        return 0;
    }
    return name(path, asset_name);
}

void WebDraw::clip(const Rect& r) {
    out_.insert(out_.end(), {op_clip, static_cast<float>(r.min.x), static_cast<float>(r.min.y),
                             static_cast<float>(r.size().x), static_cast<float>(r.size().y)});
}

/// The local rectangle `local`, mapped to pixels by `m`, as one rotated, possibly flipped image.
void WebDraw::quad(int asset, const Affine& m, const Rect& local, bool mirror_x, bool mirror_y, double fill,
                   Color colour, int op) {
    // The centre goes through the whole matrix, the two edges only through its linear part, so w
    // and h are true pixel lengths under rotation and scale.
    const Vec2 c = m.apply(local.centre());
    const Vec2 ax = m.apply_vector({local.size().x, 0});
    const Vec2 ay = m.apply_vector({0, local.size().y});
    const double w = length(ax), h = length(ay);
    // Slivers under a quarter of a pixel and fully clear images add no command.
    if (w < 0.25 || h < 0.25 || colour.a <= 0) return;
    // The angle follows the local x edge. With x scale -1 the edge points left, so the angle is
    // half a turn and the test below finds a reflection; half a turn plus a vertical flip equals
    // the horizontal mirror wanted.
    const double angle = std::atan2(ax.y, ax.x);
    // As on the desktop: a matrix whose downward direction is not local -y holds a reflection.
    const bool reflected = (-ay.x) * -std::sin(angle) + (-ay.y) * std::cos(angle) < 0;
    // A reflection in the matrix and a requested mirror_y cancel out, hence the `!=`.
    out_.insert(out_.end(), {static_cast<float>(op), static_cast<float>(asset), static_cast<float>(c.x), static_cast<float>(c.y),
                             static_cast<float>(w), static_cast<float>(h), static_cast<float>(angle),
                             mirror_x ? 1.f : 0.f, reflected != mirror_y ? 1.f : 0.f, static_cast<float>(fill),
                             static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b),
                             static_cast<float>(colour.a)});
}

// The list returned by commands() holds this frame only until the next call, which clears it and
// may move its storage.
void WebDraw::draw(Game& game, int width, int height) {
    messages_ = &game.messages();
    out_.clear();
    Scene& scene = game.scene();
    const Frame frame(width, height);
    View view;
    view.ppu = frame.world_scale(scene);
    view.world = frame.world_to_screen_matrix(scene);
    view.k = frame.overlay_scale();
    view.overlay = frame.overlay_to_screen_matrix();
    const Frame::Pixels stage = frame.pixels();
    view.stage = {{static_cast<double>(stage.x), static_cast<double>(stage.y)},
                  {static_cast<double>(stage.x + stage.w), static_cast<double>(stage.y + stage.h)}};
    out_.insert(out_.end(), {op_frame, static_cast<float>(bar_colour.r), static_cast<float>(bar_colour.g),
                             static_cast<float>(bar_colour.b), static_cast<float>(stage.x), static_cast<float>(stage.y),
                             static_cast<float>(stage.w), static_cast<float>(stage.h),
                             static_cast<float>(clear_colour.r), static_cast<float>(clear_colour.g),
                             static_cast<float>(clear_colour.b)});
    // Bars exist only where the stage leaves part of the window free; the frame command has
    // already given their plain colour.
    if (stage.w < width || stage.h < height) draw_bar_backdrop(scene, frame, width, height);
    // Must run before the world and overlay are drawn, since both read particles or jelly shapes
    // from the effects.
    effects_.update(game);
    draw_world(scene, view, game.time());
    for (const auto& root : scene.roots()) draw_overlay(*root, view, {0, 0}, view.stage);
}

// Fills items_ for its own use; draw_world fills it again. With no suitable backdrop or missing
// art, the bars keep their plain colour.
void WebDraw::draw_bar_backdrop(Scene& scene, const Frame& frame, int width, int height) {
    world_items(scene, items_);
    const auto b = bar_backdrop(bottom_sprite(items_), frame.view(scene), width, height);
    if (!b) return;
    const int asset = this->asset(b->object->sprite()->asset);
    if (!asset) return;
    // Mapping to the screen may swap which corner is smaller, so the centre is taken as a mean and
    // the size as an absolute difference.
    const Vec2 p = b->picture_to_screen.apply(b->local.min), q = b->picture_to_screen.apply(b->local.max);
    // The page draws the frame's raster of it stretched over the window, outside the stage only.
    out_.insert(out_.end(), {op_backdrop, static_cast<float>(asset), static_cast<float>((p.x + q.x) / 2),
                             static_cast<float>((p.y + q.y) / 2), static_cast<float>(std::abs(q.x - p.x)),
                             static_cast<float>(std::abs(q.y - p.y)), static_cast<float>(b->picture_px.x),
                             static_cast<float>(b->picture_px.y), static_cast<float>(b->colour.r),
                             static_cast<float>(b->colour.g), static_cast<float>(b->colour.b)});
}

void WebDraw::draw_world(Scene& scene, const View& view, double time) {
    world_items(scene, items_);
    for (const WorldItem& item : items_) {
        if (item.particles) draw_particles(*item.object, view, false);
        else draw_sprite(*item.object, view, time);
    }
}

// The object must have a sprite. The pressed shrink comes before the jelly, which therefore
// deforms the smaller box.
void WebDraw::draw_sprite(SceneObject& o, const View& view, double time) {
    const Sprite& s = *o.sprite();
    const int asset = this->asset(s.asset);
    if (!asset) return;
    const Affine m = view.world * o.world_matrix();
    Rect local = Rect::from_centre({0, 0}, s.size);
    Color colour = s.tint;
    if (const Button* b = o.button(); b && b->drawn_pressed()) {
        local = Rect::from_centre({0, 0}, s.size * pressed_scale);
        colour = shaded(colour, pressed_shade);
    }
    local = effects_.jelly(o, local, time);
    if (s.fill < 1) {
        // A progress bar: the left part of the picture and of its box.
        const double fill = std::max(0.0, s.fill);
        if (fill <= 0) return;
        // The left edge stays put: a bar 4 wide runs from -2 to 2, and at fill 0.25 the part is -2
        // to -1. The same fraction goes to the page as source fill, so the picture is cut and not
        // squeezed.
        const Rect part{local.min, {local.min.x + local.size().x * fill, local.max.y}};
        quad(asset, m, part, false, false, fill, colour);
        return;
    }
    quad(asset, m, local, s.mirror_x, s.mirror_y, 1, colour);
    if (!s.shine) return;
    // A diagonal stripe of light sweeps across every 2.2 s (as on the desktop); the page draws
    // the sprite's silhouette through the stripe, added. The fill slot carries the stripe centre.
    const double cycle = std::fmod(time, 2.2) / 1.4;
    // The stripe moves during the first 1.4 s and rests for the other 0.8 s. Its centre runs from
    // -0.35 to 1.55, so it enters and leaves beyond the edges; at 0.7 s the cycle is 0.5 and the
    // centre 0.6.
    if (cycle <= 1) quad(asset, m, local, s.mirror_x, s.mirror_y, -0.35 + cycle * 1.9, colour, op_shine);
}

void WebDraw::draw_particles(SceneObject& o, const View& view, bool overlay) {
    const ParticleSim* effect = effects_.particles(o);
    if (!effect || effect->particles().empty()) return;
    const ParticleSim& sim = *effect;
    // On the canvas a world unit of the emitter description is 100 overlay units.
    const double units = overlay ? 100.0 : 1.0;
    const Affine& to_px = overlay ? view.overlay : view.world;
    const double px_per_unit = (overlay ? view.k : view.ppu) * units;
    // Only the object's origin goes through its matrix; particle offsets are added unrotated and
    // unscaled.
    const Vec2 origin = o.world_matrix().apply({0, 0});
    const std::string& sprite = sim.desc().sprite;
    // Without a sprite, or when its pixel size is unknown, the particles fall back to dots.
    const int asset = sprite.empty() ? 0 : this->asset(sprite);
    const std::optional<Vec2> pixels = asset ? content_.asset_pixels(sprite) : std::nullopt;
    for (const Particle& p : sim.particles()) {
        const double size = p.size * px_per_unit;
        if (size < 0.5 || p.colour.a <= 0.004f) continue;
        const Vec2 c = to_px.apply({origin.x + p.x * units, origin.y + p.y * units});
        if (pixels) {
            // The particle size is the longer side, which keeps the proportions: a 200 x 100
            // picture at size 40 is drawn 40 x 20.
            const double big = std::max(pixels->x, pixels->y);
            out_.insert(out_.end(), {op_image, static_cast<float>(asset), static_cast<float>(c.x), static_cast<float>(c.y),
                                     static_cast<float>(size * pixels->x / big), static_cast<float>(size * pixels->y / big),
                                     static_cast<float>(p.rotation * pi / 180), 0, 0, 1, p.colour.r, p.colour.g,
                                     p.colour.b, p.colour.a});
        } else {
            out_.insert(out_.end(), {op_dot, static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(size),
                                     p.colour.r, p.colour.g, p.colour.b, p.colour.a});
        }
    }
}

// An inactive or destroyed object hides its whole subtree, while one off the canvas is skipped but
// its children are still visited. The node is drawn before its children, with the offset it was
// given, so scrolling moves only what is inside. `offset` is a copy, so siblings keep theirs.
void WebDraw::draw_overlay(SceneObject& o, const View& view, Vec2 offset, const Rect& clip_rect) {
    if (o.destroyed() || !o.active_self()) return;
    const bool on_canvas = o.on_canvas();
    if (on_canvas) draw_overlay_node(o, view, offset);
    if (o.children().empty()) return;
    Rect inner = clip_rect;
    if (on_canvas && o.scroll_view()) {
        // Children scroll inside the view and are cut off at its edges.
        const Rect r = o.overlay_rect();
        // The corners may swap in the mapping, so they are sorted again; the offset is already in
        // pixels and is added afterwards.
        const Vec2 a = view.overlay.apply(r.min), b = view.overlay.apply(r.max);
        const Rect own{{std::min(a.x, b.x) + offset.x, std::min(a.y, b.y) + offset.y},
                       {std::max(a.x, b.x) + offset.x, std::max(a.y, b.y) + offset.y}};
        inner = {{std::max(own.min.x, clip_rect.min.x), std::max(own.min.y, clip_rect.min.y)},
                 {std::min(own.max.x, clip_rect.max.x), std::min(own.max.y, clip_rect.max.y)}};
        // A view wholly outside its parent's clip gets an empty box, not a negative one, which the
        // command list reads as the full stage. With 300 to 400 inside 0 to 200, the maximum rises
        // from 200 to 300 and the width is 0.
        if (inner.max.x < inner.min.x) inner.max.x = inner.min.x;
        if (inner.max.y < inner.min.y) inner.max.y = inner.min.y;
        offset.y -= scroll_offset(o, view.k);
        clip(inner);
    }
    for (const auto& child : o.children()) draw_overlay(*child, view, offset, inner);
    // A clip command stays in force until the next one, so the outer clip must be put back before
    // siblings are drawn.
    if (&inner != &clip_rect && (inner.min.x != clip_rect.min.x || inner.min.y != clip_rect.min.y ||
                                 inner.max.x != clip_rect.max.x || inner.max.y != clip_rect.max.y))
        clip(clip_rect);
}

void WebDraw::draw_overlay_node(SceneObject& o, const View& view, Vec2 offset) {
    Affine m = view.overlay * o.world_matrix();
    // Added to the finished matrix, so the shift is in pixels whatever the object's own scale or
    // rotation.
    m.tx += offset.x;
    m.ty += offset.y;
    const Button* button = o.button();
    const bool held = button && button->drawn_pressed();
    if (const Image* img = o.image(); img && img->enabled) {
        Rect local = Rect::from_centre({0, 0}, img->size * (held ? pressed_scale : 1.0));
        const Color colour = held ? shaded(img->tint, pressed_shade) : img->tint;
        const double fill = std::clamp(img->fill, 0.0, 1.0);
        if (fill > 0 && !img->asset.empty()) {
            // An image whose named art is missing draws nothing; the plain panel is only for an
            // empty name.
            if (const int id = asset(img->asset)) {
                const Rect part{local.min, {local.min.x + local.size().x * fill, local.max.y}};
                quad(id, m, part, false, false, fill, colour);
            }
        } else if (fill > 0) {
            // A picture-less image is a plain tinted panel.
            const double pw = length(m.apply_vector({local.size().x, 0}));
            const double ph = length(m.apply_vector({0, local.size().y}));
            // Centre of the filled part, from which the left edge is found. For an upright panel
            // 200 px wide centred at 500 with fill 0.5, it is 450, and the box starts at 450 - 50
            // = 400 and is 100 wide.
            const Vec2 c = m.apply({local.min.x + local.size().x * fill / 2, 0});
            out_.insert(out_.end(), {op_rect, static_cast<float>(c.x - pw * fill / 2), static_cast<float>(c.y - ph / 2),
                                     static_cast<float>(pw * fill), static_cast<float>(ph), static_cast<float>(colour.r),
                                     static_cast<float>(colour.g), static_cast<float>(colour.b),
                                     static_cast<float>(colour.a)});
        }
    }
    if (const Label* label = o.label(); label && label->enabled && !label->text.empty() && label->color.a > 0) {
        const double px = label->font_size * view.k * std::abs(o.world_scale().y);
        // Text too small to read is dropped before it is given a number.
        if (px >= 2) {
            const Vec2 c = m.apply({0, 0});
            const Vec2 ax = m.apply_vector({1, 0});
            // The number belongs to the translated text, so each different wording shown gets its
            // own entry in the table.
            out_.insert(out_.end(), {op_text, static_cast<float>(name(messages_ ? messages_->text(label->text) : label->text, text_name)), static_cast<float>(c.x),
                                     static_cast<float>(c.y), static_cast<float>(px),
                                     static_cast<float>(std::atan2(ax.y, ax.x)), static_cast<float>(label->color.r),
                                     static_cast<float>(label->color.g), static_cast<float>(label->color.b),
                                     static_cast<float>(label->color.a)});
        }
    }
    if (o.particles() && o.active_in_hierarchy()) draw_particles(o, view, true);
}

}  // namespace tinsel
