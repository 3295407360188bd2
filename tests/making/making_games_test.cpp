#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "making/Blushon_Making.h"
#include "making/BowlMixingAnimation.h"
#include "making/Drag.h"
#include "making/EyeShade_Making.h"
#include "making/IngredientDrag.h"
#include "making/Lipstick_Making_Script.h"
#include "making/Mascara_Making_Script.h"
#include "making/Nail_Polish_Script.h"
#include "pointer_rig.h"
#include "platform/game/game.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tweens.h"
#include "shell/BlinkAnimation.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {

// Plays a real making scene (or the bowl fixture) through the normal pointer input.
class Rig : public PointerRig {
public:
    explicit Rig(const std::string& scene, const char* content = "content") : PointerRig(content) {
        load(scene, 1);
    }

    template <class T>
    T& script(const std::string& name) { return *o(name).get<T>(); }

    void tap(const std::string& name) {
        press(o(name).hitbox_rect().centre());
        release();
    }
    // Presses the object, carries it so that its own position lands on `to`, lets go.
    void drag(const std::string& name, Vec2 to) {
        Vec2 grip = o(name).hitbox_rect().centre();
        Vec2 offset = o(name).position().xy() - grip;
        press(grip);
        for (int i = 1; i <= 8; ++i) move(grip + (to - offset - grip) * (i / 8.0));
        release();
    }
};

struct FirstIngredient {
    const char* scene;
    const char* object;
    const char* indicator;
    const char* tween_id;
    double arrives;  // seconds until it is offered
};

}  // namespace

// Let go anywhere but over the bowl, each game's first ingredient goes straight back to where
// it was picked up, its indicator shown and bouncing again, and it can be picked up again.
TEST(MakingGames, MissedDropReturnsWithItsIndicator) {
    const FirstIngredient cases[] = {
        {"Lipstick_Making", "Glycerine", "Glycerine_Ind", "gl_ind", 1.6},
        {"Mascara_Making", "Coconut_Oil", "Coconut_Oil_Ind", "co_ind", 1.7},
        {"Blushon_Making", "Wax", "Wax_Ind", "wax_ind", 1.7},
        {"EyeShade_Making", "Powder", "Powder_Ind", "powder_ind", 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Rig rig(c.scene);
        rig.wait(c.arrives);
        Vec3 rest = rig.o(c.object).position();
        ASSERT_NE(IngredientDrag::on(rig.o(c.object)), nullptr);
        rig.press(rig.o(c.object).hitbox_rect().centre());
        EXPECT_FALSE(rig.o(c.indicator).sprite()->enabled);
        rig.move({-4.5, 2.5});
        rig.release();
        EXPECT_NEAR(rig.o(c.object).position().x, rest.x, 1e-9);
        EXPECT_NEAR(rig.o(c.object).position().y, rest.y, 1e-9);
        EXPECT_TRUE(rig.o(c.indicator).sprite()->enabled);
        EXPECT_TRUE(rig.game().scene().tweens().is_tweening(c.tween_id));
        EXPECT_NE(IngredientDrag::on(rig.o(c.object)), nullptr);
        EXPECT_TRUE(rig.o(c.object).hitbox());
        // Still takes a real drop afterwards.
        rig.drag(c.object, {0.2, 0});
        EXPECT_EQ(IngredientDrag::on(rig.o(c.object)), nullptr);
        EXPECT_EQ(rig.errors(), 0);
    }
}

// Until the last ingredient is in, the spoon is not the child's: moving it counts nothing.
TEST(MakingGames, StirringBeforeTheLastIngredientDoesNothing) {
    struct Case {
        const char* scene;
        int (*strokes)(Rig&);
    };
    const Case cases[] = {
        {"Nail_Polish_Making", [](Rig& r) { return r.script<Nail_Polish_Script>("Nail_Polish_Script").a; }},
        {"Lipstick_Making", [](Rig& r) { return r.script<Lipstick_Making_Script>("Lipstick_Making_Script").a; }},
        {"Mascara_Making", [](Rig& r) { return r.script<Mascara_Making_Script>("Mascara_Making_Script").a; }},
        {"Blushon_Making", [](Rig& r) { return r.script<Blushon_Making>("Blushon_Making").a; }},
        {"EyeShade_Making", [](Rig& r) { return r.script<EyeShade_Making>("EyeShade_Making").a; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Rig rig(c.scene);
        rig.wait(2);
        SceneObject& spoon = rig.o("Spoon");
        for (int i = 0; i < 40; ++i) {
            spoon.set_position({i % 2 ? 1.0 : -0.2, -0.5, 0});
            rig.tick();
        }
        EXPECT_EQ(c.strokes(rig), 0);
        EXPECT_EQ(IngredientDrag::on(spoon), nullptr);
        rig.press({0.5, -0.3});
        rig.release();
        EXPECT_EQ(c.strokes(rig), 0);
    }
}

// Mascara's first spoon, once its stirring is over, stirs nothing into the second count.
TEST(MakingGames, MascaraFirstSpoonIsDoneAfterItsStirring) {
    Rig rig("Mascara_Making");
    auto& m = rig.script<Mascara_Making_Script>("Mascara_Making_Script");
    rig.wait(1.7);
    for (const char* ingredient : {"Coconut_Oil", "Butter", "Wax", "Plate", "Water_Jug"}) {
        rig.drag(ingredient, {0.2, 0});
        rig.wait(4);
    }
    ASSERT_TRUE(m.spoon_helper);
    rig.press(rig.o("Spoon").hitbox_rect().centre());
    for (int i = 0; i < 65; ++i) {
        rig.move({1, 0.1});
        rig.move({-0.1, 0.1});
    }
    rig.release();
    EXPECT_EQ(m.a, 130);
    EXPECT_FALSE(m.spoon_helper);
    EXPECT_TRUE(m.mix_helper);
    EXPECT_FALSE(m.spoon_helper2);
    SceneObject& spoon = rig.o("Spoon");
    for (int i = 0; i < 20; ++i) {
        spoon.set_position({i % 2 ? 1.0 : -0.2, -0.5, 0});
        rig.tick();
    }
    EXPECT_EQ(m.a, 130);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(rig.errors(), 0);
}

// The oven door takes each press once, and only in its phase: tapped twice to open, tapped
// while the bowl is on its way in or the wax melts, called twice by its handler.
TEST(MakingGames, OvenDoorTappedTwice) {
    Rig rig("Blushon_Making");
    auto& b = rig.script<Blushon_Making>("Blushon_Making");
    rig.wait(1.7);
    rig.drag("Wax", {0.2, 0});
    rig.wait(4.3);
    ASSERT_TRUE(rig.o("Oven_Door").button()->enabled);

    rig.tap("Oven_Door");
    rig.tap("Oven_Door");
    b.oven_door_btn1();
    b.oven_door_btn3();
    rig.wait(0.8);
    EXPECT_NEAR(rig.o("Oven_Door").rotation().x, 140, 1e-6);
    EXPECT_EQ(rig.o("Bowl").behaviours().size(), 1u);
    EXPECT_FALSE(rig.o("Oven_Door").button()->enabled);

    // Not yet: the bowl is still outside.
    rig.tap("Oven_Door");
    b.oven_door_btn2();
    rig.wait(0.6);
    EXPECT_NEAR(rig.o("Oven_Door").rotation().x, 140, 1e-6);

    rig.drag("Bowl", {2.5, -0.5});
    rig.wait(0.6);
    ASSERT_TRUE(rig.o("Oven_Door").button()->enabled);
    rig.tap("Oven_Door");
    rig.tap("Oven_Door");
    rig.wait(1);
    EXPECT_NEAR(rig.o("Oven_Door").rotation().x, 0, 1e-6);
    // Baking: the light blinks, the door stays shut however it is pressed.
    EXPECT_NE(rig.o("Oven_Light").get<BlinkAnimation>(), nullptr);
    rig.tap("Oven_Door");
    b.oven_door_btn3();
    rig.wait(0.5);
    EXPECT_NEAR(rig.o("Oven_Door").rotation().x, 0, 1e-6);
    rig.wait(1.6);
    EXPECT_EQ(rig.o("Oven_Light").get<BlinkAnimation>(), nullptr);
    EXPECT_NEAR(rig.o("Melt_Wax").sprite()->tint.a, 1, 1e-6);

    rig.tap("Oven_Door");
    rig.tap("Oven_Door");
    rig.wait(3);
    EXPECT_NEAR(rig.o("Bowl").local_position().x, 0, 1e-6);
    EXPECT_NEAR(rig.o("Oven").local_position().x, 7.57, 1e-6);
    EXPECT_NE(IngredientDrag::on(rig.o("Coconut_Oil")), nullptr);
    EXPECT_EQ(rig.errors(), 0);
}

namespace {

// The four games with a colour bar, played up to the bar's arrival.
struct ColourGame {
    const char* scene;
    const char* script;
    const char* drag_type;
    double bar_arrives;
    void (*prepare)(Rig&);
    const char* first;
    const char* second;
    const char* after_colour;  // slid in and offered once the colour has poured
    double after_arrives;      // seconds from the colour's drop
};

const ColourGame colour_games[] = {
    {"Nail_Polish_Making", "Nail_Polish_Script", "Nail_Polish_Drag", 1.7, [](Rig&) {}, "Red", "Blue",
     "Water_Bottle", 4.1},
    {"Lipstick_Making", "Lipstick_Making_Script", "Lipstick_Making_Drag", 1.6,
     [](Rig& r) {
         r.drag("Glycerine", {0.2, 0});
         r.wait(4.2);
         r.drag("Oil_Bottle", {0.2, 0});
         r.wait(4);
     },
     "Purple", "Orange", "Spoon", 4.1},
    {"Blushon_Making", "Blushon_Making", "Blushon_Making_Drag", 1.7,
     [](Rig& r) {
         r.drag("Wax", {0.2, 0});
         r.wait(4.3);
         r.tap("Oven_Door");
         r.wait(0.8);
         r.drag("Bowl", {2.5, -0.5});
         r.wait(0.6);
         r.tap("Oven_Door");
         r.wait(3.2);
         r.tap("Oven_Door");
         r.wait(3);
         r.drag("Coconut_Oil", {0.2, 0});
         r.wait(4);
         r.drag("Oil_Bottle", {0.2, 0});
         r.wait(4);
     },
     "Green", "Pink", "Spoon", 4.5},
    {"EyeShade_Making", "EyeShade_Making", "EyeShade_Making_Drag", 1.2,
     [](Rig& r) {
         r.drag("Powder", {0.2, 0});
         r.wait(4);
     },
     "Red", "Yellow", "Spoon", 4.1},
};

MakingGame& making_game(Rig& rig, const char* script) {
    auto* game = dynamic_cast<MakingGame*>(rig.o(script).behaviours().front().get());
    if (!game) throw std::runtime_error(std::string(script) + " is not a making game");
    return *game;
}

// Live drag controllers on the object.
int controllers(const SceneObject& o) {
    int n = 0;
    for (auto& b : o.behaviours())
        if (!b->removed() && dynamic_cast<IngredientDrag*>(b.get())) ++n;
    return n;
}

}  // namespace

// A second colour tapped while the first bottle is still sliding in wins outright: the first
// goes back off without a controller or a shown indicator, and the choice is the second.
TEST(MakingGames, ColourChangedDuringItsSlide) {
    for (const auto& c : colour_games) {
        SCOPED_TRACE(c.scene);
        Rig rig(c.scene);
        rig.wait(c.bar_arrives);
        c.prepare(rig);
        std::string first = std::string(c.first) + "_Bottle", second = std::string(c.second) + "_Bottle";
        rig.tap(std::string(c.first) + "_Button");
        rig.wait(0.4);  // the first bottle is on its way in
        rig.tap(std::string(c.second) + "_Button");
        rig.wait(1);
        EXPECT_EQ(making_game(rig, c.script).color_name, c.second);
        EXPECT_NEAR(rig.o(first).local_position().x, -6.16, 1e-6);
        EXPECT_EQ(IngredientDrag::on(rig.o(first)), nullptr);
        EXPECT_FALSE(rig.o(first + "_Ind").sprite()->enabled);
        EXPECT_NEAR(rig.o(second).local_position().x, -3.31, 1e-6);
        EXPECT_NE(IngredientDrag::on(rig.o(second)), nullptr);
        EXPECT_TRUE(rig.o(second + "_Ind").sprite()->enabled);
        EXPECT_EQ(rig.errors(), 0);
    }
}

// The first bottle, offered and then replaced by another colour, is grabbed as it slides off
// and dropped over the bowl, soon or only once the second is offered: it is no longer the
// child's, so nothing pours; it carries on leaving, the second is offered, pours once, and
// everything after it has exactly one controller.
TEST(MakingGames, LeavingBottleIsNotPoured) {
    for (const auto& c : colour_games) {
        for (double held : {0.3, 1.0}) {
            SCOPED_TRACE(std::string(c.scene) + " held " + std::to_string(held));
            Rig rig(c.scene);
            rig.wait(c.bar_arrives);
            c.prepare(rig);
            std::string first = std::string(c.first) + "_Bottle", second = std::string(c.second) + "_Bottle";
            rig.tap(std::string(c.first) + "_Button");
            rig.wait(0.7);
            ASSERT_EQ(controllers(rig.o(first)), 1);
            rig.tap(std::string(c.second) + "_Button");
            rig.press(rig.o(first).hitbox_rect().centre());
            rig.wait(0.4);
            rig.move({-0.3, 0.2});
            rig.wait(held);
            rig.release();
            rig.wait(0.5);
            MakingGame& game = making_game(rig, c.script);
            EXPECT_NEAR(rig.o(first).local_position().x, -6.16, 1e-6);
            EXPECT_NEAR(rig.o(first).local_position().y, -1.23, 1e-6);
            EXPECT_EQ(controllers(rig.o(first)), 0);
            EXPECT_TRUE(rig.o(first).hitbox());
            EXPECT_NEAR(rig.o(first).rotation().z, 0, 1e-6);
            EXPECT_EQ(game.color_name, c.second);
            EXPECT_NEAR(rig.o("Bar").local_position().x, 4.24, 1e-6);

            EXPECT_NEAR(rig.o(second).local_position().x, -3.31, 1e-6);
            EXPECT_EQ(controllers(rig.o(second)), 1);
            EXPECT_TRUE(rig.o(second + "_Ind").sprite()->enabled);
            EXPECT_TRUE(rig.game().scene().tweens().is_tweening(
                rig.o(second).get<IngredientDrag>()->table().row(second)->tween_id));

            rig.drag(second, {-0.3, 0.2});
            EXPECT_EQ(controllers(rig.o(second)), 0);
            rig.wait(c.after_arrives);
            EXPECT_EQ(game.color_name, c.second);
            EXPECT_EQ(controllers(rig.o(c.after_colour)), 1);
            rig.game().scene().for_each([&](SceneObject& o) {
                EXPECT_EQ(controllers(o), o.name() == c.after_colour ? 1 : 0) << o.name();
            });
            EXPECT_EQ(rig.errors(), 0);
        }
    }
}

// The bowl animation on its fixture scene, its operations bound to buttons there.
TEST(BowlMixingAnimation, StepsFramesOnceStartedAndCompletesOnlyAfterTheLast) {
    Rig rig("Bowl_Mixing_Fixture", "tests/fixtures/making");
    auto& anim = rig.script<BowlMixingAnimation>("Bowl");
    EXPECT_EQ(anim.limit, 3);
    EXPECT_TRUE(anim.Flag);

    // Started twice: still one frame per interval.
    rig.tap("Start_Button");
    rig.tap("Start_Button");
    EXPECT_FALSE(anim.Flag);
    rig.wait(0.55);
    EXPECT_EQ(anim.counterOfLimit, 1);
    EXPECT_EQ(rig.o("Mixture").sprite()->asset, "Mix/F1");
    EXPECT_NEAR(rig.o("Mixture").sprite()->tint.a, 1, 1e-6);
    // The wobble: mirrored half a second after the frame, back half a second later.
    rig.wait(0.5);
    EXPECT_EQ(anim.counterOfLimit, 2);
    EXPECT_TRUE(rig.o("Mixture").sprite()->mirror_x);

    // Too early: not every frame has shown, and the press is not remembered.
    rig.tap("Complete_Button");
    rig.tap("Stop_Button");
    rig.wait(3);
    EXPECT_EQ(anim.counterOfLimit, 2);
    EXPECT_NE(rig.o("Bowl").get<Drag>(), nullptr);
    EXPECT_NEAR(rig.o("Next_Thing").local_position().x, 8, 1e-9);
    EXPECT_FALSE(rig.o("Mixture").sprite()->mirror_x);

    // Started again: it goes on from the next frame.
    rig.tap("Start_Button");
    rig.wait(0.55);
    EXPECT_EQ(anim.counterOfLimit, 3);
    EXPECT_EQ(rig.o("Mixture").sprite()->asset, "Mix/F3");
    rig.wait(1);
    EXPECT_EQ(anim.counterOfLimit, 3);

    rig.tap("Complete_Button");
    EXPECT_EQ(rig.o("Bowl").get<Drag>(), nullptr);
    rig.wait(2.6);
    EXPECT_NEAR(rig.o("Bowl").position().x, 20, 1e-6);
    EXPECT_NEAR(rig.o("Bowl").position().y, -1, 1e-6);
    EXPECT_GT(rig.o("Next_Thing").local_position().x, 2);  // set off half a second later
    rig.wait(0.5);
    EXPECT_NEAR(rig.o("Next_Thing").local_position().x, 1.5, 1e-6);
    EXPECT_EQ(rig.errors(), 0);
}

TEST(BowlMixingAnimation, WithNoFramesCompletesAtOnceAndShakesOnRequest) {
    Rig rig("Bowl_Mixing_Fixture", "tests/fixtures/making");
    rig.tap("Empty_Complete_Button");
    rig.wait(2.6);
    EXPECT_GT(rig.o("Empty_Bowl").position().x, 19.99);
    rig.wait(0.5);
    EXPECT_NEAR(rig.o("Empty_Next").local_position().x, -1.5, 1e-6);

    rig.tap("Shake_Button");
    rig.wait(0.45);
    EXPECT_FALSE(rig.o("Mixture").sprite()->mirror_x);
    rig.wait(0.1);
    EXPECT_TRUE(rig.o("Mixture").sprite()->mirror_x);
    rig.wait(0.5);
    EXPECT_FALSE(rig.o("Mixture").sprite()->mirror_x);
    EXPECT_EQ(rig.errors(), 0);
}

// A plain Drag follows the finger and goes straight back when let go.
TEST(BowlMixingAnimation, PlainDragReturnsWhenLetGo) {
    Rig rig("Bowl_Mixing_Fixture", "tests/fixtures/making");
    rig.press({0, -1});
    rig.move({1.5, 0});
    EXPECT_NEAR(rig.o("Bowl").position().x, 1.5, 1e-6);
    rig.release();
    EXPECT_NEAR(rig.o("Bowl").position().x, 0, 1e-9);
    EXPECT_NEAR(rig.o("Bowl").position().y, -1, 1e-9);
}
