// Content: the scene reader (with repeat), the behaviour registry and handler bindings, the asset
// catalogue, sound descriptions, and `tinsel check` finding each kind of broken reference.
#include <gtest/gtest.h>

#include <sstream>

#include "../runtime_fixture.h"
#include "../scene/probe.h"
#include "platform/content/check.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// A script that declares the objects it looks up by name.
class Needy : public Behaviour {};

// Every kind of configurable field.
class Fields : public Behaviour {
public:
    // These members start at fixed zero values, so a Fields made by the registry holds known
    // contents until something is assigned.
    int i = 0;
    double d = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Vec2 v2;
    Vec3 v3;
    Color c;
    std::vector<int> ints;
    std::vector<std::string> names;
    std::vector<AssetRef> arts;
    // Written by say and never registered as a field, so it stays out of the count of 11
    // configurable fields. A test reads it to see that the handler ran.
    std::string last;
    // Takes two arguments of different kinds, so calling it through the registry has to turn a
    // JSON text and a JSON number into them: "hi" and 2 leave "hi2" in last.
    void say(std::string what, int times) { last = what + std::to_string(times); }
};

// Loads by name, then runs one frame, and the new scene must be current by the end of that frame.
// The returned reference belongs to the game, so it must not outlive it or be kept across another
// scene change.
Scene& load(Game& game, const std::string& name) {
    game.scenes().load(name);
    run_frames(game, 1);
    EXPECT_EQ(game.scene().name(), name);
    return game.scene();
}

}  // namespace

// The registry test expects this order. The broken content has an "Also" object but no "Needed",
// so exactly one of the two names must be reported there.
TINSEL_BEHAVIOUR(Needy, t) { t.needs({"Needed", "Also"}); }
// The strings are the keys that JSON values use; the members are reached only through pointers. No
// kind is passed along, so "arts" counts as a list of assets purely because of its member's type.
TINSEL_BEHAVIOUR(Fields, t) {
    t.field("i", &Fields::i).field("d", &Fields::d).field("f", &Fields::f).field("b", &Fields::b);
    t.field("s", &Fields::s).field("v2", &Fields::v2).field("v3", &Fields::v3).field("c", &Fields::c);
    t.field("ints", &Fields::ints).field("names", &Fields::names).field("arts", &Fields::arts);
    t.handler("say", &Fields::say);
}

// The expected values mirror the fixture scene "Reader", which the next two tests load as well. A
// change to that scene has to be carried over to each of them.
TEST(SceneReader, ReadsObjectsComponentsAndTransforms) {
    Game game(fixture_config());
    Scene& s = load(game, "Reader");
    SceneObject& pic = *s.find("Pic");
    EXPECT_EQ(pic.tag(), "art");
    // Pic is switched off, yet find returned it above: lookup by name covers inactive objects too.
    EXPECT_FALSE(pic.active_self());
    EXPECT_EQ(pic.local_position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(pic.local_rotation(), (Vec3{0, 0, 30}));
    EXPECT_EQ(pic.local_scale(), (Vec3{2, 2, 2}));
    // A fatal check, because the lines after it read through the sprite pointer.
    ASSERT_NE(pic.sprite(), nullptr);
    EXPECT_EQ(pic.sprite()->asset, "Test/Box");
    EXPECT_EQ(pic.sprite()->sprite_name(), "Box");
    // World sprites take 100 SVG pixels to one unit, so 200 x 100 becomes 2 x 1.
    EXPECT_EQ(pic.sprite()->size, (Vec2{2, 1})) << "200 x 100 SVG pixels";
    EXPECT_EQ(pic.sprite()->tint, (Color{1, 0, 0, 1})) << "0..255 colours are scaled";
    EXPECT_EQ(pic.sprite()->order, 4);
    EXPECT_TRUE(pic.sprite()->mirror_x);
    EXPECT_EQ(pic.sprite()->material, "Glow");
    EXPECT_EQ(pic.hitbox()->size, (Vec2{2, 1})) << "a hit box defaults to the sprite size";
    EXPECT_EQ(pic.hitbox()->centre, (Vec2{0.1, 0}));
    EXPECT_TRUE(pic.sound()->loop);
    // The sound already plays after the single frame that load runs. The test makes no call to
    // start it, and Pic being inactive does not stop it.
    EXPECT_TRUE(pic.sound()->is_playing());
    EXPECT_NEAR(pic.sound()->duration, 0.25, 1e-9) << "from the sound description";
    SceneObject& sized = *s.find("Sized");
    EXPECT_EQ(sized.sprite()->size, (Vec2{0.5, 0.5})) << "an explicit size wins";
    EXPECT_EQ(sized.local_rotation(), (Vec3{0, 180, 0}));
    EXPECT_EQ(sized.local_scale(), (Vec3{1, 3, 1}));
    EXPECT_TRUE(s.find("Keeper")->survives());
    EXPECT_EQ(s.camera_object()->camera()->zoom, 1.5);

    // A slash in the name walks from parent to child. A bare name also finds nested objects: this
    // same button is looked up as just "Btn" in the bindings test.
    SceneObject& btn = *s.find("Canvas/Btn");
    EXPECT_TRUE(btn.on_canvas());
    // The scale differs from Pic's: there 200 x 100 pixels shrink to 2 x 1 units, while on the
    // canvas the numbers are kept as they are.
    EXPECT_EQ(btn.image()->size, (Vec2{200, 100})) << "overlay images are sized in SVG pixels";
    EXPECT_EQ(btn.image()->fill, 0.5);
    EXPECT_EQ(s.find("Text")->label()->text, "Hello");
    EXPECT_EQ(s.find("Text")->label()->size, (Vec2{300, 50}));
    // Checked last, so that it covers both reading the scene and its first frame.
    EXPECT_EQ(game.log().error_count(), 0);
}

TEST(SceneReader, RepeatLaysOutCopiesOnAGridOrAtPoints) {
    Game game(fixture_config());
    Scene& s = load(game, "Reader");
    SceneObject& grid = *s.find("Grid");
    // Five cells plus two points. The repeat entries add no objects of their own; their copies
    // hang directly under Grid.
    ASSERT_EQ(grid.child_count(), 7u);
    struct Case {
        const char* name;
        Vec2 at;
    };
    // Cells are numbered from 1 and fill rows of two, starting at (-1, 1) with steps of 0.5 across
    // and -0.25 down. Cell3 therefore opens the second row at y = 1 - 0.25 = 0.75, and Cell5 the
    // third at y = 1 - 0.5 = 0.5. Copies placed at points are numbered from 0.
    const Case cases[] = {{"Cell1", {-1, 1}}, {"Cell2", {-0.5, 1}}, {"Cell3", {-1, 0.75}},
                          {"Cell5", {-1, 0.5}}, {"Pt0", {3, 3}},     {"Pt1", {4, 4}}};
    for (const Case& k : cases) {
        SceneObject* o = s.find(std::string("Grid/") + k.name);
        ASSERT_NE(o, nullptr) << k.name;
        EXPECT_NEAR(o->local_position().x, k.at.x, 1e-9) << k.name;
        EXPECT_NEAR(o->local_position().y, k.at.y, 1e-9) << k.name;
    }
    EXPECT_EQ(s.find("Cell4")->tag(), "cell");
    EXPECT_EQ(s.find("Cell4")->hitbox()->size, (Vec2{0.2, 0.2}));
    EXPECT_NE(s.find("Cell4/Dot"), nullptr) << "template children are copied";
    // Numbering stops at the count: five cells, so the last is Cell5.
    EXPECT_EQ(s.find("Cell6"), nullptr);
    EXPECT_EQ(s.find_all_with_tag("cell").size(), 5u);
}

// Follows configuration from the scene file to its effect: fields and object references first,
// then the button's bindings, then a real tap that makes those bindings run.
TEST(SceneReader, BehavioursGetTheirConfiguredFieldsAndResolvedObjectReferences) {
    Game game(fixture_config());
    Scene& s = load(game, "Reader");
    SceneObject& g = *s.find("Game");
    Probe* p = g.get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type_name(), "Probe");
    EXPECT_EQ(p->count, 9);
    // Compared by address, so the reference must lead to the object in this very scene. Cell3 is a
    // copy made by a repeat, which shows that fields can name such copies.
    EXPECT_EQ(p->target.get(), s.find("Grid/Cell3"));
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1].get(), s.find("Sized"));
    EXPECT_EQ(p->art.path, "Test/Box");
    Follower* f = g.get<Follower>();
    ASSERT_NE(f, nullptr);
    // A behaviour configured as disabled is still created and still found by get; only its flag
    // differs.
    EXPECT_FALSE(f->enabled());

    // The button's bindings call the named handlers, with the binding's arguments.
    Button& b = *s.find("Btn")->button();
    // Fatal, because the list is indexed next.
    ASSERT_EQ(b.on_click.size(), 2u);
    EXPECT_EQ(b.on_click[0].target.get(), &g);
    // The arguments stay JSON until the call and are held as an array even when there is just one.
    EXPECT_EQ(b.on_click[0].args, nlohmann::json::array({3}));
    // Down and up are queued at one point before a single frame runs, so that frame has to handle
    // the whole tap. The point is given in overlay coordinates and converted, and it must stay
    // inside Btn if the fixture's layout changes.
    game.input().push(Input::Kind::Down, game.input().overlay_to_screen({0, -200}));
    game.input().push(Input::Kind::Up, game.input().overlay_to_screen({0, -200}));
    run_frames(game, 1);
    // One tap runs both bindings once each: the one with argument 3 adds a single entry here, and
    // the other raises bumps to 1.
    EXPECT_EQ(p->amounts, std::vector<int>{3});
    EXPECT_EQ(p->bumps, 1);
}

// Needs no Game: the TINSEL_BEHAVIOUR registrations are enough to look up types, make instances,
// assign fields and call handlers.
TEST(BehaviourRegistry, DescribesTypesFieldsHandlersAndNeeds) {
    const BehaviourType* t = Registry::instance().find("Fields");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Fields");
    EXPECT_EQ(t->fields.size(), 11u);
    EXPECT_EQ(t->fields.at("arts").kind, FieldInfo::Kind::Assets);
    EXPECT_EQ(Registry::instance().find("Probe")->fields.at("target").kind, FieldInfo::Kind::Object);
    EXPECT_EQ(Registry::instance().find("Needy")->needed_objects, (std::vector<std::string>{"Needed", "Also"}));
    // An unknown name gives null from both find and make, not an exception.
    EXPECT_EQ(Registry::instance().find("NoSuchType"), nullptr);
    EXPECT_EQ(Registry::instance().make("NoSuchType"), nullptr);

    auto b = Registry::instance().make("Fields");
    ASSERT_NE(b, nullptr);
    // The instance points at the same description that find returned. This also makes the
    // static_cast below valid, since it has no run-time check.
    EXPECT_EQ(b->type(), t);
    auto& fields = static_cast<Fields&>(*b);
    // A default context is enough here, because none of these fields refers to a scene object.
    FieldContext ctx;
    // nlohmann turns a braced list into an object only when each element is a two-item list
    // starting with a text. The outer list therefore becomes an object, while {"a", "b"} remains
    // an array.
    const nlohmann::json values = {
        {"i", 3}, {"d", 2.5}, {"f", 1.5}, {"b", true}, {"s", "txt"}, {"v2", {1, 2}}, {"v3", {1, 2, 3}},
        {"c", {0.5, 0.25, 0, 0.75}}, {"ints", {1, 2, 3}}, {"names", {"a", "b"}}, {"arts", {"X/Y"}},
    };
    // Goes through the keys in sorted order, not in the order written above, so the assignments
    // must not depend on one another.
    for (auto& [name, value] : values.items()) t->fields.at(name).assign(*b, value, ctx);
    EXPECT_EQ(fields.i, 3);
    EXPECT_EQ(fields.d, 2.5);
    EXPECT_EQ(fields.f, 1.5f);
    EXPECT_TRUE(fields.b);
    EXPECT_EQ(fields.s, "txt");
    EXPECT_EQ(fields.v2, (Vec2{1, 2}));
    EXPECT_EQ(fields.v3, (Vec3{1, 2, 3}));
    // The components come back exactly as given: 0.5 stays 0.5.
    EXPECT_EQ(fields.c, (Color{0.5, 0.25, 0, 0.75}));
    EXPECT_EQ(fields.ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fields.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fields.arts.at(0).path, "X/Y");
    // A value of the wrong shape must throw, as the bare number does here for a vector, and so
    // must one of the wrong kind, as the text does for an integer below.
    EXPECT_THROW(t->fields.at("v2").assign(*b, 5, ctx), std::exception);
    EXPECT_THROW(t->fields.at("i").assign(*b, "x", ctx), std::exception);

    t->handlers.at("say")(*b, nlohmann::json::array({"hi", 2}));
    EXPECT_EQ(fields.last, "hi2");
    EXPECT_THROW(t->handlers.at("say")(*b, nlohmann::json::array({"hi"})), std::exception) << "too few arguments";
}

TEST(AssetCatalogue, SizesSvgArtAndRefusesPathsOutsideTheContentFolder) {
    Content c;
    c.set_root(fixture_dir());
    EXPECT_TRUE(c.has_asset("Test/Box"));
    ASSERT_TRUE(c.asset_pixels("Test/Box").has_value());
    EXPECT_EQ(*c.asset_pixels("Test/Box"), (Vec2{200, 100}));
    // Being missing is not the only ground for refusal. "Test/../Test/Box" would lead back to
    // Test/Box, which exists, so a path has to be turned down for its form alone.
    for (const char* bad : {"Test/Nope", "", "/etc/passwd", "../runtime/art/Test/Box", "Test/../Test/Box"}) {
        EXPECT_FALSE(c.has_asset(bad)) << bad;
        EXPECT_FALSE(c.asset_pixels(bad).has_value()) << bad;
    }
    EXPECT_TRUE(c.has_sound("Beep"));
    EXPECT_NEAR(c.sound_duration("Beep"), 0.25, 1e-9);
    EXPECT_FALSE(c.has_sound("Nope"));
    // An unknown sound has length 0, whereas unknown art gives an empty optional.
    EXPECT_EQ(c.sound_duration("Nope"), 0);
    EXPECT_FALSE(c.has_sound("../audio/Beep"));
    ASSERT_TRUE(c.material_color("Glow").has_value());
    EXPECT_EQ(*c.material_color("Glow"), (Color{1, 0.9, 0.4, 1}));
    EXPECT_FALSE(c.has_material("Nope"));
    auto names = c.scene_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Basic"), names.end());
    // table.json lies in the scenes folder beside the scene files but holds the scene table, so it
    // must not be listed as a scene.
    EXPECT_EQ(std::find(names.begin(), names.end(), "table"), names.end());
}

// run_check returns the number of problems and writes its findings to the stream. A scene that is
// in the table without a file earns only a note, which leaves the result at 0.
TEST(ContentCheck, FixtureContentPassesWithNoProblems) {
    std::ostringstream out;
    EXPECT_EQ(run_check(fixture_dir(), out), 0) << out.str();
    EXPECT_NE(out.str().find("note: scene 2 \"Lost\" has no file yet"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" scene(s) checked, 0 problem(s)"), std::string::npos);
}

TEST(ContentCheck, NamesSceneObjectAndFieldOfEveryBrokenReference) {
    std::ostringstream out;
    int problems = run_check(fixture_dir("runtime/broken"), out);
    const std::string text = out.str();
    // This list must be complete, since its length is compared with the number of problems below.
    // Each new fault in the broken content needs its line here. "Probe.count:" stops at the colon,
    // leaving the wording after it free.
    const char* expected[] = {
        "scene \"Checked\", object \"Pic\": sprite asset \"Test/Nope\" does not exist",
        "scene \"Checked\", object \"Pic\": material \"NoMat\" does not exist",
        "scene \"Checked\", object \"Noise\": sound \"NoSound\" does not exist",
        "scene \"Checked\", object \"Btn\": onClick handler \"no_such_handler\" is on no behaviour of \"Game\"",
        "scene \"Checked\", object \"Btn2\": onClick names object \"Ghost\" that does not exist",
        "scene \"Checked\", object \"Game\": field names object \"Ghost\" that does not exist",
        "scene \"Checked\", object \"Game\": Probe.count:",
        "scene \"Checked\", object \"Game\": Probe.art names art \"Test/Gone\" that does not exist",
        "scene \"Checked\", object \"Game\": Probe has no field \"nonsense\"",
        "scene \"Checked\", object \"Game\": unknown behaviour \"Unknown_Script\"",
        "scene \"Checked\", object \"Game\": Needy addresses object \"Needed\" that does not exist",
        "scene \"Checked\", object \"BadArg\": onClick Probe.add argument 1 is \"three\", not an integer",
        "scene \"Checked\", object \"ExtraArg\": onClick Probe.bump takes 0 argument(s), given 1",
        "scene \"Checked\", object \"Escape\": sprite asset \"../../../runtime/art/Test/Box\" does not exist",
        "scene \"Malformed\": not valid JSON",
        "scenes/NotAnObject.json: a scene file is a JSON object",
    };
    for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n--- output:\n" << text;
    EXPECT_EQ(text.find("\"Also\" that does not exist"), std::string::npos) << "objects that exist are fine";
    EXPECT_EQ(problems, static_cast<int>(std::size(expected)));
    // Malformed and NotAnObject each add a problem but do not count as checked, so the number of
    // scenes stays 1.
    EXPECT_NE(text.find("1 scene(s) checked, " + std::to_string(problems) + " problem(s)"), std::string::npos) << text;
}

// A scene without a file is merely noted while nothing leads to it, as in the fixture content.
// Here buttons and route tables do lead to such scenes, by name or by number, and that makes each
// one a problem.
TEST(ContentCheck, AButtonOrRouteTableLeadingToASceneWithNoFileIsAProblem) {
    std::ostringstream out;
    int problems = run_check(fixture_dir("routes"), out);
    const std::string text = out.str();
    const char* expected[] = {
        "scene \"Start\", object \"To_Missing\" (@go): cannot load scene \"Nowhere\": no scene file",
        "scene \"Start\", object \"To_Unbuilt\" (@go): cannot load scene 1 \"Unbuilt\": no scene file",
        "scene \"Lobby\", object \"Screen\" (Router): routes to scene 1 \"Unbuilt\", which has no file",
        "scene \"Lobby\", object \"Screen\" (Router): routes to scene 9, which is not in the scene table",
        "scene \"Start\", object \"To_Gate\" (@go): Gatekeeper: no scene for the destination key \"\"",
        // Where a button leads must be declared by a script of its scene.
        "scene \"Side\", object \"Leave\" (@leave): undeclared scene change: scene \"Side\" loads \"Lobby\"",
    };
    for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n--- output:\n" << text;
    // Searches the whole output for the bare object name, so these objects may not turn up even in
    // a note.
    EXPECT_EQ(text.find("To_Lobby"), std::string::npos) << "a button leading to a built scene is fine\n" << text;
    EXPECT_EQ(text.find("Stay"), std::string::npos) << text;
    EXPECT_EQ(text.find("Asker"), std::string::npos) << "a handler's own errors, before it leaves, are not routes\n" << text;
    EXPECT_EQ(problems, static_cast<int>(std::size(expected))) << text;
}

// Having a way in is not enough for a scene to pass: the road must start at scene 0. Counting the
// links into each scene would miss a group whose members lead only to one another.
TEST(ContentCheck, ReportsEveryBuiltSceneNoTapRoadFromSceneZeroReaches) {
    std::ostringstream out;
    int problems = run_check(fixture_dir("reach"), out);
    const std::string text = out.str();
    const char* expected[] = {
        // A family that leads within itself but that nothing leads into.
        "scene \"Pantry\": no tap road from scene 0 \"Door\" reaches it",
        "scene \"Larder\": no tap road from scene 0 \"Door\" reaches it",
        "scenes/table.json: \"by_name\" lists \"Nowhere\", which has no file",
    };
    for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n--- output:\n" << text;
    // The closing colon matters for Door: the expected lines mention it as scene 0 "Door", which
    // this search text does not match. Attic is given without a colon, so lines that go on to name
    // an object in it are ruled out as well.
    for (const char* fine : {"\"Door\":", "\"Hall\":", "\"Kitchen\":", "\"Attic\""})
        EXPECT_EQ(text.find(std::string("scene ") + fine), std::string::npos) << fine << " is reached or marked\n" << text;
    EXPECT_EQ(problems, static_cast<int>(std::size(expected))) << text;
}
