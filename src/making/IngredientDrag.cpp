/*
 * Turns pointer events on one object into a counted drop, a return to where it was picked up, or a
 * stirring movement. A press records the grab offset and hides the hints, each drag moves the
 * object, and a release splits into release_spoon() or release_drop(). The object's row in the
 * table, found by object name, picks the branch and supplies the names to act on. A counted drop
 * removes the controller first and then calls the game script's handler by name.
 */
#include "making/IngredientDrag.h"

#include "making/BowlHelperFlag.h"
#include "making/making_ops.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/scene/sprite_assets.h"

using tinsel::Behaviour;
using tinsel::SceneObject;
using tinsel::Vec2;
using tinsel::Vec3;

namespace {
const Vec2 bar_out{7.57, -0.61};
}

IngredientDrag* IngredientDrag::attach(SceneObject& object, const IngredientDragTable& table) {
    if (IngredientDrag* drag = on(object)) return drag;
    // Through the registry, so the controller carries its type name like a scene-file one.
    auto made = tinsel::Registry::instance().make(table.drag_type);
    // The raw pointer stays usable after the move below because the object takes over ownership. A
    // null result or one of another type ends in nullptr with the object unchanged.
    auto* drag = dynamic_cast<IngredientDrag*>(made.get());
    if (!drag) {
        // The log belongs to the current game, so without one the failure shows only in the
        // nullptr returned.
        if (tinsel::Game::has_current())
            tinsel::Game::current().log().error("no drag controller type \"" + table.drag_type + "\"");
        return nullptr;
    }
    object.attach_behaviour(std::move(made), true);
    return drag;
}

IngredientDrag* IngredientDrag::on(SceneObject& object) { return object.get<IngredientDrag>(); }

void IngredientDrag::detach(SceneObject& object) {
    object.remove<IngredientDrag>();
    object.remove_hitbox();
}

void IngredientDrag::let_go(SceneObject& object) {
    IngredientDrag* drag = on(object);
    if (!drag) return;
    // The row is read through the controller, so this has to happen before the controller is
    // removed. Child 1 is the part of a colour bottle that hide_for_hold() hides.
    if (const DraggableRow* row = drag->table().row(object.name()); row && row->shape == IndicatorShape::ColourBottle)
        show_sprite(child_or_stand_in(object, 1), true);
    object.remove_behaviour(*drag);
}

// This setting belongs to the whole game, not to this object, and no method here turns it back on.
void IngredientDrag::on_enable() { game().input().multi_touch = false; }

const DraggableRow* IngredientDrag::my_row() const {
    const DraggableRow* row = table_->row(object().name());
    // The key joins drag type and object name, so each unlisted object is reported once rather
    // than at every press.
    if (!row)
        log().error_once(table_->drag_type + "|" + object().name(),
                         table_->drag_type + ": \"" + object().name() + "\" is not one of its objects");
    return row;
}

void IngredientDrag::on_pointer_down(const tinsel::PointerEvent& event) {
    Vec3 here = object().position();
    // Keeping the offset stops the object from jumping to the finger. Picked up at (2, 1) with the
    // pointer at (1.5, 1), the offset is (0.5, 0), so a pointer at (3, 2) puts the object at (3.5,
    // 2).
    offset = here - Vec3(event.world);
    game().input().cursor_visible = true;
    ActionDownEvent.fire();
    // Read again after the event, so if a subscriber moves the object, a miss returns it to the
    // new place.
    pos = object().position();
    play_sound(find("Down_Sound"));
    if (const DraggableRow* row = my_row()) hide_for_hold(*row);
}

void IngredientDrag::hide_for_hold(const DraggableRow& row) {
    SceneObject& indicator = find(row.indicator);
    // The spoon uses the table's own tween and rest position instead of the row's, hence the early
    // return.
    if (row.shape == IndicatorShape::Spoon) {
        play_sound(find(row.spoon_sound));
        show_sprite(indicator, false);
        tweens().pause(table_->spoon_tween);
        indicator.set_local_position(table_->spoon_ind_rest);
        return;
    }
    // Paused before the indicator is moved, or the running tween could overwrite the position set
    // below.
    tweens().pause(row.tween_id);
    show_with_children(indicator, row.indicator_children, false);
    indicator.set_local_position({0, 0, 0});
    if (row.shape == IndicatorShape::ColourBottle) show_sprite(child_or_stand_in(object(), 1), false);
    if (!row.held_sprite.empty()) tinsel::set_sprite_asset(object(), row.held_sprite);
    if (!row.hidden_while_held.empty()) show_sprite(find(row.hidden_while_held), false);
}

void IngredientDrag::on_pointer_drag(const tinsel::PointerEvent& event) {
    object().set_position(Vec3(event.world) + offset);
    // Subscribers run before the spoon is pinned, so they can see it outside its limits.
    ActionMoveEvent.fire();
    const DraggableRow* row = table_->row(object().name());
    if (row && row->shape == IndicatorShape::Spoon) pin_spoon();
}

void IngredientDrag::pin_spoon() {
    // Four corrections in a fixed order, each on the position as it now stands.
    const DropBox& lim = table_->spoon_limits;
    // The position is read again before each test so that corrections add up. With maxima of 2 and
    // 1, a spoon at (3, 4) goes to (2, 4) and then (2, 1); reusing the first reading would put x
    // back to 3. Each correction also sets z to 0.
    Vec3 p = object().position();
    if (p.x > lim.x.max) object().set_position({lim.x.max, p.y, 0});
    p = object().position();
    if (p.x < lim.x.min) object().set_position({lim.x.min, p.y, 0});
    p = object().position();
    if (p.y > lim.y.max) object().set_position({p.x, lim.y.max, 0});
    p = object().position();
    if (p.y < lim.y.min) object().set_position({p.x, lim.y.min, 0});
}

void IngredientDrag::on_pointer_up(const tinsel::PointerEvent&) {
    game().input().cursor_visible = true;
    ActionUpEvent.fire();
    const DraggableRow* row = table_->row(object().name());
    // An object without a row also goes to release_drop(), which puts it back.
    if (row && row->shape == IndicatorShape::Spoon) release_spoon(*row);
    else release_drop(row);
}

// Letting go of the spoon never counts as a drop and leaves the controller on, so it can be picked
// up again until detach() or let_go() is called.
void IngredientDrag::release_spoon(const DraggableRow& row) {
    if (table_->spoon_returns_on_release) object().set_position(pos);
    stop_sound(find(row.spoon_sound));
    show_sprite(find(row.indicator), true);
    if (table_->spoon_tween_resumes) tweens().play(table_->spoon_tween);
    play_sound(find("Up_Sound"));
}

bool IngredientDrag::second_bowl_drop() const {
    Behaviour* script = game_script();
    if (!script) return false;
    // The flag interface is a separate base of the game script, so only a dynamic cast can reach
    // it from Behaviour. It is asked at each release, and a false answer means the first box and
    // handler apply.
    if (auto* flag = dynamic_cast<const BowlHelperFlag*>(script)) return flag->bowl_helper_set();
    log().error_once(table_->drag_type + "|bowl_helper",
                     table_->script_type + " has no bowl flag for the second bowl drop");
    return false;
}

void IngredientDrag::release_drop(const DraggableRow* row) {
    std::string handler;
    bool counted = false;
    if (row) {
        const DropBox* box = row->is_bowl ? &table_->bowl_box : &table_->ingredient_box;
        handler = row->handler;
        if (row->is_bowl && !row->second_handler.empty() && second_bowl_drop()) {
            // Without a second box the first one still decides, but the second handler is called.
            if (table_->second_bowl_box) box = &*table_->second_bowl_box;
            handler = row->second_handler;
        }
        counted = box->strictly_inside(object().position().xy());
    }
    if (counted) {
        SceneObject& me = object();
        // Gone for good: the object can never be picked up again.
        me.remove_behaviour(*this);
        me.remove_hitbox();
        if (row->slides_bar) {
            SceneObject& bar = find("Bar");
            tweens().move_local(bar, {bar_out.x, bar_out.y, bar.local_position().z}, 0.3);
        }
        // The handler receives an empty array or one holding just the object's name, such as
        // ["Red_Bottle"].
        nlohmann::json args = nlohmann::json::array();
        if (row->passes_object) args.push_back(me.name());
        call_game_script(handler, args);
        return;
    }
    object().set_position(pos);
    play_sound(find("Up_Sound"));
    // Without a row the press hid nothing, so there is nothing to show again.
    if (!row) return;
    tweens().play(row->tween_id);
    show_after_miss(*row);
}

// Counterpart of hide_for_hold() for everything but the spoon: whatever is newly hidden there
// needs showing here.
void IngredientDrag::show_after_miss(const DraggableRow& row) {
    show_with_children(find(row.indicator), row.indicator_children, true);
    if (row.shape == IndicatorShape::ColourBottle) show_sprite(child_or_stand_in(object(), 1), true);
    if (!row.rest_sprite.empty()) tinsel::set_sprite_asset(object(), row.rest_sprite);
    if (!row.hidden_while_held.empty()) show_sprite(find(row.hidden_while_held), true);
}

Behaviour* IngredientDrag::game_script() const {
    Behaviour* found = nullptr;
    scene().for_each([&](SceneObject& o) {
        if (found) return;
        // A removed behaviour may still be in the list, so it is skipped. The first match wins,
        // and the check on found makes the remaining visits do nothing.
        for (auto& b : o.behaviours())
            if (!b->removed() && b->type_name() == table_->script_type) {
                found = b.get();
                return;
            }
    });
    if (!found)
        log().error_once(table_->drag_type + "|script",
                         table_->drag_type + ": no " + table_->script_type + " in scene \"" + scene().name() + "\"");
    return found;
}

void IngredientDrag::call_game_script(const std::string& handler, const nlohmann::json& args) const {
    Behaviour* script = game_script();
    if (!script) return;
    // Handlers are found by the string they were registered under, so a misspelt name in the table
    // shows up only when the drop happens.
    auto it = script->type()->handlers.find(handler);
    if (it == script->type()->handlers.end()) {
        log().error(table_->script_type + " has no handler \"" + handler + "\"");
        return;
    }
    it->second(*script, args);
}
