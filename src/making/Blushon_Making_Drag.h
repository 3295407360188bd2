#pragma once
#include "making/IngredientDrag.h"

/// The drag controller of the blush-on game.
class Blushon_Making_Drag : public IngredientDrag {
public:
    Blushon_Making_Drag() : IngredientDrag(blushon_drag_table()) {}
};
