#pragma once
#include "making/IngredientDrag.h"

/// The drag controller of the nail-polish game.
class Nail_Polish_Drag : public IngredientDrag {
public:
    Nail_Polish_Drag() : IngredientDrag(nail_polish_drag_table()) {}
};
