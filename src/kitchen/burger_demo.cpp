// How the demo plays the burger kitchen with its hot-dog station (the shared kitchen picker).
#include "kitchen/kitchen_demo.h"

TINSEL_DEMO_TABLE(Burger) { return kitchen_demo::table("Burger", "burger", "MainMenu", kitchen_picker::burger()); }
