// How the demo plays the donut kitchen: fry donuts, ice and top them as the orders show, and
// hand out the juicer's glasses (the shared kitchen picker, kitchen_demo.h).
#include "kitchen/kitchen_demo.h"

kitchen_demo::Kitchen kitchen_demo::donut() {
    Kitchen k;
    k.bases = {"bm"};
    // One icing first, then sprinkles and coconut.
    k.toppings = {{'k', "ChocolateButton", true}, {'p', "PinkButton", true},
                  {'t', "SprinkleButton", false, true}, {'c', "CoconutButton", false, true}};
    k.pieces = {{"DonutButton", "Raw", "Fried", "", "bm"}};
    k.ready = {{"fill-glass", "Drink#", "Juice#", 3}};
    k.grills = 4;
    return k;
}

// Its home leads to the makeover main menu.
TINSEL_DEMO_TABLE(DonutKitchen) {
    return kitchen_demo::table("DonutKitchen", "donut", "Christmas_Loading", kitchen_demo::donut());
}
