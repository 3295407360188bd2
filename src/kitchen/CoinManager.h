#pragma once
#include <array>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// The reward coins and the buttons of the level-end panels: a tapped coin flies to the coin
/// counter and pays its amount into the stored "coin" and the level's earnings, once.
class CoinManager : public tinsel::Behaviour {
public:
    void start() override;

    void GoCoin1();
    void GoCoin2();
    void GoCoin3();
    void GoCoin4();
    void NextLevel();
    void retry();
    void Home();
    void rate();
    void more();
    void PauseMenu();

    /// Collects every reward coin still shown and not already on its way, as a tap on it
    /// would; returns how many were sent flying.
    int pay_shown_coins();

private:
    void go_coin(int n);
    /// The level chosen for the scene's next load starts: an interstitial, then the reload.
    void play_level_again();
    tinsel::StepScript coin_back(tinsel::ObjectHandle coin, tinsel::ObjectHandle image, int n);
    std::array<bool, 4> flying_{};  ///< by coin: on its way to the counter
};
