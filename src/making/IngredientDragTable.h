#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/types.h"

/// How an indicator is hidden at press and shown again after a missed drop.
enum class IndicatorShape {
    Simple,        ///< one sprite
    ColourBottle,  ///< sprite plus child sprites; the bottle's own child 1 hides while held
    Bowl,          ///< sprite plus child 0
    Spoon,         ///< one sprite, parked at the rest point; the object is never dropped
};

/// An interval in world units. Drops test it open, spoon limits closed.
struct DropSpan {
    double min = 0, max = 0;
    bool strictly_inside(double v) const { return min < v && v < max; }
};

struct DropBox {
    DropSpan x, y;
    bool strictly_inside(tinsel::Vec2 p) const { return x.strictly_inside(p.x) && y.strictly_inside(p.y); }
};

/// One draggable object of a game, found by its exact scene name.
struct DraggableRow {
    std::string object;
    std::string indicator;
    IndicatorShape shape = IndicatorShape::Simple;
    int indicator_children = 0;  ///< child sprites of the indicator hidden with it
    std::string tween_id;        ///< the indicator's looping tween
    std::string handler;         ///< game-script handler of a counted drop ("" for spoons)
    bool passes_object = false;  ///< the handler takes the dropped object's name
    bool slides_bar = false;     ///< a counted drop sends "Bar" off screen first (the bar's bottles)
    bool is_bowl = false;        ///< tested against the bowl box instead of the ingredient box
    std::string second_handler;  ///< bowl whose second drop (game flag set) calls this instead
    std::string spoon_sound;     ///< spoons only
    std::string held_sprite;     ///< sprite asset given at press ("" = unchanged)
    std::string rest_sprite;     ///< sprite asset given back after a missed drop
    std::string hidden_while_held;  ///< another object whose sprite hides while held
};

/// Everything that differs between the five games' drag controllers.
struct IngredientDragTable {
    std::string drag_type;    ///< registered behaviour type of the controller
    std::string script_type;  ///< registered behaviour type of the game script it calls
    DropBox ingredient_box;
    DropBox bowl_box;
    std::optional<DropBox> second_bowl_box;  ///< used once the game script's bowl flag is set
    DropBox spoon_limits;
    tinsel::Vec2 spoon_ind_rest;
    std::string spoon_tween;
    bool spoon_tween_resumes = true;      ///< false: the indicator shows again but stays still
    bool spoon_returns_on_release = false;
    std::vector<DraggableRow> rows;

    const DraggableRow* row(const std::string& object_name) const;
};

const IngredientDragTable& nail_polish_drag_table();
const IngredientDragTable& lipstick_drag_table();
const IngredientDragTable& mascara_drag_table();
const IngredientDragTable& blushon_drag_table();
const IngredientDragTable& eyeshade_drag_table();
