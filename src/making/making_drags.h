#pragma once
#include "making/IngredientDrag.h"

// Each making game's drag controller: the shared one over the game's table, under the type name
// its scene file binds.

class Nail_Polish_Drag : public IngredientDrag {
public:
    Nail_Polish_Drag() : IngredientDrag(nail_polish_drag_table()) {}
};

class Lipstick_Making_Drag : public IngredientDrag {
public:
    Lipstick_Making_Drag() : IngredientDrag(lipstick_drag_table()) {}
};

class Mascara_Making_Drag : public IngredientDrag {
public:
    Mascara_Making_Drag() : IngredientDrag(mascara_drag_table()) {}
};

class Blushon_Making_Drag : public IngredientDrag {
public:
    Blushon_Making_Drag() : IngredientDrag(blushon_drag_table()) {}
};

class EyeShade_Making_Drag : public IngredientDrag {
public:
    EyeShade_Making_Drag() : IngredientDrag(eyeshade_drag_table()) {}
};
