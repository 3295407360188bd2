#pragma once
// What to tap next in any kitchen: one picker over what the counter shows, fed a small table
// per kitchen (the self-playing demo cooks with it, the first-serve hand points with it). The
// kitchens share their layout: customers "Character<n>" showing order slots "C<n>_Order<k>", plates "Plate<p>" holding "Plate<p>_Item", fryers "Grill<g>" with a timer
// "Timer<g>", padlocks "...Lock..." and the bin "Bin" (its lid "BinBtn" hides while it is open).
#include <string>
#include <vector>

#include "platform/scene/scene_view.h"

namespace kitchen_picker {


/// A piece cooked on the fryers: the button that puts it on, the fryer's picture while raw and
/// when done (done also means its timer has run out), the plate item it goes onto ("" an empty
/// plate) and the item it makes there.
struct Piece {
    std::string button, raw, done, onto, makes;
};

/// A button that turns one plate item into another; from "" lays a new item on an empty plate.
struct Step {
    std::string from, button, to;
};

/// A button adding `letter` to a dish named base + letters (each letter once). `first`: only on
/// the bare base; `later`: never on it.
struct Topping {
    char letter;
    std::string button;
    bool first = false, later = false;
};

/// Something served from holders of its own (glasses, chip trays, soup bowls): wanted as
/// `item`, in holders `holder` showing `content` full size (`#` is the holder's number, 1 to
/// `count`). `start` makes more while the clock `clock` is not shown ("" refills by itself).
struct Ready {
    std::string item, holder, content;
    int count = 1;
    std::string start = "", clock = "";
};

struct Kitchen {
    std::vector<std::string> bases;  ///< dishes the toppings build on ("bm", "fh")
    std::vector<Topping> toppings;
    std::vector<Piece> pieces;
    std::vector<Step> steps;
    std::vector<Ready> ready;
    int plates = 6, grills = 6;
};

/// What to tap next, best first: a full glass, tray or dish that a shown order wants; else the
/// next touch for a dish on its way to an order (when it lands on that dish); else a new dish,
/// a piece on to cook or more of a ready-made thing; else the bin for a dish nobody wants that
/// is in the way.
std::vector<std::string> pick(const Kitchen& kitchen, const tinsel::SceneView& view);

/// Each kitchen's stations.
Kitchen donut();
Kitchen burger();
Kitchen fish();
Kitchen pizza();

}  // namespace kitchen_picker
