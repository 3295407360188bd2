#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/handle.h"

namespace tinsel {

class GameServices;
class PageOpener;
class SceneObject;

/// The grown-ups' gate in front of every external page. A request shows, over everything on the
/// overlay, three number words ("four, seven, two") to tap on a keypad of digits laid out afresh
/// for every question, so a pre-reader can neither read the question nor learn where keys are.
/// The right three digits open the page. A wrong answer, or a tap on the gate off its keys,
/// closes the gate and opens nothing, and the next question waits `wait_after_wrong` seconds
/// (the gate shows how long); after `wrong_before_lockout` in a row it waits `lockout` seconds.
/// The close button just closes. A random tapper so passes far less than once in a thousand
/// hours. While it is up the game underneath gets no presses. A step (`once`) button that asked
/// for the gate is lit again when the gate goes, opened or not: a grown-up may come back to the
/// page later. Pages are named ("store", "developer", "privacy": content/pages.json); game code
/// never holds an address.
class ParentalGate {
public:
    static constexpr int digits = 3;
    static constexpr double wait_after_wrong = 3;  ///< seconds before the next question
    static constexpr int wrong_before_lockout = 3; ///< wrong answers in a row
    static constexpr double lockout = 60;          ///< seconds the gate then stays shut

    /// `seed` draws the questions (not from the game's Random, so showing the gate changes no
    /// game draw). `pages` is the raw opener, which only the gate holds.
    ParentalGate(GameServices& game, PageOpener& pages, std::uint64_t seed);

    /// Shows the gate for the configured page `page`. False (and an error logged) when the page
    /// has no address; a request while the gate is up is ignored.
    bool request(const std::string& page);
    /// Shows the gate in front of an action of the app's own (`what` names it: "quit",
    /// "rest"); the right answer runs `passed` instead of opening a page.
    void request_action(const std::string& what, std::function<void()> passed);
    /// Up in the current scene (leaving the scene takes the gate down with it).
    bool is_open() const;
    /// Takes the gate down; nothing opens.
    void close();
    /// Its keys are out: the question can be answered now (not while it waits).
    bool asking() const { return is_open() && asking_; }
    /// Seconds until the next question may be answered (0 when it may now).
    double wait_left() const;
    /// Draws the following questions from `seed` (the .play `seed` line).
    void reseed(std::uint64_t seed) { rng_.seed(seed); }

    /// The digits asked for, in order (the .play driver's `gate pass`).
    const std::array<int, digits>& answer() const { return answer_; }
    /// Digits tapped so far on the open gate.
    const std::vector<int>& entered() const { return entered_; }
    const std::string& page() const { return page_; }
    /// The question as written on the gate, in the run's language ("Tap four, seven, two").
    std::string question() const;

    /// Object names, for scripts and tests.
    static constexpr const char* root_name = "Parental_Gate";
    static constexpr const char* close_name = "Gate_Close";
    /// Takes every press on the gate that misses its keys and its close button.
    static constexpr const char* off_keys_name = "Gate_Off_Keys";
    /// "Gate_Key_0" .. "Gate_Key_9".
    static std::string key_name(int digit) { return "Gate_Key_" + std::to_string(digit); }

    /// Shows the keys once the wait is over (run by the gate's own object each frame).
    void tick();

private:
    void open(const std::string& page);
    void build(SceneObject& root);
    void ask();
    void key(int digit);
    /// A wrong answer, or a slip off the keys: the gate goes and the next question waits.
    void wrong();
    void show_wait();

    GameServices& game_;
    PageOpener& pages_;
    std::mt19937 rng_;
    ObjectHandle root_;
    std::vector<ObjectHandle> slots_;
    std::vector<ObjectHandle> keys_;  ///< by digit
    ObjectHandle question_;
    bool asking_ = false;
    double ready_at_ = 0;   ///< game time the next question may be answered
    int wrong_in_a_row_ = 0;
    std::string page_;
    std::array<int, digits> answer_{};
    std::vector<int> entered_;
    ObjectHandle asker_;  ///< the step button spent by asking, lit again at close
    std::function<void()> action_;  ///< what a right answer runs, when no page is asked for
};

}  // namespace tinsel
