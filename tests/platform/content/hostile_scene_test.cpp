// Scene files that try to break the reader: too deep, too many, too big, not finite, the wrong
// kind. Each is refused as malformed with the file, the object path and the value named; the
// game stays in its scene and `tinsel check` reports every one.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

#include "../runtime_fixture.h"
#include "platform/driver/check.h"
#include "platform/content/scene_reader.h"

using namespace tinsel;
using namespace tinsel::testing;
using nlohmann::json;

namespace {

// Gives a chain of objects named A, each the only child of the one before, the innermost with an
// empty list. Each object costs two JSON levels, its braces and its children list. So 40 objects
// make about 80 levels, which pass the limit of 128 and meet the object limit of 32 instead, while
// 10000 fail on JSON depth first.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "A", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// The count is pasted in as text, so spellings such as 1e20 or 2.5 reach the parser unchanged.
std::string repeat(const std::string& count, const std::string& tmpl = R"({"name": "Dot"})") {
    return R"({"name": "Holder", "children": [{"repeat": {"count": )" + count + R"(}, "template": )" + tmpl + "}]}";
}

// One refused file: its name, its contents and the pieces of the message it must produce.
struct Hostile {
    // Serves both as the file name, with .json added, and as the name the game is asked to load.
    const char* scene;
    std::string objects;  // the "objects" list's entries
    std::vector<std::string> named;  // each must be in the message
};

// Built once and shared by the writer of the files and the test's loops, so files and expectations
// cannot drift apart.
const std::vector<Hostile>& hostile_files() {
    // Most cases break one limit. In RepeatOfRepeats each count is within its limit and only the
    // total is not: Holder, Row1 and its 10000 dots make 10002 objects, so number 20001 falls
    // inside Row2. OrderBig is 2 to the power 32, which would turn into 0 if cut to 32 bits before
    // the range check.
    static const std::vector<Hostile> cases = {
        {"Deep", nested(10000), {"object \"A/A/A/.../A/A/A\"", "nested deeper than 128 levels"}},
        {"DeepField", R"({"name": "B", "behaviours": [{"type": "Probe", "fields": {"count": )" + std::string(5000, '[') +
                          std::string(5000, ']') + "}}]}",
         {"object \"B\"", "behaviours[0].fields.count[0][0]", "[0]...[0]", "[0][0]: nested deeper than 128 levels"}},
        {"DeepObjects", nested(40), {"object \"A/A/A/.../A/A/A\"", "children: depth: 33 is over the limit of 32"}},
        {"HugeRepeat", repeat("5000000"), {"object \"Holder\"", "repeat.count: 5000000 is outside 0..10000"}},
        {"RepeatE20", repeat("1e20"), {"object \"Holder\"", "repeat.count: 1e+20 is outside 0..10000"}},
        {"FractionRepeat", repeat("2.5"), {"object \"Holder\"", "repeat.count: 2.5 is not a whole number"}},
        {"RepeatOfRepeats", repeat("10000", R"({"name": "Row", "children": [{"repeat": {"count": 10000}, "template": {"name": "Dot"}}]})"),
         {"object \"Holder/Row2\"", "objects: 20001 is over the limit of 20000"}},
        {"FarAway", R"({"name": "Far", "position": [1e308, 0]})", {"object \"Far\"", "position[0]: 1e+308 is outside -100000..100000"}},
        {"FarInRange", R"({"name": "Far", "position": [0, 200000]})", {"object \"Far\"", "position[1]: 200000 is outside -100000..100000"}},
        {"HugeBox", R"({"name": "Big", "hitbox": {"size": [10000, 10000]}})", {"object \"Big\"", "hitbox.size[0]: 10000 is outside 0..1000"}},
        {"OrderE20", R"({"name": "Pic", "sprite": {"order": 1e20}})", {"object \"Pic\"", "sprite.order: 1e+20 is outside -1000000..1000000"}},
        {"OrderBig", R"({"name": "Pic", "sprite": {"order": 4294967296}})", {"object \"Pic\"", "sprite.order: 4294967296 is outside -1000000..1000000"}},
        {"LabelHuge", R"({"name": "Canvas", "canvas": {}, "children": [{"name": "Text", "label": {"size": 1e308}}]})",
         {"object \"Canvas/Text\"", "label.size: 1e+308 is outside 1..1000"}},
        {"FieldE20", R"({"name": "Game", "behaviours": [{"type": "Probe", "fields": {"count": 1e20}}]})",
         {"object \"Game\"", "Probe.fields.count: 1e+20 is outside -1000000000..1000000000"}},
        {"ArgE20", R"({"name": "Btn", "button": {"onClick": ["Game", "add", 1e20]}})", {"object \"Btn\"", "button.onClick[2]: 1e+20"}},
        {"WrongPosition", R"({"name": "P", "position": "left"})", {"object \"P\"", "position: \"left\" is not [x, y]"}},
        {"WrongActive", R"({"name": "P", "active": "yes"})", {"object \"P\"", "active: \"yes\" is not true or false"}},
        {"WrongName", R"({"name": 5})", {"name: 5 is not a text"}},
        {"WrongChildren", R"({"name": "P", "children": {"name": "Q"}})", {"object \"P\"", "children: {\"name\":\"Q\"} is not a list"}},
        {"WrongTint", R"({"name": "P", "sprite": {"tint": "red"}})", {"object \"P\"", "sprite.tint: \"red\" is not [r, g, b]"}},
        {"TintOver", R"({"name": "P", "sprite": {"tint": [300, 0, 0]}})", {"object \"P\"", "sprite.tint[0]: 300 is outside 0..255"}},
        {"ZoomZero", R"({"name": "Cam", "camera": {"zoom": 0}})", {"object \"Cam\"", "camera.zoom: 0 is outside"}},
        {"WrongBehaviours", R"({"name": "P", "behaviours": "Probe"})", {"object \"P\"", "behaviours: \"Probe\" is not a list"}},
        {"WrongOnClick", R"({"name": "P", "button": {"onClick": 5}})", {"object \"P\"", "button.onClick: 5 is not a binding"}},
        {"NoTemplate", R"({"name": "P", "children": [{"repeat": {"count": 3}}]})", {"object \"P\"", "needs a \"template\""}},
        {"WildParticles", R"({"name": "Fx", "particles": {"emitter": {"rate": 1000000}}})",
         {"object \"Fx\"", "particles.emitter: {\"rate\":1000000}", "particle \"rate\" must be a number"}},
        {"ManyBehaviours", R"({"name": "P", "behaviours": [)" + [] {
             std::string s;
             // Writes 65 entries, one over the limit, with a comma before each but the first. The
             // std::string is needed because two bare literals cannot be joined with +.
             for (int i = 0; i < 65; ++i) s += std::string(i ? "," : "") + "\"Probe\"";
             return s;
         }() + "]}",
         {"object \"P\"", "behaviours: 65 is over the limit of 64"}},
    };
    return cases;
}

// A content folder holding one file per case.
std::filesystem::path write_hostile_content() {
    // The process id keeps test processes running at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("tinsel_hostile_" + std::to_string(::getpid()));
    // An id can be reused, so whatever an earlier process left under this name goes first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // Only Deep gets a number; the other scenes are reached by name. The temporary stream closes
    // at the end of the statement, so the file is complete before anything reads it.
    std::ofstream(dir / "scenes" / "table.json") << R"({"indices": ["Deep"]})";
    for (const Hostile& h : hostile_files())
        std::ofstream(dir / "scenes" / (std::string(h.scene) + ".json")) << R"({"objects": [)" << h.objects << "]}";
    return dir;
}

}  // namespace

// Puts each file through both ways in: loading it in a running game, and run_check over the whole
// folder.
TEST(HostileScenes, EachIsRefusedNamingFileObjectAndValueAndTheGameStaysPut) {
    const auto dir = write_hostile_content();
    GameConfig config = fixture_config();
    config.content_dir = dir;
    for (const Hostile& h : hostile_files()) {
        // A new game for each case, so neither its log nor its current scene carries over from the
        // one before.
        Game game(config);
        // Gives the game a scene of its own to remain in, which makes a refused load visible as no
        // change of name.
        fresh_scene(game, "Here").create("Stay");
        game.scenes().load(std::string(h.scene));
        run_frames(game, 2);
        EXPECT_EQ(game.scene().name(), "Here") << h.scene;
        // Fatal, because back() on an empty log is undefined.
        ASSERT_FALSE(game.log().entries().empty()) << h.scene;
        // Only the last entry is read, so the refusal must be the final thing logged within the
        // two frames.
        const std::string logged = game.log().entries().back().text;
        EXPECT_NE(logged.find("scenes/" + std::string(h.scene) + ".json: "), std::string::npos) << logged;
        for (const std::string& part : h.named) EXPECT_NE(logged.find(part), std::string::npos) << part << "\n" << logged;
        // The path and the value have to be shortened in the message: Deep's full path would hold
        // thousands of names, and DeepField's thousands of [0] steps.
        EXPECT_LT(logged.size(), 400u) << "a log line, not the file: " << logged;
    }
    std::ostringstream out;
    // Exactly one problem for each file: a reader that went on after the first fault, or a
    // complaint about the table, would upset the count.
    EXPECT_EQ(run_check(dir, out), static_cast<int>(hostile_files().size()));
    for (const Hostile& h : hostile_files())
        EXPECT_NE(out.str().find("scenes/" + std::string(h.scene) + ".json: "), std::string::npos) << h.scene << "\n" << out.str();
    // Comes last, since both the games and run_check read from this folder.
    std::filesystem::remove_all(dir);
}

TEST(HostileScenes, NumbersThatNoFileCanHoldAreRefusedToo) {
    // Not finite: JSON has no NaN or infinity, but a scene built in code can hold them.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Held as a JSON tree, not as text, because these values cannot be written in a file.
        json object;
        const char* named;
    };
    const Case cases[] = {
        {{{"name", "P"}, {"position", {nan, 0}}}, "object \"P\": position[0]: nan is not a finite number"},
        {{{"name", "P"}, {"scale", inf}}, "object \"P\": scale: inf is not a finite number"},
        {{{"name", "P"}, {"hitbox", {{"size", {1, -inf}}}}}, "object \"P\": hitbox.size[1]: -inf is not a finite number"},
    };
    // One game serves the three cases, as build_scene hands its result back instead of making it
    // the current scene.
    Game game(fixture_config());
    for (const Case& k : cases) {
        // Declared inside the loop, so a message from an earlier case cannot satisfy a later one.
        std::string error;
        // The inner braces make a list of one object; the outer pair makes the file object with
        // its "objects" member.
        const json file = {{"objects", {k.object}}};
        EXPECT_EQ(build_scene(game, game.content(), file, "Coded", -1, &error), nullptr) << k.named;
        EXPECT_NE(error.find(k.named), std::string::npos) << error;
    }
}

// The counterpart of the refusals: the limits are inclusive, so 32 nested objects load where 33 do
// not. The total here is 1 + 10000 + 32 + 1 = 10034 objects, well under the limit of 20000.
TEST(HostileScenes, GenerousLimitsStillTakeBigRealScenes) {
    // A repeat at its limit, objects 32 deep and numbers at the edge of their ranges all load.
    const json file = json::parse(R"({"half_height": 5, "objects": [
        {"name": "Spots", "children": [{"repeat": {"count": 10000, "columns": 100, "origin": [-5, 3], "step": [0.1, -0.1]},
                                        "template": {"name": "Spot", "hitbox": {"size": [0.1, 0.1]}}}]},
        )" + nested(32) + R"(,
        {"name": "Edge", "position": [100000, -100000, 0], "scale": 1000, "rotation": 36000,
         "hitbox": {"size": [1000, 1000]}, "sprite": {"order": 1000000, "tint": [255, 255, 255, 255]}}]})");
    Game game(fixture_config());
    std::string error;
    auto scene = build_scene(game, game.content(), file, "Big", -1, &error);
    // Prints the reader's own message if a limit has become too tight, and stops before the null
    // scene is used.
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_EQ(scene->find("Spots")->child_count(), 10000u);
    // Copies count from 1, so the last of 10000 is Spot10000.
    EXPECT_NE(scene->find("Spot10000"), nullptr);
    EXPECT_EQ(scene->find("Edge")->sprite()->order, 1000000);
}
