/*
 * Answers questions about one content folder: which scenes, art, sounds and materials exist, and
 * what they hold. A name from a scene file passes safe_relative, becomes a path below the root,
 * and is read under a size limit and parsed. Answers about art, sounds and materials are kept in
 * maps, failures included, so a file added or changed after the first question goes unnoticed, and
 * the root has to be set before that question. Scene files and the scene table are read afresh at
 * each call. read_scene hands the parsed file to build_scene, which comes back here for the assets
 * it names.
 */
#include "platform/content/content.h"

#include <algorithm>
#include <string_view>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/file_read.h"
#include "platform/content/json_text.h"
#include "platform/content/scene_reader.h"
#include "platform/media/synth.h"
#include "platform/media/svg.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {

namespace fs = std::filesystem;

namespace {
// Both ways of failing end as nullopt. A failed read passes on the reader's own reason, while a
// parse error gets the file's path put in front, since the parser saw just the text and cannot
// name the file.
std::optional<nlohmann::json> read_json(const std::string& file, std::string* error,
                                        std::size_t cap = file_limits::json_bytes) {
    std::string why;
    auto text = read_regular_file(file, cap, false, &why);
    if (!text) {
        if (error) *error = why;
        return std::nullopt;
    }
    try {
        return parse_json(*text);
    } catch (const std::exception& e) {
        if (error) *error = file + ": " + e.what();
        return std::nullopt;
    }
}

// `root / folder / (name + ext)` as a plain string: a filesystem::path splits itself into
// parts, which costs more than the open for the dozens of files a first load reads.
std::string under(const fs::path& root, std::string_view folder, const std::string& name, std::string_view ext) {
    std::string out = root.native();
    // A root of "content" and one of "content/" both give "content/art/x.svg". An empty root gets
    // no slash, which would turn the relative "art/x.svg" into a path from the top of the disk.
    if (!out.empty() && out.back() != '/') out += '/';
    out.append(folder).append("/").append(name).append(ext);
    return out;
}

// Asset and sound names come from scene files; keep them inside the content folder.
bool safe_relative(const std::string& p) {
    if (p.empty() || p.front() == '/') return false;
    // Compares one path part at a time, so "a/../b" is refused for its middle part while "a..b"
    // passes. When no slash is left, `find` gives npos, `min` turns it into the length, and `end +
    // 1` then ends the loop.
    for (std::size_t at = 0; at <= p.size();) {
        const std::size_t end = std::min(p.find('/', at), p.size());
        if (std::string_view(p).substr(at, end - at) == "..") return false;
        at = end + 1;
    }
    return true;
}
}  // namespace

std::vector<std::string> Content::read_scene_table(Log& log) const {
    std::string error;
    auto j = read_json((root_ / "scenes" / "table.json").string(), &error);
    std::vector<std::string> out;
    if (!j || !j->contains("indices") || !(*j)["indices"].is_array()) {
        log.error("scene table: " + (error.empty() ? std::string("no \"indices\" list") : error));
        return out;
    }
    // An entry that is not a string still takes its place, as an empty name. Dropping it would
    // shift every later scene: in ["A", null, "B"], B has to stay at index 2.
    for (auto& n : (*j)["indices"]) out.push_back(n.is_string() ? n.get<std::string>() : std::string());
    return out;
}

std::vector<std::string> Content::read_by_name_only() const {
    std::vector<std::string> out;
    // No reason is asked for here: a bad table just gives an empty list, and read_scene_table is
    // the reader that logs it.
    auto j = read_json((root_ / "scenes" / "table.json").string(), nullptr);
    if (!j || !j->is_object() || !j->contains("by_name") || !(*j)["by_name"].is_array()) return out;
    for (auto& n : (*j)["by_name"])
        if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
}

// One of the scene table's maps from a scene's name to a text ("entered_from", "described").
std::map<std::string, std::string> Content::read_table_map(const char* key) const {
    std::map<std::string, std::string> out;
    auto j = read_json((root_ / "scenes" / "table.json").string(), nullptr);
    if (!j || !j->is_object() || !j->contains(key) || !(*j)[key].is_object()) return out;
    for (auto& [scene, text] : (*j)[key].items())
        if (text.is_string()) out[scene] = text.get<std::string>();
    return out;
}

std::map<std::string, std::string> Content::read_entered_from() const { return read_table_map("entered_from"); }

std::map<std::string, std::string> Content::read_described() const { return read_table_map("described"); }

std::optional<std::string> find_scene(const fs::path& content_dir, const std::string& which, std::string* why) {
    Content content;
    content.set_root(content_dir);
    Log log;
    log.set_silent(true);  // a missing table shows as no scene at that index
    const auto table = content.read_scene_table(log);
    auto fail = [&](std::string text) -> std::optional<std::string> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    // Text made up of digits is taken as an index, so a scene whose own name is all digits cannot
    // be reached by that name here.
    const bool numeric = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
    std::string name = which;
    if (numeric) {
        // Too many digits for any table is still an index, just not one there is.
        const auto index = which.size() < 10 ? std::stoull(which) : table.size();
        // A text of ten or more digits never reaches stoull; it was given table.size() as its
        // index, which this test refuses. The second half refuses the empty names read_scene_table
        // leaves for entries that were not strings.
        if (index >= table.size() || table[index].empty())
            return fail("no scene at index " + which + " (the scene table has " + std::to_string(table.size()) + ")");
        name = table[index];
    }
    // Names that came from the table are checked too, since the table may list a scene that has no
    // file.
    if (!content.has_scene(name)) {
        std::string text = "no scene \"" + name + "\" (no file scenes/" + name + ".json); the scenes are:";
        const auto described = content.read_described();
        for (const auto& s : content.scene_names()) {
            text += " " + s;
            if (auto d = described.find(s); d != described.end()) text += " (" + d->second + ")";
        }
        return fail(text);
    }
    return name;
}

std::optional<std::string> find_start_scene(const fs::path& content_dir, const std::string& which, std::string* why) {
    auto name = find_scene(content_dir, which, why);
    if (!name) return name;
    // A screen that only another sets up would start with nothing to show and no way on.
    Content content;
    content.set_root(content_dir);
    const auto from = content.read_entered_from();
    // The map is keyed by scene name, so the lookup uses the name find_scene settled on. An index
    // such as "7" is therefore caught just as the typed name would be.
    if (auto f = from.find(*name); f != from.end()) {
        if (why) *why = "\"" + *name + "\" is only entered from \"" + f->second + "\"; start there instead";
        return std::nullopt;
    }
    return name;
}

fs::path Content::scene_file(const std::string& name) const { return root_ / "scenes" / (name + ".json"); }

bool Content::has_scene(const std::string& name) const {
    return safe_relative(name) && fs::is_regular_file(scene_file(name));
}

std::vector<std::string> Content::scene_names() const {
    std::vector<std::string> out;
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing, so the result is an empty list. Subfolders are not entered: has_scene can accept
    // "a/b", but it is not listed here.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(root_ / "scenes", ec)) {
        if (e.path().extension() == ".json" && e.path().stem() != "table") out.push_back(e.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the list the same from one machine to the
    // next.
    std::sort(out.begin(), out.end());
    return out;
}

fs::path Content::asset_file(const std::string& path) const { return root_ / "art" / (path + ".svg"); }

bool Content::has_asset(const std::string& path) const {
    // Asked again at every load (behaviour fields, particles): the folder is looked at once.
    auto it = assets_.find(path);
    if (it == assets_.end()) {
        struct stat st {};
        const bool regular = safe_relative(path) && ::stat(under(root_, "art", path, ".svg").c_str(), &st) == 0 && S_ISREG(st.st_mode);
        it = assets_.emplace(path, regular).first;
    }
    return it->second;
}

std::optional<Vec2> Content::asset_pixels(const std::string& path) const {
    auto it = sizes_.find(path);
    if (it != sizes_.end()) return it->second;
    std::optional<Vec2> size;
    // Most art states its size plainly in the root tag; only the rest needs librsvg.
    if (safe_relative(path)) {
        const std::string file = under(root_, "art", path, ".svg");
        if (auto head = read_regular_file(file, 2048, true)) {
            auto s = svg_size_from_root_tag(*head);
            if (!s) s = svg_size(file);
            if (s) size = Vec2{s->width, s->height};
        }
    }
    // A failure is stored as well, so art without a readable size is tried once. This map is
    // separate from the one has_asset fills, and neither answer updates the other.
    sizes_[path] = size;
    return size;
}

bool Content::has_sound(const std::string& name) const { return sound(name) != nullptr; }

// The pointer leads into sounds_, whose entries stay put as the map grows and are not erased, so
// it lasts as long as this Content.
const nlohmann::json* Content::sound(const std::string& name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        std::optional<nlohmann::json> j;
        if (safe_relative(name)) {
            const std::string file = under(root_, "audio", name, ".json");
            std::string why;
            j = read_json(file, &why, file_limits::sound_bytes);
            // A reason is noted just when something exists at that path. A name with no file
            // behind it gets no entry, which is how sound_refusal can answer with an empty text
            // for it.
            if (!j && anything_at(file)) sound_refusals_[name] = why;
        }
        it = sounds_.emplace(name, std::move(j)).first;
    }
    return it->second ? &*it->second : nullptr;
}

double Content::sound_duration(const std::string& name) const {
    // Learning a tune's length plans it whole: once per clip per run.
    auto it = durations_.find(name);
    if (it != durations_.end()) return it->second;
    const nlohmann::json* j = sound(name);
    double d = j ? tinsel::sound_duration(*j) : 0;
    durations_.emplace(name, d);
    return d;
}

std::string Content::sound_refusal(const std::string& name) const {
    // This call has to come first, because sound() is what fills sound_refusals_. A description
    // that was read but has no length goes on to sound_problem for its reason.
    const nlohmann::json* j = sound(name);
    if (!j) {
        auto it = sound_refusals_.find(name);
        return it == sound_refusals_.end() ? std::string() : it->second;
    }
    if (sound_duration(name) > 0) return {};
    auto why = sound_problem(*j);
    return why ? *why : std::string();
}

Content::Samples Content::sound_samples(const std::string& name, std::string* error) const {
    // Callers share ownership of the samples, so a clip dropped from the map lives on for whoever
    // still holds it. An answer from the map leaves `*error` untouched.
    if (auto it = samples_.find(name); it != samples_.end()) return it->second;
    const nlohmann::json* description = sound(name);
    if (!description) {
        if (error) *error = "no sound description \"" + name + "\"";
        return nullptr;
    }
    auto pcm = render_sound(*description, error);
    // Nothing is stored for a clip that fails to render, so the next call tries again and can give
    // its reason again.
    if (pcm.empty()) return nullptr;
    Samples made = std::make_shared<const std::vector<std::int16_t>>(std::move(pcm));
    samples_.emplace(name, made);
    return made;
}

void Content::keep_sound_samples(const std::string& name, Samples samples) const {
    // Null and empty samples are turned away, so an entry in samples_ means there is something to
    // play, which has_sound_samples relies on. Newer samples replace those already kept.
    if (samples && !samples->empty()) samples_[name] = std::move(samples);
}

bool Content::has_material(const std::string& name) const { return material_color(name).has_value(); }

std::optional<Color> Content::material_color(const std::string& name) const {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    std::optional<Color> colour;
    auto j = safe_relative(name) ? read_json(under(root_, "materials", name, ".json"), nullptr) : std::nullopt;
    if (j && j->contains("color") && (*j)["color"].is_array() && (*j)["color"].size() >= 3) {
        auto& c = (*j)["color"];
        // A component that is not a number makes `get` throw before `colour` is assigned, so the
        // result stays nullopt rather than half filled. With three numbers, as in [0.2, 0.4, 0.6],
        // alpha is 1.
        try {
            colour = Color{c[0].get<double>(), c[1].get<double>(), c[2].get<double>(),
                           c.size() > 3 ? c[3].get<double>() : 1.0};
        } catch (const std::exception& bad_number) {
        }
    }
    materials_.emplace(name, colour);
    return colour;
}

std::optional<nlohmann::json> Content::scene_json(const std::string& name) const {
    if (!has_scene(name)) return std::nullopt;
    return read_json(scene_file(name).string(), nullptr);
}

std::unique_ptr<Scene> Content::read_scene(GameServices& game, const std::string& name, int index,
                                           std::string* error) const {
    if (!has_scene(name)) {
        // This is the default reason. If something does exist at the path, the read below is
        // called for its message alone and may replace these words.
        std::string why = "no scene file " + scene_file(name).string();
        // There, but not a file to read (a FIFO, a device): say which.
        if (safe_relative(name) && anything_at(scene_file(name).string()))
            read_regular_file(scene_file(name).string(), 0, false, &why);
        if (error) *error = why;
        return nullptr;
    }
    const fs::path file = scene_file(name);
    std::string why;
    auto text = read_regular_file(file.string(), file_limits::json_bytes, false, &why);
    if (!text) {
        if (error) *error = why;
        return nullptr;
    }
    // Read straight into objects: no tree of the file is built and freed.
    JsonDoc doc;
    try {
        // The document takes over the text and its nodes point into it. It ends with this
        // function, so build_scene has to copy whatever the scene keeps.
        doc.read(std::move(*text));
    } catch (const std::exception& e) {
        if (error) *error = file.string() + ": " + e.what();
        return nullptr;
    }
    return build_scene(game, *this, doc.root(), name, index, error);
}

}  // namespace tinsel
