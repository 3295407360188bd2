// `tinsel check`: every broken reference named, and every road that cannot be taken (the
// fixtures' behaviour types, Probe and Needy, are registered by the runtime tests).
#include <gtest/gtest.h>

#include <sstream>

#include "../runtime_fixture.h"
#include "platform/driver/check.h"

using namespace tinsel;
using namespace tinsel::testing;

// Runs the content checker over fixture directories and reads its report back from a string
// stream. The number returned by run_check is the count of problems, and the stream holds a
// sentence for each one plus a closing summary. The tests search for the expected sentences and
// then compare the count with the size of their list, so a problem reported beyond the list fails
// as surely as a missing one. Further searches prove that sound objects and scenes are left out of
// the report.
TEST(ContentCheck, FixtureContentPassesWithNoProblems) {
    std::ostringstream out;
    EXPECT_EQ(run_check(fixture_dir(), out), 0) << out.str();
    // A table entry without a file is a note and does not raise the count: the result above is
    // still 0.
    EXPECT_NE(out.str().find("note: scene 2 \"Lost\" has no file yet"), std::string::npos) << out.str();
    // The text starts at the space after the scene count, so scenes can be added to the fixture
    // without changing this line.
    EXPECT_NE(out.str().find(" scene(s) checked, 0 problem(s)"), std::string::npos);
}

TEST(ContentCheck, NamesSceneObjectAndFieldOfEveryBrokenReference) {
    std::ostringstream out;
    int problems = run_check(fixture_dir("runtime/broken"), out);
    const std::string text = out.str();
    // Each entry is searched for as a substring, so it may stop early: "Probe.count:" fixes the
    // place of the problem and leaves the wording after the colon free.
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
    // Sixteen entries must give exactly 16 problems. A new broken reference in the fixture
    // therefore needs its own entry here.
    EXPECT_EQ(problems, static_cast<int>(std::size(expected)));
    // The summary counts one scene although two more files were reported: the malformed file and
    // the one that is not an object add problems but are not counted as checked scenes.
    EXPECT_NE(text.find("1 scene(s) checked, " + std::to_string(problems) + " problem(s)"), std::string::npos) << text;
}

TEST(ContentCheck, AButtonOrRouteTableLeadingToASceneWithNoFileIsAProblem) {
    std::ostringstream out;
    int problems = run_check(fixture_dir("routes"), out);
    const std::string text = out.str();
    // Both ways of naming a destination appear: by name ("Nowhere") and by table index (1
    // "Unbuilt"). Index 9 lies outside the table and gets a different message from an index whose
    // file is absent.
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
    // The bare object name is searched for, so a mention of this button in any kind of message
    // fails the test.
    EXPECT_EQ(text.find("To_Lobby"), std::string::npos) << "a button leading to a built scene is fine\n" << text;
    EXPECT_EQ(text.find("Stay"), std::string::npos) << text;
    EXPECT_EQ(text.find("Asker"), std::string::npos) << "a handler's own errors, before it leaves, are not routes\n" << text;
    EXPECT_EQ(problems, static_cast<int>(std::size(expected))) << text;
}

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
    // The colon ties the search to messages about the scene itself. "Attic" has none, so a message
    // about an object inside that scene would fail the test too.
    for (const char* fine : {"\"Door\":", "\"Hall\":", "\"Kitchen\":", "\"Attic\""})
        EXPECT_EQ(text.find(std::string("scene ") + fine), std::string::npos) << fine << " is reached or marked\n" << text;
    // Pantry and Larder are each counted although they belong to one family; with the table entry
    // that makes 3.
    EXPECT_EQ(problems, static_cast<int>(std::size(expected))) << text;
}
