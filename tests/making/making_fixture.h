#pragma once
#include <string>
#include <vector>

#include "making/BowlHelperFlag.h"
#include "making/IngredientDrag.h"
#include "platform/scene/behaviour.h"

// Stands in for a making game's script in the drag fixture: it attaches the controller under
// test to every object of its table, starts each indicator's bounce, and records the drop
// handlers called ("red_bottle_drag(Red_Bottle)").
class Making_Fixture_Script : public tinsel::Behaviour, public BowlHelperFlag {
public:
    /// The table the fixture's controller uses (a copy of a game's, aimed at this script).
    static const IngredientDragTable*& table();
    static std::vector<std::string>& calls();

    bool bowl_helper = false;
    bool bowl_helper_set() const override { return bowl_helper; }
    void start() override;
};

// The controller of the table under test, registered under its own name.
class Fixture_Ingredient_Drag : public IngredientDrag {
public:
    Fixture_Ingredient_Drag() : IngredientDrag(*Making_Fixture_Script::table()) {}
};
