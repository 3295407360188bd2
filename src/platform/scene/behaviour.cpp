/*
 * Links a game script to its object, scene and running game. The accessors go from object_ to its
 * scene and from there to the game, so they need a behaviour bound to an object that is in a
 * scene. Enabling and handler calls work on the behaviour's own flags and type, while scripts and
 * repeating calls are handed to the game with this behaviour as their owner.
 */
#include "platform/scene/behaviour.h"

#include "platform/scene/behaviour_type.h"
#include "platform/scene/contain.h"
#include "platform/scene/game_services.h"
#include "platform/scene/scene.h"

namespace tinsel {

namespace {
// type_name returns a reference, so the empty name must outlive the call.
const std::string no_name;
}

Scene& Behaviour::scene() const { return *object_->scene(); }
GameServices& Behaviour::game() const { return object_->scene()->game(); }

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake, after removal or under an inactive object, only the flag changes here.
    if (!awoken_ || removed_ || !object_ || !object_->active_in_hierarchy()) return;
    if (enabled && !enable_sent_) {
        // Set before the hook runs, so disabling from inside on_enable still sends on_disable.
        enable_sent_ = true;
        contain(*this, "on_enable", [&] { on_enable(); });
    } else if (!enabled && enable_sent_) {
        enable_sent_ = false;
        contain(*this, "on_disable", [&] { on_disable(); });
    }
}

bool Behaviour::live() const { return enabled_ && !removed_ && object_ && object_->active_in_hierarchy(); }

const std::string& Behaviour::type_name() const { return type_ ? type_->name : no_name; }

SceneObject& Behaviour::find(std::string_view path) const {
    return scene().find_or_stand_in(path, type_name());
}
SceneObject* Behaviour::try_find(std::string_view path) const { return scene().find(path); }

Tweens& Behaviour::tweens() const { return scene().tweens(); }
Settings& Behaviour::settings() const { return game().settings(); }
AdService& Behaviour::ads() const { return game().ads(); }
void Behaviour::open_page(const std::string& name) const { game().open_page(name); }
Random& Behaviour::random() const { return game().random(); }
SceneManager& Behaviour::scenes() const { return game().scenes(); }
Log& Behaviour::log() const { return game().log(); }

void Behaviour::start_script(StepScript script) {
    if (removed_) return;  // an ended behaviour starts nothing
    game().start_script(*this, std::move(script));
}

void Behaviour::invoke_repeating(const std::string& name, double first, double every, std::function<void()> fn) {
    // The handler is looked up at each call; an unknown name does nothing.
    if (!fn) fn = [this, name] { call_handler(name); };
    game().add_repeating(*this, name, first, every, std::move(fn));
}

void Behaviour::cancel_invoke(const std::string& name) { game().cancel_repeating(*this, name); }

bool Behaviour::call_handler(const std::string& name) {
    if (!type_) return false;
    auto it = type_->handlers.find(name);
    if (it == type_->handlers.end()) return false;
    it->second(*this, nlohmann::json::array());
    return true;
}

}  // namespace tinsel
