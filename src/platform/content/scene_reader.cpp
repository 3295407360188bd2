/*
 * Turns a parsed scene file into a Scene. build_scene first runs check_tree over the whole file,
 * then Reader walks the object list, creating each object with its parts and noting the names that
 * refer to other objects. Those names are resolved once all objects exist, so an object can refer
 * to one that comes later in the file. Faults come in two strengths: a malformed value throws and
 * no scene is returned, while a name that leads nowhere is added to a list of problems and the
 * scene is still built. Limits on counts, depth and numbers are tested before the work they bound.
 */
#include "platform/content/scene_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/content/content.h"
#include "platform/content/json_text.h"
#include "platform/content/registry.h"
#include "platform/present/particles.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"

namespace tinsel {

using nlohmann::json;
using Node = JsonNode;

namespace {

namespace lim = scene_limits;

// Both ends belong to the range, so 0 and 1 are each allowed for unit_range.
struct Range {
    double lo, hi;
};
constexpr Range coordinate_range{-lim::coordinate, lim::coordinate};
constexpr Range rotation_range{-lim::rotation, lim::rotation};
constexpr Range scale_range{-lim::scale, lim::scale};
constexpr Range world_size_range{0, lim::world_size};
constexpr Range overlay_size_range{0, lim::overlay_size};
constexpr Range order_range{-lim::draw_order, lim::draw_order};
constexpr Range colour_range{0, 255};
constexpr Range unit_range{0, 1};
constexpr Range half_height_range{0.1, 1000};
constexpr Range zoom_range{0.01, 100};
constexpr Range font_size_range{1, 1000};
constexpr Range count_range{0, lim::repeat_count};
// Starts at 1 because read_repeat divides by the number of columns.
constexpr Range columns_range{1, lim::repeat_count};

std::string clipped(std::string s) {
    constexpr std::size_t most = 48;
    // Counted in bytes, with the dots included in the 48: a text of 60 bytes keeps its first 45
    // and gains "...".
    if (s.size() > most) s = s.substr(0, most - 3) + "...";
    return s;
}

std::string shown(double x) {
    // Whole values print without a decimal point or exponent, so a limit reads as 100000000 and
    // not 1e+08. The bound of 1e15 keeps the cast well inside long long, and NaN fails the
    // comparison and goes to the stream.
    if (x == std::floor(x) && std::abs(x) < 1e15) return std::to_string(static_cast<long long>(x));
    std::ostringstream out;
    out << x;
    return out.str();
}

// "Face/Spot12"; a path deeper than a log line can show keeps its ends.
std::string join_path(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Past eight names, the first three and last three stay. With ten, names 0 to 2 are
        // written, "/..." is added once at 3, names 4 to 6 are passed over, and 7 to 9 follow.
        if (names.size() > 8 && i >= 3 && i + 3 < names.size()) {
            if (i == 3) out += "/...";
            continue;
        }
        out += (out.empty() ? "" : "/") + clipped(names[i]);
    }
    return out;
}

// A value as the file has it, short enough for a log line (JSON would print NaN as null).
std::string shown(const Node& v) {
    if (v.is_number_float() && !std::isfinite(v.as_double())) return shown(v.as_double());
    // The `replace` handler matters here: by default nlohmann throws on text that is not valid
    // UTF-8, and the message being written would be lost to a different error.
    return clipped(v.to_json().dump(-1, ' ', false, json::error_handler_t::replace));
}

// A key as messages name it ("sprite.tint[2]"), put together only when a message is written,
// so reading a good file builds no strings for it.
struct Name {
    // These are views, so a Name has to be used up while the texts it was made from still exist.
    // An index of -1 means not set.
    std::string_view prefix, key;
    int i = -1, j = -1;

    Name(const char* key) : key(key) {}
    Name(const std::string& key) : key(key) {}
    Name(std::string_view prefix, std::string_view key) : prefix(prefix), key(key) {}
    Name operator[](std::size_t n) const {
        // Works on a copy, so one Name can be indexed again and again in a loop. The first index
        // goes into `i` and the next into `j`, which gives "[2]" and then "[2][0]"; there is room
        // for two.
        Name r = *this;
        (r.i < 0 ? r.i : r.j) = static_cast<int>(n);
        return r;
    }
    std::string str() const {
        std::string out;
        out.reserve(prefix.size() + key.size() + 8);
        out.append(prefix).append(key);
        for (int n : {i, j})
            if (n >= 0) out += "[" + std::to_string(n) + "]";
        return out;
    }
};

Node empty_node(Node::Kind kind) {
    // Value-initialising leaves the count at 0 and the item pointer null, so a loop over the node
    // ends at once. Entry::list and read_behaviours use such nodes in place of an absent list or
    // object.
    Node n{};
    n.kind = kind;
    return n;
}

// Throws out of the whole read. build_scene catches it and puts the file and the object being read
// in front, so the text here needs just the key, the value and the reason.
[[noreturn]] void fail(const Name& key, const Node& value, const std::string& why) {
    throw std::runtime_error(key.str() + ": " + shown(value) + " " + why);
}

[[noreturn]] void over(const std::string& key, std::size_t value, int limit) {
    throw std::runtime_error(key + ": " + std::to_string(value) + " is over the limit of " + std::to_string(limit));
}

double number(const Node& v, const Name& key, Range r) {
    if (!v.is_number()) fail(key, v, "is not a number");
    const double x = v.as_double();
    // Written as "not inside" rather than "below or above" because NaN compares false both ways
    // and would slip through the second form.
    if (!(x >= r.lo && x <= r.hi)) fail(key, v, "is outside " + shown(r.lo) + ".." + shown(r.hi));
    return x;
}

int whole(const Node& v, const Name& key, Range r) {
    const double x = number(v, key, r);
    // The range was checked by number() first, so the cast below works on a value already held
    // within `r`. A draw order of 2.5 is refused here, while 2.0 passes.
    if (x != std::floor(x)) fail(key, v, "is not a whole number");
    return static_cast<int>(x);
}

// [x, y], or one number for both.
Vec2 vec2(const Node& v, const Name& key, Range r) {
    if (v.is_number()) {
        double x = number(v, key, r);
        return {x, x};
    }
    // A third item is allowed and left unread: [3, 4, 5] gives {3, 4}, and the 5 is not checked.
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(key, v, "is not [x, y]");
    return {number(v[0], key[0], r), number(v[1], key[1], r)};
}

// [x, y] (z from `fallback`), [x, y, z], or one number for all three.
Vec3 vec3(const Node& v, const Name& key, Range r, Vec3 fallback) {
    if (v.is_number()) {
        double x = number(v, key, r);
        return {x, x, x};
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(key, v, "is not [x, y] or [x, y, z]");
    // Just the two-item form takes z from the fallback. For a scale, whose fallback is {1, 1, 1},
    // [2, 3] gives {2, 3, 1}, while the single number 2 gives {2, 2, 2}.
    return {number(v[0], key[0], r), number(v[1], key[1], r), v.size() > 2 ? number(v[2], key[2], r) : fallback.z};
}

Color colour(const Node& v, const Name& key) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(key, v, "is not [r, g, b] or [r, g, b, a]");
    Color c{number(v[0], key[0], colour_range), number(v[1], key[1], colour_range),
            number(v[2], key[2], colour_range), v.size() > 3 ? number(v[3], key[3], colour_range) : 1.0};
    // Colours may be written 0..255; anything above 1 means that form.
    if (c.r > 1 || c.g > 1 || c.b > 1 || c.a > 1) c = {c.r / 255, c.g / 255, c.b / 255, c.a / 255};
    return c;
}

// Every member name the reader knows, in sorted order; K::x is the slot of "x".
#define TINSEL_SCENE_KEYS(X)                                                                                       \
    X(active, "active") X(asset, "asset") X(behaviours, "behaviours") X(block, "block") X(box, "box")             \
    X(button, "button") X(camera, "camera") X(canvas, "canvas") X(centre, "centre") X(children, "children")       \
    X(clip, "clip") X(color, "color") X(columns, "columns") X(content_height, "content_height") X(count, "count") \
    X(emitter, "emitter") X(enabled, "enabled") X(fields, "fields") X(fill, "fill") X(half_height, "half_height") \
    X(hitbox, "hitbox") X(image, "image") X(jelly, "jelly") X(label, "label") X(locked, "locked") X(loop, "loop") \
    X(material, "material") X(mirror_x, "mirror_x") X(mirror_y, "mirror_y") X(music, "music") X(name, "name")     \
    X(objects, "objects") X(onClick, "onClick") X(once, "once") X(order, "order") X(origin, "origin")             \
    X(particles, "particles") X(play, "play") X(points, "points") X(position, "position") X(repeat, "repeat")     \
    X(rotation, "rotation") X(runs_while_paused, "runs_while_paused") X(scale, "scale") X(scroll, "scroll") X(shine, "shine") X(size, "size")               \
    X(sound, "sound") X(sprite, "sprite") X(step, "step") X(survive, "survive") X(tag, "tag")                     \
    X(template_, "template") X(text, "text") X(tint, "tint") X(type, "type") X(volume, "volume") X(zoom, "zoom")

// The slots and key_names below are both produced from the one list, so slot and name cannot drift
// apart. key_count comes after the last key and so equals their number.
enum K : unsigned char {
#define TINSEL_KEY_ENUM(id, text) id,
    TINSEL_SCENE_KEYS(TINSEL_KEY_ENUM)
#undef TINSEL_KEY_ENUM
    key_count
};

constexpr std::array<std::string_view, key_count> key_names = {
#define TINSEL_KEY_NAME(id, text) text,
    TINSEL_SCENE_KEYS(TINSEL_KEY_NAME)
#undef TINSEL_KEY_NAME
};
// The lookup needs names with the same first letter to stand together. A key added out of order
// stops the build here instead of going unfound at run time.
static_assert(std::is_sorted(key_names.begin(), key_names.end()));

// Where the names starting with each byte begin in key_names (sorted, so they are together).
constexpr std::array<unsigned char, 257> key_starts = [] {
    // Names starting with byte c sit from at[c] up to at[c + 1]. "active" and "asset" are the two
    // names under 'a', so at['a'] is 0 and at['b'] is 2. The 257th place holds the end, so the
    // last byte value has an upper bound too.
    std::array<unsigned char, 257> at{};
    std::size_t k = 0;
    for (std::size_t c = 0; c < 256; ++c) {
        at[c] = static_cast<unsigned char>(k);
        while (k < key_count && static_cast<unsigned char>(key_names[k][0]) == c) ++k;
    }
    at[256] = static_cast<unsigned char>(k);
    return at;
}();

std::optional<K> key_of(std::string_view k) {
    if (k.empty()) return std::nullopt;
    const auto c = static_cast<unsigned char>(k[0]);
    // Compares just the few names sharing the first letter: "box" is tried against "behaviours",
    // "block" and then itself. A letter that starts no name has an empty span, and the key is
    // reported as unknown.
    for (std::size_t i = key_starts[c]; i < key_starts[c + 1u]; ++i)
        if (key_names[i] == k) return static_cast<K>(i);
    return std::nullopt;
}

// One JSON object of the file with its optional members, each checked for kind and range.
// The members are walked once, each into the slot of its key; other members are ignored.
// `prefix` names it in messages ("sprite.") and outlives the entry.
struct Entry {
    const Node& j;
    std::string_view prefix;
    // Starts out all null, and null means the member is absent. The pointers lead into the
    // document, so an Entry must not outlive it.
    std::array<const Node*, key_count> slots{};

    Entry(const Node& j, std::string_view prefix) : j(j), prefix(prefix) {
        // The prefix carries a closing dot for joining to keys, which is cut off here so that the
        // message says "sprite" and not "sprite.". With no prefix it says "entry".
        if (!j.is_object()) fail(prefix.empty() ? "entry" : std::string(prefix.substr(0, prefix.size() - 1)), j, "is not a JSON object");
        for (const Node* m : j)
            if (auto k = key_of(m->key)) slots[*k] = m;
    }
    // A member written as JSON null still has its slot filled, so it does not count as absent:
    // "tint": null is refused as a colour instead of taking the fallback.
    const Node* find(K k) const { return slots[k]; }
    Name key(K k) const { return {prefix, key_names[k]}; }

    // A fallback is returned as it stands, without a range check.
    double number(K k, Range r, double fallback) const {
        const Node* v = find(k);
        return v ? tinsel::number(*v, key(k), r) : fallback;
    }
    int whole(K k, Range r, int fallback) const {
        const Node* v = find(k);
        return v ? tinsel::whole(*v, key(k), r) : fallback;
    }
    bool flag(K k, bool fallback) const {
        const Node* v = find(k);
        if (!v) return fallback;
        if (!v->is_boolean()) fail(key(k), *v, "is not true or false");
        return v->boolean;
    }
    std::string text(K k, const std::string& fallback) const {
        const Node* v = find(k);
        if (!v) return fallback;
        if (!v->is_string()) fail(key(k), *v, "is not a text");
        return std::string(v->text);
    }
    Vec2 vec2(K k, Range r, Vec2 fallback) const {
        const Node* v = find(k);
        return v ? tinsel::vec2(*v, key(k), r) : fallback;
    }
    Color colour(K k, Color fallback) const {
        const Node* v = find(k);
        return v ? tinsel::colour(*v, key(k)) : fallback;
    }
    const Node& list(K k) const {
        const Node* v = find(k);
        // One shared empty list serves all absent members, so callers can loop over the result
        // without asking whether the member was there.
        static const Node empty = empty_node(Node::Kind::array);
        if (!v) return empty;
        if (!v->is_array()) fail(key(k), *v, "is not a list");
        return *v;
    }
};

// A JSON tree walked without recursion, so any depth is safe to check: nesting past json_depth
// (10,000 levels of children would overflow the stack of anything recursive) and numbers that
// are not finite stop here, and with `bounded` every number beyond any_number too (1e20 cast to
// int). The whole file is checked once before anything copies or recurses into it; free-form
// values (behaviour fields, handler arguments) again with `bounded`. The message names the
// objects around the fault and the keys inside the innermost one; keys are spelled out only
// for a message.
void check_tree(const Node& root, const std::string& root_key, bool bounded) {
    // How a node was reached: the member name, else the index in its array (the root: root_key).
    struct Step {
        // Points at the key stored in the child node itself, so walking copies no strings. It
        // stays null for an item of an array, which is then named by its index.
        const std::string_view* member = nullptr;
        std::size_t index = 0;
        bool root = false;
    };
    struct Frame {
        // A frame is one array or object that is still being walked, with `next` its next child to
        // visit. The frames on the stack, from bottom to top, are the path to the current value.
        const Node* node;
        const Node* const* next;
        Step step;
        std::size_t index = 0;
        bool object_entry = false;
    };
    std::vector<Frame> stack;
    auto spelled = [&](const Step& s) {
        if (s.root) return root_key;
        return s.member ? std::string(*s.member) : "[" + std::to_string(s.index) + "]";
    };
    auto is = [&](const Step& s, std::string_view key) { return s.root ? root_key == key : s.member && *s.member == key; };
    // Builds the message's path from the open frames. For the second number of a sprite's size in
    // object Face it gives: object "Face": sprite.size[1]. An array index is joined without a dot.
    auto where = [&](const Step& leaf) {
        const std::string last = spelled(leaf);
        std::vector<std::string> objects;
        std::string keys;
        // The root of a whole file has no key, so its frame is skipped; a behaviour field or
        // handler argument does have one, and its name opens the path.
        for (std::size_t i = root_key.empty() ? 1 : 0; i < stack.size(); ++i) {
            const Frame& f = stack[i];
            if (f.object_entry) {
                const Node* n = f.node;
                const Node* name = n->find("name");
                objects.push_back(name && name->is_string() ? std::string(name->text) : "Object");
                // Entering an object drops the keys gathered so far, so those left at the end lead
                // from the innermost object to the fault.
                keys.clear();
            } else {
                const std::string key = spelled(f.step);
                keys += (keys.empty() || key.starts_with('[') ? "" : ".") + key;
            }
        }
        keys += (keys.empty() || last.starts_with('[') ? "" : ".") + last;
        if (keys.size() > 96) {
            // Looks for the first separator within the last 44 characters, so the shortened tail
            // starts at a key and not in the middle of one. If there is none, the last 44 are
            // taken as they are.
            auto tail = keys.find_first_of(".[", keys.size() - 44);
            keys = keys.substr(0, 44) + "..." + keys.substr(tail == std::string::npos ? keys.size() - 44 : tail);
        }
        return (objects.empty() ? "" : "object \"" + join_path(objects) + "\": ") + keys;
    };
    // Numbers are tested on the spot, other plain values need nothing, and just arrays and objects
    // get a frame. The depth is tested before the push, so the stack does not grow past
    // json_depth.
    auto enter = [&](const Node& n, const Step& step) {
        if (n.is_number()) {
            const double x = n.as_double();
            if (!std::isfinite(x)) fail(where(step), n, "is not a finite number");
            if (bounded && std::abs(x) > lim::any_number) fail(where(step), n, "is outside -" + shown(lim::any_number) + ".." + shown(lim::any_number));
            return;
        }
        if (!n.is_structured()) return;
        if (static_cast<int>(stack.size()) >= lim::json_depth)
            throw std::runtime_error(where(step) + ": nested deeper than " + std::to_string(lim::json_depth) + " levels");
        bool entry = false;
        if (!stack.empty() && n.is_object()) {
            const Frame& parent = stack.back();
            const bool element = step.root ? root_key.starts_with('[') : !step.member || step.member->starts_with('[');
            // A scene object is known by its place: an item of an "objects" or "children" list, or
            // a "template" member. An entry with "repeat" is left out, since it makes objects
            // without being one; its template is what has a name to show.
            entry = (is(step, "template") || (element && (is(parent.step, "objects") || is(parent.step, "children")))) &&
                    !n.contains("repeat");
        }
        stack.push_back({&n, n.begin(), step, 0, entry});
    };
    enter(root, Step{nullptr, 0, true});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.node->end()) {
            stack.pop_back();
            continue;
        }
        const Node& child = **f.next;
        const Step step{f.node->is_object() ? &child.key : nullptr, f.index, false};
        // The parent moves on before the child is entered, so when the child's frame is popped the
        // walk resumes at the next sibling.
        ++f.next;
        ++f.index;
        enter(child, step);  // may grow the stack: `f` is not used after this
    }
}

// State for reading one file. The calls have an order: read_list creates the objects and fills
// refs, bindings and made, then resolve works through these lists. They hold raw pointers into
// buttons and behaviours, which have to stay where they are until resolve is done.
struct Reader {
    Game& game;
    const Content& content;
    Scene& scene;
    std::vector<std::string>& problems;
    std::vector<std::pair<ObjectRef*, std::string>> refs;           // field refs to resolve
    std::vector<std::pair<HandlerBinding*, std::string>> bindings;  // with the owner's path
    std::vector<std::pair<Behaviour*, std::string>> made;           // for `needs`
    // An exception leaves this list as it stood, because the pop at the end of read_object is
    // skipped. build_scene depends on that to name the object in which reading failed.
    std::vector<std::string> path;  // names of the objects being read, for messages
    int objects = 0;

    // For faults the scene can live with, such as art that does not exist. Reading goes on, so one
    // run can report many of them.
    void problem(const std::string& where, const std::string& what) {
        problems.push_back("scene \"" + scene.name() + "\", object \"" + where + "\": " + what);
    }

    std::string object_path() const { return join_path(path); }

    void count_objects(int n) {
        // Tested before the objects are made, so a file asking for too many stops at the limit.
        // For a copy, `n` is the size of its whole subtree.
        if (objects + n > lim::objects) over("objects", static_cast<std::size_t>(objects) + n, lim::objects);
        objects += n;
    }

    void read_list(const Node& list, SceneObject* parent) {
        for (const Node* item : list) {
            const Entry entry(*item, "");
            if (entry.find(K::repeat)) read_repeat(entry, parent);
            else read_object(entry, parent, nullptr, nullptr);
        }
    }

    // Whether any object below `j` has behaviours, a button or a repeat (one walk for all three).
    static bool has_live_members(const Node& j) {
        // Such members rule out plain copying: a copy does not pass through read_object, so its
        // buttons and behaviours would never be entered in bindings, refs or made. The recursion
        // is bounded because check_tree has already limited the file's depth.
        if (j.is_object()) {
            for (const Node* m : j) {
                const std::string_view k = m->key;
                if (k == "behaviours" || k == "button" || k == "repeat" || has_live_members(*m)) return true;
            }
        } else if (j.is_array()) {
            for (const Node* v : j)
                if (has_live_members(*v)) return true;
        }
        return false;
    }

    static std::string expand(std::string pattern, int i) {
        // "{i0}" counts from 0 and "{i}" from 1, so for i = 11 "Spot{i}" becomes "Spot12" and
        // "Spot{i0}" becomes "Spot11". Repeated marks are all replaced.
        auto put = [&](std::string_view key, int value) {
            for (auto p = pattern.find(key); p != std::string::npos; p = pattern.find(key))
                pattern.replace(p, key.size(), std::to_string(value));
        };
        put("{i0}", i);
        put("{i}", i + 1);
        return pattern;
    }

    // {"repeat": {"count", "columns", "origin", "step", "name", "points"}, "template": {...}}
    void read_repeat(const Entry& entry, SceneObject* parent) {
        const Entry r(*entry.find(K::repeat), "repeat.");
        const Node* tmpl = entry.find(K::template_);
        if (!tmpl) throw std::runtime_error("a repeat entry needs a \"template\" object");
        const Entry t(*tmpl, "template.");
        std::vector<Vec2> points;
        if (r.find(K::points)) {
            const Node& list = r.list(K::points);
            // Checked before the reserve below, so an overlong list costs no memory here.
            if (list.size() > lim::repeat_count) over("repeat.points", list.size(), lim::repeat_count);
            points.reserve(list.size());
            const Name each = r.key(K::points);
            for (std::size_t i = 0; i < list.size(); ++i) points.push_back(vec2(list[i], each[i], coordinate_range));
        } else {
            const Node* c = r.find(K::count);
            if (!c) throw std::runtime_error("a repeat entry needs \"count\" or \"points\"");
            const int count = whole(*c, r.key(K::count), count_range);
            // Without "columns" everything goes in one row. The `max` is there for a count of 0,
            // which is allowed, but may not become a divisor.
            const int columns = r.whole(K::columns, columns_range, std::max(1, count));
            const Vec2 origin = r.vec2(K::origin, coordinate_range, {});
            const Vec2 step = r.vec2(K::step, coordinate_range, {1, -1});
            // Places fill row by row. With count 5, columns 3, origin {0, 0} and the default step
            // {1, -1}, i = 4 is column 1 of row 1 and lands at {1, -1}: rows run downwards.
            points.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                points.push_back({origin.x + step.x * (i % columns), origin.y + step.y * (i / columns)});
        }
        // When the repeat gives no name, the template's name gets the number added: "Spot" yields
        // Spot1, Spot2 and so on.
        std::string pattern = r.text(K::name, t.text(K::name, "Item") + "{i}");
        // A template with no behaviours or buttons is read once and copied: the spa's 1,500
        // spots would otherwise parse the same JSON 1,500 times.
        const bool plain = !has_live_members(*tmpl);
        // The same template as `t`, but without a prefix, because read_object treats it as an
        // ordinary entry and its messages name keys from the object itself.
        const Entry object(*tmpl, "");
        SceneObject* first = nullptr;
        int copy_size = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::string name = expand(pattern, static_cast<int>(i));
            if (plain && first) {
                // A copy brings its children along without passing through read_object, so the
                // whole subtree is counted here in one go.
                count_objects(copy_size);
                SceneObject& copy = scene.instantiate(*first, parent);
                copy.set_name(std::move(name));
                copy.set_local_position(Vec3{points[i].x, points[i].y, 0});
                // Its children are named as the first copy's, which come before them.
                index(copy);
            } else {
                const int before = objects;
                first = &read_object(object, parent, &name, &points[i]);
                // read_object counts the object and everything below it, so the difference is the
                // subtree's size: a template with two children gives 3.
                copy_size = objects - before;
            }
        }
    }

    // `name_at` / `at` override the entry's name and position (copies made by a repeat).
    SceneObject& read_object(const Entry& e, SceneObject* parent, const std::string* name_at, const Vec2* at) {
        // Pushed before anything can throw, so that even a depth or count error names this object.
        // The depth limit below also bounds the recursion between read_list and read_object.
        path.push_back(name_at ? *name_at : e.text(K::name, "Object"));
        if (static_cast<int>(path.size()) > lim::object_depth) over("children: depth", path.size(), lim::object_depth);
        count_objects(1);
        SceneObject& o = scene.create(path.back(), parent);
        // Done before the children are read, so a parent comes ahead of them in file order and
        // wins when they share its name.
        index(o);
        o.set_tag(e.text(K::tag, ""));
        o.set_active(e.flag(K::active, true));
        o.set_survives(e.flag(K::survive, false));
        o.set_runs_while_paused(e.flag(K::runs_while_paused, false));
        if (at) o.set_local_position(Vec3{at->x, at->y, 0});
        else if (const Node* p = e.find(K::position)) o.set_local_position(vec3(*p, "position", coordinate_range, {}));
        // A single number turns the object about z, unlike position and scale, where one number
        // fills all three axes.
        if (const Node* r = e.find(K::rotation))
            o.set_local_rotation(r->is_number() ? Vec3{0, 0, number(*r, "rotation", rotation_range)}
                                                : vec3(*r, "rotation", rotation_range, {}));
        if (const Node* s = e.find(K::scale)) o.set_local_scale(vec3(*s, "scale", scale_range, {1, 1, 1}));
        // The sprite has to come before the hit box, which takes the sprite's size as its default.
        if (const Node* v = e.find(K::sprite)) read_sprite(o, *v);
        if (const Node* v = e.find(K::hitbox)) read_hitbox(o, *v);
        if (const Node* v = e.find(K::sound)) read_sound(o, *v);
        if (const Node* v = e.find(K::particles)) read_particles(o, *v);
        if (const Node* v = e.find(K::camera)) o.add_camera().zoom = Entry(*v, "camera.").number(K::zoom, zoom_range, 1.0);
        // Presence alone counts: whatever value "canvas" has, it is not looked at.
        if (e.find(K::canvas)) o.add_canvas();
        if (const Node* v = e.find(K::image)) read_image(o, *v);
        if (const Node* v = e.find(K::label)) read_label(o, *v);
        if (const Node* v = e.find(K::button)) read_button(o, *v);
        if (const Node* v = e.find(K::scroll)) {
            auto& s = o.add_scroll_view();
            const Entry sj(*v, "scroll.");
            s.size = sj.vec2(K::size, overlay_size_range, {400, 400});
            // Uses the size read just above as its default, so a scroll view that states no
            // content height has content exactly as tall as itself.
            s.content_height = sj.number(K::content_height, overlay_size_range, s.size.y);
            s.position = sj.number(K::position, unit_range, 1.0);
        }
        if (e.find(K::behaviours)) read_behaviours(o, e.list(K::behaviours));
        if (e.find(K::children)) read_list(e.list(K::children), &o);
        path.pop_back();
        return o;
    }

    void read_sprite(SceneObject& o, const Node& j) {
        Sprite& s = o.add_sprite();
        std::optional<Entry> e;
        if (j.is_string()) s.asset = std::string(j.text);
        else {
            e.emplace(j, "sprite.");
            s.asset = e->text(K::asset, "");
            s.tint = e->colour(K::tint, s.tint);
            s.order = e->whole(K::order, order_range, 0);
            s.mirror_x = e->flag(K::mirror_x, false);
            s.mirror_y = e->flag(K::mirror_y, false);
            s.material = e->text(K::material, "");
            s.enabled = e->flag(K::enabled, true);
            s.jelly = e->flag(K::jelly, false);
            s.shine = e->flag(K::shine, false);
            s.fill = e->number(K::fill, unit_range, 1.0);
        }
        if (!s.asset.empty()) {
            // World sizes are the art's pixels divided by 100: a drawing of 250 by 100 pixels
            // becomes 2.5 by 1. Images on the overlay keep their pixels undivided.
            if (auto px = content.asset_pixels(s.asset)) s.size = {px->x / 100.0, px->y / 100.0};
            else problem(o.name(), "sprite asset \"" + s.asset + "\" does not exist");
        }
        // Read after the art, so a stated size replaces the natural one. The short form, where the
        // sprite is just a name, has no place for a size.
        if (e) s.size = e->vec2(K::size, world_size_range, s.size);
        if (!s.material.empty() && !content.has_material(s.material))
            problem(o.name(), "material \"" + s.material + "\" does not exist");
    }

    void read_hitbox(SceneObject& o, const Node& j) {
        HitBox& h = o.add_hitbox();
        if (o.sprite()) h.size = o.sprite()->size;
        const Entry e(j, "hitbox.");
        h.centre = e.vec2(K::centre, coordinate_range, {});
        h.size = e.vec2(K::size, world_size_range, h.size);
        h.enabled = e.flag(K::enabled, true);
    }

    void read_sound(SceneObject& o, const Node& j) {
        Sound& s = o.add_sound();
        bool play = false;
        std::optional<Entry> e;
        if (j.is_string()) s.clip = std::string(j.text);
        else {
            e.emplace(j, "sound.");
            // In the object form the clip may be left out, and the object's own name is then used.
            s.clip = e->text(K::clip, o.name());
            s.loop = e->flag(K::loop, false);
            s.volume = e->number(K::volume, unit_range, 1.0);
            play = e->flag(K::play, false);
        }
        if (!content.has_sound(s.clip)) problem(o.name(), "sound \"" + s.clip + "\" does not exist");
        s.duration = content.sound_duration(s.clip);
        // A tune is music (the music switch); anything else is an effect, unless the scene says.
        const json* description = content.sound(s.clip);
        s.music = description && description->contains("tune");
        // Not true or false: nlohmann's type error, as the file's tree gives it.
        if (e && e->find(K::music)) s.music = e->find(K::music)->to_json().get<bool>();
        // Started last, once the clip, volume, loop, duration and music flag are all in place.
        if (play) s.play();
    }

    void read_particles(SceneObject& o, const Node& j) {
        const Entry e(j, "particles.");
        ParticleEffect& p = o.add_particles();
        if (const Node* emitter = e.find(K::emitter)) {
            std::string why;
            // Runs before to_json and from_json so that neither has to deal with numbers beyond
            // any_number.
            check_tree(*emitter, "particles.emitter", true);
            json desc = emitter->to_json();
            if (!EmitterDesc::from_json(desc, &why)) fail("particles.emitter", *emitter, why);
            // The result is not used: the call is there to throw when "order" is not a whole
            // number within draw order limits. The emitter itself is kept as JSON.
            Entry(*emitter, "particles.emitter.").whole(K::order, order_range, 0);
            p.emitter = std::move(desc);
        }
        p.material = e.text(K::material, "");
        if (!p.material.empty() && !content.has_material(p.material))
            problem(o.name(), "material \"" + p.material + "\" does not exist");
        std::string sprite = p.emitter.value("sprite", std::string());
        if (!sprite.empty() && !content.has_asset(sprite))
            problem(o.name(), "particle sprite \"" + sprite + "\" does not exist");
        if (e.flag(K::play, false)) p.play();
    }

    void read_image(SceneObject& o, const Node& j) {
        Image& im = o.add_image();
        std::optional<Entry> e;
        if (j.is_string()) im.asset = std::string(j.text);
        else {
            e.emplace(j, "image.");
            im.asset = e->text(K::asset, "");
            im.tint = e->colour(K::tint, im.tint);
            im.fill = e->number(K::fill, unit_range, 1.0);
            im.enabled = e->flag(K::enabled, true);
            im.blocks_pointer = e->flag(K::block, false);
        }
        if (!im.asset.empty()) {
            if (auto px = content.asset_pixels(im.asset)) im.size = *px;
            else problem(o.name(), "image asset \"" + im.asset + "\" does not exist");
        }
        if (e) im.size = e->vec2(K::size, overlay_size_range, im.size);
    }

    void read_label(SceneObject& o, const Node& j) {
        Label& l = o.add_label();
        const Entry e(j, "label.");
        l.text = e.text(K::text, "");
        l.font_size = e.number(K::size, font_size_range, 40.0);
        l.color = e.colour(K::color, l.color);
        l.enabled = e.flag(K::enabled, true);
        // Without a box, the width is guessed at 0.6 of the font size for each byte of text, and
        // at least 60. "Hello" at size 40 gets 120 by 56, while "A" would be 24 wide and is raised
        // to 60.
        if (e.find(K::box)) l.size = e.vec2(K::box, overlay_size_range, l.size);
        else l.size = {std::max(60.0, l.font_size * 0.6 * static_cast<double>(l.text.size())), l.font_size * 1.4};
    }

    void read_button(SceneObject& o, const Node& j) {
        Button& b = o.add_button();
        const Entry e(j, "button.");
        b.enabled = e.flag(K::enabled, true);
        b.once = e.flag(K::once, false);
        b.locked = e.flag(K::locked, false);
        b.size = e.vec2(K::size, overlay_size_range, b.size);
        const Node* list = e.find(K::onClick);
        if (!list) return;
        // The first two items name the object and its handler; whatever follows is passed on as
        // arguments. These are free-form, so each gets the bounded check, and the message gives
        // its place in the whole binding, counted from 0.
        auto add = [&](const Node& bind) {
            if (!bind.is_array() || bind.size() < 2 || !bind[0].is_string() || !bind[1].is_string())
                fail("button.onClick", bind, "is not [\"Object\", \"handler\", args...]");
            HandlerBinding hb;
            hb.target_path = std::string(bind[0].text);
            hb.handler = std::string(bind[1].text);
            for (std::size_t i = 2; i < bind.size(); ++i) {
                check_tree(bind[i], "button.onClick[" + std::to_string(i) + "]", true);
                hb.args.push_back(bind[i].to_json());
            }
            b.on_click.push_back(std::move(hb));
        };
        // A first item that is a string marks a single binding, as in ["Door", "open"]; otherwise
        // the items are bindings themselves, as in [["Door", "open"], ["Lamp", "on"]]. An empty
        // list is accepted and binds nothing.
        if (list->is_array() && !list->empty() && (*list)[0].is_string()) add(*list);
        else if (!list->is_array()) fail("button.onClick", *list, "is not a binding or a list of bindings");
        else if (list->size() > lim::list_entries) over("button.onClick", list->size(), lim::list_entries);
        else for (const Node* bind : *list) add(*bind);
        // Pointers are taken once on_click is complete, since adding another binding could move
        // the earlier ones.
        for (auto& hb : b.on_click) bindings.emplace_back(&hb, o.name());
    }

    void read_behaviours(SceneObject& o, const Node& list) {
        if (list.size() > lim::list_entries) over("behaviours", list.size(), lim::list_entries);
        for (const Node* item : list) {
            const Node& entry = *item;
            if (!entry.is_string() && !entry.is_object()) fail("behaviours", entry, "is not a type name or {\"type\", ...}");
            std::optional<Entry> e;
            if (entry.is_object()) e.emplace(entry, "behaviours.");
            std::string type = e ? e->text(K::type, "") : std::string(entry.text);
            const BehaviourType* t = Registry::instance().find(type);
            if (!t) {
                problem(o.name(), "unknown behaviour \"" + type + "\"");
                // An unknown type costs just this entry; the object's other behaviours are still
                // read.
                continue;
            }
            auto b = t->make();
            if (e) {
                const std::string prefix = type + ".";
                // From here on messages begin with the behaviour's type. The entry holds a view of
                // the local string, so it must not be asked for anything after this block ends.
                e->prefix = prefix;
                b->set_enabled(e->flag(K::enabled, true));
                FieldContext ctx{&scene, &problems, &refs, o.name()};
                static const Node no_fields = empty_node(Node::Kind::object);
                const Node* fields = e->find(K::fields);
                if (fields && !fields->is_object()) fail(type + ".fields", *fields, "is not a JSON object");
                for (const Node* member : fields ? *fields : no_fields) {
                    const std::string field(member->key);
                    const Node& checked = *member;
                    auto f = t->fields.find(field);
                    if (f == t->fields.end()) {
                        problem(o.name(), type + " has no field \"" + field + "\"");
                        continue;
                    }
                    // Outside the `try` below on purpose of effect: a number out of bounds or too
                    // deep a nesting fails the whole scene, while a value the field cannot take is
                    // just noted as a problem and the next field is read.
                    check_tree(checked, type + ".fields." + field, true);
                    const json value = checked.to_json();
                    try {
                        f->second.assign(*b, value, ctx);
                    } catch (const std::exception& e) {
                        problem(o.name(), type + "." + field + ": " + e.what());
                        continue;
                    }
                    // Reached when the assignment worked. The field's kind tells whether its value
                    // names art, so plain text fields are not looked up as files.
                    check_assets(o, type + "." + field, f->second.kind, value);
                }
            }
            // The pointer is noted before the move below empties `b`. The behaviour itself stays
            // where it is on the heap, so the pointer holds until resolve.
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
    // Objects are indexed as they are made, which is file order; the keys are the objects' own
    // names, which stay put while the scene is read.
    // The scene takes the index when the file is read.
    Scene::NameIndex first_;
    // try_emplace keeps the entry that is already there, so of several objects with one name the
    // first in the file is found.
    void index(SceneObject& o) { first_.try_emplace(o.name(), o.handle()); }
    SceneObject* lookup(const std::string& at) {
        if (at.find('/') != std::string::npos) return scene.find(at);
        const ObjectHandle* h = first_.find(at);
        return h ? h->get() : nullptr;
    }

    // Has to run after the whole file is read, when every object is in the index. Each name that
    // leads nowhere is reported against the object that uses it, and the rest are still resolved.
    void resolve() {
        for (auto& [ref, owner] : refs) {
            // A reference with an empty path is left unset and not reported.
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
            // The target is set before its handler is looked for, so a binding with an unknown
            // handler keeps its target and is reported.
            bind->target = target->handle();
            bool found = false;
            for (auto& b : target->behaviours())
                if (b->type() && b->type()->handlers.count(bind->handler)) found = true;
            if (!found)
                problem(owner, "onClick handler \"" + bind->handler + "\" is on no behaviour of \"" + bind->target_path + "\"");
        }
        // These names are just checked, not linked: a behaviour's needed objects have no field
        // here to put a handle in.
        for (auto& [b, owner] : made) {
            for (auto& needed : b->type()->needed_objects)
                if (!lookup(needed))
                    problem(owner, b->type()->name + " addresses object \"" + needed + "\" that does not exist");
        }
    }
};

}  // namespace

std::unique_ptr<Scene> build_scene(Game& game, const Content& content, const Node& file,
                                   const std::string& name, int index, std::string* error,
                                   std::vector<std::string>* problems) {
    auto scene = std::make_unique<Scene>(game, name, index);
    std::vector<std::string> local;
    // Problems go straight into the caller's list if there is one, otherwise into `local`, which
    // is logged at the end.
    Reader reader{game, content, *scene, problems ? *problems : local, {}, {}, {}, {}, 0, {}};
    try {
        if (!file.is_object()) throw std::runtime_error("a scene file is a JSON object");
        // First of all steps, because what follows recurses into the tree and copies parts of it,
        // and relies on depth and numbers having been checked.
        check_tree(file, "", false);
        const Entry top(file, "");
        scene->set_base_half_height(top.number(K::half_height, half_height_range, 3.2));
        reader.read_list(top.list(K::objects), nullptr);
        reader.resolve();
        // Comes after resolve, which still looks names up in this index; the move leaves the
        // reader without it.
        scene->adopt_name_index(std::move(reader.first_));
    } catch (const std::exception& e) {
        // Empty when the fault was not inside an object being read, for example one found by
        // check_tree, which puts the object names into its own message.
        const std::string where = reader.object_path();
        if (error)
            *error = content.scene_file(name).string() + ": " + (where.empty() ? "" : "object \"" + where + "\": ") + e.what();
        // The half-built scene is destroyed on the way out, so a caller gets a whole scene or
        // none.
        return nullptr;
    }
    // The scene still plays (a missing picture is skipped), but it is broken: an error, so a
    // strict run fails on it.
    if (!problems)
        for (auto& p : local) game.log().error(p);
    return scene;
}

std::unique_ptr<Scene> build_scene(Game& game, const Content& content, const json& file,
                                   const std::string& name, int index, std::string* error,
                                   std::vector<std::string>* problems) {
    // A view onto the caller's tree, needed just for the length of this call: the reader copies
    // the texts and values it keeps.
    JsonDoc doc;
    doc.view(file);
    return build_scene(game, content, doc.root(), name, index, error, problems);
}

}  // namespace tinsel
