#pragma once
#include "making/IngredientDrag.h"

/// The drag controller of the lipstick game.
class Lipstick_Making_Drag : public IngredientDrag {
public:
    Lipstick_Making_Drag() : IngredientDrag(lipstick_drag_table()) {}
};
