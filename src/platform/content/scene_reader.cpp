#include "platform/content/scene_reader.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/content/content.h"
#include "platform/content/registry.h"
#include "platform/scene/game.h"
#include "platform/scene/scene.h"

namespace tinsel {

using nlohmann::json;

namespace {

struct Reader {
    Game& game;
    const Content& content;
    Scene& scene;
    std::vector<std::string>& problems;
    std::vector<std::pair<ObjectRef*, std::string>> refs;           // field refs to resolve
    std::vector<std::pair<HandlerBinding*, std::string>> bindings;  // with the owner's path
    std::vector<std::pair<Behaviour*, std::string>> made;           // for `needs`

    void problem(const std::string& where, const std::string& what) {
        problems.push_back("scene \"" + scene.name() + "\", object \"" + where + "\": " + what);
    }

    static Vec2 vec2(const json& j, Vec2 fallback) {
        if (j.is_number()) return {j.get<double>(), j.get<double>()};
        if (!j.is_array() || j.size() < 2) return fallback;
        return {j[0].get<double>(), j[1].get<double>()};
    }
    static Vec3 vec3(const json& j, Vec3 fallback) {
        if (j.is_number()) return {j.get<double>(), j.get<double>(), j.get<double>()};
        if (!j.is_array() || j.size() < 2) return fallback;
        return {j[0].get<double>(), j[1].get<double>(), j.size() > 2 ? j[2].get<double>() : fallback.z};
    }
    static Color color(const json& j, Color fallback) {
        if (!j.is_array() || j.size() < 3) return fallback;
        Color c{j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j.size() > 3 ? j[3].get<double>() : 1.0};
        // Colours may be written 0..255; anything above 1 means that form.
        if (c.r > 1 || c.g > 1 || c.b > 1 || c.a > 1) c = {c.r / 255, c.g / 255, c.b / 255, c.a / 255};
        return c;
    }

    void read_list(const json& list, SceneObject* parent) {
        if (!list.is_array()) throw std::runtime_error("\"objects\"/\"children\" must be a list");
        for (const json& entry : list) {
            if (entry.contains("repeat")) read_repeat(entry, parent);
            else read_object(entry, parent, nullptr, nullptr);
        }
    }

    static bool mentions(const json& j, const char* key) {
        if (j.is_object()) {
            if (j.contains(key)) return true;
            for (auto& [k, v] : j.items())
                if (mentions(v, key)) return true;
        } else if (j.is_array()) {
            for (auto& v : j)
                if (mentions(v, key)) return true;
        }
        return false;
    }

    static std::string expand(std::string pattern, int i) {
        auto put = [&](const std::string& key, int value) {
            for (auto p = pattern.find(key); p != std::string::npos; p = pattern.find(key))
                pattern.replace(p, key.size(), std::to_string(value));
        };
        put("{i0}", i);
        put("{i}", i + 1);
        return pattern;
    }

    // {"repeat": {"count", "columns", "origin", "step", "name", "points"}, "template": {...}}
    void read_repeat(const json& entry, SceneObject* parent) {
        const json& r = entry.at("repeat");
        const json& tmpl = entry.at("template");
        std::vector<Vec2> points;
        if (r.contains("points")) {
            for (auto& p : r["points"]) points.push_back(vec2(p, {}));
        } else {
            int count = r.at("count").get<int>();
            int columns = std::max(1, r.value("columns", count));
            Vec2 origin = vec2(r.value("origin", json::array({0, 0})), {});
            Vec2 step = vec2(r.value("step", json::array({1, -1})), {1, -1});
            for (int i = 0; i < count; ++i)
                points.push_back({origin.x + step.x * (i % columns), origin.y + step.y * (i / columns)});
        }
        std::string pattern = r.value("name", tmpl.value("name", std::string("Item")) + "{i}");
        // A template with no behaviours or buttons is read once and copied: the spa's 1,500
        // spots would otherwise parse the same JSON 1,500 times.
        const bool plain = !mentions(tmpl, "behaviours") && !mentions(tmpl, "button") && !mentions(tmpl, "repeat");
        SceneObject* first = nullptr;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::string name = expand(pattern, static_cast<int>(i));
            if (plain && first) {
                SceneObject& copy = scene.instantiate(*first, parent);
                copy.set_name(name);
                copy.set_local_position(Vec3{points[i].x, points[i].y, 0});
            } else {
                first = &read_object(tmpl, parent, &name, &points[i]);
            }
        }
    }

    // `name_at` / `at` override the entry's name and position (copies made by a repeat).
    SceneObject& read_object(const json& j, SceneObject* parent, const std::string* name_at, const Vec2* at) {
        if (!j.is_object()) throw std::runtime_error("an object entry must be a JSON object");
        SceneObject& o = scene.create(name_at ? *name_at : j.value("name", std::string("Object")), parent);
        o.set_tag(j.value("tag", std::string()));
        o.set_active(j.value("active", true));
        o.set_survives(j.value("survive", false));
        if (at) o.set_local_position(Vec3{at->x, at->y, 0});
        else if (j.contains("position")) o.set_local_position(vec3(j["position"], {}));
        if (j.contains("rotation")) {
            const json& r = j["rotation"];
            o.set_local_rotation(r.is_number() ? Vec3{0, 0, r.get<double>()} : vec3(r, {}));
        }
        if (j.contains("scale")) o.set_local_scale(vec3(j["scale"], {1, 1, 1}));
        if (j.contains("sprite")) read_sprite(o, j["sprite"]);
        if (j.contains("hitbox")) read_hitbox(o, j["hitbox"]);
        if (j.contains("sound")) read_sound(o, j["sound"]);
        if (j.contains("particles")) read_particles(o, j["particles"]);
        if (j.contains("camera")) o.add_camera().zoom = j["camera"].value("zoom", 1.0);
        if (j.contains("canvas")) o.add_canvas();
        if (j.contains("image")) read_image(o, j["image"]);
        if (j.contains("label")) read_label(o, j["label"]);
        if (j.contains("button")) read_button(o, j["button"]);
        if (j.contains("scroll")) {
            auto& s = o.add_scroll_view();
            const json& sj = j["scroll"];
            s.size = vec2(sj.value("size", json::array({400, 400})), s.size);
            s.content_height = sj.value("content_height", s.size.y);
            s.position = sj.value("position", 1.0);
        }
        if (j.contains("behaviours")) read_behaviours(o, j["behaviours"]);
        if (j.contains("children")) read_list(j["children"], &o);
        return o;
    }

    void read_sprite(SceneObject& o, const json& j) {
        Sprite& s = o.add_sprite();
        if (j.is_string()) s.asset = j.get<std::string>();
        else {
            s.asset = j.value("asset", std::string());
            s.tint = color(j.value("tint", json()), s.tint);
            s.order = j.value("order", 0);
            s.mirror_x = j.value("mirror_x", false);
            s.mirror_y = j.value("mirror_y", false);
            s.material = j.value("material", std::string());
            s.enabled = j.value("enabled", true);
            s.jelly = j.value("jelly", false);
            s.shine = j.value("shine", false);
            s.fill = j.value("fill", 1.0);
        }
        if (!s.asset.empty()) {
            if (auto px = content.asset_pixels(s.asset)) s.size = {px->x / 100.0, px->y / 100.0};
            else problem(o.name(), "sprite asset \"" + s.asset + "\" does not exist");
        }
        if (j.is_object() && j.contains("size")) s.size = vec2(j["size"], s.size);
        if (!s.material.empty() && !content.has_material(s.material))
            problem(o.name(), "material \"" + s.material + "\" does not exist");
    }

    void read_hitbox(SceneObject& o, const json& j) {
        HitBox& h = o.add_hitbox();
        if (o.sprite()) h.size = o.sprite()->size;
        if (j.is_object()) {
            h.centre = vec2(j.value("centre", json::array({0, 0})), {});
            if (j.contains("size")) h.size = vec2(j["size"], h.size);
            h.enabled = j.value("enabled", true);
        }
    }

    void read_sound(SceneObject& o, const json& j) {
        Sound& s = o.add_sound();
        bool play = false;
        if (j.is_string()) s.clip = j.get<std::string>();
        else {
            s.clip = j.value("clip", o.name());
            s.loop = j.value("loop", false);
            s.volume = j.value("volume", 1.0);
            play = j.value("play", false);
        }
        if (!content.has_sound(s.clip)) problem(o.name(), "sound \"" + s.clip + "\" does not exist");
        s.duration = content.sound_duration(s.clip);
        if (play) s.play();
    }

    void read_particles(SceneObject& o, const json& j) {
        ParticleEffect& p = o.add_particles();
        p.emitter = j.value("emitter", json::object());
        p.material = j.value("material", std::string());
        if (!p.material.empty() && !content.has_material(p.material))
            problem(o.name(), "material \"" + p.material + "\" does not exist");
        std::string sprite = p.emitter.value("sprite", std::string());
        if (!sprite.empty() && !content.has_asset(sprite))
            problem(o.name(), "particle sprite \"" + sprite + "\" does not exist");
        if (j.value("play", false)) p.play();
    }

    void read_image(SceneObject& o, const json& j) {
        Image& im = o.add_image();
        if (j.is_string()) im.asset = j.get<std::string>();
        else {
            im.asset = j.value("asset", std::string());
            im.tint = color(j.value("tint", json()), im.tint);
            im.fill = j.value("fill", 1.0);
            im.enabled = j.value("enabled", true);
            im.blocks_pointer = j.value("block", false);
        }
        if (!im.asset.empty()) {
            if (auto px = content.asset_pixels(im.asset)) im.size = *px;
            else problem(o.name(), "image asset \"" + im.asset + "\" does not exist");
        }
        if (j.is_object() && j.contains("size")) im.size = vec2(j["size"], im.size);
    }

    void read_label(SceneObject& o, const json& j) {
        Label& l = o.add_label();
        l.text = j.value("text", std::string());
        l.font_size = j.value("size", 40.0);
        l.color = color(j.value("color", json()), l.color);
        l.enabled = j.value("enabled", true);
        if (j.contains("box")) l.size = vec2(j["box"], l.size);
        else l.size = {std::max(60.0, l.font_size * 0.6 * static_cast<double>(l.text.size())), l.font_size * 1.4};
    }

    void read_button(SceneObject& o, const json& j) {
        Button& b = o.add_button();
        b.enabled = j.value("enabled", true);
        b.once = j.value("once", false);
        b.locked = j.value("locked", false);
        if (j.contains("size")) b.size = vec2(j["size"], {});
        if (!j.contains("onClick")) return;
        const json& list = j["onClick"];
        auto add = [&](const json& bind) {
            if (!bind.is_array() || bind.size() < 2 || !bind[0].is_string() || !bind[1].is_string())
                throw std::runtime_error("object \"" + o.name() + "\": onClick entries are [\"Object\", \"handler\", args...]");
            HandlerBinding hb;
            hb.target_path = bind[0].get<std::string>();
            hb.handler = bind[1].get<std::string>();
            for (std::size_t i = 2; i < bind.size(); ++i) hb.args.push_back(bind[i]);
            b.on_click.push_back(std::move(hb));
        };
        if (list.is_array() && !list.empty() && list[0].is_string()) add(list);
        else for (auto& bind : list) add(bind);
        for (auto& hb : b.on_click) bindings.emplace_back(&hb, o.name());
    }

    void read_behaviours(SceneObject& o, const json& list) {
        for (const json& entry : list) {
            std::string type = entry.is_string() ? entry.get<std::string>() : entry.value("type", std::string());
            const BehaviourType* t = Registry::instance().find(type);
            if (!t) {
                problem(o.name(), "unknown behaviour \"" + type + "\"");
                continue;
            }
            auto b = t->make();
            if (entry.is_object()) {
                b->set_enabled(entry.value("enabled", true));
                FieldContext ctx{&scene, &problems, &refs, o.name()};
                const json fields = entry.value("fields", json::object());
                for (auto& [field, value] : fields.items()) {
                    auto f = t->fields.find(field);
                    if (f == t->fields.end()) {
                        problem(o.name(), type + " has no field \"" + field + "\"");
                        continue;
                    }
                    try {
                        f->second.assign(*b, value, ctx);
                    } catch (const std::exception& e) {
                        problem(o.name(), type + "." + field + ": " + e.what());
                        continue;
                    }
                    check_assets(o, type + "." + field, f->second.kind, value);
                }
            }
            made.emplace_back(b.get(), o.name());
            o.attach_behaviour(std::move(b), false);
        }
    }

    void check_assets(SceneObject& o, const std::string& field, FieldInfo::Kind kind, const json& value) {
        auto one = [&](const json& v) {
            if (v.is_string() && !content.has_asset(v.get<std::string>()))
                problem(o.name(), field + " names art \"" + v.get<std::string>() + "\" that does not exist");
        };
        if (kind == FieldInfo::Kind::Asset) one(value);
        if (kind == FieldInfo::Kind::Assets && value.is_array()) for (auto& v : value) one(v);
    }

    // Plain names are looked up in one index (first in file order, as Scene::find does), so a
    // scene of thousands of objects resolves its references in one pass; paths go to find.
    std::unordered_map<std::string, SceneObject*> first_;
    SceneObject* lookup(const std::string& path) {
        if (path.find('/') != std::string::npos) return scene.find(path);
        auto it = first_.find(path);
        return it == first_.end() ? nullptr : it->second;
    }

    void resolve() {
        scene.for_each([&](SceneObject& o) { first_.try_emplace(o.name(), &o); });
        for (auto& [ref, owner] : refs) {
            if (ref->path.empty()) continue;
            SceneObject* target = lookup(ref->path);
            if (!target) problem(owner, "field names object \"" + ref->path + "\" that does not exist");
            else ref->handle = target->handle();
        }
        for (auto& [bind, owner] : bindings) {
            SceneObject* target = lookup(bind->target_path);
            if (!target) {
                problem(owner, "onClick names object \"" + bind->target_path + "\" that does not exist");
                continue;
            }
            bind->target = target->handle();
            bool found = false;
            for (auto& b : target->behaviours())
                if (b->type() && b->type()->handlers.count(bind->handler)) found = true;
            if (!found)
                problem(owner, "onClick handler \"" + bind->handler + "\" is on no behaviour of \"" + bind->target_path + "\"");
        }
        for (auto& [b, owner] : made) {
            for (auto& needed : b->type()->needed_objects)
                if (!lookup(needed))
                    problem(owner, b->type()->name + " addresses object \"" + needed + "\" that does not exist");
        }
    }
};

}  // namespace

std::unique_ptr<Scene> build_scene(Game& game, const Content& content, const json& file,
                                   const std::string& name, int index, std::string* error,
                                   std::vector<std::string>* problems) {
    auto scene = std::make_unique<Scene>(game, name, index);
    std::vector<std::string> local;
    Reader reader{game, content, *scene, problems ? *problems : local, {}, {}, {}, {}};
    try {
        if (!file.is_object()) throw std::runtime_error("a scene file is a JSON object");
        scene->set_base_half_height(file.value("half_height", 3.2));
        reader.read_list(file.value("objects", json::array()), nullptr);
        reader.resolve();
    } catch (const std::exception& e) {
        if (error) *error = "scene \"" + name + "\": " + e.what();
        return nullptr;
    }
    // The scene still plays (a missing picture is skipped), but it is broken: an error, so a
    // strict run fails on it.
    if (!problems)
        for (auto& p : local) game.log().error(p);
    return scene;
}

}  // namespace tinsel
