#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "making/DragEvent.h"
#include "making/IngredientDragTable.h"
#include "platform/scene/behaviour.h"

/// The drag controller of the making games: a game script attaches it to a bottle, the bowl
/// or the spoon when that object's turn comes. It follows the finger, hides the indicator
/// while held, and on release either counts the drop (calls the game script's handler and
/// leaves for good) or puts the object back. The five games differ only in their table.
class IngredientDrag : public tinsel::Behaviour {
public:
    explicit IngredientDrag(const IngredientDragTable& table) : table_(&table) {}

    tinsel::Vec3 screenPoint;  ///< depth 0: pointer positions convert at z = 0
    tinsel::Vec3 offset;       ///< object minus pointer, taken at press
    DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    tinsel::Vec3 pos;          ///< where the last press picked the object up

    const IngredientDragTable& table() const { return *table_; }

    /// Adds the controller of `table` to `object`, bound to its registered type; an object that
    /// has one keeps it (one controller, so one drop per object).
    static IngredientDrag* attach(tinsel::SceneObject& object, const IngredientDragTable& table);
    /// The controller on `object`, if any.
    static IngredientDrag* on(tinsel::SceneObject& object);
    /// Takes the controller and the hit box off `object` (the spoon when stirring is done).
    static void detach(tinsel::SceneObject& object);
    /// Takes the controller off `object` but leaves its hit box, so a later turn can offer it
    /// again (a colour bottle sent away by another colour). A bottle held then is let go where
    /// it is, with what the press hid shown again.
    static void let_go(tinsel::SceneObject& object);

    void on_enable() override;
    void on_pointer_down(const tinsel::PointerEvent& event) override;
    void on_pointer_drag(const tinsel::PointerEvent& event) override;
    void on_pointer_up(const tinsel::PointerEvent& event) override;

private:
    const DraggableRow* my_row() const;
    void hide_for_hold(const DraggableRow& row);
    void show_after_miss(const DraggableRow& row);
    void pin_spoon();
    void release_spoon(const DraggableRow& row);
    void release_drop(const DraggableRow* row);
    /// Blush-on's bowl: whether the game script has moved on to the second bowl drop.
    bool second_bowl_drop() const;
    tinsel::Behaviour* game_script() const;
    void call_game_script(const std::string& handler, const nlohmann::json& args) const;

    const IngredientDragTable* table_;
};
