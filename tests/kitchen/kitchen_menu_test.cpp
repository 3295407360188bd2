/*
 * Opens the kitchen selection screens on the real game content and checks where each press leads:
 * which scene opens, whether the board shows and which level number is kept. Each test builds its
 * own Menus, which loads a scene and runs two frames before the test acts. Choices travel through
 * the shared Christmas_GameManager instance and the static GetName::ObjName, so a test sets them
 * after building Menus and reads the outcome once frames have run.
 */
#include <gtest/gtest.h>

#include "../shell/shell_game.h"
#include "kitchen/GetName.h"
#include "kitchen/SelectionBurger.h"
#include "kitchen/SelectionManager.h"
#include "platform/input/frame.h"
#include "platform/input/input.h"
#include "platform/input/scroll.h"
#include "platform/scene/sprite_assets.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {

struct Menus : ShellGame {
    explicit Menus(const std::string& scene) : ShellGame(real_content()) {
        game->scenes().load(scene);
        frames(2);
    }
    Christmas_GameManager& state() { return Christmas_GameManager::Instance(); }
    // Matches a fragment of the text and looks at Error entries alone, so a warning with the same
    // words does not count.
    bool logged(const std::string& part) {
        for (const auto& e : game->log().entries())
            if (e.level == Log::Level::Error && e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(KitchenLoading, OpensEachKitchenByNameAndStaysPutWithANameNoKitchenHas) {
    struct Case { const char* scene_name; const char* ends_in; bool error; };
    const Case cases[] = {
        {"DonutKitchen", "DonutKitchen", false},
        {"", "BurgerLoading", true},
        {"MainMenu", "BurgerLoading", true},   // a menu is not a kitchen
        {"donutkitchen", "BurgerLoading", true},
    };
    for (const Case& c : cases) {
        Menus m("SelectionBurger");
        m.state().SceneName = c.scene_name;
        m.game->scenes().load("BurgerLoading");
        // Long enough for a known kitchen to have opened, so still being in BurgerLoading means
        // the name was refused, not that loading is under way.
        m.run(4.2);
        EXPECT_EQ(m.game->scene().name(), c.ends_in) << c.scene_name;
        EXPECT_EQ(m.logged("LoadingManager: no kitchen called"), c.error) << c.scene_name;
    }
}

TEST(KitchenChoice, AButtonNoKitchenOwnsOnlyOpensTheBoard) {
    Menus m("SelectionBurger");
    m.state().SceneName = "Burger";
    // The handler is called directly, so the name of the pressed button has to be planted here
    // first.
    GetName::ObjName = "Home_Button";
    m.game->scene().find_behaviour<SelectionManager>()->OpenSelectionPanel();
    m.run(0.8);
    EXPECT_TRUE(m.obj("SelectionLevel").active_in_hierarchy());
    EXPECT_EQ(m.state().SceneName, "Burger");
    // Level panels are hidden by a scale of 0, not by being inactive, hence the check on scale.
    for (const char* panel : {"FishLevels", "PizzaLevels", "DonutLevels", "BurgerLevels"})
        EXPECT_EQ(m.obj(panel).local_scale().x, 0) << panel;
}

TEST(KitchenChoice, TheBoardGivesEveryLevelItsPictureAndTheLevelIsThePictureNotTheButton) {
    Menus m("SelectionBurger");
    // A wrong picture is planted first, so finding Level/1 afterwards proves that opening the
    // board sets the pictures itself.
    set_sprite_asset(m.obj("pizza_1"), "KitchenMenu/Level/9");
    m.tap("PizzaBtn");
    m.run(0.8);
    EXPECT_EQ(m.obj("pizza_1").image()->asset, "KitchenMenu/Level/1");
    EXPECT_EQ(m.obj("pizza_20").image()->asset, "KitchenMenu/Level/20");
    // The button keeps its name; the level chosen is the number it shows.
    set_sprite_asset(m.obj("pizza_1"), "KitchenMenu/Level/9");
    Vec2 at = m.game->input().overlay_to_screen(drawn_overlay_rect(m.obj("pizza_1")).centre());
    m.game->input().push(Input::Kind::Down, at);
    m.game->input().push(Input::Kind::Up, at);
    m.frames(2);
    EXPECT_EQ(m.state().name, "9");
    EXPECT_EQ(m.game->scene().name(), "BurgerLoading");
}

TEST(KitchenMenus, ALevelHandlerRunWithoutAPressChoosesNothing) {
    Menus m("MainMenu");
    m.state().name = "";
    m.game->scene().find_behaviour<SelectionBurger>()->SelectLevel();
    m.frames(2);
    EXPECT_EQ(m.game->scene().name(), "MainMenu");
    EXPECT_EQ(m.state().name, "");
    EXPECT_TRUE(m.logged("run without a pressed button"));
}

// Each kitchen's name sits centred under its own tile, inside the tile's width, not under a
// neighbour's.
TEST(KitchenChoice, EachNameSitsUnderItsOwnTile) {
    Menus m("SelectionBurger");
    const Frame frame(1280, 720);
    for (const char* kitchen : {"Fish", "Pizza", "Donut", "Burger"}) {
        SCOPED_TRACE(kitchen);
        const Rect tile = m.obj(std::string(kitchen) + "Btn").sprite_bounds();
        // The vertical axis may flip between spaces, so two opposite corners are converted and
        // sorted with min and max afterwards. Overlay y grows upwards, which makes the smaller y
        // the tile's bottom edge. With that edge at 200, the label has to lie between 120 and 210.
        const Vec2 top_left = frame.screen_to_overlay(frame.world_to_screen({tile.min.x, tile.min.y}, m.game->scene()));
        const Vec2 bottom_right = frame.screen_to_overlay(frame.world_to_screen({tile.max.x, tile.max.y}, m.game->scene()));
        const double left = std::min(top_left.x, bottom_right.x), right = std::max(top_left.x, bottom_right.x);
        const double bottom = std::min(top_left.y, bottom_right.y);
        const Rect label = drawn_overlay_rect(m.obj(std::string(kitchen) + "_Label"));
        EXPECT_NEAR(label.centre().x, (left + right) / 2, 4);
        EXPECT_GE(label.min.x, left);
        EXPECT_LE(label.max.x, right);
        EXPECT_LE(label.max.y, bottom + 10);  // under the tile, touching it at most
        EXPECT_GE(label.min.y, bottom - 80);  // and close by
    }
}
