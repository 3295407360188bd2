#pragma once
#include <SDL.h>

#include <functional>

#include "platform/services/ads.h"

namespace tinsel {

class TextRenderer;

/// Adverts drawn by the game itself, for the desktop build: no network, nothing tracked.
/// A banner strip that stays once asked for; an interstitial covering the screen until its
/// close button is pressed; a rewarded video that counts down and reports true only if it ran
/// to the end, false if closed early. Driven by real time (`update`) and raw pointer presses
/// (`press`), before the game sees them.
class HouseAdService : public AdService {
public:
    /// Seconds a rewarded video runs before the reward is earned.
    static constexpr double rewarded_seconds = 5.0;
    /// After the reward is earned the advert closes by itself this much later.
    static constexpr double rewarded_linger = 1.2;

    void initialise() override { initialised_ = true; }
    void show_banner(bool top, bool adaptive) override;
    void show_interstitial() override;
    void show_rewarded(std::function<void(bool)> done) override;
    bool covers_screen() const override { return mode_ != Mode::None; }
    bool rewarded_pending() const override { return static_cast<bool>(done_); }
    /// Asked at each interstitial request; false declines it (the child has not played yet).
    std::function<bool()> interstitial_allowed;

    /// Advances the adverts by `dt` real seconds.
    void update(double dt);
    /// A press at window pixel (x, y) in a window of w x h. True when an advert took it (the
    /// game must not see it).
    bool press(float x, float y, int w, int h);
    /// Draws whatever is showing, over the game. Pixels of a w x h target.
    void draw(SDL_Renderer* renderer, TextRenderer& text, int w, int h) const;

    /// Where the close button of a full-screen advert is, in window pixels.
    SDL_FRect close_button(int w, int h) const;
    /// The "Ad" tag of what is showing (the full-screen advert's, else the banner's).
    SDL_FRect badge_rect(int w, int h) const;
    /// The banner strip, in window pixels (empty when no banner).
    SDL_FRect banner_rect(int w, int h) const;

    bool initialised() const { return initialised_; }
    bool banner_visible() const { return banner_; }
    bool interstitial_showing() const { return mode_ == Mode::Interstitial; }
    bool rewarded_showing() const { return mode_ == Mode::Rewarded; }
    /// Seconds left before a rewarded video's reward (0 once earned).
    double rewarded_left() const;
    /// Told how each rewarded video ended, just before its callback (a session recorder).
    std::function<void(bool)> on_rewarded_end;

private:
    enum class Mode { None, Interstitial, Rewarded };
    void close();

    bool initialised_ = false;
    bool banner_ = false, banner_top_ = true, banner_adaptive_ = true;
    Mode mode_ = Mode::None;
    double shown_for_ = 0;  // seconds the current full-screen advert has been up
    std::function<void(bool)> done_;
};

}  // namespace tinsel
