/*
 * Plays the dress-up scene through taps and checks what the figure ends up wearing. The look in
 * Christmas_GameManager and the lock keys in the settings have to be there before the scene loads,
 * so they go in through the fixture's setup function. A category button then opens a panel, and a
 * tap on an item puts a piece into the figure's container of that kind. Once the fifth kind has
 * been tried, main_helper is set and the final buttons slide in.
 */
#include <gtest/gtest.h>

#include "makeover/Christmas_Dressup_Script.h"
#include "makeover_fixture.h"
#include "platform/services/pages.h"
#include "platform/services/settings.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {
constexpr int dressup = 6;

// Waits 0.2 * 60 = 12 frames after opening the panel, so the item is tapped early in the list's
// scroll and not at its end.
void choose(MakeoverFixture& f, const std::string& button, const std::string& item) {
    f.tap(button);
    f.wait(0.2);
    f.tap(item);
}
}  // namespace

TEST(Dressup, TheFigureWearsTheRecordedLookAndKeepsItsOwnWhereNothingMatches) {
    {
        // The first game lives in its own block, so it is destroyed before the second one is made.
        MakeoverFixture f(dressup);
        for (const char* layer : {"Character_Blushon", "Character_Lips", "Character_Lens",
                                  "Character_Earings", "Character_Necklace"})
            EXPECT_FALSE(f.obj(layer).active_self()) << layer << ": no makeup chosen in this run";
        EXPECT_TRUE(f.obj("Character_Hair").sprite()->enabled);
    }
    MakeoverFixture f(dressup, [](Game&) {
        auto& look = Christmas_GameManager::Instance();
        look.lips_name = "lips-glitter-rose";
        look.earing_name = "earing-heart";
        look.lens_name = "eye-lens-nothing";
    });
    EXPECT_EQ(f.obj("Character_Lips").sprite()->sprite_name(), "lips-glitter-rose");
    EXPECT_TRUE(f.obj("Character_Lips").active_in_hierarchy());
    EXPECT_EQ(f.obj("Character_Earings").sprite()->sprite_name(), "earing-heart");
    EXPECT_FALSE(f.obj("Character_Lens").active_self()) << "a name that matches nothing leaves the layer be";
    EXPECT_EQ(f.errors(), 0);
}

TEST(Dressup, EachKindIsWornOnceTheNewestStaying) {
    MakeoverFixture f(dressup);
    // The path names the parent because the panel's list is also called Dress_Container; this one
    // holds what the figure wears.
    SceneObject& dresses = f.obj("Character/Dress_Container");
    f.tap("Dress_Button");
    f.wait(0.2);
    f.tap("Dress_Container/red");
    // A tap takes only two frames, so the red dress is still held when the green one arrives. The
    // figure's own dress also stays enabled until the landing, which keeps her dressed meanwhile.
    f.tap("Dress_Container/green");
    EXPECT_EQ(dresses.child_count(), 2u) << "the old dress stays until the new one has landed";
    EXPECT_TRUE(f.obj("Character_Dress").sprite()->enabled);
    f.wait(0.5);
    ASSERT_EQ(dresses.child_count(), 1u);
    EXPECT_EQ(dresses.child(0)->sprite()->sprite_name(), "dress-green");
    EXPECT_EQ(dresses.child(0)->sprite()->order, 7);
    EXPECT_NEAR(dresses.child(0)->local_position().y, -0.719, 1e-9);
    EXPECT_EQ(dresses.child(0)->local_scale().x, 1);
    EXPECT_FALSE(f.obj("Character_Dress").sprite()->enabled);
    EXPECT_EQ(f.obj("Dress_Scroll/Dress_Container").child_count(), 5u)
        << "the panel's list of the same name is untouched";

    for (const char* kind : {"Scarf", "Cap"}) {
        SCOPED_TRACE(kind);
        std::string k = kind;
        f.tap(k + "_Button");
        f.wait(0.2);
        SceneObject& holder = f.obj("Character/" + k + "_Container");
        SceneObject& list = f.obj(k + "_Scroll/" + k + "_Container");
        // Unlike a dress, a scarf or cap replaces the old one at once: the count is already 1
        // after each tap, with no wait for a landing. The part #0 to #2 of the path picks a list
        // item by its position.
        for (int i = 0; i < 3; ++i) {
            f.tap(k + "_Scroll/" + k + "_Container/#" + std::to_string(i));
            f.frames(1);
            EXPECT_EQ(holder.child_count(), 1u);
        }
        // The last tap was on item 2, so its name with the kind's prefix is expected: an item
        // named crown would give cap-crown.
        EXPECT_EQ(holder.child(0)->sprite()->sprite_name(),
                  std::string(list.child(2)->name()).insert(0, k == "Cap" ? "cap-" : "scarf-"));
    }
    EXPECT_EQ(f.errors(), 0);
}

TEST(Dressup, TheFinalButtonsComeOnlyWhenEveryKindHasBeenTriedCapIncluded) {
    MakeoverFixture f(dressup);
    auto& s = f.script<Christmas_Dressup_Script>();
    // Four of the five kinds, with the cap left for last, so the checks after the wait show that
    // four are not enough.
    choose(f, "Dress_Button", "Dress_Container/blue");
    choose(f, "Hair_Button", "Hair_Container/bun");
    choose(f, "Scarf_Button", "Scarf_Container/green");
    choose(f, "Shoes_Button", "Shoes_Container/pink");
    f.wait(1);
    EXPECT_FALSE(s.main_helper);
    EXPECT_NEAR(f.obj("Rate").local_position().x, 10, 1e-9);
    choose(f, "Cap_Button", "Cap_Container/crown");
    f.frames(1);
    EXPECT_TRUE(s.main_helper);
    f.wait(0.4);
    for (const char* b : {"Home", "Replay", "Rate", "More"})
        EXPECT_NEAR(f.obj(b).local_position().x, 3.98, 1e-9) << b;
    EXPECT_FALSE(f.obj("Canvas/Cap_Panel").active_self());
    f.wait(1.5);
    auto& pages = dynamic_cast<RecordingPageOpener&>(f.game.pages());
    // A page button first opens the grown-ups' gate; the page is recorded once the gate's digits
    // have been tapped, and the scene stays Dressup.
    f.tap("Rate");
    f.pass_gate();
    f.tap("More");
    f.pass_gate();
    ASSERT_EQ(pages.opened.size(), 2u);
    EXPECT_EQ(pages.opened[0], f.game.page_addresses().get("store"));
    EXPECT_EQ(pages.opened[1], f.game.page_addresses().get("developer"));
    EXPECT_EQ(f.game.scene().name(), "Dressup");
    f.tap("Home");
    f.frames(1);
    EXPECT_EQ(Christmas_GameManager::Instance().scene_name, "home");
    EXPECT_EQ(f.game.scenes().current_index(), 2);
}

TEST(Dressup, ALockedPieceOpensFromItsStoredKeyOrAWatchedVideoOnly) {
    // The lock key is the container's name followed by the item's. Curly hair therefore starts
    // open, while the gold shoes, with no key stored, start locked.
    MakeoverFixture f(dressup, [](Game& g) { g.settings().set_int("Hair_Containercurly", 1); });
    EXPECT_TRUE(f.obj("Hair_Container/curly").button()->enabled);
    EXPECT_FALSE(f.obj("Hair_Container/curly/Lock").active_self());
    SceneObject& shoes = f.obj("Shoes_Container/gold");
    EXPECT_FALSE(shoes.button()->enabled);
    f.tap("Shoes_Button");
    f.wait(1.6);
    f.tap("Shoes_Container/gold");
    f.play_reward_card();
    EXPECT_EQ(f.ads().rewarded_count, 1);
    EXPECT_EQ(f.obj("Character/Shoes_Container").child_count(), 0u) << "nothing worn without the video";
    ASSERT_TRUE(f.ads().finish_rewarded(true));
    f.frames(1);
    EXPECT_EQ(f.game.settings().get_int("Shoes_Containergold"), 1);
    // The finished video only unlocks the shoes and stores the key; it takes this second tap to
    // put them on.
    f.tap("Shoes_Container/gold");
    f.wait(0.4);
    EXPECT_EQ(f.obj("Character/Shoes_Container/#0").sprite()->sprite_name(), "shoes-gold");
    EXPECT_EQ(f.errors(), 0);
}
