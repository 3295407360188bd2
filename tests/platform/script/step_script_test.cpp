// Step scripts and repeating calls: when a wait resumes, and the lifetime rules (owner destroyed
// mid-wait, behaviour removed, scene left, scripts starting scripts, scripts that never wait).
#include <gtest/gtest.h>

#include "../runtime_fixture.h"
#include "../scene/probe.h"
#include "platform/game/game.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// Counts the frames of the coroutine that are still alive: a destroyed frame runs its locals'
// destructors, a leaked one never does.
struct FrameGuard {
    // Static because the guards live inside coroutine frames that a test cannot reach; one counter
    // covers them all.
    static inline int alive = 0;
    FrameGuard() { ++alive; }
    ~FrameGuard() { --alive; }
    // A copy would skip the ++ but still run the --, so the count would drift below the real
    // number of frames.
    FrameGuard(const FrameGuard&) = delete;
};

// Runs whatever script it is given and records the frames at which steps happen.
class Runner : public Behaviour {
public:
    std::vector<std::uint64_t> steps;
    void note() { steps.push_back(game().frame()); }

    // The wait is made inside the script, after the first note, so its clock starts in the frame
    // recorded as steps[0]. The callable is taken by value and lives in the coroutine frame across
    // the wait.
    StepScript waits(std::function<WaitSeconds()> make) {
        FrameGuard guard;
        note();
        co_await make();
        note();
    }
    StepScript frames(int n) {
        FrameGuard guard;
        note();
        co_await wait_frames(n);
        note();
    }
    // Static so that a test can still read it once the Runner itself has been destroyed.
    static inline int forever_steps = 0;
    // Has no end of its own, so its guard goes away only when something outside destroys the
    // suspended frame.
    StepScript forever() {
        FrameGuard guard;
        for (;;) {
            co_await wait(0.1);
            ++forever_steps;
        }
    }
    StepScript no_wait() {
        FrameGuard guard;
        note();
        co_return;
    }
    // Both scripts keep a reference to the log across their waits, so the caller's vector must
    // outlive them.
    StepScript outer(std::vector<std::string>& log) {
        log.push_back("outer begins");
        start_script(inner(log));
        log.push_back("outer goes on");
        co_await next_frame();
        log.push_back("outer resumes");
    }
    StepScript inner(std::vector<std::string>& log) {
        log.push_back("inner begins");
        co_await next_frame();
        log.push_back("inner resumes");
    }
    // The statements after destroy still run, because ending the owner does not cut off a script
    // that is executing; it takes effect at the next co_await.
    StepScript destroys_own_object() {
        FrameGuard guard;
        co_await next_frame();
        scene().destroy(object());
        note();
        co_await wait(0.5);
        note();  // never: the owner is gone
    }
};

class StepScripts : public ::testing::Test {
protected:
    // The counter is shared by the whole process, so a leak in one test must not spill into the
    // next.
    void SetUp() override { FrameGuard::alive = 0; }
    Runner& runner() { return fresh_scene(game).create("R").add_behaviour<Runner>(); }
    Game game{fixture_config()};
};

}  // namespace

TEST_F(StepScripts, WaitResumesInTheFirstFrameAtLeastThatLate) {
    struct Case {
        double seconds;
        std::uint64_t frames;  // frames after the one in which the wait began
    };
    // At 60 frames a second a wait rounds up to whole frames: 0.02 s is 1.2 frames and takes 2,
    // 0.51 s is 30.6 and takes 31. Zero and negative waits still cost one frame.
    const Case cases[] = {
        {0, 1}, {-1, 1}, {1.0 / 60, 1}, {0.01, 1}, {0.02, 2}, {0.5, 30}, {0.51, 31}, {1, 60}, {2.5, 150},
    };
    for (const Case& k : cases) {
        Runner& r = runner();
        run_frames(game, 7);  // a clock that does not start at zero
        r.start_script(r.waits([s = k.seconds] { return wait(s); }));
        ASSERT_EQ(r.steps.size(), 1u) << "runs at once up to its first wait";
        std::uint64_t began = game.frame();
        // Longer than the longest case, 150 frames, so a second step missing here means the script
        // was not resumed.
        run_frames(game, 200);
        ASSERT_EQ(r.steps.size(), 2u) << k.seconds;
        EXPECT_EQ(r.steps[1] - began, k.frames) << "wait(" << k.seconds << ")";
    }
    EXPECT_EQ(FrameGuard::alive, 0) << "finished scripts free their frames";
}

TEST_F(StepScripts, FrameWaitsCountWholeFrames) {
    for (int n : {1, 3}) {
        Runner& r = runner();
        run_frames(game, 1);
        r.start_script(r.frames(n));
        std::uint64_t began = game.frame();
        run_frames(game, 5);
        ASSERT_EQ(r.steps.size(), 2u);
        EXPECT_EQ(r.steps[1] - began, static_cast<std::uint64_t>(n));
    }
}

TEST_F(StepScripts, ScriptThatNeverWaitsRunsToTheEndAtOnce) {
    Runner& r = runner();
    r.start_script(r.no_wait());
    EXPECT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(FrameGuard::alive, 0);
    EXPECT_EQ(game.scheduler().script_count(), 0u);
}

TEST_F(StepScripts, ScriptMayStartAScriptThatRunsAtOnceToItsOwnWait) {
    Runner& r = runner();
    std::vector<std::string> log;
    r.start_script(r.outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "outer goes on"}));
    run_frames(game, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "outer goes on", "inner resumes",
                                             "outer resumes"}))
        << "both resume in the next frame, in the order they began waiting";
    EXPECT_EQ(game.scheduler().script_count(), 0u);
}

TEST_F(StepScripts, EndingTheOwnerMidWaitDestroysTheScriptWithoutResumingIt) {
    struct Case {
        const char* how;
        std::function<void(Game&, Runner&)> end;
    };
    const Case cases[] = {
        {"object destroyed", [](Game& g, Runner& r) { g.scene().destroy(r.object()); }},
        {"parent destroyed", [](Game& g, Runner& r) { g.scene().destroy(*r.object().parent()); }},
        {"behaviour removed", [](Game&, Runner& r) { r.object().remove_behaviour(r); }},
        {"scene left", [](Game& g, Runner&) { g.scenes().load("Second"); }},
    };
    for (const Case& k : cases) {
        Scene& s = fresh_scene(game);
        // Given a parent so that the "parent destroyed" case has one to destroy.
        Runner& r = s.create("R", &s.create("Parent")).add_behaviour<Runner>();
        Runner::forever_steps = 0;
        r.start_script(r.forever());
        // Six frames are 0.1 s, enough for one step; the script is then suspended in its second
        // wait when the owner ends. Left alive, it would make about five more steps in the 30
        // frames that follow.
        run_frames(game, 6);
        ASSERT_EQ(Runner::forever_steps, 1) << k.how;
        k.end(game, r);
        run_frames(game, 30);
        EXPECT_EQ(Runner::forever_steps, 1) << k.how << ": never resumed";
        EXPECT_EQ(FrameGuard::alive, 0) << k.how << ": the suspended frame is destroyed";
        EXPECT_EQ(game.scheduler().script_count(), 0u) << k.how;
    }
}

TEST_F(StepScripts, ScriptThatDestroysItsOwnObjectStopsAtItsNextWait) {
    Runner& r = runner();
    // The handle is used for the check because the reference r no longer names a live object after
    // the destroy.
    ObjectHandle h = r.object().handle();
    r.start_script(r.destroys_own_object());
    run_frames(game, 1);
    EXPECT_EQ(h.get(), nullptr);
    // The script's last wait is 0.5 s, or 30 frames, so 60 frames give it ample time to resume if
    // it had survived.
    run_frames(game, 60);
    EXPECT_EQ(FrameGuard::alive, 0);
    EXPECT_EQ(game.scheduler().script_count(), 0u);
}

TEST_F(StepScripts, EndedBehaviourStartsNoScript) {
    Runner& r = runner();
    Runner* dead = &r;
    r.object().remove_behaviour(r);
    dead->start_script(dead->forever());  // still in memory until the frame ends
    EXPECT_EQ(FrameGuard::alive, 0) << "the unstarted script's frame is dropped";
    EXPECT_EQ(game.scheduler().script_count(), 0u);
}

TEST_F(StepScripts, RepeatingCallsRunOnTimeUntilCancelled) {
    Runner& r = runner();
    std::vector<std::uint64_t> calls, once;
    std::uint64_t began = game.frame();
    // First call after 0.5 s, frame 30, then one every 0.25 s, 15 frames apart: 45 and 60.
    r.invoke_repeating("tick", 0.5, 0.25, [&] { calls.push_back(game.frame() - began); });
    r.invoke_repeating("once", 0.1, 0, [&] { once.push_back(game.frame() - began); });
    run_frames(game, 60);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{30, 45, 60}));
    EXPECT_EQ(once, std::vector<std::uint64_t>{6}) << "every 0 calls once";
    // The next call would fall on frame 75, within the second run, so a count still at 3 shows the
    // cancel worked. The count of repeating calls also proves that "once" removed itself.
    r.cancel_invoke("tick");
    run_frames(game, 60);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(game.scheduler().repeating_count(), 0u);
}

TEST_F(StepScripts, RepeatingCallWithoutAFunctionCallsTheNamedHandler) {
    Scene& s = fresh_scene(game);
    auto& probe = s.create("P").attach_behaviour(Registry::instance().make("Probe"), true);
    probe.invoke_repeating("bump", 0, 0.5);
    // A delay of 0 fires in the first frame, so the calls at 0.5 and 1 s come 30 and 60 frames
    // later; the third needs frame 61.
    run_frames(game, 61);
    EXPECT_EQ(static_cast<Probe&>(probe).bumps, 3) << "at 0, 0.5 and 1 s";
}

TEST_F(StepScripts, RepeatingCallsEndWithTheirOwner) {
    Runner& r = runner();
    int calls = 0;
    r.invoke_repeating("tick", 0, 0.1, [&] { ++calls; });
    run_frames(game, 1);
    EXPECT_EQ(calls, 1);
    game.scene().destroy(r.object());
    // At one call every 6 frames, a surviving repeat would add about ten calls here.
    run_frames(game, 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game.scheduler().repeating_count(), 0u);
}
