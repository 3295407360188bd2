#pragma once
#include "making/IngredientDrag.h"

/// The drag controller of the mascara game.
class Mascara_Making_Drag : public IngredientDrag {
public:
    Mascara_Making_Drag() : IngredientDrag(mascara_drag_table()) {}
};
