/*
 * Gathers the pictures and clips a scene's JSON asks for, makes them on one worker thread and
 * hands them over on the thread that calls `update`. `scene_needs` walks the JSON into a list of
 * wants; `update` turns that list into jobs when the upcoming scene or the window size changes,
 * `work` carries them out, and later calls of `update` pass the results to the renderer, content
 * store and mixer. The two sides meet only in the queues, counters and quit flag that `mutex_`
 * guards, and a generation number ties each result to the target it was made for.
 */
#include "platform/present/prepare.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/content/content.h"
#include "platform/game/game.h"
#include "platform/input/frame.h"
#include "platform/present/audio.h"
#include "platform/present/renderer.h"
#include "platform/present/synth.h"
#include "platform/services/log.h"

namespace tinsel {
namespace {

using nlohmann::json;

// Signs are dropped because a mirrored object needs a raster of the same size: [-2, 1] gives 2 x
// 1. One number serves both axes, and a missing or malformed scale counts as 1.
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
    // A size given in the entry wins over the asset's own pixels. With neither, or with no asset
    // name, there is nothing to plan and the result is empty. A 200 x 100 pixel asset at unit 0.01
    // and scale 2 comes out as 4 x 2.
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
    if (asset.empty()) return std::nullopt;
    if (!size) {
        auto px = content.asset_pixels(asset);
        if (!px) return std::nullopt;
        size = Vec2{px->x * unit, px->y * unit};
    }
    return SceneNeeds::Art{asset, {std::abs(size->x) * scale.x, std::abs(size->y) * scale.y}, overlay};
}

// Scales multiply on the way down, so a child at 0.5 under a parent at 2 is wanted at full size.
// The depth limit bounds the recursion, and entries of the wrong type are passed over, not
// reported.
void walk(const json& list, const Content& content, Vec2 parent, bool overlay, SceneNeeds& needs,
          std::set<std::string>& clips, int depth) {
    if (!list.is_array() || depth > 32) return;
    for (const json& entry : list) {
        if (!entry.is_object()) continue;
        // A repeat's copies share the template's look.
        const json& o = entry.contains("template") && entry["template"].is_object() ? entry["template"] : entry;
        const Vec2 own = scale_of(o);
        const Vec2 scale{parent.x * own.x, parent.y * own.y};
        // Once an object has a canvas, everything below it counts as overlay too. The flag decides
        // which key is read: "sprite" outside a canvas, "image" under one.
        const bool on_canvas = overlay || o.contains("canvas");
        if (auto c = o.find("camera"); c != o.end() && c->is_object()) {
            // The last positive zoom met in the walk is the one kept.
            if (auto z = c->find("zoom"); z != c->end() && z->is_number() && z->get<double>() > 0) needs.zoom = z->get<double>();
        }
        if (auto s = o.find("sprite"); s != o.end() && !on_canvas)
            if (auto art = picture(*s, content, 0.01, scale, false)) needs.art.push_back(*art);
        if (auto s = o.find("image"); s != o.end() && on_canvas)
            if (auto art = picture(*s, content, 1.0, scale, true)) needs.art.push_back(*art);
        if (auto s = o.find("sound"); s != o.end()) {
            if (s->is_string()) clips.insert(s->get<std::string>());
            else if (s->is_object() && s->contains("clip") && (*s)["clip"].is_string()) clips.insert((*s)["clip"].get<std::string>());
        }
        if (auto c = o.find("children"); c != o.end()) walk(*c, content, scale, on_canvas, needs, clips, depth + 1);
    }
}

}  // namespace

SceneNeeds scene_needs(const json& scene, const Content& content) {
    SceneNeeds needs;
    if (!scene.is_object()) return needs;
    if (auto h = scene.find("half_height"); h != scene.end() && h->is_number() && h->get<double>() > 0)
        needs.half_height = h->get<double>();
    std::set<std::string> clips;
    if (auto objects = scene.find("objects"); objects != scene.end())
        walk(*objects, content, {1, 1}, false, needs, clips, 0);
    // One entry per picture and size: a repeat of 600 spots is one raster.
    std::sort(needs.art.begin(), needs.art.end(), [](const SceneNeeds::Art& a, const SceneNeeds::Art& b) {
        // The order covers the same four fields the equality below compares, which puts equal
        // entries side by side; `std::unique` removes only neighbours.
        return std::tie(a.asset, a.overlay, a.size.x, a.size.y) < std::tie(b.asset, b.overlay, b.size.x, b.size.y);
    });
    needs.art.erase(std::unique(needs.art.begin(), needs.art.end(),
                                [](const SceneNeeds::Art& a, const SceneNeeds::Art& b) {
                                    return a.asset == b.asset && a.overlay == b.overlay && a.size.x == b.size.x &&
                                           a.size.y == b.size.y;
                                }),
                    needs.art.end());
    needs.clips.assign(clips.begin(), clips.end());
    return needs;
}

// `worker_` is the last member declared, so the mutex, queues and flags already exist when the
// thread starts using them.
ScenePreparer::ScenePreparer() : worker_([this] { work(); }) {}

// `quit_` is set under the lock so that the worker cannot check it, miss the wake and sleep on. A
// job already running is finished before the join returns.
ScenePreparer::~ScenePreparer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

// A job being worked on is in neither queue, hence the `running_` count.
bool ScenePreparer::busy() {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() || running_ > 0 || !done_.empty();
}

void ScenePreparer::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        // The slow part runs without the lock, so the render thread waits only for short queue
        // moves.
        Done done;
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
        // The count drops and the result appears under one lock, so `busy` never sees a gap
        // between the two.
        --running_;
        done_.push_back(std::move(done));
    }
}

void ScenePreparer::update(Game& game, Renderer& renderer, AudioPlayer& audio, int width, int height, double budget_ms) {
    const std::string& upcoming = game.scenes().upcoming();
    // A changed window size makes even the same scene a fresh target, since the pixel sizes worked
    // out below depend on it.
    const bool fresh_target = !upcoming.empty() && upcoming != game.scene().name() &&
                              (upcoming != target_ || width != width_ || height != height_);
    if (fresh_target) {
        target_ = upcoming;
        width_ = width;
        height_ = height;
        std::string error;
        std::optional<json> file;
        if (game.content().has_scene(upcoming)) {
            std::ifstream in(game.content().scene_file(upcoming), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Exceptions are off here: bad JSON comes back as a discarded value and leads to no
            // jobs. The target is already recorded, so the file is not read again on every frame.
            file = json::parse(text, nullptr, false);
            if (file->is_discarded()) file.reset();
        }
        std::vector<Job> jobs;
        if (file) {
            const SceneNeeds needs = scene_needs(*file, game.content());
            for (const std::string& clip : needs.clips) {
                if (audio.loaded(clip) || game.content().has_sound_samples(clip)) continue;
                const json* description = game.content().sound(clip);
                if (!description) continue;  // the scene's load says so
                Job job;
                job.name = clip;
                job.sound = *description;
                jobs.push_back(std::move(job));
            }
            // Drawn sizes as the renderer will see them in this window.
            const Frame frame(width, height);
            // The view is 2 * half_height world units tall. With 720 pixels, half_height 3.2 and
            // zoom 1 that is 720 / 6.4 = 112.5 pixels per unit.
            const double ppu = frame.pixels().h * needs.zoom / (2 * needs.half_height);
            const double k = frame.overlay_scale();
            std::set<std::pair<std::string, int>> planned;
            for (const SceneNeeds::Art& a : needs.art) {
                const double per_unit = a.overlay ? k : ppu;
                auto plan = renderer.plan(a.asset, a.size.x * per_unit, a.size.y * per_unit);
                // Different sizes can fall into the same bucket, so `planned` lets an asset
                // through once per bucket. Textures the renderer already has are skipped as well.
                if (!plan || renderer.has_texture(a.asset, plan->bucket) || !planned.emplace(a.asset, plan->bucket).second)
                    continue;
                Job job;
                job.art = true;
                job.name = a.asset;
                job.file = game.content().asset_file(a.asset).string();
                job.bucket = plan->bucket;
                job.width = plan->width;
                job.height = plan->height;
                jobs.push_back(std::move(job));
            }
        }
        {
            // Emptying both queues drops the old target's waiting work, but a job the worker is
            // running now cannot be recalled. It still carries the old number and is thrown away
            // when it arrives below.
            std::lock_guard lock(mutex_);
            ++generation_;
            jobs_.clear();
            done_.clear();
            for (Job& job : jobs) {
                job.generation = generation_;
                jobs_.push_back(std::move(job));
            }
        }
        wake_.notify_one();
    }

    // Take in what is finished, within the frame's budget (at least one piece a frame).
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
        Done done;
        {
            std::lock_guard lock(mutex_);
            if (done_.empty()) break;
            done = std::move(done_.front());
            done_.pop_front();
            // Stale results skip the budget check as well, so they do not use up the frame's one
            // guaranteed piece.
            if (done.job.generation != generation_) continue;
        }
        // Failures are left for the scene itself to meet and log, as without preparing.
        if (done.job.art) {
            if (!done.image.empty()) renderer.adopt(done.job.name, done.job.bucket, done.image, target_);
        } else if (!done.samples.empty()) {
            game.content().keep_sound_samples(done.job.name,
                                              std::make_shared<const std::vector<std::int16_t>>(std::move(done.samples)));
            audio.prepare(done.job.name);
        }
        // The clock is read after a piece is taken in, so the last one may overrun: at 3.9 ms of a
        // 4 ms budget another is still started.
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() >= budget_ms) break;
    }
}

}  // namespace tinsel
