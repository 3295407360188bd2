/*
 * Provides the game script of the fixture scene and registers it before main() runs. Its start()
 * attaches a controller to each table object it finds and sets the indicators bouncing, so table()
 * must be set before the scene starts. Its handlers do no game work; they append their name and
 * argument to calls().
 */
#include "making_fixture.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"

using tinsel::Behaviour;

const IngredientDragTable*& Making_Fixture_Script::table() {
    static const IngredientDragTable* t = nullptr;
    return t;
}

std::vector<std::string>& Making_Fixture_Script::calls() {
    static std::vector<std::string> c;
    return c;
}

void Making_Fixture_Script::start() {
    const IngredientDragTable& t = *table();
    for (const DraggableRow& row : t.rows) {
        tinsel::SceneObject* o = try_find(row.object);
        if (!o) continue;
        IngredientDrag::attach(*o, t);
        // Rows that share a tween id get one bounce between them.
        if (!tweens().is_tweening(row.tween_id))
            tweens().move_local_y(find(row.indicator), 0.5, 0.3).loops(-1, tinsel::Loop::Yoyo).id(row.tween_id);
    }
}

TINSEL_BEHAVIOUR(Fixture_Ingredient_Drag, t) {}

namespace {
// Registered by hand: one recording handler for every handler name any game's table uses.
[[maybe_unused]] const bool registered = [] {
    auto type = std::make_unique<tinsel::BehaviourType>();
    type->name = "Making_Fixture_Script";
    tinsel::BehaviourType* raw = type.get();
    // The factory keeps the raw pointer because the owning one is moved into the registry below.
    type->make = [raw]() -> std::unique_ptr<Behaviour> {
        auto b = std::make_unique<Making_Fixture_Script>();
        b->bind(nullptr, raw);
        return b;
    };
    for (auto* t : {&nail_polish_drag_table(), &lipstick_drag_table(), &mascara_drag_table(),
                    &blushon_drag_table(), &eyeshade_drag_table()})
        for (const DraggableRow& row : t->rows)
            for (const std::string& h : {row.handler, row.second_handler}) {
                if (h.empty()) continue;
                // The name is captured by value, as the loop's copy is gone when the handler runs.
                // A name used by several tables is simply set again to the same recorder.
                type->handlers[h].fn = [h](Behaviour&, const nlohmann::json& args) {
                    std::string call = h;
                    if (!args.empty()) call += "(" + args[0].get<std::string>() + ")";
                    Making_Fixture_Script::calls().push_back(call);
                };
            }
    tinsel::Registry::instance().add(std::move(type));
    return true;
}();
}  // namespace
