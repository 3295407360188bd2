#include "platform/game/game.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <stdexcept>

#include "platform/content/registry.h"
#include "platform/overlay/gate.h"
#include "platform/overlay/page_buttons.h"
#include "platform/scene/contain.h"

namespace tinsel {

namespace {
std::vector<std::function<RunObject&(Game&)>>& state_types() {
    static std::vector<std::function<RunObject&(Game&)>> types;
    return types;
}
}  // namespace

Game& Game::current() { return static_cast<Game&>(GameServices::current()); }
bool Game::has_current() { return GameServices::has_current(); }

Game::Game(GameConfig config, std::unique_ptr<AdService> ads, std::unique_ptr<PageOpener> pages,
           std::unique_ptr<Settings> settings)
    : config_(std::move(config)), scenes_(*this) {
    step_up();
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
    load_messages();
    gate_ = std::make_unique<ParentalGate>(*this, *pages_, config_.seeded ? config_.seed : std::random_device{}());
    if (!config_.content_dir.empty()) scenes_.set_table(content_.read_scene_table(log_));
    scene_ = std::make_unique<Scene>(*this, "", -1);
    scene_->begin();
    Scheduler::set_current(&scheduler_);
}

// This run's language: asked for, else the grown-up's stored choice, else the person's own.
void Game::load_messages() {
    std::string code = config_.language;
    const auto& codes = game_languages();
    if (code.empty())
        if (const int stored = settings_->get_int(language_setting); stored > 0 && stored <= static_cast<int>(codes.size()))
            code = codes[static_cast<std::size_t>(stored - 1)];
    if (code.empty()) code = pick_language(config_.preferred_languages);
    std::string why;
    // English needs no catalogue (a test's own content folder has none).
    if (!set_language(code, &why) && code != "en") log_.error("language " + code + ": " + why + "; the game is in English");
}

bool Game::set_language(const std::string& code, std::string* why) {
    const auto& codes = game_languages();
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
        if (why) {
            *why = "the game has no language \"" + code + "\"; it speaks";
            for (const auto& c : codes) *why += " " + c;
        }
        return false;
    }
    return messages_.load(config_.content_dir / "lang", code, why);
}

Game::~Game() {
    scene_->end();
    scheduler_.clear();
    scene_.reset();
    if (Scheduler::current() == &scheduler_) Scheduler::set_current(nullptr);
    step_down();
}

void Game::open_page(const std::string& name) { gate_->request(name); }

void Game::start_script(Behaviour& owner, StepScript script) { scheduler_.start(&owner, std::move(script)); }
void Game::add_repeating(Behaviour& owner, std::string name, double first, double every, std::function<void()> fn) {
    scheduler_.add_repeating(&owner, std::move(name), first, every, std::move(fn));
}
void Game::cancel_repeating(Behaviour& owner, const std::string& name) { scheduler_.cancel_repeating(&owner, name); }
void Game::drop_scripts(Behaviour& owner) { scheduler_.drop_owner(&owner); }

void Game::register_state_type(std::function<RunObject&(Game&)> get) { state_types().push_back(std::move(get)); }

std::optional<std::string> Game::query_state(const std::string& field) {
    for (auto& get : state_types())
        if (auto v = get(*this).query(field)) return v;
    return std::nullopt;
}

int Game::today() const {
    if (today_ >= 0) return today_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return static_cast<int>(now / 86400);
    // Days from the civil date (Howard Hinnant's days_from_civil), so no time zone database.
    const int y = local.tm_year + 1900 - (local.tm_mon < 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = local.tm_mon + 1;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void Game::set_escape(ObjectHandle owner, std::function<void()> action) {
    escape_owner_ = owner;
    escape_ = std::move(action);
}

bool Game::escape() {
    SceneObject* owner = escape_owner_.get();
    if (!owner || !escape_) return false;
    contain(owner, "escape", escape_);
    return true;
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
    hide_unaddressed_page_buttons(*scene_, addresses_);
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
