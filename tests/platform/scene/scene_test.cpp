// The scene tree: look-ups, transforms, activation, lifecycle order, copies and destruction.
#include <gtest/gtest.h>

#include "../runtime_fixture.h"
#include "probe.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// Copies the events and then empties the shared journal, so each expectation compares only what
// happened since the last call. A call whose result is dropped throws away the noise of the setup.
std::vector<std::string> take_journal() {
    auto j = Probe::journal();
    Probe::journal().clear();
    return j;
}

// Each axis must differ by less than eps. Turns go through sines and cosines, so a value that
// ought to be 0 may come out as a tiny number and exact equality would fail.
bool near(Vec3 a, Vec3 b, double eps = 1e-9) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

class SceneTree : public ::testing::Test {
protected:
    // The journal is reached through the class, not through the game, so it outlives one test.
    // Without the clear, events left by an earlier test would head this one's lists.
    void SetUp() override { Probe::journal().clear(); }
    Game game{fixture_config()};
};

}  // namespace

TEST_F(SceneTree, FindSearchesTheWholeTreeDepthFirstInactiveObjectsIncluded) {
    // Three objects are named Target: below A/B, at the root and below E. Tree order puts them in
    // that sequence, so each later step that takes one away exposes the next.
    Scene& s = fresh_scene(game);
    SceneObject& a = s.create("A");
    SceneObject& b = s.create("B", &a);
    b.set_active(false);
    SceneObject& deep = s.create("Target", &b);
    SceneObject& c = s.create("C", &b);
    SceneObject& d = s.create("D", &a);
    SceneObject& root_target = s.create("Target");
    SceneObject& e = s.create("E");
    SceneObject& e_target = s.create("Target", &e);

    struct Case {
        const char* path;
        SceneObject* want;
    };
    // "#n" picks the child at index n, counted from 0: A has B and D, so A/#1 is D, and A/#0/#1 is
    // C, the second child of B. An index past the end, a non-number and a missing name all yield
    // null, and D/Target is null although Targets exist elsewhere.
    const Case cases[] = {
        {"Target", &deep},         // first in file order, under an inactive parent
        {"A/B/Target", &deep},     {"E/Target", &e_target}, {"A/#1", &d},
        {"A/#0/#1", &c},           {"B/C", &c},             // the first element is found anywhere
        {"D", &d},                 {"A/#5", nullptr},       {"A/Nope", nullptr},
        {"Nope", nullptr},         {"D/Target", nullptr},   {"A/#x", nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(s.find(k.path), k.want) << k.path;

    s.destroy(deep);
    EXPECT_EQ(s.find("Target"), &root_target) << "destroyed objects are not found";
    EXPECT_EQ(s.find("A/B/Target"), nullptr);

    // Asked again and again the scene answers from an index; every change to the tree shows.
    root_target.set_name("Renamed");
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(s.find("Target"), &e_target) << "renamed away";
        EXPECT_EQ(s.find("Renamed"), &root_target);
    }
    // Created last but placed under D, inside A's subtree, so it precedes E's Target: position in
    // the tree decides, not age.
    SceneObject& earlier = s.create("Target", &d);
    for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(s.find("Target"), &earlier) << "added earlier in file order";
}

TEST_F(SceneTree, MissingObjectIsLoggedOnceAndGetsTheInertStandIn) {
    Scene& s = fresh_scene(game, "Room");
    Probe& p = s.create("Host").add_behaviour<Probe>();
    SceneObject& first = p.find("Ghost");
    SceneObject& again = p.find("Ghost");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(&first, &s.stand_in());
    EXPECT_FALSE(first.active_in_hierarchy());
    EXPECT_FALSE(first.hitbox()->enabled);
    EXPECT_FALSE(first.button()->enabled);
    EXPECT_EQ(game.log().strict_failures(), 1);
    EXPECT_TRUE(game.log().contains("scene \"Room\": no object \"Ghost\" (asked by Probe)"));
    EXPECT_EQ(p.try_find("Ghost"), nullptr);
    EXPECT_EQ(game.log().strict_failures(), 1) << "try_find is a quiet question";
}

TEST_F(SceneTree, WorldTransformsComposeThroughParents) {
    struct Case {
        const char* what;
        Vec3 parent_pos, parent_rot, parent_scale, child_local;
        Vec3 want_world;
        Vec3 want_scale;
    };
    // A point is scaled, then turned, then moved. In the last row (1, 0, 0) doubles to (2, 0, 0),
    // turns 90 degrees to (0, 2, 0) and shifts by (1, 1, 0) to (1, 3, 0). Turns about x or y only
    // shrink the other axis by the cosine, 0.5 at 60 degrees, and leave the world z at 0.
    const Case cases[] = {
        {"offset", {1, 2, 0}, {}, {1, 1, 1}, {1, 0, 0}, {2, 2, 0}, {1, 1, 1}},
        {"turn about z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}},
        {"scale", {0, 0, 0}, {}, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}, {2, 3, 1}},
        {"turn about y narrows x", {0, 0, 0}, {0, 60, 0}, {1, 1, 1}, {1, 1, 0}, {0.5, 1, 0}, {1, 1, 1}},
        {"turn about x narrows y", {0, 0, 0}, {60, 0, 0}, {1, 1, 1}, {1, 1, 0}, {1, 0.5, 0}, {1, 1, 1}},
        {"half turn about y mirrors", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, {1, 0, 0}, {-1, 0, 0}, {1, 1, 1}},
        {"z adds up", {0, 0, 1}, {}, {1, 1, 1}, {0, 0, 2}, {0, 0, 3}, {1, 1, 1}},
        {"all at once", {1, 1, 0}, {0, 0, 90}, {2, 2, 1}, {1, 0, 0}, {1, 3, 0}, {2, 2, 1}},
    };
    Scene& s = fresh_scene(game);
    for (const Case& k : cases) {
        SceneObject& parent = s.create(k.what);
        parent.set_local_position(k.parent_pos);
        parent.set_local_rotation(k.parent_rot);
        parent.set_local_scale(k.parent_scale);
        SceneObject& child = s.create("child", &parent);
        child.set_local_position(k.child_local);
        EXPECT_TRUE(near(child.position(), k.want_world)) << k.what;
        EXPECT_TRUE(near(child.world_scale(), k.want_scale)) << k.what;
        if (k.parent_rot.y != 180) {  // a flip to zero width has no inverse
            // set_position takes a world point and has to undo the parent. In the last row,
            // removing the offset gives (-0.75, -1.75), the turn back (-1.75, 0.75) and the
            // halving a local (-0.875, 0.375).
            Vec3 target{0.25, -0.75, 0.5};
            child.set_position(target);
            EXPECT_TRUE(near(child.position(), target)) << k.what << ": set_position round trip";
        }
    }

    SceneObject& p = s.create("P");
    p.set_local_rotation({0, 0, 30});
    SceneObject& c = s.create("C", &p);
    c.set_local_rotation({10, 20, 15});
    // Angles add axis by axis: 30 + 15 = 45 about z. Setting the world angle to 90 goes the other
    // way and stores 90 - 30 = 60 locally, replacing the old 10 and 20 as well.
    EXPECT_TRUE(near(c.rotation(), {10, 20, 45}));
    c.set_rotation({0, 0, 90});
    EXPECT_TRUE(near(c.local_rotation(), {0, 0, 60}));
}

TEST_F(SceneTree, SpriteAndHitBoxRectanglesFollowTheWorldTransform) {
    Scene& s = fresh_scene(game);
    SceneObject& parent = s.create("P");
    parent.set_local_position({1, 1, 0});
    parent.set_local_scale({2, 2, 1});
    SceneObject& o = s.create("O", &parent);
    o.set_local_rotation({0, 0, 90});
    o.add_sprite().size = {2, 1};
    o.add_hitbox() = HitBox{{0.5, 0}, {1, 0.5}, true};

    Rect sprite = o.sprite_bounds();  // 2 x 1 scaled by 2 and stood on end: 2 wide, 4 high
    EXPECT_NEAR(sprite.size().x, 2, 1e-9);
    EXPECT_NEAR(sprite.size().y, 4, 1e-9);
    EXPECT_NEAR(sprite.centre().x, 1, 1e-9);

    // The offset 0.5 doubles to 1, turns from x onto y and lands at (1, 1) + (0, 1) = (1, 2). The
    // size 1 x 0.5 becomes 2 x 1 and, unlike the sprite's, does not swap its sides under the
    // quarter turn.
    Rect box = o.hitbox_rect();  // centre turned with the object, size scaled by the world scale
    EXPECT_NEAR(box.centre().x, 1, 1e-9);
    EXPECT_NEAR(box.centre().y, 2, 1e-9);
    EXPECT_NEAR(box.size().x, 2, 1e-9);
    EXPECT_NEAR(box.size().y, 1, 1e-9);

    // This replaces the quarter turn about z, so the width is back to 2 x 2 = 4, and the cosine of
    // -1 must not make it -4.
    o.set_local_rotation({0, 180, 0});  // mirrored: the bounds stay positive
    EXPECT_NEAR(o.sprite_bounds().size().x, 4, 1e-9);
    EXPECT_EQ(sprite_name_of("NailPolish/Bottles/Red"), "Red");
    EXPECT_EQ(sprite_name_of("Red"), "Red");
}

TEST_F(SceneTree, LifecycleRunsAwakeEnableStartUpdateParentBeforeChildren) {
    // The scene is filled before the game has it, so all four objects are present when it is
    // installed. Moving the unique_ptr hands over ownership without moving the scene, so the
    // references stay good, but the scene must be reached through game.scene() from then on.
    auto scene = std::make_unique<Scene>(game, "Life", -1);
    SceneObject& p = scene->create("P");
    SceneObject& c = scene->create("C", &p);
    SceneObject& q = scene->create("Q");
    SceneObject& sleeper = scene->create("Sleeper");
    sleeper.set_active(false);
    for (SceneObject* o : {&p, &c, &q, &sleeper}) o->attach_behaviour(Registry::instance().make("Probe"), false);
    game.install_scene(std::move(scene));

    // Every awake comes before the first enable, so an enable hook can count on its neighbours
    // being awake. Sleeper wakes although inactive, but gets no enable.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"P.awake", "C.awake", "Q.awake", "Sleeper.awake",
                                                         "P.enable", "C.enable", "Q.enable"}));
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"P.start", "C.start", "Q.start"}));
    EXPECT_EQ(p.get<Probe>()->updates, 1) << "start and the first update share a frame";
    EXPECT_EQ(sleeper.get<Probe>()->updates, 0);

    sleeper.set_active(true);
    EXPECT_EQ(take_journal(), std::vector<std::string>{"Sleeper.enable"});
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), std::vector<std::string>{"Sleeper.start"});

    // Teardown runs children first, the opposite of start-up, and its hooks run inside destroy,
    // with no further frame needed.
    game.scene().destroy(p);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"C.disable", "C.destroy", "P.disable", "P.destroy"}));
}

TEST_F(SceneTree, DisabledBehaviourWaitsForItsEnableBeforeStarting) {
    Scene& s = fresh_scene(game);
    Probe& p = s.create("Lazy").add_behaviour<Probe>();
    p.set_enabled(false);
    // Adding to a live scene wakes and enables at once, so those events are dropped here. Start
    // has not run yet, as it needs a frame, and it stays pending through both frames below.
    take_journal();
    run_frames(game, 2);
    EXPECT_TRUE(take_journal().empty());
    p.set_enabled(true);
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Lazy.enable", "Lazy.start"}));
    EXPECT_EQ(p.updates, 1);
}

TEST_F(SceneTree, ActivationFlowsDownTheHierarchyParentFirst) {
    Scene& s = fresh_scene(game);
    SceneObject& p = s.create("P");
    SceneObject& c1 = s.create("C1", &p);
    SceneObject& c2 = s.create("C2", &p);
    SceneObject& g = s.create("G", &c1);
    c2.set_active(false);
    for (SceneObject* o : {&p, &c1, &c2, &g}) o->add_behaviour<Probe>();
    take_journal();

    p.set_active(false);
    // C2 is missing because its own flag was already off, so nothing changed for it.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"P.disable", "C1.disable", "G.disable"}));
    EXPECT_TRUE(g.active_self());
    EXPECT_FALSE(g.active_in_hierarchy());
    p.set_active(false);
    EXPECT_TRUE(take_journal().empty()) << "no change, no events";

    c2.set_active(true);  // still under an inactive parent
    EXPECT_TRUE(take_journal().empty());
    p.set_active(true);
    // G comes before C2 because the walk finishes C1's subtree before the next sibling. C2 joins
    // in since its flag was set while P was off.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"P.enable", "C1.enable", "G.enable", "C2.enable"}));
    run_frames(game, 1);
    EXPECT_EQ(g.get<Probe>()->updates, 1);
}

TEST_F(SceneTree, BehaviourAddedByCodeKnowsItsRegisteredTypeAndStartsNextFrame) {
    Scene& s = fresh_scene(game);
    SceneObject& o = s.create("Tool");
    Probe& p = o.add_behaviour<Probe>();
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Tool.awake", "Tool.enable"}));
    EXPECT_EQ(p.type_name(), "Probe");
    EXPECT_TRUE(p.call_handler("bump"));
    EXPECT_EQ(p.bumps, 1);
    run_frames(game, 1);
    EXPECT_EQ(take_journal(), std::vector<std::string>{"Tool.start"});

    // Copies keep behaviours added by code, as they know how to copy themselves.
    SceneObject& copy = s.instantiate(o);
    ASSERT_NE(copy.get<Probe>(), nullptr);
    EXPECT_EQ(copy.get<Probe>()->bumps, 1);
}

namespace {
// Removes itself in its own update and still touches its members afterwards.
class SelfRemover : public Behaviour {
public:
    static inline int freed = 0;
    int after = 0;
    ~SelfRemover() override { ++freed; }
    void update() override {
        object().remove_behaviour(*this);
        // Writes to the object after its removal, which is valid only as long as remove_behaviour
        // postpones the delete.
        ++after;
    }
};
}  // namespace

TEST_F(SceneTree, BehaviourMayRemoveItselfFromItsOwnHookAndIsFreedAfterTheFrame) {
    Scene& s = fresh_scene(game);
    SceneObject& o = s.create("O");
    o.add_behaviour<SelfRemover>();
    o.add_behaviour<Probe>();
    SelfRemover::freed = 0;
    run_frames(game, 1);
    EXPECT_EQ(SelfRemover::freed, 1);
    EXPECT_EQ(o.get<SelfRemover>(), nullptr);
    EXPECT_EQ(o.behaviours().size(), 1u);

    EXPECT_TRUE(o.remove<Probe>());
    EXPECT_FALSE(o.remove<Probe>());
    EXPECT_EQ(o.get<Probe>(), nullptr) << "gone from look-ups at once";
    auto j = take_journal();
    // Only the last two entries matter, since the journal also holds the Probe's earlier events
    // from being added.
    EXPECT_EQ(std::vector<std::string>(j.end() - 2, j.end()), (std::vector<std::string>{"O.disable", "O.destroy"}));
}

TEST_F(SceneTree, FindBehaviourReturnsTheSingleInstanceAnywhereInTheTree) {
    Scene& s = fresh_scene(game);
    SceneObject& holder = s.create("Deep", &s.create("Outer"));
    EXPECT_EQ(s.find_behaviour<Probe>(), nullptr);
    Probe& p = holder.add_behaviour<Probe>();
    EXPECT_EQ(s.find_behaviour<Probe>(), &p);
    // Having just found p, the look-up has to answer null as soon as p is removed, with no frame
    // in between.
    holder.remove<Probe>();
    EXPECT_EQ(s.find_behaviour<Probe>(), nullptr);
}

TEST_F(SceneTree, TagsFindEveryObjectCarryingThem) {
    Scene& s = fresh_scene(game);
    SceneObject& a = s.create("A");
    a.set_tag("Soap");
    SceneObject& b = s.create("B", &s.create("Holder"));
    b.set_tag("Soap");
    b.set_active(false);
    s.create("C").set_tag("Foam");
    EXPECT_EQ(s.find_all_with_tag("Soap"), (std::vector<SceneObject*>{&a, &b}));
    EXPECT_TRUE(s.find_all_with_tag("None").empty());
}

TEST_F(SceneTree, InstantiateMakesAnIndependentDeepCopyThatWakesAtOnce) {
    Scene& s = fresh_scene(game);
    SceneObject& original = s.create("Cup");
    original.set_tag("dish");
    original.set_local_position({1, 2, 0});
    original.set_local_scale({2, 2, 1});
    original.add_sprite().asset = "Kitchen/Cup";
    original.sprite()->tint = {1, 0, 0, 0.5};
    original.add_hitbox().size = {0.3, 0.4};
    original.add_sound().clip = "Beep";
    original.add_label().text = "hi";
    original.add_button().enabled = false;
    Probe& p = original.add_behaviour<Probe>();
    p.count = 5;
    SceneObject& lid = s.create("Lid", &original);
    lid.set_active(false);
    lid.add_behaviour<Probe>();
    SceneObject& gone = s.create("Gone", &original);
    // No frame runs between this destroy and the copy, so the object is still waiting to be freed
    // and the copy has to leave it out.
    s.destroy(gone);
    SceneObject& shelf = s.create("Shelf");
    take_journal();

    SceneObject& copy = s.instantiate(original, &shelf);
    EXPECT_EQ(copy.parent(), &shelf);
    EXPECT_NE(copy.handle(), original.handle());
    EXPECT_EQ(copy.tag(), "dish");
    EXPECT_EQ(copy.local_position(), original.local_position());
    EXPECT_EQ(copy.local_scale(), original.local_scale());
    EXPECT_EQ(copy.sprite()->asset, "Kitchen/Cup");
    EXPECT_EQ(copy.sprite()->tint, original.sprite()->tint);
    EXPECT_EQ(copy.hitbox()->size, original.hitbox()->size);
    EXPECT_EQ(copy.sound()->clip, "Beep");
    EXPECT_EQ(copy.label()->text, "hi");
    EXPECT_FALSE(copy.button()->enabled);
    ASSERT_EQ(copy.child_count(), 1u) << "destroyed children are not copied";
    EXPECT_FALSE(copy.child(0)->active_self());
    ASSERT_NE(copy.get<Probe>(), nullptr);
    EXPECT_EQ(copy.get<Probe>()->count, 5);
    // The copy still bears the name Cup here, and its events come during instantiate. Its Lid
    // wakes but is not enabled, as the inactive flag was copied.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Cup.awake", "Cup.enable", "Lid.awake"}));

    copy.set_name("Copy");
    copy.sprite()->tint.a = 1;
    copy.set_local_position({0, 0, 0});
    EXPECT_EQ(original.sprite()->tint.a, 0.5);
    EXPECT_EQ(original.local_position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(s.find("Cup"), &original);
    run_frames(game, 1);
    // No frame had run since the original was made either, so both start now, told apart by the
    // new name; the Lids stay silent.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Cup.start", "Copy.start"}));
}

namespace {
class Counted : public Behaviour {
public:
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
}  // namespace

TEST_F(SceneTree, DestroyKillsHandlesAtOnceAndFreesTheSubtreeAfterTheFrame) {
    Scene& s = fresh_scene(game);
    SceneObject& box = s.create("Box");
    SceneObject& inner = s.create("Inner", &box);
    box.add_behaviour<Probe>();
    inner.add_behaviour<Counted>();
    ObjectHandle hb = box.handle(), hi = inner.handle();
    take_journal();

    // Handles go null before the memory is released, the child's included. The reference box stays
    // usable until the frame ends, which is what allows the second destroy below.
    s.destroy(box);
    EXPECT_EQ(hb.get(), nullptr);
    EXPECT_EQ(hi.get(), nullptr);
    EXPECT_EQ(s.find("Inner"), nullptr);
    EXPECT_EQ(Counted::alive, 1) << "memory lives until the frame ends";
    s.destroy(box);  // twice is harmless
    s.destroy(s.stand_in());
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Box.disable", "Box.destroy"}));
    run_frames(game, 1);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(s.roots().empty());
}
