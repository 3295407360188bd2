/*
 * Works out which pictures and sounds the likely next scenes need and makes them on a worker
 * thread ahead of their load. Once a frame update() asks wanted() for those scenes, lets plan()
 * rebuild the job queue if the answer or the window size changed, and hands finished pieces to the
 * renderer, content and audio. The worker in work() takes each job from `jobs_` through the
 * `running_` fields into `done_`. `mutex_` guards those three stages, and each move between them
 * on the worker happens under one lock, so ready() and making() cannot miss a job in between.
 */
#include "platform/sdl/prepare.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/content/content.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/input/frame.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/renderer.h"
#include "platform/media/synth.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {
namespace {

using nlohmann::json;

// Signs are dropped because a mirrored picture needs the same raster size: [-2, 1] gives (2, 1). A
// missing or malformed scale counts as 1.
Vec2 scale_of(const json& o) {
    auto it = o.find("scale");
    if (it == o.end()) return {1, 1};
    if (it->is_number()) return {std::abs(it->get<double>()), std::abs(it->get<double>())};
    if (it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {std::abs((*it)[0].get<double>()), std::abs((*it)[1].get<double>())};
    return {1, 1};
}

// "Art/Path" or {"asset": ..., "size": [w, h]}; the default size in `unit`s per SVG pixel.
std::optional<SceneNeeds::Art> picture(const json& j, const Content& content, double unit, Vec2 scale, bool overlay) {
    std::string asset;
    std::optional<Vec2> size;
    if (j.is_string()) {
        asset = j.get<std::string>();
    } else if (j.is_object()) {
        if (auto a = j.find("asset"); a != j.end() && a->is_string()) asset = a->get<std::string>();
        if (auto s = j.find("size"); s != j.end() && s->is_array() && s->size() >= 2 && (*s)[0].is_number() &&
                                     (*s)[1].is_number())
            size = Vec2{(*s)[0].get<double>(), (*s)[1].get<double>()};
    }
    // Without an asset name, or below without a size from either the entry or the asset, there is
    // nothing to plan and the entry is passed over.
    if (asset.empty()) return std::nullopt;
    if (!size) {
        auto px = content.asset_pixels(asset);
        if (!px) return std::nullopt;
        // A 200 x 100 pixel asset at 0.01 units per pixel becomes 2 x 1 units.
        size = Vec2{px->x * unit, px->y * unit};
    }
    return SceneNeeds::Art{asset, {std::abs(size->x) * scale.x, std::abs(size->y) * scale.y}, overlay};
}

// Collects the needs of a list of objects and, through recursion, their children. Scale multiplies
// down the tree, so a parent at 2 and a child at 0.5 draw the child at 1. The depth limit stops
// runaway nesting, and entries of the wrong type are skipped.
void walk(const json& list, const Content& content, Vec2 parent, bool overlay, SceneNeeds& needs,
          std::set<std::string>& clips, std::set<std::string>& behaviours, int depth) {
    if (!list.is_array() || depth > 32) return;
    for (const json& entry : list) {
        if (!entry.is_object()) continue;
        // A repeat's copies share the template's look.
        const json& o = entry.contains("template") && entry["template"].is_object() ? entry["template"] : entry;
        const Vec2 own = scale_of(o);
        const Vec2 scale{parent.x * own.x, parent.y * own.y};
        // Once an object has a canvas, its whole subtree counts as overlay and is measured in
        // overlay units.
        const bool on_canvas = overlay || o.contains("canvas");
        if (auto c = o.find("camera"); c != o.end() && c->is_object()) {
            // The last camera with a positive zoom, in walk order, decides for the whole scene.
            if (auto z = c->find("zoom"); z != c->end() && z->is_number() && z->get<double>() > 0) needs.zoom = z->get<double>();
        }
        // Sprites count only outside a canvas and images only inside one; the two use different
        // units, 0.01 and 1.0 per SVG pixel.
        if (auto s = o.find("sprite"); s != o.end() && !on_canvas)
            if (auto art = picture(*s, content, 0.01, scale, false)) needs.art.push_back(*art);
        if (auto s = o.find("image"); s != o.end() && on_canvas)
            if (auto art = picture(*s, content, 1.0, scale, true)) needs.art.push_back(*art);
        if (auto s = o.find("sound"); s != o.end()) {
            if (s->is_string()) clips.insert(s->get<std::string>());
            else if (s->is_object() && s->contains("clip") && (*s)["clip"].is_string()) clips.insert((*s)["clip"].get<std::string>());
        }
        if (auto b = o.find("behaviours"); b != o.end() && b->is_array()) {
            for (const json& type : *b) {
                if (type.is_string()) behaviours.insert(type.get<std::string>());
                else if (auto t = type.find("type"); type.is_object() && t != type.end() && t->is_string())
                    behaviours.insert(t->get<std::string>());
            }
        }
        if (auto c = o.find("children"); c != o.end())
            walk(*c, content, scale, on_canvas, needs, clips, behaviours, depth + 1);
    }
}

}  // namespace

// Reads the scene description alone, without building the scene, so it also works for scenes that
// are not loaded. The sets passed to walk() leave each clip and behaviour listed once.
SceneNeeds scene_needs(const json& scene, const Content& content) {
    SceneNeeds needs;
    if (!scene.is_object()) return needs;
    // plan() divides by this value, so zero or a negative number leaves the default in place.
    if (auto h = scene.find("half_height"); h != scene.end() && h->is_number() && h->get<double>() > 0)
        needs.half_height = h->get<double>();
    std::set<std::string> clips, behaviours;
    if (auto objects = scene.find("objects"); objects != scene.end())
        walk(*objects, content, {1, 1}, false, needs, clips, behaviours, 0);
    needs.behaviours.assign(behaviours.begin(), behaviours.end());
    // One entry per picture and size: a repeat of 600 spots is one raster.
    std::sort(needs.art.begin(), needs.art.end(), [](const SceneNeeds::Art& a, const SceneNeeds::Art& b) {
        return std::tie(a.asset, a.overlay, a.size.x, a.size.y) < std::tie(b.asset, b.overlay, b.size.x, b.size.y);
    });
    // unique() drops only adjacent equals, so the sort above has to order by the same four fields
    // that are compared here.
    needs.art.erase(std::unique(needs.art.begin(), needs.art.end(),
                                [](const SceneNeeds::Art& a, const SceneNeeds::Art& b) {
                                    return a.asset == b.asset && a.overlay == b.overlay && a.size.x == b.size.x &&
                                           a.size.y == b.size.y;
                                }),
                    needs.art.end());
    needs.clips.assign(clips.begin(), clips.end());
    return needs;
}

// The thread may enter work() at once, so the mutex, the condition variable and the queues must be
// constructed before `worker_`.
ScenePreparer::ScenePreparer() : worker_([this] { work(); }) {}

ScenePreparer::~ScenePreparer() {
    // The audio player holds a callback that captures this object, so it is detached first; a
    // served player must therefore outlive the preparer.
    if (served_) served_->set_coming(nullptr);
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot test its condition, miss the change and then
        // sleep through the wake-up.
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Waits for the job in hand to finish, since the worker looks at `quit_` only between jobs.
    worker_.join();
}

void ScenePreparer::serve(AudioPlayer& audio) {
    served_ = &audio;
    audio.set_coming([this](const std::string& clip) { return making(clip); });
}

const std::string& ScenePreparer::target() const {
    // A static empty string gives the returned reference something lasting to point at when there
    // is no target.
    static const std::string none;
    return targets_.empty() ? none : targets_.front();
}

bool ScenePreparer::busy() {
    std::lock_guard lock(mutex_);
    // Finished pieces still count as busy until update() has taken them in.
    return !jobs_.empty() || !running_.empty() || !done_.empty();
}

// True when no picture or sound effect for this scene is queued, running or waiting to be taken
// in. Tunes do not hold it back. A scene that plan() did not keep gives false, and a failed job
// stops counting once update() has removed it.
bool ScenePreparer::ready(const std::string& scene) {
    if (std::find(targets_.begin(), targets_.end(), scene) == targets_.end()) return false;
    auto wants = [&](const std::vector<std::string>& scenes) {
        return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
    };
    std::lock_guard lock(mutex_);
    if (!running_tune_ && wants(running_)) return false;
    for (const Job& j : jobs_)
        if (!j.tune && wants(j.scenes)) return false;
    for (const Done& d : done_)
        if (!d.job.tune && wants(d.job.scenes)) return false;
    return true;
}

bool ScenePreparer::making(const std::string& clip) {
    // Pictures are left out because an asset and a clip may share a name.
    auto is = [&](const Job& j) { return !j.art && j.name == clip; };
    std::lock_guard lock(mutex_);
    return running_clip_ == clip || std::any_of(jobs_.begin(), jobs_.end(), is) ||
           std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return is(d.job); });
}

void ScenePreparer::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // Finished rasters wait for the render thread; no more pile up than `waiting_bytes`.
            wake_.wait(lock, [&] { return quit_ || (!jobs_.empty() && done_bytes_ < waiting_bytes); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Published under the same lock that removes the job from the queue, so a scene does
            // not look ready while its job is on its way to the worker.
            running_ = job.scenes;
            // Left empty for a picture, so making() cannot take an asset name for a clip.
            running_clip_ = job.art ? std::string() : job.name;
            running_tune_ = job.tune;
        }
        // The slow part runs without the lock, leaving the render thread free to queue jobs and
        // take in results meanwhile.
        Done done;
        // A failure leaves the image or samples empty, and the result is still passed on;
        // otherwise ready() would lose track of when the job ended.
        if (job.art) {
            if (auto doc = SvgDocument::load(job.file, &done.error)) {
                done.image = doc->rasterise(job.width, job.height, &done.error);
                unpremultiply(done.image);
            }
        } else {
            done.samples = render_sound(job.sound, &done.error);
        }
        done.job = std::move(job);
        std::lock_guard lock(mutex_);
        running_.clear();
        running_clip_.clear();
        running_tune_ = false;
        // update() must subtract exactly this sum. A 1024 x 1024 picture counts 4 MiB. The limit
        // is tested before a job starts, so the total can pass `waiting_bytes` by one result.
        done_bytes_ += done.image.pixels.size() * sizeof(std::uint32_t) + done.samples.size() * sizeof(std::int16_t);
        done_.push_back(std::move(done));
    }
}

const SceneNeeds* ScenePreparer::needs_of(Game& game, const std::string& scene) {
    auto it = needs_.find(scene);
    // A scene with no description is remembered as an empty entry, so it is looked up once and not
    // at every plan.
    if (it == needs_.end()) {
        std::optional<SceneNeeds> needs;
        if (auto file = game.content().scene_json(scene)) needs = scene_needs(*file, game.content());
        it = needs_.emplace(scene, std::move(needs)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Picks the scenes to prepare, surest first: a load already asked for, then the announced upcoming
// scene, and failing both a guess from where the current scene can lead. `guess` tells plan() to
// apply its budgets. The result refers to a member that a later call may change.
const std::vector<std::string>& ScenePreparer::wanted(Game& game, bool* guess) {
    const SceneManager& scenes = game.scenes();
    *guess = false;
    const std::string& current = game.scene().name();
    // Asked every frame: the answer is kept, so asking copies nothing.
    auto only = [&](const std::string& name) -> const std::vector<std::string>& {
        if (name.empty()) one_.clear();
        else if (one_.size() != 1 || one_[0] != name) one_.assign(1, name);
        return one_;
    };
    if (const auto& asked = scenes.pending()) {
        if (asked->name == current) return only("");  // a reload: its pictures are up already
        return only(asked->name);
    }
    if (!scenes.upcoming().empty() && scenes.upcoming() != current) return only(scenes.upcoming());
    // Where the current scene's scripts may go: read once per scene.
    if (neighbours_of_ != &game.scene() || neighbours_scene_ != current) {
        neighbours_of_ = &game.scene();
        neighbours_scene_ = current;
        neighbours_.clear();
        auto add = [&](const std::string& name) {
            // Skips the current scene and repeats but keeps the order of discovery, which plan()
            // uses as priority.
            if (name != current && std::find(neighbours_.begin(), neighbours_.end(), name) == neighbours_.end())
                neighbours_.push_back(name);
        };
        auto add_leads = [&](const BehaviourType& type) {
            for (int index : type.loaded_scenes)
                if (auto name = scenes.name_at(index)) add(*name);
            for (const std::string& name : type.loaded_scene_names) add(name);
        };
        game.scene().for_each([&](SceneObject& o) {
            for (const auto& b : o.behaviours())
                if (b->type()) add_leads(*b->type());
        });
        // Then where those lead, read from their files, within a smaller budget: a child who
        // taps the moment a screen appears finds the next one ready too.
        near_ = neighbours_.size();
        for (std::size_t i = 0; i < near_; ++i)
            if (const SceneNeeds* needs = needs_of(game, neighbours_[i]))
                for (const std::string& name : needs->behaviours)
                    if (const BehaviourType* type = Registry::instance().find(name)) add_leads(*type);
        // One way out (a splash): that scene comes, so where it leads is one step away, and
        // within the whole guess budget, which it does not count against.
        sure_ = near_ == 1 ? 1 : 0;
        if (sure_) near_ = neighbours_.size();
    }
    *guess = true;
    return neighbours_;
}

// Builds a fresh queue: tunes that a voice waits for, then scene by scene what is neither made nor
// planned yet. Each scene's jobs are gathered apart and join the queue only if the scene fits the
// budgets. The new list then replaces the old queue, so work for dropped scenes goes without being
// cancelled one by one.
void ScenePreparer::plan(Game& game, Renderer& renderer, AudioPlayer& audio, const std::vector<std::string>& scenes,
                         bool guess) {
    // Only what a load or a loading screen asks for is sure to come; a guess is kept within
    // `speculative_bytes`.
    std::size_t guessed = 0, further = 0;
    std::vector<Job> jobs;
    std::map<std::pair<std::string, int>, std::size_t> planned;  // art job by (asset, bucket)
    std::map<std::string, std::size_t> clips_planned;  // clip job by name
    std::vector<std::string> kept;
    const Frame frame(width_, height_);
    std::string running;  // a tune on the worker now is not made twice
    {
        std::lock_guard lock(mutex_);
        if (running_tune_) running = running_clip_;
    }
    // A tune a voice is waiting for (its scene came in before it) comes first of the tunes,
    // whoever else wants it.
    for (const std::string& clip : audio.waiting()) {
        const json* description = game.content().sound(clip);
        // Skips a clip that has no description, is being made now or already has its samples.
        if (!description || clip == running || game.content().has_sound_samples(clip)) continue;
        Job job;
        job.name = clip;
        job.sound = *description;
        // The job names no scene; update() keeps its result because the audio player is still
        // waiting for the clip.
        job.tune = true;
        // Maps to a position in `jobs`, which stays right while jobs are only appended.
        clips_planned.emplace(clip, jobs.size());
        jobs.push_back(std::move(job));
    }
    for (std::size_t at = 0; at < scenes.size(); ++at) {
        const std::string& scene = scenes[at];
        const bool far = guess && at >= near_;  // a guess is the neighbours list
        const SceneNeeds* needs = needs_of(game, scene);
        if (!needs) continue;
        // Held back until the budget checks pass, so a refused scene leaves neither jobs nor
        // claims on shared ones.
        std::vector<Job> own;
        std::size_t bytes = 0;
        std::vector<std::size_t> shared_clips;  // planned for a scene before: wanted by this one too
        for (const std::string& clip : needs->clips) {
            if (audio.loaded(clip) || game.content().has_sound_samples(clip)) continue;
            if (auto it = clips_planned.find(clip); it != clips_planned.end()) {
                shared_clips.push_back(it->second);
                continue;
            }
            const json* description = game.content().sound(clip);
            if (!description) continue;  // the scene's load says so
            const bool tune = description->contains("tune");
            if (tune && (far || clip == running)) continue;  // far: made once its scene is a neighbour
            Job job;
            job.name = clip;
            job.scenes = {scene};
            job.sound = *description;
            job.tune = tune;
            own.push_back(std::move(job));
        }
        // Drawn sizes as the renderer will see them in this window.
        const double ppu = frame.pixels().h * needs->zoom / (2 * needs->half_height);
        const double k = frame.overlay_scale();
        std::vector<std::pair<std::string, int>> shared;  // made already, or planned for a scene before
        for (const SceneNeeds::Art& a : needs->art) {
            const double per_unit = a.overlay ? k : ppu;
            auto p = renderer.plan(a.asset, a.size.x * per_unit, a.size.y * per_unit);
            if (!p) continue;
            const auto key = std::make_pair(a.asset, p->bucket);
            // A picture that exists or is planned for an earlier scene adds nothing to this
            // scene's byte count.
            if (renderer.has_texture(a.asset, p->bucket) || planned.count(key)) {
                shared.push_back(key);
                continue;
            }
            // Two sizes of one asset can land in the same bucket; `planned` does not hold this
            // scene's own jobs yet, so they are searched here.
            if (std::any_of(own.begin(), own.end(), [&](const Job& j) { return j.art && j.name == a.asset && j.bucket == p->bucket; }))
                continue;
            Job job;
            job.art = true;
            job.name = a.asset;
            job.scenes = {scene};
            job.file = game.content().asset_file(a.asset).string();
            job.bucket = p->bucket;
            job.width = p->width;
            job.height = p->height;
            // Four bytes per pixel, widened before multiplying: 1000 x 500 counts 2,000,000.
            // Sounds are not counted.
            bytes += static_cast<std::size_t>(p->width) * p->height * 4;
            own.push_back(std::move(job));
        }
        const bool budgeted = guess && at >= sure_;
        // Goes on to the next scene instead of stopping, as a smaller one may still fit.
        if (budgeted && guessed + bytes > speculative_bytes) continue;  // whole scenes or none
        // A far scene has to fit both budgets, and both tests come before either sum grows, so a
        // refused scene uses up nothing.
        if (far && further + bytes > further_bytes) continue;
        if (budgeted) guessed += bytes;
        if (far) further += bytes;
        kept.push_back(scene);
        for (const auto& key : shared) {
            // A false pin is taken to mean that the picture is only planned, so its job gains this
            // scene as another owner.
            if (!renderer.pin(key.first, key.second, scene)) jobs[planned.at(key)].scenes.push_back(scene);
        }
        for (std::size_t job : shared_clips) jobs[job].scenes.push_back(scene);
        for (Job& job : own) {
            // The position is recorded before the append, when the size equals the index the job
            // is about to get.
            if (job.art) planned.emplace(std::make_pair(job.name, job.bucket), jobs.size());
            else clips_planned.emplace(job.name, jobs.size());
            jobs.push_back(std::move(job));
        }
    }
    // Pictures and effects first: the change waits for them, never for a tune.
    std::stable_partition(jobs.begin(), jobs.end(), [](const Job& j) { return !j.tune; });
    // The partition has moved the jobs, so the positions in `planned` and `clips_planned` no
    // longer hold from here on.
    targets_ = std::move(kept);
    renderer.keep_for(targets_);
    {
        std::lock_guard lock(mutex_);
        // Queued work for scenes no longer wanted goes; what is running or done is taken in
        // if its scene is still wanted.
        jobs_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    wake_.notify_one();
}

// Meant for every frame on the render thread: replans if needed, then moves finished work into the
// renderer, content and audio until `budget_ms` is spent.
void ScenePreparer::update(Game& game, Renderer& renderer, AudioPlayer& audio, int width, int height, double budget_ms) {
    bool guess = false;
    const std::vector<std::string>& scenes = wanted(game, &guess);
    // Window size matters because picture sizes follow from it; the order of scenes matters too,
    // as it sets their priority.
    if (width != width_ || height != height_ || scenes != wanted_) {
        width_ = width;
        height_ = height;
        // A copy, because `scenes` refers to a member that wanted() rewrites, and the next
        // comparison needs the old value.
        wanted_ = scenes;
        plan(game, renderer, audio, scenes, guess);
    }

    // Take in what is finished, within the frame's budget (at least one piece a frame).
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
        Done done;
        {
            // Held just long enough to take one piece, so the worker is not blocked while that
            // piece is handed over.
            std::lock_guard lock(mutex_);
            if (done_.empty()) break;
            done = std::move(done_.front());
            done_.pop_front();
            done_bytes_ -= done.image.pixels.size() * sizeof(std::uint32_t) + done.samples.size() * sizeof(std::int16_t);
        }
        // The bytes just released may be what the worker was waiting for.
        wake_.notify_one();
        // Work for scenes no longer wanted is dropped. Failures are left for the scene itself
        // to meet and log, as without preparing.
        std::erase_if(done.job.scenes, [&](const std::string& s) {
            return std::find(targets_.begin(), targets_.end(), s) == targets_.end();
        });
        // A tune planned for a waiting voice may have no scene and is still kept. Dropped pieces
        // go round the loop without a look at the clock.
        if (done.job.scenes.empty() && !(done.job.tune && audio.waiting().count(done.job.name))) continue;
        if (done.job.art) {
            // If the renderer does not adopt the image, each scene is pinned to the texture held
            // for that asset and bucket instead.
            if (!done.image.empty() && !renderer.adopt(done.job.name, done.job.bucket, done.image, done.job.scenes))
                for (const std::string& s : done.job.scenes) renderer.pin(done.job.name, done.job.bucket, s);
        } else if (!done.samples.empty()) {
            // The samples are stored first, since prepare() is given no more than the clip's name.
            game.content().keep_sound_samples(done.job.name,
                                              std::make_shared<const std::vector<std::int16_t>>(std::move(done.samples)));
            audio.prepare(done.job.name);
        }
        // Tested after the piece is handled, so a single slow one can overrun the budget by its
        // own length.
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() >= budget_ms) break;
    }
}

}  // namespace tinsel
