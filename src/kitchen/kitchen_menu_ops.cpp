/*
 * Turns stored progress into the look of level buttons and handles what menu presses have in
 * common. Level keys double as object names, so one string finds both the setting and the button.
 * Nothing here locks a button again; it only opens what the settings say is open.
 */
#include "kitchen/kitchen_menu_ops.h"

#include "kitchen/kitchen_levels.h"

#include "platform/scene/behaviour.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"

void open_level_button(tinsel::SceneObject& button) {
    if (tinsel::Button* b = button.button()) {
        b->locked = false;
        b->enabled = true;
    }
    if (tinsel::Image* image = button.image()) image->tint = {1, 1, 1, 1};
    if (tinsel::Sprite* sprite = button.sprite()) sprite->tint = {1, 1, 1, 1};
    for (const auto& child : button.children())
        if (child->name() == "LevelLock") child->set_active(false);
}

void open_stored_levels(tinsel::Behaviour& script, const std::string& prefix) {
    for (int n = 1; n <= board_levels; ++n) {
        const std::string key = level_key(prefix, n);
        // Looked up before the setting is read, so all twenty buttons are expected in the scene,
        // open or not.
        tinsel::SceneObject& button = script.find(key);
        if (script.settings().get_int(key) == 1) open_level_button(button);
        // Checked apart from the open key, so a won level shows its star whatever the open key
        // reads.
        if (script.settings().get_int(won_key(prefix, n)) == 1)
            if (tinsel::SceneObject* star = button.child_named("LevelStar")) star->set_active(true);
    }
}

// Cuts after the last character that is not a digit: in "Fish_7" that is index 4, so the first 5
// characters remain. A name without digits comes back whole.
std::string board_of(const std::string& button_name) {
    const std::size_t digits = button_name.find_last_not_of("0123456789");
    return digits == std::string::npos ? std::string() : button_name.substr(0, digits + 1);
}

// Reads the last pressed control from the input, so callers must handle nullptr when a handler is
// run some other way.
tinsel::SceneObject* pressed_button(tinsel::Behaviour& script, const char* who) {
    tinsel::SceneObject* pressed = script.game().input().last_pressed_control().get();
    if (!pressed) script.log().error(std::string(who) + ": run without a pressed button; nothing chosen");
    return pressed;
}

void play_button_sound(tinsel::Behaviour& script) { tinsel::play_sound(script.find("s_btn")); }

void page_button(tinsel::Behaviour& script, const char* page) {
    play_button_sound(script);
    script.open_page(page);
}
