// A list's items are taps until the finger moves past the slop; then the press scrolls the list
// and selects nothing. Run on the 16:9, 4:3 and 19.5:9 windows: the slop is in overlay units.
#include <gtest/gtest.h>

#include <cmath>

#include "../runtime_fixture.h"
#include "../scene/probe.h"
#include "platform/input/scroll.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

class ScrollDrag : public ::testing::TestWithParam<Vec2> {
protected:
    void SetUp() override {
        Probe::journal().clear();
        game.input().set_viewport(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        scene_ = &fresh_scene(game);
        scene_->create("Main Camera").add_camera();
        SceneObject& game_obj = scene_->create("Game");
        probe_ = &game_obj.add_behaviour<Probe>();
        SceneObject& canvas = scene_->create("Canvas");
        canvas.add_canvas();
        SceneObject& view = scene_->create("List", &canvas);
        sv_ = &view.add_scroll_view();
        sv_->size = {200, 200};
        sv_->content_height = 600;  // 400 units of travel
        SceneObject& content = scene_->create("Content", &view);
        // A and B side by side on top, a locked and a spent (disabled) one below them.
        item(content, "A", {-50, 50}, 1);
        item(content, "B", {50, 50}, 2);
        item(content, "Locked", {-50, -50}, 3).button()->locked = true;
        item(content, "Spent", {50, -50}, 4).button()->enabled = false;
        Probe::journal().clear();
    }
    SceneObject& item(SceneObject& parent, const std::string& name, Vec2 at, int arg) {
        SceneObject& o = scene_->create(name, &parent);
        o.set_local_position(at);
        o.add_image().size = {90, 90};
        Button& b = o.add_button();
        b.on_click.push_back({"Game", "add", nlohmann::json::array({arg}), scene_->find("Game")->handle()});
        o.add_behaviour<Probe>();
        return o;
    }
    SceneObject& obj(const std::string& name) { return *scene_->find(name); }
    // Where `name` is drawn now, overlay units.
    Vec2 at(const std::string& name) { return drawn_overlay_rect(obj(name)).centre(); }
    void pointer(Input::Kind kind, Vec2 overlay) {
        game.input().push(kind, game.input().overlay_to_screen(overlay));
        run_frames(game, 1);
    }
    int no_sounds() {
        SceneObject* no = scene_->find("No_Sound");
        return no && no->sound() ? static_cast<int>(no->sound()->serial) : 0;
    }

    Game game{fixture_config()};
    Scene* scene_ = nullptr;
    Probe* probe_ = nullptr;
    ScrollView* sv_ = nullptr;
};

}  // namespace

TEST_P(ScrollDrag, ATapSelectsAndADragPastTheSlopScrollsAndSelectsNothing) {
    struct Case {
        const char* what;
        const char* item;
        std::vector<Vec2> moves;  // offsets from the press, overlay units
        std::vector<int> fired;
        double position;          // where the list ends
    };
    const Case cases[] = {
        {"a tap selects", "A", {}, {1}, 1},
        {"a wobble under the slop is still a tap", "A", {{5, 6}, {-8, 8}}, {1}, 1},
        {"dragged up by an item, the list scrolls", "A", {{0, 20}, {0, 150}}, {}, 1 - 150.0 / 400},
        {"slid onto another item: neither is chosen", "A", {{50, 0}, {100, 0}}, {}, 1},
        {"up and back down past the slop: still no tap", "B", {{0, 40}, {0, 2}}, {}, 1 - 2.0 / 400},
        {"dragged past the top, it stays at the top", "B", {{0, -300}}, {}, 1},
        {"dragged far up, it stops at the bottom", "Spent", {{0, 30}, {0, 900}, {0, 2000}}, {}, 0},
    };
    ObjectHandle before = obj("Game").handle();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sv_->position = 1;
        probe_->amounts.clear();
        Probe::journal().clear();
        SceneObject& pressed = obj(k.item);
        const Vec2 start = at(k.item);
        pointer(Input::Kind::Down, start);
        if (pressed.button()->enabled) {
            EXPECT_TRUE(pressed.button()->drawn_pressed());
        }
        bool scrolled = false;
        for (Vec2 d : k.moves) {
            Vec2 drawn_before = at(k.item);
            pointer(Input::Kind::Move, start + d);
            scrolled = scrolled || std::hypot(d.x, d.y) > scroll_slop;
            EXPECT_GE(sv_->position, 0);
            EXPECT_LE(sv_->position, 1);
            if (scrolled) {
                EXPECT_FALSE(pressed.button()->drawn_pressed()) << "a scroll is no press of the item";
                EXPECT_EQ(game.input().last_pressed_control(), before) << "nor the last pressed control";
            }
            // Between the ends the item stays under the finger, the slop included.
            if (scrolled && sv_->position > 0 && sv_->position < 1) {
                EXPECT_NEAR(at(k.item).y, start.y + d.y, 1e-9);
            }
            if (!scrolled) {
                EXPECT_EQ(at(k.item), drawn_before);
            }
        }
        pointer(Input::Kind::Up, start + (k.moves.empty() ? Vec2{} : k.moves.back()));
        EXPECT_EQ(probe_->amounts, k.fired);
        EXPECT_NEAR(sv_->position, k.position, 1e-9);
        EXPECT_FALSE(pressed.button()->held);
        // The press belongs to the item's behaviours that saw it go down, scroll or not.
        std::vector<std::string> journal;
        for (const std::string& e : Probe::journal())
            if (e.ends_with(".down") || e.ends_with(".drag") || e.ends_with(".up")) journal.push_back(e);
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.front(), std::string(k.item) + ".down");
        EXPECT_EQ(journal.back(), std::string(k.item) + ".up");
        EXPECT_EQ(journal.size(), k.moves.size() + 2);
        // A scroll leaves the last pressed control as it was; a tap makes the item it.
        if (k.fired.empty() && !k.moves.empty()) {
            EXPECT_EQ(game.input().last_pressed_control(), before);
        }
        before = game.input().last_pressed_control();
    }
}

TEST_P(ScrollDrag, ALockedItemScrollsWhenDraggedAndSaysNoOnlyToATap) {
    SceneObject& locked = obj("Locked");
    const Vec2 start = at("Locked");
    pointer(Input::Kind::Down, start);
    EXPECT_EQ(no_sounds(), 0) << "a press in a list may yet be a scroll";
    EXPECT_FALSE(locked.button()->drawn_pressed());
    pointer(Input::Kind::Move, start + Vec2{0, 100});
    pointer(Input::Kind::Up, start + Vec2{0, 100});
    EXPECT_NEAR(sv_->position, 0.75, 1e-9);
    EXPECT_EQ(no_sounds(), 0) << "a scroll says no to nothing";
    EXPECT_EQ(locked.local_rotation().z, 0);

    const Vec2 now = at("Locked");
    pointer(Input::Kind::Down, now);
    pointer(Input::Kind::Move, now + Vec2{4, -3});
    EXPECT_EQ(no_sounds(), 0);
    pointer(Input::Kind::Up, now + Vec2{4, -3});
    EXPECT_EQ(no_sounds(), 1) << "the tap is answered as it lifts";
    run_frames(game, 30);
    EXPECT_EQ(locked.local_rotation().z, 0) << "back at rest after the wobble";
    EXPECT_TRUE(probe_->amounts.empty());
    EXPECT_NEAR(sv_->position, 0.75, 1e-9);
}

TEST_P(ScrollDrag, TheGapsDragAtOnceAndEveryPressCountsAsATouch) {
    // Between the items: the view itself takes the press and follows the finger from the start.
    const Vec2 gap{0, 0};
    pointer(Input::Kind::Down, gap);
    EXPECT_EQ(game.input().pressed(), obj("List").handle());
    pointer(Input::Kind::Move, gap + Vec2{0, 5});
    pointer(Input::Kind::Up, gap + Vec2{0, 5});
    EXPECT_NEAR(sv_->position, 1 - 5.0 / 400, 1e-9);
    // A view drawn at half size moves its content as far as the finger moves, too.
    obj("List").set_local_scale({0.5, 0.5, 1});
    const Vec2 a = at("A");
    pointer(Input::Kind::Down, a);
    pointer(Input::Kind::Move, a + Vec2{0, 50});
    pointer(Input::Kind::Up, a + Vec2{0, 50});
    EXPECT_NEAR(at("A").y, a.y + 50, 1e-9);
    EXPECT_EQ(sv_->touches, 2u) << "each press on the list or its content";
}

INSTANTIATE_TEST_SUITE_P(Windows, ScrollDrag, ::testing::Values(Vec2{1280, 720}, Vec2{960, 720}, Vec2{1560, 720}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });
