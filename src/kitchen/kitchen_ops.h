#pragma once
#include <string>
#include <string_view>

#include "platform/scene/behaviour.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene.h"
#include "platform/scene/step_script.h"

namespace tinsel {
class Behaviour;
class SceneObject;
}  // namespace tinsel
class Helper;

// The small gestures and rules every kitchen shares.

/// The sprite name an item or slot shows ("bmkt", "order_complete"); "" without a sprite.
std::string item_name(const tinsel::SceneObject& o);

/// An order slot wants this item: the same name, or the same letters in another order (the
/// letters of an assembled item stand for its ingredients, so their order does not matter).
bool same_item(std::string_view item, std::string_view slot);

/// Pop: scale to `to` over 0.2 s, OutBack. Tagged `pop_id(o)`, so a piece taken off its fryer
/// mid-pop can stop it growing back.
void pop(tinsel::Behaviour& b, tinsel::SceneObject& o, double to);
std::string pop_id(const tinsel::SceneObject& o);
/// Hop in place: one 0.5-high jump back to its own local position over 0.1 s; a hop asked for
/// while one is under way is left out.
void hop(tinsel::Behaviour& b, tinsel::SceneObject& o);
/// Where `o` rests on its holder: its local position, or, mid-hop, where the hop lands it (the
/// hop is ended there at once).
tinsel::Vec3 land(tinsel::Behaviour& b, tinsel::SceneObject& o);
/// Wobble: the sprite's jelly effect for half a second (a step script of `b`).
void wobble(tinsel::Behaviour& b, tinsel::SceneObject& o);
tinsel::StepScript JellyAffect(tinsel::ObjectHandle go);

/// The fill fraction of a bar (an overlay image or a world sprite); nullptr when it has neither.
double* sprite_fill(tinsel::SceneObject& o);
/// The fill fraction of a timer (its child 0's child 1); nullptr when the timer has no fill bar.
double* timer_fill(tinsel::SceneObject& timer);

/// Sets the text of a label (reported once if the object has none).
void set_text(tinsel::Behaviour& b, tinsel::SceneObject& o, const std::string& text);

/// The scene's toolkit. A kitchen scene without one is reported once and gets one on the
/// caller's object, so the child's game goes on.
Helper& kitchen_helper(tinsel::Behaviour& b);

/// The single behaviour of type T in the scene; a scene without one is reported once and
/// the caller skips what needed it.
void report_missing_behaviour(tinsel::Behaviour& b, const char* type_name);
template <class T>
T* scene_single(tinsel::Behaviour& b, const char* type_name) {
    T* found = b.scene().template find_behaviour<T>();
    if (!found) report_missing_behaviour(b, type_name);
    return found;
}
