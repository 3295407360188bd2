#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/types.h"

namespace tinsel {

class SceneObject;

/// Last element of an asset path: the name the game compares ("NailPolish/Red" -> "Red").
std::string sprite_name_of(const std::string& asset_path);

/// A picture drawn in the world at its object's transform, centred on the object.
struct Sprite {
    std::string asset;        ///< asset path under content/art, without ".svg"
    Vec2 size{1, 1};          ///< world units at scale 1 (100 SVG px = 1 unit), from the asset
    Color tint;
    int order = 0;            ///< draw order: higher is drawn later (on top)
    bool mirror_x = false, mirror_y = false;
    bool enabled = true;      ///< drawn when enabled and its object is active in hierarchy
    std::string material;     ///< optional material name
    bool jelly = false;       ///< jelly wobble effect on
    bool shine = false;       ///< shiny reflection effect on
    double fill = 1;          ///< drawn cut from the left to this fraction (0..1): progress bars

    std::string sprite_name() const { return sprite_name_of(asset); }
};

/// An axis-aligned box hit area, local to its object (scaled by the object's world scale).
struct HitBox {
    Vec2 centre;
    Vec2 size{1, 1};
    bool enabled = true;
};

/// A sound source. Playback state is kept here so headless runs know what is playing; the
/// window build mirrors it to the audio device.
struct Sound {
    std::string clip;         ///< sound name under content/audio
    bool loop = false;
    double volume = 1;
    double duration = 0;      ///< seconds, from the clip description; 0 = unknown (plays one frame)
    bool playing = false;
    double position = 0;      ///< seconds since play
    std::uint32_t serial = 0; ///< bumped at every play so a mirror can restart the voice
    /// Music (a tune under the game, heard while the music switch is on) or an effect.
    bool music = false;
    /// This play of an effect went on while effects were off: it stays silent to its end.
    bool silenced = false;
    /// Held where it was by its scene's pause (Scene::pause): neither advancing nor heard
    /// until the pause ends. A new play is not held.
    bool held = false;

    void play() { playing = true; position = 0; ++serial; silenced = false; held = false; }
    void stop() { playing = false; }
    bool is_playing() const { return playing; }
    /// Heard on a device with these switches. Playing goes on regardless (the game's timing
    /// never depends on the switches); only what reaches the speaker changes.
    bool audible(bool music_on, bool effects_on) const {
        return playing && (music ? music_on : effects_on && !silenced);
    }
    void advance(double dt) {
        if (!playing) return;
        position += dt;
        if (!loop && position >= duration) playing = false;
    }
};

/// A particle effect player; the look is described by `emitter` (see docs/sounds.md's sibling,
/// the particle description) and coloured by its material.
struct ParticleEffect {
    nlohmann::json emitter = nlohmann::json::object();
    std::string material;
    bool playing = false;
    std::uint32_t serial = 0;

    void play() { playing = true; ++serial; }
    void stop() { playing = false; }
    bool is_playing() const { return playing; }
};

/// An orthographic 2D camera. Visible half-height = base half-height / zoom.
struct Camera {
    double zoom = 1;
    /// Where a glide under way ends (a script sets it when it starts one): the window makes
    /// that view's pictures ahead, so the glide lands sharp without a slow frame.
    struct Glide {
        Vec2 centre;
        double zoom = 1;
    };
    std::optional<Glide> glide;
};

}  // namespace tinsel
