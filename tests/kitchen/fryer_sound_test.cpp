#include <gtest/gtest.h>

#include <string>

#include "kitchen_game.h"

using namespace tinsel;

namespace {

unsigned sizzles(KitchenGame& k) { return k.obj("s_fry").sound()->serial; }

}  // namespace

// Every fryer of every kitchen sizzles once for each piece put on it, however it cooks (a fried
// piece, one that pops up anew when grilled, the sausage, the pizza that keeps its picture).
TEST(FryerSound, EachPiecePutOnSizzlesOnceThroughItsCook) {
    struct Case { const char* scene; const char* button; const char* cooked; };
    const Case cases[] = {
        {"DonutKitchen", "DonutButton", "Fried"},
        {"Burger", "ChickenButton", "Fill-Chicken-Piece"},
        {"Burger", "PattyButton", "meat-cooked"},
        {"Burger", "SausageButton", "susage-cooked"},
        {"FishKitchen", "FishButton", "fh"},
        {"FishKitchen", "SteakButton", "st"},
        {"PizzaKitchen", "FishButton", "PizzaBaked"},
        {"PizzaKitchen", "SteakButton", "st"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        KitchenGame k(c.scene, "");
        k.customers().cancel_invoke("CallCustomer");
        const unsigned before = sizzles(k);
        k.tap(c.button);
        k.run(0.5);
        EXPECT_EQ(sizzles(k) - before, 1u) << "as it goes on";
        k.tap(c.button);  // a second piece on the next fryer
        k.run(4);
        EXPECT_EQ(k.sprite("Grill1"), c.cooked);
        EXPECT_EQ(k.sprite("Grill2"), c.cooked);
        EXPECT_EQ(sizzles(k) - before, 2u) << "and nothing more as they cook";
        EXPECT_EQ(k.game->log().error_count(), 0);
    }
}
