// How the demo passes through the kitchen family's menus, behind the hub's kitchens door: agree
// on the family's splash if asked, go on to the kitchen choice, open a kitchen's board and take
// its level 1 (open on a fresh run). Once the family's games are played, the main menu's home
// leads back to the hub. The burger levels of the main menu, the pages and the donut stay shut.
#include "platform/driver/demo.h"

using tinsel::DemoRule;
using tinsel::DemoTable;

TINSEL_DEMO_TABLE(KitchenSplash) {
    DemoTable t;
    t.scene = "KitchenSplash";
    t.avoid = {"Policy_Button"};
    t.rules = {DemoRule::tap("Agree_Button")};
    return t;
}

TINSEL_DEMO_TABLE(MainMenu) {
    DemoTable t;
    t.scene = "MainMenu";
    t.door = "Kitchens_Door";
    t.home = "Home_Button";
    t.avoid = {"Privacy_Button", "*_Switch"};
    t.rules = {DemoRule::tap("Kitchens_Button")};
    return t;
}

TINSEL_DEMO_TABLE(SelectionBurger) {
    DemoTable t;
    t.scene = "SelectionBurger";
    t.door = "Kitchens_Door";
    t.avoid = {"Home_Button", "Privacy_Button", "Rate_Button", "More_Button", "CloseLevels"};
    t.rules = {DemoRule::tap("burger_1"), DemoRule::tap("Fish_1"), DemoRule::tap("pizza_1"),
               DemoRule::choose("BurgerBtn", "burger"), DemoRule::choose("FishBtn", "fish"),
               DemoRule::choose("PizzaBtn", "pizza")};
    return t;
}
