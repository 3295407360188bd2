/*
 * Turns a scene into what the renderers draw: a sorted list of sprites and emitters, a scroll
 * distance, and the per-object particle and wobble state kept between frames. `update` is meant to
 * run before drawing: it brings both maps, keyed by handle index, up to the game's time.
 * `particles` and `jelly` then only read those maps, so `jelly` needs a time from the same clock.
 * The other two functions keep no state.
 */
#include "platform/media/stage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/game_services.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {

void world_items(Scene& scene, std::vector<WorldItem>& items) {
    items.clear();
    std::uint32_t sequence = 0;
    scene.for_each([&](SceneObject& o) {
        // Counted before any filtering, so the number is the object's place in the scene. Doubling
        // it leaves a slot for the particles: the third object's sprite gets 6, its particles 7,
        // the next sprite 8.
        ++sequence;
        const bool sprite = o.sprite() && o.sprite()->enabled && !o.sprite()->asset.empty();
        if (!sprite && !o.particles()) return;
        if (o.on_canvas() || !o.active_in_hierarchy()) return;
        if (sprite) items.push_back({o.sprite()->order, sequence * 2, &o, false});
        if (o.particles()) {
            const auto& e = o.particles()->emitter;
            int order = o.draw_order();
            // An integer "order" in the emitter's JSON overrides the object's own draw order;
            // other types are ignored.
            if (auto it = e.find("order"); it != e.end() && it->is_number_integer()) order = it->get<int>();
            items.push_back({order, sequence * 2 + 1, &o, true});
        }
    });
    // std::sort on a total order needs no buffer.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

// `view` must have a scroll view. Position 1 gives 0 and position 0 the full travel: content 10 in
// a view 4 high, at position 0.25, scale 1 and `k` 50, gives 0.75 * 6 * 50 = 225.
double scroll_offset(SceneObject& view, double k) {
    const ScrollView& sv = *view.scroll_view();
    const double travel = std::max(1.0, sv.content_height - sv.size.y);
    return (1 - sv.position) * travel * std::abs(view.world_scale().y) * k;
}

StageEffects::StageEffects(MaterialColour material_colour, Log& log, std::uint64_t seed)
    : material_colour_(std::move(material_colour)), log_(log), random_(seed) {}

// The pointer leads into the map, so it lasts only until `update` erases that entry.
const ParticleSim* StageEffects::particles(const SceneObject& o) const {
    auto it = particles_.find(o.handle().index());
    if (it == particles_.end() || it->second.broken) return nullptr;
    return &it->second.sim;
}

Rect StageEffects::jelly(const SceneObject& o, Rect local, double time) const {
    auto it = jelly_.find(o.handle().index());
    if (it == jelly_.end()) return local;
    const Jelly& j = it->second;
    double amp = 0;
    // Swells to 8% over 0.06 s, so 0.03 s in it is 4%. After release it decays and is cut at 0.8
    // s, when under 0.04% is left.
    if (j.on) amp = 0.08 * std::min(1.0, (time - j.on_at) / 0.06);
    else if (j.off_at >= 0 && time - j.off_at < 0.8) amp = 0.08 * std::exp(-(time - j.off_at) / 0.15);
    if (amp <= 0) return local;
    // The phase runs from `on_at` even after release, so the wobble fades without a jump.
    const double wave = std::sin(2 * pi * 3.2 * (time - j.on_at));
    const double fx = 1 + amp * wave, fy = 1 - amp * wave;
    const Vec2 size = local.size();
    return {{-size.x * fx / 2, local.min.y}, {size.x * fx / 2, local.min.y + size.y * fy}};
}

void StageEffects::update(GameServices& game) {
    Scene& scene = game.scene();
    const double now = game.time();
    const bool fresh = &scene != last_scene_;
    if (fresh) {
        particles_.clear();
        jelly_.clear();
        last_scene_ = &scene;
    }
    // No step on the first update or a new scene; a clock running backwards gives 0, and a 2 s
    // stall counts as 0.25 s.
    const double dt = last_time_ < 0 || fresh ? 0 : std::clamp(now - last_time_, 0.0, 0.25);
    last_time_ = now;

    scene.for_each([&](SceneObject& o) {
        const std::uint32_t id = o.handle().index();
        if (auto jt = jelly_.find(id); jt != jelly_.end() && jt->second.object != o.handle()) jelly_.erase(jt);
        // An existing entry is still visited once the flag drops, or the release would go
        // unnoticed.
        if (const Sprite* s = o.sprite(); s && (s->jelly || jelly_.count(id))) {
            Jelly& j = jelly_[id];
            j.object = o.handle();
            if (s->jelly && !j.on) {
                j.on = true;
                j.on_at = now;
            } else if (!s->jelly && j.on) {
                j.on = false;
                j.off_at = now;
            }
            if (scene.frozen(o)) {  // a paused level's wobble holds its shape
                j.on_at += dt;
                if (j.off_at >= 0) j.off_at += dt;
            }
        }
        const ParticleEffect* pe = o.particles();
        if (!pe) return;
        auto it = particles_.find(id);
        if (it != particles_.end() && it->second.object != o.handle()) {
            particles_.erase(it);
            it = particles_.end();
        }
        bool created = false;
        if (it == particles_.end()) {
            std::string error;
            auto desc = EmitterDesc::from_json(pe->emitter, &error);
            // A failed parse is stored too, marked broken, so the JSON is not parsed again on
            // every update.
            Particles state{o.handle(), ParticleSim(desc.value_or(EmitterDesc{})), 0, !desc};
            if (!desc)
                log_.error_once("particles:" + scene.name() + "/" + o.name(),
                                "particles of \"" + o.name() + "\" in scene " + scene.name() + ": " + error);
            it = particles_.emplace(id, std::move(state)).first;
            created = true;
        }
        Particles& st = it->second;
        if (st.broken) return;
        const Color c = pe->material.empty() ? Color{1, 1, 1, 1}
                                             : material_colour_(pe->material).value_or(Color{1, 1, 1, 1});
        st.sim.set_colour({static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                           static_cast<float>(c.a)});
        // `created` is needed because a new entry's serial of 0 may already equal the effect's.
        if (pe->playing && (created || st.serial != pe->serial)) st.sim.start();
        else if (!pe->playing && st.sim.is_emitting()) st.sim.stop();
        st.serial = pe->serial;
        if (created && pe->playing && fresh) {
            // First seen already playing (a screenshot taken mid-effect, a page opened on a
            // scene under way): show it under way rather than just born.
            for (int i = 0; i < 30; ++i) st.sim.update(1.0 / 60, random_);
        } else if (!scene.frozen(o)) {  // a paused level's sparks hang where they are
            st.sim.update(dt, random_);
        }
    });
    // Objects that are gone take their effects with them.
    std::erase_if(particles_, [](const auto& entry) { return !entry.second.object; });
    std::erase_if(jelly_, [](const auto& entry) { return !entry.second.object; });
}

}  // namespace tinsel
