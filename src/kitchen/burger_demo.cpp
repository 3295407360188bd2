// How the demo plays the burger kitchen with its hot-dog station: buns on the plates, patties,
// sausages and chicken from the grills, toppings and sauces, chips from the fryer and cola.
#include "kitchen/kitchen_demo.h"

kitchen_demo::Kitchen kitchen_demo::burger() {
    Kitchen k;
    k.bases = {"bb"};
    k.toppings = {{'t', "TomatoButton"}, {'p', "SpinachButton"}, {'o', "OnionButton"}, {'c', "CheeseButton"}};
    k.pieces = {{"ChickenButton", "Chicken-Raw", "Fill-Chicken-Piece", "", "Fill-Chicken-Piece"},
                {"PattyButton", "meat-raw", "meat-cooked", "burger icon", "bb"},
                {"SausageButton", "susage-raw", "susage-cooked", "ht", "ht-meat"}};
    k.steps = {{"", "BunButton", "burger icon"},
               {"", "HotdogBunButton", "ht"},
               {"ht-meat", "MustardButton", "ht-yellow"},
               {"ht-meat", "KetchupButton", "ht-red"}};
    k.ready = {{"fill-glass", "Drink#", "Glass#", 3}, {"chips", "Tray#", "Chips#", 3, "ChipsFryer", "fries_canvas"}};
    return k;
}

TINSEL_DEMO_TABLE(Burger) { return kitchen_demo::table("Burger", "burger", "MainMenu", kitchen_demo::burger()); }
