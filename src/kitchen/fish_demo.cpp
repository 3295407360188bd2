// How the demo plays the fish and the pizza kitchens, which share their stations: fish (or
// pizza) and steaks from the grills, chilli, spinach and onion, soup and drinks.
#include "kitchen/kitchen_demo.h"

namespace {
kitchen_demo::Kitchen grill_kitchen(kitchen_demo::Piece main, std::string base) {
    kitchen_demo::Kitchen k;
    k.bases = {std::move(base), "st"};
    k.toppings = {{'c', "ChilliButton"}, {'g', "SpinachButton"}, {'o', "OnionButton"}};
    k.pieces = {std::move(main), {"SteakButton", "RawSteak", "st", "", "st"}};
    k.ready = {{"fill-glass", "Drink#", "Glass#", 3}, {"soup", "Soup#", "Soup#_Bowl", 3, "SoupButton", "fries_canvas"}};
    return k;
}
}  // namespace

kitchen_demo::Kitchen kitchen_demo::fish() { return grill_kitchen({"FishButton", "RawFish", "fh", "", "fh"}, "fh"); }

// A pizza bakes in its oven from raw to baked, and goes to its plate as a plain pizza.
kitchen_demo::Kitchen kitchen_demo::pizza() {
    return grill_kitchen({"FishButton", "PizzaTray", "PizzaBaked", "", "pz"}, "pz");
}

TINSEL_DEMO_TABLE(FishKitchen) { return kitchen_demo::table("FishKitchen", "fish", "MainMenu", kitchen_demo::fish()); }
TINSEL_DEMO_TABLE(PizzaKitchen) {
    return kitchen_demo::table("PizzaKitchen", "pizza", "MainMenu", kitchen_demo::pizza());
}
