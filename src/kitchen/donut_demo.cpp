// How the demo plays the donut kitchen (the shared kitchen picker, kitchen_picker.h).
#include "kitchen/kitchen_demo.h"

// Its home leads to the makeover main menu.
TINSEL_DEMO_TABLE(DonutKitchen) {
    return kitchen_demo::table("DonutKitchen", "donut", "Christmas_Loading", kitchen_picker::donut());
}
