#pragma once
#include "making/IngredientDrag.h"

/// A making game's drag controller: the shared one over the game's table.
template <const IngredientDragTable& (*Table)()>
class MakingDrag : public IngredientDrag {
public:
    MakingDrag() : IngredientDrag(Table()) {}
};

// Under the type names the scene files bind.
using Nail_Polish_Drag = MakingDrag<&nail_polish_drag_table>;
using Lipstick_Making_Drag = MakingDrag<&lipstick_drag_table>;
using Mascara_Making_Drag = MakingDrag<&mascara_drag_table>;
using Blushon_Making_Drag = MakingDrag<&blushon_drag_table>;
using EyeShade_Making_Drag = MakingDrag<&eyeshade_drag_table>;
