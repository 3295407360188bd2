// How the demo plays the fish and the pizza kitchens (the shared kitchen picker).
#include "kitchen/kitchen_demo.h"

TINSEL_DEMO_TABLE(FishKitchen) { return kitchen_demo::table("FishKitchen", "fish", "MainMenu", kitchen_picker::fish()); }
TINSEL_DEMO_TABLE(PizzaKitchen) {
    return kitchen_demo::table("PizzaKitchen", "pizza", "MainMenu", kitchen_picker::pizza());
}
