#include "platform/game/game.h"

#include <random>
#include <stdexcept>

#include "platform/content/registry.h"
#include "platform/overlay/gate.h"

namespace tinsel {

namespace {
Game* g_current = nullptr;
std::vector<std::function<RunObject&(Game&)>>& state_types() {
    static std::vector<std::function<RunObject&(Game&)>> types;
    return types;
}
}  // namespace

Game& Game::current() {
    if (!g_current) throw std::logic_error("no game is running");
    return *g_current;
}
bool Game::has_current() { return g_current != nullptr; }

Game::Game(GameConfig config, std::unique_ptr<AdService> ads, std::unique_ptr<PageOpener> pages,
           std::unique_ptr<Settings> settings)
    : config_(std::move(config)), scenes_(*this) {
    previous_current_ = g_current;
    g_current = this;
    log_.set_strict(config_.strict);
    log_.set_quiet(config_.quiet);
    if (config_.seeded) random_.reseed(config_.seed);
    content_.set_root(config_.content_dir);
    if (settings) settings_ = std::move(settings);
    else if (config_.fresh) settings_ = std::make_unique<MemorySettings>();
    else settings_ = open_settings(config_.data_dir.empty() ? default_data_dir() : config_.data_dir, log_);
    ads_ = ads ? std::move(ads) : std::make_unique<RecordingAdService>();
    pages_ = pages ? std::move(pages) : std::make_unique<RecordingPageOpener>();
    addresses_.load(config_.content_dir / "pages.json", log_);
    gate_ = std::make_unique<ParentalGate>(*this, config_.seeded ? config_.seed : std::random_device{}());
    if (!config_.content_dir.empty()) scenes_.set_table(content_.read_scene_table(log_));
    scene_ = std::make_unique<Scene>(*this, "", -1);
    scene_->begin();
    Scheduler::set_current(&scheduler_);
}

Game::~Game() {
    scene_->end();
    scheduler_.clear();
    scene_.reset();
    if (Scheduler::current() == &scheduler_) Scheduler::set_current(nullptr);
    g_current = previous_current_;
}

void Game::register_state_type(std::function<RunObject&(Game&)> get) { state_types().push_back(std::move(get)); }

std::optional<std::string> Game::query_state(const std::string& field) {
    for (auto& get : state_types())
        if (auto v = get(*this).query(field)) return v;
    return std::nullopt;
}

Scene& Game::install_scene(std::unique_ptr<Scene> scene) {
    switch_scene(std::move(scene));
    return *scene_;
}

// Leaving a scene ends every object that does not survive, with its scripts, tweens and
// repeating calls; survivors move into the new scene first, ahead of its own objects.
void Game::switch_scene(std::unique_ptr<Scene> next) {
    auto survivors = scene_->release_survivors();
    scene_->end();
    input_.reset();
    scene_ = std::move(next);
    for (auto it = survivors.rbegin(); it != survivors.rend(); ++it) scene_->adopt_survivor(std::move(*it));
    scenes_.set_current(scene_->name(), scene_->index());
    scene_->begin();
}

namespace {
// What a pause holds: everything outside the subtrees marked to run while paused.
bool held_behaviour(const Behaviour& b) { return !Scene::runs_while_paused(b.object()); }
bool held_object(const SceneObject& o) { return !Scene::runs_while_paused(o); }
}  // namespace

void Game::tick(double dt) {
    Scheduler::set_current(&scheduler_);
    ++frame_;
    time_ += dt;
    scheduler_.set_clock(time_, frame_);
    if (auto request = scenes_.take_pending()) {
        if (request->by_game) check_declared(*request);
        std::string error;
        auto next = content_.read_scene(*this, request->name, request->index, &error);
        if (next) switch_scene(std::move(next));
        else log_.error("cannot load scene " + (request->index >= 0 ? std::to_string(request->index) + " " : std::string()) +
                        "\"" + request->name + "\": " + error);
    }
    Scene& s = *scene_;
    scenes_.set_in_frame(true);
    s.run_starts();
    s.overlaps().update(s);
    input_.set_blocked(ads_->covers_screen());
    input_.dispatch(s);
    s.run_updates();
    // Whether the scene is paused is read afresh by each phase up to here (a press that pauses
    // holds the presses after it in the same frame) and once, now, for the rest of the frame:
    // a frame that pauses in its pointer phase moves nothing of the level after the tap, and a
    // resume asked by a script or a tween completion takes effect whole in the next frame.
    const bool paused = s.paused();
    if (!paused) s.advance_time(dt);
    scheduler_.run_due(dt, paused ? &held_behaviour : nullptr);
    s.tweens().update(dt, paused ? &held_object : nullptr);
    s.advance_sounds(dt, paused);
    s.flush();
    scenes_.set_in_frame(false);
}

void Game::check_declared(const SceneManager::Request& request) {
    if (!scene_ || request.name == scene_->name()) return;  // a reload
    bool declared = false;
    scene_->for_each([&](SceneObject& o) {
        for (const auto& b : o.behaviours()) {
            const BehaviourType* type = b->type();
            if (declared) continue;
            // A behaviour with no table (made in code by a test) declares nothing and says nothing.
            if (!type || type->loads_named_in_scene_file) {
                declared = true;
                continue;
            }
            for (int index : type->loaded_scenes) declared = declared || scenes_.name_at(index) == request.name;
            for (const std::string& name : type->loaded_scene_names) declared = declared || name == request.name;
        }
    });
    // Undeclared, the window cannot have the scene ready and the change stalls a frame.
    if (!declared)
        log_.error_once("undeclared:" + scene_->name() + ">" + request.name,
                        undeclared_change_prefix + std::string("scene \"") + scene_->name() + "\" loads \"" +
                            request.name + "\", which no script of it declares (BehaviourTable::loads)");
}

}  // namespace tinsel
