/*
 * Turns load calls into one pending request, where a later successful call overwrites an earlier
 * one. The change itself waits until take_pending hands the request out, after the registered
 * rules have had their chance to edit it. An index that names no scene logs an error and leaves
 * any earlier request standing.
 */
#include "platform/scene/scene_manager.h"

#include "platform/scene/game_services.h"
#include "platform/services/log.h"

namespace tinsel {

std::optional<std::string> SceneManager::name_at(int index) const {
    if (index < 0 || index >= static_cast<int>(table_.size()) || table_[index].empty()) return std::nullopt;
    return table_[index];
}

int SceneManager::index_of(const std::string& name) const {
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (table_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::load(int index) {
    auto name = name_at(index);
    if (!name) {
        game_->log().error("no scene at index " + std::to_string(index) + " in the scene table");
        return;
    }
    pending_ = Request{*name, index, in_frame_};
}

// An unlisted name is still queued, with index -1.
void SceneManager::load(const std::string& name) { pending_ = Request{name, index_of(name), in_frame_}; }

void SceneManager::prepare(int index) {
    if (auto name = name_at(index)) upcoming_ = *name;
}

void SceneManager::load_start() {
    const std::string& start = game_->start_scene();
    if (start.empty()) load(0);
    else load(start);
}

void SceneManager::reload() {
    if (!current_name_.empty()) pending_ = Request{current_name_, current_index_};
}

namespace {
// The function-local static is built on first use, so rules can register during static
// initialisation.
std::vector<SceneManager::LoadRule>& load_rules() {
    static std::vector<SceneManager::LoadRule> rules;
    return rules;
}
}  // namespace

void SceneManager::add_load_rule(LoadRule rule) { load_rules().push_back(rule); }

std::optional<SceneManager::Request> SceneManager::take_pending() {
    auto r = std::move(pending_);
    // Emptied before the rules run, so a load made inside a rule stays queued for the next take.
    pending_.reset();
    if (r)
        for (LoadRule rule : load_rules()) rule(*game_, *r);
    if (r) upcoming_.clear();
    return r;
}

}  // namespace tinsel
