// Pointer routing (overlay first, topmost hit box, press/drag/release, buttons, single touch),
// screen-to-world through the camera, and overlap-begin events with their broadphase.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>
#include <set>

#include "../runtime_fixture.h"
#include "../scene/probe.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// The journal's pointer events (or, with `overlaps`, its overlap and activation events).
std::vector<std::string> take_journal(bool overlaps = false) {
    std::vector<std::string> out;
    for (auto& e : Probe::journal()) {
        // Entries read "Name.hook", so the part after the first dot is the event; for
        // "Tool.overlap:Spot" it is "overlap:Spot".
        auto hook = e.substr(e.find('.') + 1);
        bool pointer = hook == "down" || hook == "drag" || hook == "up";
        // An overlap hook carries the other object's name, so it is matched by its beginning; the
        // rest are matched whole.
        bool other = hook.rfind("overlap:", 0) == 0 || hook == "enable" || hook == "disable";
        if (overlaps ? other : pointer) out.push_back(e);
    }
    // Everything goes, including the kind that was not asked for. A test that wants both kinds
    // from the same frame cannot get them with two calls.
    Probe::journal().clear();
    return out;
}

// Fixture for pointer and overlap tests: one scene with a plain camera, where objects are placed
// and pressed in world units. The helpers turn world points into screen pixels and queue them;
// nothing is delivered until a frame runs, after which the tests read the journal.
class InputTest : public ::testing::Test {
protected:
    // Also called by hand from a table test to start each case with a new scene on the same game,
    // so it must not rely on a first run.
    void SetUp() override {
        Probe::journal().clear();
        scene_ = &fresh_scene(game);
        scene_->create("Main Camera").add_camera();
    }
    SceneObject& box(const std::string& name, Vec2 at, Vec2 size, int order = 0) {
        SceneObject& o = scene_->create(name);
        o.set_local_position(at);
        o.add_hitbox().size = size;
        o.add_sprite().order = order;
        o.add_behaviour<Probe>();
        return o;
    }
    // Converted with the camera and viewport of this moment. A test that moves the camera or
    // resizes the window must do so before it queues its points.
    Vec2 screen(Vec2 world) { return game.input().world_to_screen(world, *scene_); }
    void push(Input::Kind kind, Vec2 world, int finger = 0) { game.input().push(kind, screen(world), finger); }
    // Press and release share one frame, so a tap also covers the case where both arrive before
    // the game gets a chance to react.
    void tap(Vec2 world) {
        push(Input::Kind::Down, world);
        push(Input::Kind::Up, world);
        run_frames(game, 1);
    }

    Game game{fixture_config()};
    Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(InputTest, PointerIsInWorldUnitsThroughTheCamera) {
    struct Case {
        double zoom;
        Vec2 camera;
        Vec2 screen;
        Vec2 world;
    };
    // 1280 x 720 pixels, half-height 3.2 world units: 112.5 pixels per unit at zoom 1.
    const Case cases[] = {
        {1, {0, 0}, {640, 360}, {0, 0}},
        {1, {0, 0}, {640 + 112.5, 360 - 225}, {1, 2}},
        {1, {0, 0}, {0, 0}, {-640 / 112.5, 3.2}},
        {2, {0, 0}, {640 + 112.5, 360}, {0.5, 0}},
        {0.5, {0, 0}, {640, 0}, {0, 6.4}},
        {1, {3, -1}, {640, 360}, {3, -1}},
        {2, {3, -1}, {640 + 225, 360 + 225}, {4, -2}},
    };
    SceneObject& cam = *scene_->find("Main Camera");
    for (const Case& k : cases) {
        // Zoom and position are both written for each case, so nothing carries over. With zoom 2 a
        // unit is 225 pixels, and (640 + 225, 360 + 225) is one unit right of and below the camera
        // at (3, -1): (4, -2).
        cam.camera()->zoom = k.zoom;
        cam.set_local_position(k.camera);
        Vec2 w = game.input().screen_to_world(k.screen, *scene_);
        EXPECT_NEAR(w.x, k.world.x, 1e-9) << k.zoom;
        EXPECT_NEAR(w.y, k.world.y, 1e-9) << k.zoom;
        Vec2 back = game.input().world_to_screen(w, *scene_);
        EXPECT_NEAR(back.x, k.screen.x, 1e-9);
        EXPECT_NEAR(back.y, k.screen.y, 1e-9);
    }
    // The camera is still the one of the last case, so the queued press must come out at the same
    // (4, -2) once a frame has handled it.
    game.input().push(Input::Kind::Down, {640 + 225, 360 + 225});
    run_frames(game, 1);
    EXPECT_NEAR(game.input().pointer_world().x, 4, 1e-9);
    EXPECT_NEAR(game.input().pointer_world().y, -2, 1e-9);

    scene_->set_base_half_height(5);  // the kitchens see more of the world
    // The loop left zoom 2 and a shifted camera; both are put back so that the top of the window
    // shows the bare half-height of 5.
    cam.camera()->zoom = 1;
    cam.set_local_position({0, 0, 0});
    EXPECT_NEAR(game.input().screen_to_world({640, 0}, *scene_).y, 5, 1e-9);
}

TEST_F(InputTest, PressGoesToTheTopmostEnabledHitBoxOfAnActiveObject) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& low, SceneObject& high, SceneObject& later)> arrange;
        const char* want;  // "" = nothing pressed
    };
    const Case cases[] = {
        {"highest order wins", [](SceneObject&, SceneObject&, SceneObject&) {}, "High"},
        {"disabled box is skipped", [](SceneObject&, SceneObject& h, SceneObject&) { h.hitbox()->enabled = false; },
         "Later"},
        {"inactive object is skipped", [](SceneObject&, SceneObject& h, SceneObject&) { h.set_active(false); }, "Later"},
        {"equal order: the later one", [](SceneObject&, SceneObject& h, SceneObject&) { h.sprite()->order = 1; }, "Later"},
        // A badge shrunk away (an unlocked item's lock) must not catch presses at its centre.
        {"scaled to nothing is skipped",
         [](SceneObject&, SceneObject& h, SceneObject&) {
             // Moved so that its centre is exactly the pressed point. An empty box there could
             // still count as hit if its edges were included, and with order 5 it would win.
             h.set_local_position({0, 0});
             h.set_local_scale({0, 0, 1});
         },
         "Later"},
        {"inactive parent hides it",
         [](SceneObject& l, SceneObject& h, SceneObject& lt) {
             // High and Later are switched off themselves, Low through its parent alone, so
             // nothing is left to press if the parent's state is respected.
             h.set_active(false);
             lt.set_active(false);
             l.parent()->set_active(false);
         },
         ""},
    };
    for (const Case& k : cases) {
        // Each case changes its objects for good and ends with the finger still down, so the next
        // one needs a new scene.
        SetUp();
        SceneObject& holder = scene_->create("Holder");
        SceneObject& low = scene_->create("Low", &holder);
        low.add_hitbox().size = {2, 2};
        low.add_behaviour<Probe>();
        // High covers x from -0.5 to 1.5, Later from -1.5 to 0.5 and Low from -1 to 1. All three
        // contain the pressed point (0, 0), so order and state alone decide.
        SceneObject& high = box("High", {0.5, 0}, {2, 2}, 5);
        SceneObject& later = box("Later", {-0.5, 0}, {2, 2}, 1);
        k.arrange(low, high, later);
        take_journal();
        // No release follows, because pressed() is empty again after one.
        push(Input::Kind::Down, {0, 0});
        run_frames(game, 1);
        // May be null, which is the expected result where nothing can be pressed; the name is then
        // compared as an empty string.
        SceneObject* pressed = game.input().pressed().get();
        EXPECT_EQ(pressed ? pressed->name() : std::string(), k.want) << k.what;
        if (*k.want) {
            EXPECT_EQ(take_journal(), std::vector<std::string>{std::string(k.want) + ".down"}) << k.what;
        }
    }
}

TEST_F(InputTest, PressedObjectGetsEveryDragAndTheReleaseEvenOutsideItsBox) {
    SceneObject& piece = box("Piece", {0, 0}, {1, 1});
    box("Other", {3, 0}, {1, 1});
    take_journal();
    push(Input::Kind::Down, {0, 0});
    // Two moves queued in one frame must give two drags. If they were merged into the last
    // position, the journal below would have one entry fewer.
    push(Input::Kind::Move, {1, 0});
    push(Input::Kind::Move, {3, 0});  // over another box: still ours
    run_frames(game, 1);
    push(Input::Kind::Up, {3, 0});
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Piece.down", "Piece.drag", "Piece.drag", "Piece.up"}));
    EXPECT_FALSE(game.input().pressed());
    EXPECT_FALSE(game.input().pointer_down());

    // A follower stays under the pointer: the drag reaches it in world units.
    piece.add_behaviour<Follower>();
    push(Input::Kind::Down, {0.25, 0.25});
    // The piece keeps the point it was grabbed by: the finger goes from (0.25, 0.25) to (-1.75,
    // 1.25), a shift of (-2, 1), and the piece goes from (0, 0) to (-2, 1) rather than centring
    // itself on the finger.
    push(Input::Kind::Move, {-1.75, 1.25});
    run_frames(game, 1);
    EXPECT_NEAR(piece.position().x, -2, 1e-9);
    EXPECT_NEAR(piece.position().y, 1, 1e-9);
}

TEST_F(InputTest, OverlayControlsComeBeforeTheWorldAndUseOverlayUnits) {
    // Order 100 shows that the overlay comes first whatever the order of a world sprite.
    box("Under", {0, 0}, {4, 4}, 100);
    SceneObject& canvas = scene_->create("Canvas");
    canvas.add_canvas();
    SceneObject& panel = scene_->create("Panel", &canvas);
    panel.add_image().size = {200, 200};
    SceneObject& ui = scene_->create("Ui", &canvas);
    // The button covers overlay x from 50 to 150, the panel from -100 to 100. They share a strip,
    // but the taps below at -34 and 0 touch the panel alone.
    ui.set_local_position({100, 0});
    ui.add_image().size = {100, 100};
    ui.add_button();
    ui.add_behaviour<Probe>();
    take_journal();

    game.input().push(Input::Kind::Down, game.input().overlay_to_screen({100, 0}));
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), std::vector<std::string>{"Ui.down"});
    // This release is not read here; its entry waits in the journal and comes out first in the
    // next check, as "Ui.up".
    game.input().push(Input::Kind::Up, game.input().overlay_to_screen({100, 0}));
    run_frames(game, 1);

    // A plain picture lets presses through; a blocking one swallows them.
    tap({-0.3, 0});  // (-34 overlay units): on Panel only
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Ui.up", "Under.down", "Under.up"}));
    panel.image()->blocks_pointer = true;
    tap({-0.3, 0});
    EXPECT_TRUE(take_journal().empty());
    // Shrunk to nothing, the blocking panel no longer swallows anything.
    panel.set_local_scale({0, 0, 1});
    // Overlay (0, 0) is the panel's own centre, the one point where a box of no size might still
    // catch a press.
    tap({0, 0});
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Under.down", "Under.up"}));
    panel.set_local_scale({1, 1, 1});
    // The later taps changed nothing here: the box in the world has no button and the panel is
    // just an image, so the last control is still the one pressed at the start.
    EXPECT_EQ(game.input().last_pressed_control(), ui.handle());

    // Letterboxing: a wider window keeps the overlay 720 units high, centred.
    game.input().set_viewport(2560, 1080);
    // 1080 / 720 = 1.5 pixels per unit. From the window's centre (1280, 540), 150 pixels right are
    // 100 units and 75 pixels up are 50 units.
    EXPECT_NEAR(game.input().overlay_scale(), 1.5, 1e-12);
    Vec2 o = game.input().screen_to_overlay({1280 + 150, 540 - 75});
    EXPECT_NEAR(o.x, 100, 1e-9);
    EXPECT_NEAR(o.y, 50, 1e-9);
}

TEST_F(InputTest, ButtonFiresOnReleaseInsideOnlyWhileEnabled) {
    SceneObject& game_obj = scene_->create("Game");
    Probe& probe = game_obj.add_behaviour<Probe>();
    SceneObject& world_btn = box("WorldBtn", {0, 0}, {1, 1});
    Button& b = world_btn.add_button();
    // The binding names its target, the method and the arguments and holds the target's handle.
    // The probe stores what "add" receives, so amounts shows how often the call came and with
    // which value.
    b.on_click.push_back({"Game", "add", nlohmann::json::array({7}), game_obj.handle()});
    int listened = 0;
    // Listeners are the second way to hear a click. Counting them beside the binding checks that
    // both are called or neither is.
    b.listeners.push_back([&] { ++listened; });

    struct Case {
        const char* what;
        bool enabled;
        Vec2 release_at;
        int fires;
    };
    const Case cases[] = {
        {"inside, enabled", true, {0.2, 0.2}, 1},
        {"released outside", true, {2, 0}, 0},
        {"disabled", false, {0, 0}, 0},
    };
    for (const Case& k : cases) {
        // Both counters restart for each case, while the button itself is reused and only has its
        // enabled flag set anew.
        probe.amounts.clear();
        listened = 0;
        b.enabled = k.enabled;
        push(Input::Kind::Down, {0, 0});
        run_frames(game, 1);
        EXPECT_EQ(b.held, k.enabled) << k.what << ": only a live button goes down";
        push(Input::Kind::Up, k.release_at);
        // Pushing an event just queues it. If the button fired straight from push, game code would
        // run outside its place in the frame.
        EXPECT_TRUE(probe.amounts.empty()) << "not before the pointer phase";
        run_frames(game, 1);
        EXPECT_FALSE(b.held);
        EXPECT_EQ(probe.amounts.size(), static_cast<std::size_t>(k.fires)) << k.what;
        if (k.fires) {
            EXPECT_EQ(probe.amounts[0], 7) << "arguments come from the binding";
        }
        EXPECT_EQ(listened, k.fires) << k.what;
        // A press on a disabled button still makes it the last pressed control, even though it is
        // not held and does not fire.
        EXPECT_EQ(game.input().last_pressed_control(), world_btn.handle());
    }
}

TEST_F(InputTest, OnceButtonFiresOnceForADoubleTapUntilCodeEnablesIt) {
    SceneObject& game_obj = scene_->create("Game");
    Probe& probe = game_obj.add_behaviour<Probe>();
    SceneObject& btn = box("Step", {0, 0}, {1, 1});
    Button& b = btn.add_button();
    b.once = true;
    b.on_click.push_back({"Game", "add", nlohmann::json::array({1}), game_obj.handle()});
    // The probe gains one entry for each call of "add", so the size is the number of times the
    // button has fired.
    auto fires = [&] { return probe.amounts.size(); };

    // Two taps queued in one frame, then two more a frame apart: one step.
    for (int i = 0; i < 2; ++i) {
        push(Input::Kind::Down, {0, 0});
        push(Input::Kind::Up, {0, 0});
    }
    run_frames(game, 1);
    tap({0, 0});
    tap({0.1, 0});
    // The first release fires and switches the button off, so the second tap of the same frame
    // already finds it spent. Had the flag been changed only at the end of the frame, that tap
    // would have counted too.
    EXPECT_EQ(fires(), 1u);
    EXPECT_FALSE(b.enabled);
    EXPECT_FALSE(b.held);

    // Lit again while a finger that went down on it spent is still on it: that press stays dead.
    push(Input::Kind::Down, {0, 0});
    run_frames(game, 1);
    // Enabled between press and release. What counts is the state when the finger went down, so
    // the release over a live button does nothing and does not spend it either.
    b.enabled = true;
    push(Input::Kind::Up, {0, 0});
    run_frames(game, 1);
    EXPECT_EQ(fires(), 1u);
    EXPECT_TRUE(b.enabled);

    // The step's own enabling re-arms it for exactly one more.
    tap({0, 0});
    tap({0, 0});
    // One firing from the first part and one from here; the second of these two taps met a button
    // that was off again.
    EXPECT_EQ(fires(), 2u);
    EXPECT_FALSE(b.enabled);
}

TEST_F(InputTest, BehaviourAttachedDuringAPressSeesNothingOfThatPress) {
    SceneObject& piece = box("Piece", {1, 1}, {1, 1});
    Probe::journal().clear();
    push(Input::Kind::Down, {1.25, 1});
    run_frames(game, 1);
    // Attached (and another enabled) while the finger is down.
    Follower& late = piece.add_behaviour<Follower>();
    // Switched off for a whole frame and on again before the move arrives. The pause must not cost
    // the probe its place in the press, so it still gets the drag and the release.
    piece.get<Probe>()->set_enabled(false);
    run_frames(game, 1);
    piece.get<Probe>()->set_enabled(true);
    push(Input::Kind::Move, {-2, -2});
    push(Input::Kind::Up, {-2, -2});
    run_frames(game, 1);
    EXPECT_NEAR(piece.position().x, 1, 1e-9) << "the late follower must not snap to the finger";
    EXPECT_NEAR(piece.position().y, 1, 1e-9);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Piece.down", "Piece.drag", "Piece.up"}))
        << "the probe was live at the press: it keeps its whole press";

    // Attached while the probe held a press and then removed: the next press is normal for both.
    push(Input::Kind::Down, {1.25, 1});
    push(Input::Kind::Move, {2.25, 0});
    run_frames(game, 1);
    // This press began with the follower attached, so it works as usual: from (1.25, 1) to (2.25,
    // 0) is a shift of (1, -1), and the piece moves from (1, 1) to (2, 0).
    EXPECT_NEAR(piece.position().x, 2, 1e-9);
    EXPECT_NEAR(piece.position().y, 0, 1e-9);
    // Removed while the finger is still down, so the release that follows comes to a press that
    // has lost one of its receivers.
    piece.remove_behaviour(late);
    push(Input::Kind::Up, {2.25, 0});
    run_frames(game, 1);

    // A piece copied mid-press does not carry the press either.
    push(Input::Kind::Down, {2, 0});
    run_frames(game, 1);
    SceneObject& copy = scene_->instantiate(piece);
    // Renamed so that an entry of the copy could be told from one of the original; with equal
    // names a stray release could not be traced.
    copy.set_name("Copy");
    // Drops the press and whatever making the copy wrote, which leaves just the release to
    // compare.
    Probe::journal().clear();
    push(Input::Kind::Up, {2, 0});
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), std::vector<std::string>{"Piece.up"});
}

TEST_F(InputTest, LockedButtonNeverFiresAndWobblesBackExactlyToRest) {
    SceneObject& game_obj = scene_->create("Game");
    Probe& probe = game_obj.add_behaviour<Probe>();
    SceneObject& kit = box("Kit", {0, 0}, {1, 1});
    // A resting angle other than zero: a wobble that ended at 0 instead of where it began would
    // pass unnoticed on an unturned object.
    kit.set_local_rotation({0, 0, 12.5});
    Button& b = kit.add_button();
    b.locked = true;
    b.on_click.push_back({"Game", "add", nlohmann::json::array({1}), game_obj.handle()});

    // A quick run of taps, some landing mid-wobble.
    double widest = 0;
    int sounds = 0;
    std::uint32_t last_serial = 0;
    for (int i = 0; i < 5; ++i) {
        push(Input::Kind::Down, {0, 0});
        run_frames(game, 1);
        EXPECT_FALSE(b.held) << "a locked button never goes down (never squishes)";
        // Looked up afresh on each press, as the test did not make this object; the runtime
        // supplies it for the first refused press.
        SceneObject* no = scene_->find("No_Sound");
        ASSERT_TRUE(no && no->sound());
        EXPECT_TRUE(no->sound()->is_playing());
        // The serial tells one start of the sound from the next. is_playing alone would stay true
        // if a second press failed to restart a sound that was still running.
        if (no->sound()->serial != last_serial) ++sounds;
        last_serial = no->sound()->serial;
        push(Input::Kind::Up, {0, 0});
        // The wait grows from 4 to 8 frames, so the next press meets the wobble at a different
        // point each time.
        for (int f = 0; f < 4 + i; ++f) {
            run_frames(game, 1);
            widest = std::max(widest, std::abs(kit.local_rotation().z - 12.5));
        }
    }
    // Long enough for the last wobble to finish, so what is checked next is the state at rest.
    run_frames(game, 60);
    EXPECT_TRUE(probe.amounts.empty());
    EXPECT_EQ(sounds, 5) << "every press answers";
    EXPECT_GT(widest, 3) << "it visibly wobbles";
    EXPECT_LT(widest, 10);
    // Compared without tolerance. A press in mid-wobble must not take the tilted angle for the
    // resting one, or each quick tap would leave the object turned a little further.
    EXPECT_EQ(kit.local_rotation(), (Vec3{0, 0, 12.5})) << "exactly back at rest";
    EXPECT_FALSE(scene_->tweens().is_tweening(kit));

    // Unlocked by code, it is an ordinary button; the runtime made one "no" sound object only.
    b.locked = false;
    tap({0, 0});
    EXPECT_EQ(probe.amounts.size(), 1u);
    int no_sounds = 0;
    // The comparison is a bool added to an int, so the sum is the number of objects with that
    // name.
    scene_->for_each([&](SceneObject& o) { no_sounds += o.name() == "No_Sound"; });
    EXPECT_EQ(no_sounds, 1);

    // A scene's own "No_Sound" (say, quieter) is the one used; a soundless namesake is not.
    scene_ = &fresh_scene(game);
    scene_->create("Main Camera").add_camera();
    // The namesake without a sound is made first, so taking the first object of that name without
    // checking for a sound could pick the wrong one.
    scene_->create("No_Sound");
    SceneObject& own = scene_->create("No_Sound");
    own.add_sound().clip = "No_Sound";
    SceneObject& other = box("Other", {0, 0}, {1, 1});
    other.add_button().locked = true;
    tap({0, 0});
    tap({0, 0});
    // Two refused taps, two starts, both on the scene's own sound object.
    EXPECT_EQ(own.sound()->serial, 2u);
    no_sounds = 0;
    scene_->for_each([&](SceneObject& o) { no_sounds += o.name() == "No_Sound"; });
    // The two made above and no third, so the runtime added none of its own.
    EXPECT_EQ(no_sounds, 2);
}

TEST_F(InputTest, OnlyTheFirstFingerCountsWhileItIsDown) {
    box("A", {-2, 0}, {1, 1});
    box("B", {2, 0}, {1, 1});
    take_journal();
    // The second finger's press, move and release are queued in the middle of the first one's, so
    // they would show up in the journal, or end the press on A, if fingers were mixed up.
    push(Input::Kind::Down, {-2, 0}, 0);
    push(Input::Kind::Down, {2, 0}, 1);  // second finger: ignored
    push(Input::Kind::Move, {2, 1}, 1);
    push(Input::Kind::Up, {2, 0}, 1);
    push(Input::Kind::Move, {-2, 0.1}, 0);
    push(Input::Kind::Up, {-2, 0}, 0);
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"A.down", "A.drag", "A.up"}));
    push(Input::Kind::Down, {2, 0}, 1);  // free again: any finger may start a press
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), std::vector<std::string>{"B.down"});
}

TEST_F(InputTest, SceneChangeDropsAPressInProgress) {
    box("A", {0, 0}, {1, 1});
    push(Input::Kind::Down, {0, 0});
    run_frames(game, 1);
    // The finger is never lifted. The press has to end with its scene, or the next scene would
    // begin with a pointer that is down on an object it does not have.
    game.scenes().load("Second");
    run_frames(game, 1);
    EXPECT_FALSE(game.input().pressed());
    EXPECT_FALSE(game.input().pointer_down());
}

// ---- overlaps ----

TEST_F(InputTest, OverlapBeginsOnceForBothObjectsAndAgainOnlyAfterItEnded) {
    SceneObject& tool = box("Tool", {-3, 0}, {1, 1});
    box("Spot", {0, 0}, {1, 1});
    // Lets the new boxes be taken in while they are apart, so that the steps start from no
    // overlap; the entries from their creation are then thrown away.
    run_frames(game, 1);
    take_journal();

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> want;
    };
    // The steps build on each other, so their order matters. Boxes one unit wide overlap while
    // their centres are less than 1 apart: 0.5 does, exactly 1 does not, 0.9 does again. Shrunk to
    // 0.1, the tool reaches 0.05 and the spot 0.5, short of 0.9. At x = 3 a scale of 7 gives it a
    // half-width of 3.5, enough to reach the spot.
    const Step steps[] = {
        {"moves in", [&] { tool.set_local_position({-0.5, 0, 0}); }, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"moves within", [&] { tool.set_local_position({0.2, 0, 0}); }, {}},
        {"stays", [] {}, {}},
        {"edge to edge is not an overlap", [&] { tool.set_local_position({1, 0, 0}); }, {}},
        {"back in", [&] { tool.set_local_position({0.9, 0, 0}); }, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"box disabled ends it", [&] { tool.hitbox()->enabled = false; }, {}},
        {"enabled again: begins again", [&] { tool.hitbox()->enabled = true; }, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"object deactivated ends it", [&] { tool.set_active(false); }, {"Tool.disable"}},
        {"activated again", [&] { tool.set_active(true); }, {"Tool.enable", "Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"shrunk apart", [&] { tool.hitbox()->size = {0.1, 0.1}; }, {}},
        {"grown back: re-tested", [&] { tool.hitbox()->size = {1, 1}; }, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"moved away", [&] { tool.set_local_position({3, 0, 0}); }, {}},
        {"scaled up to reach it", [&] { tool.set_local_scale({7, 1, 1}); }, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
    };
    for (const Step& s : steps) {
        s.act();
        run_frames(game, 1);
        // One frame must be enough to notice each change, and an empty list means that the end of
        // an overlap, like its continuing, is not reported.
        EXPECT_EQ(take_journal(true), s.want) << s.what;
    }
}

TEST_F(InputTest, RemovedOrDestroyedBoxEndsItsOverlaps) {
    SceneObject& tool = box("Tool", {0, 0}, {1, 1});
    SceneObject& spot = box("Spot", {0, 0}, {1, 1});
    run_frames(game, 1);
    EXPECT_EQ(scene_->overlaps().pair_count(), 1u);
    // The object lives on without a box, so the pair must end through the box alone.
    spot.remove_hitbox();
    run_frames(game, 1);
    EXPECT_EQ(scene_->overlaps().pair_count(), 0u);
    SceneObject& other = box("Other", {0, 0}, {1, 1});
    run_frames(game, 1);
    EXPECT_EQ(scene_->overlaps().pair_count(), 1u);
    scene_->destroy(other);
    // By the end of these frames the destroyed object's pair must be gone.
    run_frames(game, 2);
    EXPECT_EQ(scene_->overlaps().pair_count(), 0u);
    // Just the tool still has a hit box: the spot lost its own and the other object is gone.
    EXPECT_EQ(scene_->overlaps().tracked_count(), 1u);
    (void)tool;
}

TEST_F(InputTest, HugeFarOrNonFiniteBoxesKeepTheGridBoundedAndOverlapCorrectly) {
    SceneObject& tool = box("Tool", {-3, 0}, {1, 1});
    box("Spot", {0, 0}, {1, 1});
    box("Far", {40, 40}, {1, 1});
    run_frames(game, 1);
    take_journal();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        const char* what;
        Vec3 at;
        Vec2 size;
        std::vector<std::string> want;
    };
    // Each step sets position and size anew, but the pairs carry over. In the last step the spot
    // is already overlapped from the step before, so only the far box begins. The strip of height
    // 0.1 reaches y from -0.05 to 0.05, which crosses the spot but not the box at y = 40.
    const Step steps[] = {
        {"10,000 units square: meets both", {0, 0, 0}, {1e4, 1e4},
         {"Tool.overlap:Spot", "Spot.overlap:Tool", "Tool.overlap:Far", "Far.overlap:Tool"}},
        {"back to small, away from both", {-3, 0, 0}, {1, 1}, {}},
        {"infinitely wide meets what it crosses", {0, 0, 0}, {inf, 0.1}, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"at 1e308 it meets nothing", {1e308, 0, 0}, {1, 1}, {}},
        {"at NaN it meets nothing", {nan, 0, 0}, {1, 1}, {}},
        {"NaN size meets nothing", {0, 0, 0}, {nan, 1}, {}},
        {"finite again: meets the spot", {0, 0, 0}, {1, 1}, {"Tool.overlap:Spot", "Spot.overlap:Tool"}},
        {"spot stays put while the tool is huge", {0, 0, 0}, {1e6, 1e6}, {"Tool.overlap:Far", "Far.overlap:Tool"}},
    };
    // Which pair begins first depends on handle slots, not on anything a game may rely on.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Step& s : steps) {
        tool.set_local_position(s.at);
        tool.hitbox()->size = s.size;
        run_frames(game, 1);
        EXPECT_EQ(sorted(take_journal(true)), sorted(s.want)) << s.what;
        // The limit does not depend on the size of the box. Filing a box 10,000 units wide cell by
        // cell, or an infinite one, would use up memory or never finish.
        EXPECT_LE(scene_->overlaps().grid_cell_count(), 2u * Overlaps::max_cells_per_box) << s.what;
    }
    // A box that moves while a huge one sits still is still found by it.
    box("Late", {5, 5}, {1, 1});
    // The tool is a million units wide and has not moved since the last frame, so the pair has to
    // be found from the side of the new box.
    run_frames(game, 1);
    EXPECT_EQ(sorted(take_journal(true)), sorted({"Late.enable", "Late.overlap:Tool", "Tool.overlap:Late"}));
}

// A destroyed object's handle slot is taken at once by the next object made; its box must be
// tracked once, or a box tested against every box meets it twice.
TEST_F(InputTest, ABoxInAReusedHandleSlotIsTrackedOnce) {
    SceneObject& tool = box("Tool", {0, 0}, {1e4, 1e4});  // too big for the grid
    SceneObject& old = box("Old", {1, 1}, {1, 1});
    run_frames(game, 1);
    take_journal();
    // Read before the object is destroyed, since the reference must not be relied on afterwards.
    const std::uint32_t slot = old.handle().index();
    scene_->destroy(old);
    SceneObject& fresh = box("New", {2, 2}, {1, 1});
    // A precondition rather than a result: if the new object got a different slot, the rest would
    // pass without testing the reuse.
    ASSERT_EQ(fresh.handle().index(), slot);
    tool.set_local_position({0.1, 0, 0});  // filed first: it meets every box, the new one included
    run_frames(game, 1);
    // One begin for each side. The overlap with the old box ends without an entry of its own, and
    // a second tracking of the slot would show as a repeated pair or as a count of 3 below.
    EXPECT_EQ(take_journal(true), (std::vector<std::string>{"Old.disable", "New.enable", "Tool.overlap:New", "New.overlap:Tool"}));
    EXPECT_EQ(scene_->overlaps().pair_count(), 1u);
    EXPECT_EQ(scene_->overlaps().tracked_count(), 2u);
}

TEST_F(InputTest, DraggedToolOverManySpotsMeetsExactlyTheSpotsItsPathCrosses) {
    // 1,500 small spots on a grid; the tool sweeps a zigzag over part of it.
    std::vector<SceneObject*> spots;
    // Thirty rows of fifty, 0.2 apart: x runs from -5 to 4.8 and y from 2.9 down to -2.9. Boxes
    // 0.1 wide leave gaps of 0.1, so the spots never overlap one another.
    for (int i = 0; i < 1500; ++i) {
        SceneObject& s = scene_->create("Spot" + std::to_string(i));
        s.set_local_position({-5 + 0.2 * (i % 50), 2.9 - 0.2 * (i / 50)});
        s.add_hitbox().size = {0.1, 0.1};
        s.add_behaviour<Stamp>();
    }
    SceneObject& tool = scene_->create("Tool");
    tool.add_hitbox().size = {0.3, 0.3};
    // Left of the first column at -5, so the first frame files the boxes without a touch.
    tool.set_local_position({-8, 0});
    run_frames(game, 1);

    std::set<std::string> expected;
    // Twelve rows of 41 points, 0.17 apart, from x = -4.5 to 2.3 and from y = 2.5 down to -0.91;
    // odd rows run backwards, so the tool does not jump across between rows.
    std::vector<Vec2> path;
    for (int row = 0; row < 12; ++row)
        for (int c = 0; c <= 40; ++c) path.push_back({-4.5 + (row % 2 ? 40 - c : c) * 0.17, 2.5 - row * 0.31});
    for (Vec2 p : path) {
        tool.set_local_position(p);
        // The expected set comes from plain rectangle tests against all spots at each stop,
        // independent of the grid that is being tested. A spot met twice does no harm in a set.
        Rect r = tool.hitbox_rect();
        for (auto& root : scene_->roots())
            if (root->name().rfind("Spot", 0) == 0 && root->hitbox_rect().overlaps(r)) expected.insert(root->name());
        run_frames(game, 1);
        EXPECT_LE(scene_->overlaps().last_tested(), 5u) << "only changed boxes are tested: the tool and the spots it just switched off";
    }
    std::set<std::string> touched;
    // A spot that was touched has its hit box switched off by its behaviour, so the disabled boxes
    // are the record of what was met.
    for (auto& root : scene_->roots())
        if (root->hitbox() && !root->hitbox()->enabled) touched.insert(root->name());
    EXPECT_GT(expected.size(), 100u);
    // Equality works both ways: a missed spot and one wrongly touched both fail. The count before
    // it makes sure that the path did cross many spots.
    EXPECT_EQ(touched, expected);
}

// Records every overlap begin as an unordered pair of names.
struct PairRecorder : Behaviour {
    // One set shared by all recorders, as a pair can be reported by either side. It keeps its
    // contents until it is cleared, so the test clears it before each frame it compares.
    static std::set<std::pair<std::string, std::string>>& begun() {
        static std::set<std::pair<std::string, std::string>> b;
        return b;
    }
    void on_overlap_begin(HitBox&, SceneObject& other) override {
        auto a = object().name(), b = other.name();
        // The smaller name goes first, so the two calls of one overlap, A meeting B and B meeting
        // A, end up as a single entry.
        begun().insert(a < b ? std::pair{a, b} : std::pair{b, a});
    }
};

// The pass looks only at what was filed as moved; a scan of every box each frame is the
// reference. Random changes of every kind (parents moved, scaled, switched off, boxes
// resized, some too wide for the grid, disabled, removed, objects destroyed and new ones
// reusing their slots) must give exactly the pairs the scan finds beginning.
TEST_F(InputTest, OverlapPairsMatchAFullScanThroughEveryKindOfChange) {
    // The fixed seed makes a failing frame come up again on the next run with the same standard
    // library.
    std::mt19937 rng(11);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // Needs n above 0, because n - 1 is unsigned and would wrap round.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::vector<SceneObject*> groups;
    int made = 0;
    auto add_leaf = [&](SceneObject* parent) {
        // The number is never used twice. Pairs are compared by name, so a new leaf in a destroyed
        // one's slot has to count as a different object.
        SceneObject& o = scene_->create("Leaf" + std::to_string(made++), parent);
        o.set_local_position({uniform(-2, 2), uniform(-1.5, 1.5)});
        o.add_hitbox().size = {uniform(0.1, 0.8), uniform(0.1, 0.8)};
        o.add_behaviour<PairRecorder>();
    };
    for (int g = 0; g < 6; ++g) {
        // Groups 2 and 5 sit inside groups 1 and 4, so a change to an outer group must reach boxes
        // two levels down.
        SceneObject* parent = g % 3 == 2 ? groups.back() : nullptr;  // some groups nest
        SceneObject& group = scene_->create("Group" + std::to_string(g), parent);
        groups.push_back(&group);
        for (int k = 0; k < 8; ++k) add_leaf(&group);
    }
    // Collected again for each use, since leaves come and go during the run. The groups are never
    // destroyed, so their pointers can be kept.
    auto leaves = [&] {
        std::vector<SceneObject*> out;
        scene_->for_each([&](SceneObject& o) {
            if (o.name().rfind("Leaf", 0) == 0) out.push_back(&o);
        });
        return out;
    };
    auto scan = [&] {
        std::set<std::pair<std::string, std::string>> now;
        auto all = leaves();
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const SceneObject &a = *all[i], &b = *all[j];
                // The conditions for taking part in an overlap: a hit box that is there and
                // enabled, on an object whose parents are active too.
                auto live = [](const SceneObject& o) { return o.hitbox() && o.hitbox()->enabled && o.active_in_hierarchy(); };
                if (live(a) && live(b) && a.hitbox_rect().overlaps(b.hitbox_rect()))
                    now.insert(a.name() < b.name() ? std::pair{a.name(), b.name()} : std::pair{b.name(), a.name()});
            }
        return now;
    };
    std::set<std::pair<std::string, std::string>> before;
    std::size_t begun_total = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (int c = 0; c < 3; ++c) {
            auto all = leaves();
            SceneObject& leaf = *all[pick(all.size())];
            SceneObject& group = *groups[pick(groups.size())];
            // The draw gives 0 to 9, so the default branch is 9 alone and each kind of change is
            // equally likely. Some need a hit box and do nothing when an earlier change has
            // removed it.
            switch (pick(10)) {
                case 0: group.set_local_position({uniform(-1, 1), uniform(-1, 1)}); break;
                case 1: group.set_local_scale({uniform(0.5, 1.5), uniform(0.5, 1.5), 1}); break;
                case 2: group.set_active(!group.active_self()); break;
                case 3: leaf.set_local_position({uniform(-2, 2), uniform(-1.5, 1.5)}); break;
                case 4: if (leaf.hitbox()) leaf.hitbox()->enabled = !leaf.hitbox()->enabled; break;
                case 5: if (leaf.hitbox()) leaf.hitbox()->size = {uniform(0.1, 0.8), uniform(0.1, 0.8)}; break;
                case 6: if (leaf.hitbox()) leaf.remove_hitbox(); else leaf.add_hitbox().size = {0.5, 0.5}; break;
                case 7: leaf.set_active(!leaf.active_self()); break;
                case 8: if (leaf.hitbox()) leaf.hitbox()->size = {uniform(600, 900), uniform(0.1, 0.8)}; break;  // too wide for the grid
                default:
                    // The replacement is made at once, in the same frame, so that it can take over
                    // the slot just given up; it also keeps the number of leaves from shrinking.
                    scene_->destroy(leaf);
                    add_leaf(&group);
                    break;
            }
        }
        // Cleared after the changes and just before the frame, so the set holds what this one
        // frame reports.
        PairRecorder::begun().clear();
        run_frames(game, 1);
        auto now = scan();
        std::set<std::pair<std::string, std::string>> want;
        // What overlaps now and did not after the last frame must have begun. A pair that was
        // parted and joined again between two frames does not count as new. The algorithm needs
        // sorted input, which sets provide.
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(want, want.end()));
        ASSERT_EQ(PairRecorder::begun(), want) << "frame " << frame;
        begun_total += want.size();
        before = now;
        // Beginnings alone would not show a pair that failed to end, so the number of current
        // pairs is compared as well.
        EXPECT_EQ(scene_->overlaps().pair_count(), now.size()) << "frame " << frame;
    }
    EXPECT_GT(begun_total, 100u);  // the changes did make and break pairs
}

TEST_F(InputTest, ScrolledButtonsAreHitWhereTheyAreDrawnAndOnlyInsideTheirView) {
    SceneObject& canvas = scene_->create("Canvas");
    canvas.add_canvas();
    SceneObject& view = scene_->create("List", &canvas);
    ScrollView& sv = view.add_scroll_view();
    sv.size = {200, 200};
    sv.content_height = 600;  // 400 units of travel
    SceneObject& item = scene_->create("Item", &view);
    // The view covers y from -100 to 100 and the item from -400 to -300, so no part of it shows at
    // first.
    item.set_local_position({0, -350});  // below the view until scrolled
    item.add_image().size = {100, 100};
    item.add_button();
    item.add_behaviour<Probe>();
    take_journal();
    // Presses and releases at a point given in overlay units, as drawn, and returns the pointer
    // events it caused.
    auto press_at = [&](Vec2 overlay) {
        game.input().push(Input::Kind::Down, game.input().overlay_to_screen(overlay));
        game.input().push(Input::Kind::Up, game.input().overlay_to_screen(overlay));
        run_frames(game, 1);
        return take_journal();
    };

    // At the top the item lies outside the view: cut off, so not pressable.
    EXPECT_TRUE(press_at({0, -350}).empty());
    // Scrolled to the bottom it is drawn 400 units higher, inside the view.
    sv.position = 0;
    EXPECT_EQ(press_at({0, 50}), (std::vector<std::string>{"Item.down", "Item.up"}));
    // The unscrolled place must be dead now; a hit test that ignored the scrolling would still
    // find the item there.
    EXPECT_TRUE(press_at({0, -350}).empty());
}
