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
/// overlay, three number words ("four, seven, two") to tap on a keypad of digits; a pre-reader
/// cannot read them and tapping at random passes one time in a thousand. The right three digits
/// open the page; a wrong one, or the close button, closes the gate and opens nothing. While it
/// is up the game underneath gets no presses. A step (`once`) button that asked for the gate is
/// lit again when the gate goes, opened or not: a grown-up may come back to the page later. Pages are named ("store", "developer", "privacy":
/// content/pages.json); game code never holds an address.
class ParentalGate {
public:
    static constexpr int digits = 3;

    /// `seed` draws the questions (not from the game's Random, so showing the gate changes no
    /// game draw).
    /// `pages` is the raw opener, which only the gate holds.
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
    /// "Gate_Key_0" .. "Gate_Key_9".
    static std::string key_name(int digit) { return "Gate_Key_" + std::to_string(digit); }

private:
    void open(const std::string& page);
    void build(SceneObject& root);
    void key(int digit);

    GameServices& game_;
    PageOpener& pages_;
    std::mt19937 rng_;
    ObjectHandle root_;
    std::vector<ObjectHandle> slots_;
    std::string page_;
    std::array<int, digits> answer_{};
    std::vector<int> entered_;
    ObjectHandle asker_;  ///< the step button spent by asking, lit again at close
    std::function<void()> action_;  ///< what a right answer runs, when no page is asked for
};

}  // namespace tinsel
