/*
 * Plays the makeup table through its category buttons, from the panel each one opens to the layer
 * on the face. A button also sends the camera to its feature, and a tapped item changes the
 * figure's sprite and the name kept in Christmas_GameManager. A locked item first goes through the
 * reward card and a watched video, which stores a 1 in the settings. Once nine features are done,
 * main_helper is set and Next slides in. Lists scroll by themselves after opening, so several
 * tests wait 1.6 seconds for the end of the list before tapping an item.
 */
#include <gtest/gtest.h>

#include "makeover/Christmas_Makeup_Script.h"
#include "makeover_fixture.h"
#include "platform/services/settings.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {
constexpr int makeup = 5;
// Runs parallel to panel_names: the button at index i must open the panel at index i, so an entry
// added or moved in one list has to be matched in the other.
const char* const category_buttons[] = {
    "Blushon_Button", "Earing_Button",       "Lens_Button",     "Eyebrow_Button", "Eyelash_Button",
    "Lips_Button",    "Glitter_Lips_Button", "Necklace_Button", "Sticker_Button", "Eyeshade_Button"};
const char* const panel_names[] = {"Blushon_Panel", "Earing_Panel",  "Lens_Panel",         "Eyebrow_Panel",
                                   "Eyelash_Panel", "Lips_Panel",    "Glitter_Lips_Panel", "Necklace_Panel",
                                   "Sticker_Panel", "Eyeshade_Panel"};

// Counts the open panels. `which` receives the name of the last open one in panel_names order and
// is left as it was when none is open, so it is only telling when the count is 1.
int open_panels(MakeoverFixture& f, std::string* which = nullptr) {
    int n = 0;
    for (const char* p : panel_names)
        if (f.obj(std::string("Canvas/") + p).active_self()) {
            ++n;
            if (which) *which = p;
        }
    return n;
}

// Opens a category and taps one of its items once the list has scrolled to its end.
void choose(MakeoverFixture& f, const std::string& button, const std::string& item) {
    f.tap(button);
    f.wait(1.6);
    f.tap(item);
}
}  // namespace

TEST(Makeup, EachCategoryOpensItsOwnPanelOnlyEvenWhenTappedTwice) {
    MakeoverFixture f(makeup);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(category_buttons[i]);
        // The panel of the previous round is never closed by the test, so a count of 1 shows that
        // opening one category closes the other. The second tap shows that the button does not
        // toggle its panel shut.
        f.tap(category_buttons[i]);
        f.tap(category_buttons[i]);
        std::string open;
        EXPECT_EQ(open_panels(f, &open), 1);
        EXPECT_EQ(open, panel_names[i]);
    }
    f.wait(1.6);
    EXPECT_EQ(f.obj("Eyeshade_Scroll").scroll_view()->position, 0) << "the list has scrolled to its end";
    f.tap("Eyeshade_Close");
    EXPECT_EQ(open_panels(f), 0);
    // Opened again, the list starts from the top at once, so its first items can be tapped.
    f.tap("Eyeshade_Button");
    EXPECT_EQ(f.obj("Eyeshade_Scroll").scroll_view()->position, 1);
    f.tap("EyeShadow_Container/pink");
    EXPECT_EQ(f.obj("Character_EyeShadow").sprite()->sprite_name(), "Eye-Shadow-pink");
    EXPECT_EQ(f.errors(), 0);
}

TEST(Makeup, TheZoomSettlesOneStepPastTheLevelOfTheLastFocus) {
    struct Case {
        std::vector<const char*> taps;  ///< category buttons
        double gap;                     ///< seconds between taps
        double level;
        Vec2 at;
        bool from_below;
    };
    // from_below tells from which side the zoom reaches its level, and so on which side it may
    // overshoot by up to 0.05. Lips then Blushon goes from 4.0 down to 2.8 and may end between
    // 2.75 and 2.8; a double Lips climbs to 4.0 and may end between 4.0 and 4.05.
    const Case cases[] = {
        // A double tap: the second press's zoom steps do not add to the first's.
        {{"Lips_Button", "Lips_Button"}, 0, 4.0, {2.05, -0.51}, true},
        {{"Lens_Button", "Eyebrow_Button", "Eyelash_Button"}, 0, 3.0, {1.8, 0.94}, true},
        {{"Lips_Button", "Lips_Button"}, 0.3, 4.0, {2.05, -0.51}, true},
        {{"Lips_Button", "Blushon_Button"}, 0.3, 2.8, {1.74, 0.03}, false},
        {{"Blushon_Button", "Lips_Button", "Lens_Button"}, 0.3, 3.0, {1.8, 0.94}, false},
        {{"Necklace_Button", "Earing_Button"}, 0.3, 2.3, {1.7, 0.25}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps.back());
        MakeoverFixture f(makeup);
        for (const char* b : c.taps) {
            f.tap(b);
            // A gap of 0 ticks no frames, so the next press comes while the zoom of the one before
            // is still running.
            f.wait(c.gap);
        }
        f.wait(2);
        if (c.from_below) {
            EXPECT_GE(f.zoom(), c.level - 1e-6);
            EXPECT_LE(f.zoom(), c.level + 0.05 + 1e-6);
        } else {
            EXPECT_LE(f.zoom(), c.level + 1e-6);
            EXPECT_GE(f.zoom(), c.level - 0.05 - 1e-6);
        }
        Vec3 cam = f.game.scene().camera_object()->local_position();
        EXPECT_NEAR(cam.x, c.at.x, 1e-6);
        EXPECT_NEAR(cam.y, c.at.y, 1e-6);
    }
}

TEST(Makeup, ALockedItemAsksForAVideoAndAnAbandonedOneChangesNothing) {
    MakeoverFixture f(makeup);
    auto& s = f.script<Christmas_Makeup_Script>();
    f.tap("Blushon_Button");
    f.wait(1.6);
    SceneObject& berry = f.obj("Blushon_Container/berry");
    EXPECT_FALSE(berry.button()->enabled);
    f.tap("Blushon_Container/berry");  // the badge covers the whole item
    EXPECT_EQ(f.ads().rewarded_count, 0) << "a lock opens the reward card, no video yet";
    f.play_reward_card();
    EXPECT_EQ(f.ads().rewarded_count, 1);
    EXPECT_FALSE(f.obj("Character_Blushon").sprite()->enabled) << "nothing worn without the video";
    // Passing false stands for a video that was not watched to the end. The lock, its badge, the
    // stored key and the recorded look must then be as they were before the tap.
    ASSERT_TRUE(f.ads().finish_rewarded(false));
    f.frames(1);
    EXPECT_FALSE(berry.button()->enabled);
    EXPECT_TRUE(berry.child(0)->active_in_hierarchy());
    EXPECT_EQ(berry.child(0)->local_scale().x, 1);
    EXPECT_EQ(f.game.settings().get_int("Blushon_Containerberry"), 0);
    EXPECT_FALSE(s.blushon_helper);
    EXPECT_TRUE(Christmas_GameManager::Instance().blushon_name.empty());
    // Tried again and watched: exactly this item opens, and is worn at the next tap.
    f.tap("Blushon_Container/berry");
    f.play_reward_card();
    ASSERT_TRUE(f.ads().finish_rewarded(true));
    f.frames(1);
    EXPECT_TRUE(berry.button()->enabled);
    EXPECT_EQ(f.game.settings().get_int("Blushon_Containerberry"), 1);
    EXPECT_FALSE(f.obj("Lens_Container/ice").button()->enabled);
    f.tap("Blushon_Container/berry");
    // The count is still 2 from the two videos asked for above, so wearing the opened item does
    // not ask for a third.
    EXPECT_EQ(f.ads().rewarded_count, 2);
    EXPECT_EQ(f.obj("Character_Blushon").sprite()->sprite_name(), "blush-on-berry");
    EXPECT_EQ(f.errors(), 0);
}

TEST(Makeup, OnlyAStoredOneOpensALockedItemOnEntry) {
    // Only exactly 1 opens the lock. The values 2 and -1 would also pass as true in a plain
    // non-zero test, yet must leave the button disabled and the badge showing.
    for (int stored : {0, 1, 2, -1}) {
        SCOPED_TRACE(stored);
        MakeoverFixture f(makeup,
                          [stored](Game& g) { g.settings().set_int("Necklace_Containercandy", stored); });
        SceneObject& candy = f.obj("Necklace_Container/candy");
        EXPECT_EQ(candy.button()->enabled, stored == 1);
        EXPECT_EQ(candy.child(0)->active_self(), stored != 1);
        EXPECT_FALSE(f.obj("Blushon_Container/berry").button()->enabled) << "other locks stay";
    }
}

// There are ten categories but nine features, since Lips and Glitter_Lips both fill Character_Lips
// and lips_name. Eight features are chosen first to show that the table is not finished without
// the lips.
TEST(Makeup, NineFeaturesFinishTheTableEitherLipstickCountingForTheLips) {
    MakeoverFixture f(makeup);
    auto& s = f.script<Christmas_Makeup_Script>();
    choose(f, "Blushon_Button", "Blushon_Container/rose");
    choose(f, "Earing_Button", "Earing_Container/heart");
    choose(f, "Lens_Button", "Lens_Container/green");
    choose(f, "Eyebrow_Button", "EyeBrow_Container/black");
    choose(f, "Eyelash_Button", "EyeLash_Container/long");
    choose(f, "Necklace_Button", "Necklace_Container/star");
    choose(f, "Sticker_Button", "Sticker_Container/heart");
    choose(f, "Eyeshade_Button", "EyeShadow_Container/gold");
    f.frames(2);
    EXPECT_FALSE(s.main_helper) << "the lips are still to do";
    // A second earring pair replaces the first before it flies in.
    f.tap("Earing_Button");
    f.wait(1.6);
    f.tap("Earing_Container/pearl");
    f.frames(1);
    // The heart pair chosen earlier has to be gone one frame after the tap, and Obj_1 has to point
    // at the new pair, not at the removed one.
    EXPECT_EQ(f.obj("Earing_Cont").child_count(), 1u);
    EXPECT_EQ(f.obj("Earing_Cont/#0").sprite()->sprite_name(), "earing-pearl");
    EXPECT_EQ(s.Obj_1.get(), f.obj("Earing_Cont/#0").handle().get());

    choose(f, "Glitter_Lips_Button", "Glitter_Lips_Container/ruby");
    f.frames(1);
    EXPECT_TRUE(s.main_helper);
    EXPECT_EQ(Christmas_GameManager::Instance().lips_name, "lips-glitter-ruby");
    f.wait(0.4);
    EXPECT_NEAR(f.obj("Next").local_position().x, 4.13, 1e-9);
    // Finishing the table also closes the panel the last item was chosen from.
    EXPECT_EQ(open_panels(f), 0);
    // A plain lipstick afterwards takes the same layer and field.
    choose(f, "Lips_Button", "Lips_Container/plum");
    EXPECT_EQ(f.obj("Character_Lips").sprite()->sprite_name(), "lips-plum");
    EXPECT_EQ(Christmas_GameManager::Instance().lips_name, "lips-plum");
    EXPECT_EQ(f.errors(), 0);
}
