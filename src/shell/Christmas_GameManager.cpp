/*
 * Ties the run's single game state to name-based lookup. A static initialiser registers how to
 * reach the state object, and `Instance` fetches that same object from the current game. `query`
 * answers with a copy as text, while `text_field` hands out a writable pointer into the object.
 */
#include "shell/Christmas_GameManager.h"

namespace {
// The driver's `state FIELD` reaches the game state through this registration.
[[maybe_unused]] const bool registered = [] {
    // The lambda looks the object up only when called, so no game need exist during static
    // initialisation.
    tinsel::Game::register_state_type([](tinsel::Game& g) -> tinsel::RunObject& {
        return g.run_object<Christmas_GameManager>();
    });
    return true;
}();
}  // namespace

Christmas_GameManager& Christmas_GameManager::Instance() {
    return tinsel::Game::current().run_object<Christmas_GameManager>();
}

std::string* Christmas_GameManager::text_field(const std::string& field) {
    struct Entry {
        const char* name;
        std::string Christmas_GameManager::*member;
    };
    // Member pointers hold no instance, so one table serves every call; "scene_name" and
    // "SceneName" are separate entries.
    static const Entry fields[] = {
        {"scene_name", &Christmas_GameManager::scene_name},
        {"making_name", &Christmas_GameManager::making_name},
        {"nail_shape", &Christmas_GameManager::nail_shape},
        {"blushon_name", &Christmas_GameManager::blushon_name},
        {"lens_name", &Christmas_GameManager::lens_name},
        {"lips_name", &Christmas_GameManager::lips_name},
        {"eyebrow_name", &Christmas_GameManager::eyebrow_name},
        {"eyelash_name", &Christmas_GameManager::eyelash_name},
        {"eyeshade_name", &Christmas_GameManager::eyeshade_name},
        {"sticker_name", &Christmas_GameManager::sticker_name},
        {"earing_name", &Christmas_GameManager::earing_name},
        {"necklace_name", &Christmas_GameManager::necklace_name},
        {"name", &Christmas_GameManager::name},
        {"SceneName", &Christmas_GameManager::SceneName},
    };
    for (const auto& f : fields)
        if (field == f.name) return &(this->*f.member);
    return nullptr;
}

std::optional<std::string> Christmas_GameManager::query(const std::string& field) const {
    if (field == "TargetMoney") return std::to_string(TargetMoney);
    // An empty prefix is still a value and yields "", distinct from "none".
    if (field == "level_board") return level_board.value_or("none");
    // The cast is needed because `text_field` is non-const; the text is only copied here.
    if (auto* text = const_cast<Christmas_GameManager*>(this)->text_field(field)) return *text;
    return std::nullopt;
}
