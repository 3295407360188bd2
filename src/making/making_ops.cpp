/*
 * Shows, hides and looks up scene objects, with a fallback where a sprite or child is absent.
 */
#include "making/making_ops.h"

#include "platform/game/game.h"

using tinsel::Game;
using tinsel::SceneObject;


void show_sprite(SceneObject& object, bool shown) {
    if (object.sprite()) object.sprite()->enabled = shown;
    else object.set_active(shown);
}

void show_with_children(SceneObject& object, int children, bool shown) {
    show_sprite(object, shown);
    // With too few children, each extra turn acts on what child_or_stand_in falls back to.
    for (int i = 0; i < children; ++i) show_sprite(child_or_stand_in(object, static_cast<std::size_t>(i)), shown);
}

SceneObject& child_or_stand_in(SceneObject& object, std::size_t index) {
    if (SceneObject* c = object.child(index)) return *c;
    if (object.scene()) {
        Game::current().log().missing_object(
            "child|" + object.name() + "|" + std::to_string(index),
            "\"" + object.name() + "\" has no child " + std::to_string(index));
        return object.scene()->stand_in();
    }
    return object;
}
