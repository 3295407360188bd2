#pragma once
#include "making/IngredientDrag.h"

/// The drag controller of the eyeshadow game.
class EyeShade_Making_Drag : public IngredientDrag {
public:
    EyeShade_Making_Drag() : IngredientDrag(eyeshade_drag_table()) {}
};
