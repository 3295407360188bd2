// The .play driver: every command through normal input, the query formats, the operators, the
// reports (failed expect, broken line, strict failure) with their line numbers and exit codes,
// and interactive mode, in-process and through the real binary on standard input.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "../runtime_fixture.h"
#include "platform/driver/play.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// Feeds scripts to the .play driver and checks its output text and exit code. Most tests go
// through play(), which runs a script in-process on a fixture and returns both results in a
// PlayRun; has() then searches the text. Two tests start the real binary instead, to cover
// standard input, answers given while input is still open, and process exit codes. Across the
// tests the code is 0 when everything held, 1 when something failed but the run went on, and 2
// when a broken line stopped it.
struct PlayRun {
    int rc;
    std::string out;
};

// Input and output are string streams, so the end of the script is the end of input, also in
// interactive mode. Each call builds its own options and streams. The frame limit keeps its
// default here; the test that needs another one fills in PlayOptions itself.
PlayRun play(const std::string& script, bool interactive = false, const std::string& fixture = "runtime") {
    PlayOptions o;
    o.config = fixture_config(fixture);
    o.interactive = interactive;
    std::istringstream in(script);
    std::ostringstream out;
    int rc = run_play(in, out, o);
    return {rc, out.str()};
}

// Substring search, so an expected message may leave off its end. Tests that must rule out extra
// output compare r.out as a whole instead.
bool has(const PlayRun& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

}  // namespace

TEST(PlayDriver, EveryCommandDrivesTheGameThroughNormalInput) {
    // The # notes inside the literal belong to the script and also test that the driver skips
    // them. The script is one continuous story: added5 needs the two taps before it (2, then 1 and
    // 2 more), and the second drag starts from where the first left Piece. The nested repeats play
    // 2 x 3 = 6 frames.
    const std::string script = R"(# a comment line, then a blank one

load Play
expect scene.name == Play
expect scene == -1
tap Add1                       # a control by name
tap @add                       # the first active control bound to a handler
expect Game.tag == added2
tapall @add 0.5                # every control bound to it: 1 and 2
expect Game.tag == added5
set consent 1
expect setting consent == 1
expect setting never == 0
drag Piece 1 2 12
expect Piece.position ~ 1 2
press Piece
move Goal 0.5 0
release
expect Piece.position ~ 2.5 1
press 2.5 1
move 0 0
release
expect Piece.position ~ 0 0
scrub Tool 0 -1.5 1 -1 0.1
expect Field/Spot1.hitbox == false
expect Field/#5.hitbox == false
repeat 2
  repeat 3
    frames 1
  end
end
expect Beeper.playing == false
load 0
expect scene == 0
expect Box/#0.local ~ 0.5 0
tap Box                        # a world button
expect Game.tag == bumped1
start
expect scene.name == Basic
)";
    // Both modes must give the same result for the same script, nested blocks included.
    for (bool interactive : {false, true}) {
        PlayRun r = play(script, interactive);
        EXPECT_EQ(r.rc, 0) << r.out;
        // 16 is the number of expect lines in the script, so an expect added or removed above
        // changes this figure.
        EXPECT_TRUE(has(r, "16 passed, 0 failed\n")) << r.out;
    }
}

TEST(PlayDriver, TimeAdvancesSixtyFramesASecond) {
    // Together 98 frames: 98 / 60 = 1.633333. The two taps come from the two controls bound to
    // add, so a third such control in the fixture would change the result.
    PlayRun r = play("load Play\nwait 0.5\nframes 3\ntapall @add 0.5\nprint time\n");
    // 1 (load) + 30 + 3 + two taps of 2 frames, each followed by 30.
    EXPECT_TRUE(has(r, "time = 1.633333\n")) << r.out;
    EXPECT_EQ(r.rc, 0);
}

TEST(PlayDriver, QueriesAnswerInTheirDocumentedFormat) {
    // Pairs of query and exact answer. Vectors are written with three numbers, fractions with up
    // to six decimals (one frame is 0.016667), truth values as words, and an empty text as nothing
    // after the equals sign.
    const std::pair<const char*, const char*> cases[] = {
        {"Piece.position", "-2 0 0"}, {"Piece.local", "-2 0 0"},     {"Piece.rotation", "0 0 0"},
        {"Piece.scale", "1 1 1"},     {"Piece.sprite", "Box"},        {"Piece.alpha", "0.5"},
        {"Piece.tint", "1 0.5 0 0.5"}, {"Piece.order", "3"},          {"Piece.mirrored", "true"},
        {"Piece.enabled", "true"},    {"Piece.hitbox", "true"},       {"Piece.active", "true"},
        {"Piece.behaviours", "Follower"}, {"Piece.tag", ""},          {"Field.children", "6"},
        {"Field/#0.position", "0 -1 0"}, {"Add1.fill", "0.25"},       {"Add1.sprite", ""},
        {"Title.text", "Hello"},      {"Beeper.playing", "true"},     {"Goal.hitbox", "false"},
        {"camera.zoom", "1"},         {"camera.position", "0 0 0"},   {"scene", "-1"},
        {"scene.name", "Play"},       {"time", "0.016667"},           {"ads.init", "0"},
        {"ads.banner", "0"},          {"ads.interstitial", "0"},      {"ads.rewarded", "0"},
        {"pages", "0"},               {"pages.last", ""},             {"log.errors", "0"},
        {"scene.time", "0.016667"},   {"scene.paused", "false"},
    };
    // One run answers the whole list, so the order matters to neither side: printing plays no
    // frames, which is why time and scene.time still show the single frame of the load.
    std::string script = "load Play\n", want;
    for (auto& [q, v] : cases) {
        script += std::string("print ") + q + "\n";
        want += std::string(q) + " = " + v + "\n";
    }
    PlayRun r = play(script);
    // Comparing the entire output also proves that load writes nothing on success and that a print
    // counts as neither passed nor failed.
    EXPECT_EQ(r.out, want + "0 passed, 0 failed\n");
    EXPECT_EQ(r.rc, 0);
}

TEST(PlayDriver, OperatorsCompareNumbersVectorsTextsAndTruthValues) {
    // A vector may leave out its z: -2 0 equals -2 0 0. With == a difference of 0.001 is already
    // too much, while ~ accepts 0.009 and refuses 0.02. The entry "Piece.tag == " ends in a space
    // and compares with the empty text.
    const std::pair<const char*, bool> cases[] = {
        {"Piece.position == -2 0", true},  {"Piece.position == -2 0 0", true}, {"Piece.position == -2 0.001", false},
        {"Piece.position != -2 0", false}, {"Piece.position != -2 1", true},   {"Piece.position ~ -2.009 0.009", true},
        {"Piece.position ~ -2.02 0", false}, {"Piece.order < 4", true},        {"Piece.order < 3", false},
        {"Piece.order <= 3", true},        {"Piece.order > 2", true},          {"Piece.order > 3", false},
        {"Piece.order >= 3", true},        {"Piece.sprite == Box", true},      {"Piece.sprite != Box", false},
        {"Piece.mirrored == true", true},  {"Piece.mirrored != true", false},  {"Title.text == Hello", true},
        {"Piece.tag == ", true},           {"scene == -1", true},              {"setting missing == 0", true},
    };
    // Each case gets a fresh run, so a comparison that does not hold shows up as exit code 1 for
    // that case alone.
    for (auto& [e, holds] : cases) {
        PlayRun r = play(std::string("load Play\nexpect ") + e + "\n");
        EXPECT_EQ(r.rc, holds ? 0 : 1) << e << "\n" << r.out;
        EXPECT_TRUE(has(r, holds ? "1 passed, 0 failed" : "0 passed, 1 failed")) << e << "\n" << r.out;
    }
}

TEST(PlayDriver, KeptAnswersAreComparedLater) {
    // A kept answer is a copy from the moment of the keep: $at stays -2 0 0 after the drag has
    // moved Piece to 1 2 0. The name is followed by a whole query, which may be two words, as in
    // "setting coin".
    PlayRun r = play("load Play\nkeep at Piece.position\nkeep name Piece.sprite\nkeep c setting coin\n"
                     "drag Piece 1 2 12\nexpect Piece.position != $at\nexpect Piece.sprite == $name\n"
                     "expect setting coin == $c\nkeep there Piece.position\nexpect Piece.position == $there\n"
                     "expect Piece.position == $at\n");
    // The last expect is meant to fail. Its message shows the kept value in place of $at, so the
    // report can be read without looking up the keep.
    EXPECT_TRUE(has(r, "line 11: expect Piece.position == -2 0 0: found 1 2 0")) << r.out;
    EXPECT_TRUE(has(r, "4 passed, 1 failed")) << r.out;
}

TEST(PlayDriver, FailedExpectNamesLineQueryExpectedAndFoundAndTheRunGoesOn) {
    PlayRun r = play("load Play\n\nexpect Piece.order == 4\nexpect Piece.tag == x\nexpect Piece.order == 3\n");
    EXPECT_TRUE(has(r, "line 3: expect Piece.order == 4: found 3\n")) << r.out;
    EXPECT_TRUE(has(r, "line 4: expect Piece.tag == x: found (empty)\n")) << r.out;
    EXPECT_TRUE(has(r, "1 passed, 2 failed\n")) << r.out;
    EXPECT_EQ(r.rc, 1);
}

TEST(PlayDriver, BrokenLineStopsTheRunNamingTheLine) {
    // Each script breaks on one line, and the message must name that line. A repeat without end is
    // reported at the repeat, not at the end of the script. The frame limit of 216000 matches the
    // wait limit: 3600 seconds at 60 frames each. Settings and seeds are bounded by
    // 9007199254740992, which is 2^53, the point from which a double no longer holds each whole
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"load Play\nfly away\n", "line 2: unknown command \"fly\""},
        {"# note\n\nfly\n", "line 3: unknown command \"fly\""},
        {"load Play\nexpect Nobody.active == true\n", "line 2: no object \"Nobody\" in scene \"Play\""},
        {"load Play\ntap Nobody\n", "line 2: no object \"Nobody\""},
        {"load Play\nexpect Piece.colour == 1\n", "line 2: unknown property \".colour\""},
        {"load Play\nexpect weather == 1\n", "line 2: unknown query \"weather\""},
        {"wait soon\n", "line 1: \"soon\" is not a number"},
        {"repeat 2\nframes 1\n", "line 1: \"repeat\" without \"end\""},
        {"end\n", "line 1: \"end\" without \"repeat\""},
        {"load Nowhere\n", "line 1: scene \"Nowhere\" did not load: cannot load scene \"Nowhere\": no scene file"},
        {"load 2\n", "line 1: scene \"Lost\" did not load"},
        {"load 7\n", "line 1: no scene at index 7 in the scene table"},
        {"load 99999999999\n", "line 1: no scene at index 99999999999"},
        {"load Play\nexpect Piece.sprite < Box\n", "line 2: texts compare with == or != only"},
        {"load Play\nexpect Piece.mirrored == maybe\n", "line 2: expected true or false"},
        {"load Play\nexpect Piece.order ==\n", "line 2: \"expect\" needs a value"},
        {"load Play\nexpect Piece.order = 3\n", "line 2: unknown operator \"=\""},
        {"load Play\nexpect Piece.position == 1 2 3 4\n", "line 2: too many numbers"},
        {"load Play\nexpect Piece.order\n", "line 2: \"expect\" needs a query, an operator and a value"},
        {"load Play\nexpect state nonsense == 1\n", "line 2: unknown state field \"nonsense\""},
        {"load Play\nscreenshot out/x.png\n", "line 2: screenshots are not available"},
        {"load Play\ntap @nothing\n", "line 2: no active control is bound to \"nothing\""},
        {"load Play\ntapall add\n", "line 2: \"tapall\" needs @handler"},
        {"move 1\n", "line 1: \"move\" takes X Y or OBJECT DX DY"},
        {"load Play\nmove Goal 0 0\n", "line 2: nothing is pressed"},
        {"tap\n", "line 1: \"tap\" takes 1 argument(s)"},
        {"load Play\nexpect Piece.order == $nope\n", "line 2: nothing kept as \"nope\""},
        {"keep Piece.order\n", "line 1: \"keep\" takes a name and one query"},
        {"load Play\nrewarded maybe\n", "line 2: \"rewarded\" takes watched or abandoned"},
        {"load Play\nscrub Tool 0 0 1 1 0\n", "line 2: scrub step must be positive"},
        // Every number is checked for kind and range before it is used.
        {"wait nan\n", "line 1: \"nan\" is not a finite number"},
        {"wait inf\n", "line 1: \"inf\" is not a finite number"},
        {"wait 1e999\n", "line 1: \"1e999\" is not a number"},
        {"wait -1e9\n", "line 1: wait seconds must be from 0 to 3600, not -1e9"},
        {"wait 3601\n", "line 1: wait seconds must be from 0 to 3600"},
        {"frames 2147483648\n", "line 1: a frame count must be from 0 to 216000, not 2147483648"},
        {"frames -1\n", "line 1: a frame count must be from 0 to 216000"},
        {"frames 2.5\n", "line 1: a frame count must be a whole number, not 2.5"},
        {"repeat 2147483648\nend\n", "line 1: a repeat count must be from 0 to 100000"},
        {"repeat -3\nend\n", "line 1: a repeat count must be from 0 to 100000"},
        {"repeat\nend\n", "line 1: \"repeat\" takes 1 argument(s)"},
        {"set coin 9223372036854775808\n", "line 1: a setting must be from -9007199254740992 to 9007199254740992"},
        {"set coin 1e300\n", "line 1: a setting must be from -9007199254740992 to 9007199254740992"},
        {"set coin 0.5\n", "line 1: a setting must be a whole number"},
        {"load Play\ndrag Piece 1 1 2147483648\n", "line 2: drag steps must be from 1 to 10000"},
        {"load Play\ndrag Piece 1 1 0\n", "line 2: drag steps must be from 1 to 10000"},
        {"load Play\ndrag Piece 1e300 1 3\n", "line 2: a position must be from -1e+06 to 1e+06, not 1e300"},
        {"load Play\npress nan 0\n", "line 2: \"nan\" is not a finite number"},
        {"load Play\nexpect time < inf\n", "line 2: \"inf\" is not a finite number"},
        {"load Play\ntapall @add -1\n", "line 2: tapall seconds must be from 0 to 3600"},
        {"load Play\nscrub Tool -1e6 -1e6 1e6 1e6 0.001\n", "line 2: scrub would sweep"},
        {"load Play\nscrub Tool 0 0 1 1 1e-300\n", "line 2: scrub would sweep"},
        // A recording cut off mid-line, and the raw lines a recording is made of.
        {"load Play\npointer down 640\n", "line 2: \"pointer\" takes 3 argument(s)"},
        {"load Play\npointer dow 640 360\n", "line 2: \"pointer\" takes down, move or up"},
        {"load Play\npointer up 640 3e\n", "line 2: \"3e\" is not a number"},
        {"load Play\nframes 1\nfram", "line 3: unknown command \"fram"},
        {"viewport 1280\n", "line 1: \"viewport\" takes 2 argument(s)"},
        {"viewport 0 720\n", "line 1: a viewport is 1 to 16384 pixels each way"},
        {"seed -3\n", "line 1: a seed is a whole number, 0 or more"},
        {"seed 1e300\n", "line 1: a seed is a whole number, 0 or more and at most 9007199254740992"},
        {"seed 9007199254740993\n", "line 1: a seed is a whole number, 0 or more and at most 9007199254740992"},
        {"load Play\npointer down 1e300 0\n", "line 2: a window position must be from -1e+06 to 1e+06"},
        {"load Play\ngate open\n", "line 2: \"gate\" takes pass or fail"},
    };
    for (auto& [script, message] : cases) {
        // The added expect would fail if it were reached, giving a second failure. For the script
        // cut off at "fram" it joins onto that word and makes "framexpect", which is why that
        // message has no closing quote.
        PlayRun r = play(std::string(script) + "expect scene == 99\n");
        EXPECT_EQ(r.rc, 2) << script << "\n" << r.out;
        EXPECT_TRUE(has(r, message)) << script << "\n" << r.out;
        EXPECT_TRUE(has(r, "0 passed, 1 failed\n")) << "the stop counts as the failure; nothing after it runs\n" << r.out;
    }
}

TEST(PlayDriver, RepeatBlocksNestAtMostAHundredDeep) {
    // Builds depth repeats of one round each around a single frame. The closing expect on time
    // holds only if that innermost frame was played, so it shows that the blocks were really run
    // and not skipped.
    auto nested = [](int depth) {
        std::string script;
        for (int i = 0; i < depth; ++i) script += "repeat 1\n";
        script += "frames 1\n";
        for (int i = 0; i < depth; ++i) script += "end\n";
        return script + "expect time > 0\n";
    };
    PlayRun ok = play(nested(100));
    // The output is cut to 500 characters because a failure at this depth could otherwise flood
    // the test log.
    EXPECT_EQ(ok.rc, 0) << ok.out.substr(0, 500);
    // Interactive mode is tried too, since it has to gather a block line by line before it can run
    // it.
    for (bool interactive : {false, true}) {
        // Sixty thousand deep once overflowed the stack; now it is a broken line.
        PlayRun deep = play(nested(60000), interactive);
        EXPECT_EQ(deep.rc, 2);
        EXPECT_TRUE(has(deep, "line 101: \"repeat\" blocks nest at most 100 deep")) << deep.out.substr(0, 500);
    }
}

TEST(PlayDriver, SettingsTakeAndAnswer64BitValues) {
    // 5000000000 does not fit in 32 bits, so a setting narrowed to int on the way in or out would
    // print a different number. The last value is -(2^53 + 1), and the exit code shows that it is
    // accepted.
    PlayRun r = play("set big 5000000000\nprint setting big\nexpect setting big == 5000000000\nset low -9007199254740993\n");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_TRUE(has(r, "setting big = 5000000000\n")) << r.out;
    // Past 2^53 a double would round: stored values are answered and compared as integers.
    PlayRun exact = play("set odd 9007199254740993\nprint setting odd\nexpect setting odd == 9007199254740993\n"
                         "expect setting odd > 9007199254740992\nkeep was setting odd\nexpect setting odd == $was\n"
                         "expect setting odd == 9007199254740992\n");
    EXPECT_TRUE(has(exact, "setting odd = 9007199254740993\n")) << exact.out;
    // As doubles, 9007199254740993 and 9007199254740992 are the same number. This expect would
    // then pass and the one with > would fail, so the 3 to 1 result below holds only for integer
    // comparison.
    EXPECT_TRUE(has(exact, "expect setting odd == 9007199254740992: found 9007199254740993")) << exact.out;
    EXPECT_TRUE(has(exact, "3 passed, 1 failed")) << exact.out;
}

TEST(PlayDriver, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    PlayRun r = play("\xEF\xBB\xBF" "load Play\nexpect scene.name == Play\n");
    EXPECT_EQ(r.rc, 0) << r.out;
    // The literal is split because f is a hex digit: written together, the escape would run on
    // into "frames". Away from the start of the input the three bytes are part of the command
    // word, which makes the line broken.
    PlayRun later = play("load Play\n\xEF\xBB\xBF" "frames 1\n");
    EXPECT_EQ(later.rc, 2) << "only the file's first bytes may be a mark\n" << later.out;
}

TEST(PlayDriver, AFrameLimitStopsARunThatWouldPlayTooLong) {
    // play() has no argument for the limit, so the options are filled in here.
    PlayOptions o;
    o.config = fixture_config();
    o.max_frames = 50;
    std::istringstream in("load Play\nframes 10\nrepeat 100000\nframes 1\nend\n");
    std::ostringstream out;
    EXPECT_EQ(run_play(in, out, o), 2);
    EXPECT_NE(out.str().find("line 4: the run is over its limit of 50 frames"), std::string::npos) << out.str();
}

TEST(PlayDriver, AFailedPrintWritesNoAnswerLine) {
    PlayRun r = play("load Play\nprint .\nprint Nobody.position\n");
    EXPECT_EQ(r.rc, 2);
    // The answer separator must not appear anywhere, so error messages for a failed print have to
    // do without " = " as well.
    EXPECT_EQ(r.out.find(" = "), std::string::npos) << "a program reading answers must see none\n" << r.out;
    // The run stops at the first bad print; the one for Nobody is not reached.
    EXPECT_TRUE(has(r, "line 2: unknown query \".\"")) << r.out;
}

TEST(PlayDriver, EachObjectMissingForAGameScriptIsAFailureReportedOnce) {
    PlayRun r = play("load Play\ntap Asker\ntap Asker\nexpect Game.tag == \n");
    // One tap makes the game script ask for two absent objects, and each is a failure of its own,
    // charged to the command that was running.
    EXPECT_TRUE(has(r, "line 2: error: scene \"Play\": no object \"NoSuchObject\" (asked by Probe)\n")) << r.out;
    EXPECT_TRUE(has(r, "line 2: error: scene \"Play\": no object \"NoOtherObject\" (asked by Probe)\n")) << r.out;
    // The second tap asks for the same two objects again but adds no report, so the total stays at
    // 2 failed. The expect after it still runs and passes, which makes the exit code 1 and not 2.
    EXPECT_FALSE(has(r, "line 3: error")) << r.out;
    EXPECT_TRUE(has(r, "1 passed, 2 failed\n")) << r.out;
    EXPECT_EQ(r.rc, 1);
}

TEST(PlayDriver, RewardedFinishesThePendingVideoEitherWay) {
    // Both endings start from a pending video, which the expect on ads.rewarded confirms. The
    // handler then leaves a different tag for each, so mixing them up fails the test.
    for (const char* how : {"watched", "abandoned"}) {
        std::string want = std::string(how) == "watched" ? "rewarded" : "abandoned";
        PlayRun r = play(std::string("load Play\ntap Reward\nexpect ads.rewarded == 1\nrewarded ") + how +
                     "\nexpect Game.tag == " + want + "\n");
        EXPECT_EQ(r.rc, 0) << r.out;
    }
    PlayRun none = play("load Play\nrewarded watched\n");
    EXPECT_TRUE(has(none, "line 2: no rewarded video is pending\n")) << none.out;
    // Finishing a video when none is pending is a failure at run time, not a broken line: the
    // command is well formed, so the code is 1.
    EXPECT_EQ(none.rc, 1);
}

TEST(PlayDriver, RealBinaryAnswersEachStdinLineAsItArrives) {
    // Two one-way pipes: the test writes the script into to_child and reads answers from
    // from_child. In each pair, element 0 is the reading end and element 1 the writing end.
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        // The child must give up its copy of the writing end. While it held one, its standard
        // input would not end when the test closes its own copy, and the closing summary would not
        // come.
        close(to_child[1]);
        close(from_child[0]);
        std::string content = fixture_dir().string();
        execl(TINSEL_BINARY, "tinsel", "play", "-", "--fresh", "--content", content.c_str(), nullptr);
        // Reached only if execl failed. _exit leaves at once, without running the exit handlers or
        // flushing the buffers copied from the test process; 127 differs from the driver's own
        // codes.
        _exit(127);
    }
    close(to_child[0]);
    // With the parent's copy closed, the child holds the last writing end, so reading reports the
    // end once the child has exited instead of waiting on.
    close(from_child[1]);
    FILE* answers = fdopen(from_child[0], "r");
    // ASSERT_EQ returns from the function it stands in, which must return void. Here that ends the
    // lambda, not the test.
    auto send = [&](const std::string& text) {
        ASSERT_EQ(write(to_child[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    // Waits (up to 20 s) for one answer line while standard input is still open.
    auto answer = [&]() -> std::string {
        // poll sees what is waiting in the pipe, not what stdio has already buffered. Each send
        // below therefore asks for exactly one answer line, read before the next send; two lines
        // arriving together could leave the second in the buffer, where poll would miss it.
        pollfd p{from_child[0], POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return "(no answer)";
        char buf[512];
        if (!fgets(buf, sizeof buf, answers)) return "(end)";
        return buf;
    };
    send("load Second\nprint scene.name\n");
    EXPECT_EQ(answer(), "scene.name = Second\n");
    send("expect scene == 7\n");
    EXPECT_EQ(answer(), "line 3: expect scene == 7: found 1\n");
    send("repeat 2\nframes 1\nend\nprint time\n");
    // One frame from the load and two from the repeat: 3 / 60 = 0.05. The expect in between played
    // none.
    EXPECT_EQ(answer(), "time = 0.05\n");
    // Closing the last writing end is the end of input, which brings out the summary and lets the
    // program finish.
    close(to_child[1]);
    EXPECT_EQ(answer(), "0 passed, 1 failed\n");
    fclose(answers);
    int status = 0;
    // Collects the exit status and keeps the finished child from staying behind as a zombie.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "a failed expect";
}

TEST(PlayDriver, RealBinaryExitCodesSayWhetherEverythingHeld) {
    const std::string content = fixture_dir().string();
    struct Case {
        const char* script;
        int rc;
    };
    // One script for each exit code: everything held, a failed expect, a broken line.
    const Case cases[] = {{"load Second\nexpect scene == 1\n", 0}, {"load Second\nexpect scene == 2\n", 1}, {"zap\n", 2}};
    for (const Case& k : cases) {
        // The script becomes printf's format inside single quotes, so a case must not contain a
        // quote or a percent sign. Output is thrown away because only the exit code matters here.
        std::string cmd = std::string("printf '") + k.script + "' | " + TINSEL_BINARY + " play - --fresh --content " +
                          content + " > /dev/null";
        // system returns a wait status, which needs the macros below. The shell's exit code for a
        // pipeline is that of its last command, here the driver.
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), k.rc) << k.script;
    }
}

TEST(PlayDriver, PressesOnlyWhatAChildCouldReachAndNamesWhyNot) {
    // Three reasons for refusing: the point lies outside the frame, another object covers it, or
    // the object takes no press itself. The message gives the point and, for the last two, the
    // object that would be pressed instead. A press at bare coordinates has no object to name.
    const std::pair<const char*, const char*> refused[] = {
        {"tap Parked", "line 2: tap Parked: (9.1, -0.6) is outside the visible frame\n"},
        {"tap Up", "line 2: tap Up: (0, 800) is outside the visible frame\n"},
        {"tap Hidden", "line 2: tap Hidden: (0, 0) is covered by \"Curtain\"\n"},
        {"tap Under_Veil", "line 2: tap Under_Veil: (3, 0) is covered by \"Veil\"\n"},
        {"tap Lid", "line 2: tap Lid: (-3, -2) is covered by \"Lid_Knob\"\n"},
        {"tap Behind", "line 2: tap Behind: (0, 0) takes no press; it would go to \"Curtain\"\n"},
        {"press Parked\nrelease", "line 2: press Parked: (9.1, -0.6) is outside the visible frame\n"},
        {"press 9 0\nrelease", "line 2: press: (9, 0) is outside the visible frame\n"},
        {"drag Hidden 1 1 4", "line 2: drag Hidden: (0, 0) is covered by \"Curtain\"\n"},
        {"scrub Parked 0 0 1 1 0.5", "line 2: scrub Parked: (9.1, -0.6) is outside the visible frame\n"},
    };
    for (auto& [command, message] : refused) {
        // The game's tag must still be empty afterwards. That expect also shows that a refusal is
        // a failure and lets the run go on.
        PlayRun r = play(std::string("load Reach\n") + command + "\nexpect Game.tag == \n");
        EXPECT_TRUE(has(r, message)) << command << "\n" << r.out;
        EXPECT_TRUE(has(r, "1 passed, 1 failed\n")) << "refused, so nothing was pressed\n" << r.out;
        EXPECT_EQ(r.rc, 1) << command;
    }
    // A button under its own label, a label's tap landing on its button, a child's own box.
    PlayRun ok = play("load Reach\ntap Plate\ntap Plate_Label\ntap Plate_Sticker\ntap Ok\ntap Ok_Text\n"
                      "expect Game.tag == bumped4\n");
    // Five taps and a tag of bumped4: exit code 0 shows that none of the five was refused, while
    // the tag shows that four of them reached the bump handler.
    EXPECT_EQ(ok.rc, 0) << ok.out;
    // The frame is the camera's view: zoomed in twice about x = 1, x = 4 is off screen, x = 3 is not.
    PlayRun zoomed = play("load Zoomed\ntap Far\ntap Near\nexpect Game.tag == bumped1\n");
    EXPECT_TRUE(has(zoomed, "line 2: tap Far: (4, 0) is outside the visible frame\n")) << zoomed.out;
    // The passing expect is the tap on Near: the refused tap on Far left no bump behind, so the
    // tag is bumped1.
    EXPECT_TRUE(has(zoomed, "1 passed, 1 failed\n")) << zoomed.out;
    // tapall refuses the unreachable ones one by one and taps the rest.
    PlayRun all = play("load Reach\ntapall @bump\nexpect Game.tag == bumped2\n");
    EXPECT_TRUE(has(all, "tap Parked: ")) << all.out;
    // Each refused control is a separate failure, five in all, and the two that could be reached
    // give bumped2.
    EXPECT_TRUE(has(all, "1 passed, 5 failed\n")) << all.out;
}

TEST(PlayDriver, AnErrorTheGameLogsFailsTheRunUnlessTheScriptExpectsIt) {
    PlayRun r = play("load Start\ntap To_Missing\nwait 0.1\n", false, "routes");
    EXPECT_TRUE(has(r, "line 3: error: cannot load scene \"Nowhere\": no scene file")) << r.out;
    EXPECT_TRUE(has(r, "0 passed, 1 failed\n")) << r.out;
    EXPECT_EQ(r.rc, 1);

    // The announcement must come before the command that causes the error, and part of the message
    // is enough to match it: the ": no scene file" ending is left out.
    PlayRun expected = play("load Start\nexpect error cannot load scene \"Nowhere\"\ntap To_Missing\nwait 0.1\n"
                            "expect scene.name == Start\n", false, "routes");
    // The announced error counts as a pass and is not printed. The second pass shows that a failed
    // load leaves the current scene in place.
    EXPECT_EQ(expected.out, "2 passed, 0 failed\n");
    EXPECT_EQ(expected.rc, 0);

    PlayRun asset = play("load Checked\n", false, "runtime/broken");
    EXPECT_TRUE(has(asset, "line 1: error: scene \"Checked\", object \"Pic\": sprite asset \"Test/Nope\" does not exist\n"))
        << asset.out;
    // The scene itself did load, with one of its assets absent, so this is a failure with code 1
    // and not a broken line as for a scene that cannot be loaded.
    EXPECT_EQ(asset.rc, 1);

    PlayRun never = play("load Reach\nexpect error cannot load scene\nwait 0.1\n");
    // An announced error that does not come is a failure too, reported under the line of the
    // announcement. Without this, a script could go on excusing an error that no longer happens.
    EXPECT_TRUE(has(never, "line 2: expect error cannot load scene: never logged\n")) << never.out;
    EXPECT_EQ(never.rc, 1);
}

TEST(PlayDriver, PrintSettingAndStateAnswerLikeTheirExpectForms) {
    PlayRun r = play("load Play\nset consent 1\nprint setting consent\nprint setting never\nprint state scene_name\n");
    // The exact output shows that a setting not yet set answers 0 and that an empty state field
    // still gets its answer line, ending in a space after the equals sign.
    EXPECT_EQ(r.out, "setting consent = 1\nsetting never = 0\nstate scene_name = \n0 passed, 0 failed\n");
    PlayRun bad = play("load Play\nprint state nonsense\n");
    EXPECT_TRUE(has(bad, "line 2: unknown state field \"nonsense\"")) << bad.out;
    // An unknown field name is a mistake in the script, so it stops the run with 2, the same as in
    // the expect form.
    EXPECT_EQ(bad.rc, 2);
}
