/*
 * Keeps at most one full-screen advert in `mode_`, beside a banner that has its own flag. A
 * request sets the mode and zeroes `shown_for_`; update() then advances that clock, and a
 * full-screen advert ends through close(), from a press on its button or, for a rewarded one, when
 * its time runs out. The rectangle methods derive the layout from the window size, and both
 * press() and draw() use them, so they need the same w and h for the hit area to match the
 * picture.
 */
#include "platform/sdl/house_ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/draw.h"

namespace tinsel {
namespace {

// The press that opened an advert must not also close it.
constexpr double close_guard_seconds = 0.3;

// Sizes are laid out for 1280 x 720; the smaller ratio keeps them fitting, so a 1920 x 720 window
// gives min(1.5, 1) = 1.
float scale_of(int w, int h) { return std::min(w / 1280.0f, h / 720.0f); }

// Edges count as inside, so even an empty rectangle at the origin contains (0, 0); press()
// therefore checks `banner_` before asking.
bool inside(const SDL_FRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

// Deterministic snowflakes, so a screenshot of an advert is the same every time.
void snow(SDL_Renderer* r, int w, int h, float k, double t) {
    for (int i = 0; i < 40; ++i) {
        // Stepping by an irrational fraction and keeping the remainder scatters the flakes across
        // the width: 0, 0.618, 0.236 and so on.
        const float fx = std::fmod(i * 0.6180339f, 1.0f);
        // Flakes fall at 0.03, 0.05 or 0.07 of the height per second by i % 3, and the remainder
        // brings them back in at the top.
        const float fy = std::fmod(static_cast<float>(i * 0.41421356 + t * (0.03 + 0.02 * (i % 3))), 1.0f);
        fill_circle(r, fx * w, fy * h, (3 + i % 4) * k, {1, 1, 1, 0.5});
    }
}

// Every advert says it is one, in the same white tag: a grown-up (and a store's reviewer) can
// tell the game's own screens from its adverts at a glance.
void draw_ad_badge(SDL_Renderer* r, TextRenderer& text, float x, float y, float height) {
    // The width factor 1.8 must match badge_rect(), since only its x, y and height are passed on
    // to here.
    fill_round_rect(r, {x, y, height * 1.8f, height}, height * 0.2f, {1, 1, 1, 0.9});
    draw_text_centred(r, text, "Ad", x + height * 0.9f, y + height / 2, static_cast<int>(height * 0.72f),
                      {0.5, 0.1, 0.1, 1}, true);
}

}  // namespace

SDL_FRect HouseAdService::badge_rect(int w, int h) const {
    const float k = scale_of(w, h);
    if (mode_ != Mode::None) return {24 * k, 24 * k, 36 * 1.8f * k, 36 * k};
    const SDL_FRect b = banner_rect(w, h);
    return {b.x + 6 * k, b.y + 6 * k, 22 * 1.8f * k, 22 * k};
}

void HouseAdService::show_banner(bool top, bool adaptive) {
    banner_ = true;
    banner_top_ = top;
    banner_adaptive_ = adaptive;
}

void HouseAdService::show_interstitial() {
    // Never cut a rewarded video short with another advert.
    if (mode_ == Mode::Rewarded) return;
    // With no `interstitial_allowed` set, requests go through.
    if (interstitial_allowed && !interstitial_allowed()) return;
    mode_ = Mode::Interstitial;
    // Restarting the clock also restarts the guard that keeps the opening press from closing the
    // advert.
    shown_for_ = 0;
}

void HouseAdService::show_rewarded(std::function<void(bool)> done) {
    if (mode_ == Mode::Rewarded && done_) {
        // The earlier request still gets its one answer.
        auto previous = std::move(done_);
        done_ = nullptr;
        // The recorder hears of the ending before the callback runs, the same order as in close().
        if (on_rewarded_end) on_rewarded_end(false);
        previous(false);
    }
    // This also replaces an interstitial that is on screen, which has no callback to answer.
    mode_ = Mode::Rewarded;
    shown_for_ = 0;
    done_ = std::move(done);
}

double HouseAdService::rewarded_left() const {
    if (mode_ != Mode::Rewarded) return 0;
    return std::max(0.0, rewarded_seconds - shown_for_);
}

void HouseAdService::close() {
    // Both flags are read before the mode and clock are reset below; closing at 3 s reports false,
    // at 5 s or later true.
    const bool watched = mode_ == Mode::Rewarded && shown_for_ >= rewarded_seconds;
    const bool was_rewarded = mode_ == Mode::Rewarded;
    mode_ = Mode::None;
    shown_for_ = 0;
    if (was_rewarded && done_) {
        // Cleared before the call: the callback may ask for another advert.
        auto done = std::move(done_);
        done_ = nullptr;
        if (on_rewarded_end) on_rewarded_end(watched);
        done(watched);
    }
}

void HouseAdService::update(double dt) {
    if (mode_ == Mode::None) return;
    // A negative step counts as zero, so the countdown never runs backwards.
    shown_for_ += std::max(0.0, dt);
    // A rewarded video closes by itself at 5.0 + 1.2 = 6.2 s; an interstitial waits for its
    // button.
    if (mode_ == Mode::Rewarded && shown_for_ >= rewarded_seconds + rewarded_linger) close();
}

bool HouseAdService::press(float x, float y, int w, int h) {
    if (mode_ != Mode::None) {
        // A press on the button in the first 0.3 s does nothing, yet is still kept from the game.
        if (shown_for_ >= close_guard_seconds && inside(close_button(w, h), x, y)) close();
        return true;  // a full-screen advert takes every press
    }
    // A press on the banner is taken without any further effect, so it cannot reach what the game
    // has beneath.
    return banner_ && inside(banner_rect(w, h), x, y);
}

SDL_FRect HouseAdService::close_button(int w, int h) const {
    const float k = scale_of(w, h);
    const float size = 72 * k, margin = 24 * k;
    // Top right corner: at 1280 x 720 the square starts at x = 1280 - 72 - 24 = 1184 and y = 24.
    return {w - size - margin, margin, size, size};
}

SDL_FRect HouseAdService::banner_rect(int w, int h) const {
    if (!banner_) return {0, 0, 0, 0};
    const float k = scale_of(w, h);
    // A twelfth of the height within limits: 720 gives 60, 300 gives 25 raised to 32, 1440 gives
    // 120 cut to 90.
    const float bh = std::clamp(h / 12.0f, 32.0f, 90.0f);
    const float bw = banner_adaptive_ ? static_cast<float>(w) : std::min<float>(w, 728 * k);
    return {(w - bw) / 2, banner_top_ ? 0.0f : h - bh, bw, bh};
}

void HouseAdService::draw(SDL_Renderer* r, TextRenderer& text, int w, int h) const {
    const float k = scale_of(w, h);
    const Color white{1, 1, 1, 1};
    // The banner is skipped, not forgotten, under a full-screen advert and comes back when that
    // closes.
    if (banner_ && mode_ == Mode::None) {
        const SDL_FRect b = banner_rect(w, h);
        fill_rect(r, b, {0.80, 0.18, 0.22, 1});
        fill_rect(r, {b.x, b.y + b.h - 4 * k, b.w, 4 * k}, {0.98, 0.82, 0.25, 1});
        draw_text_centred(r, text, "Tinsel Kitchen - cook for the holidays!", b.x + b.w / 2,
                          b.y + b.h / 2, static_cast<int>(b.h * 0.45f), white, true);
        const SDL_FRect tag = badge_rect(w, h);
        draw_ad_badge(r, text, tag.x, tag.y, tag.h);
    }
    if (mode_ == Mode::None) return;

    const bool rewarded = mode_ == Mode::Rewarded;
    fill_rect(r, {0, 0, static_cast<float>(w), static_cast<float>(h)},
              rewarded ? Color{0.23, 0.25, 0.56, 1} : Color{0.12, 0.42, 0.29, 1});
    snow(r, w, h, k, shown_for_);
    const float cx = w / 2.0f, cy = h / 2.0f;
    if (!rewarded) {
        fill_circle(r, cx, cy - 120 * k, 90 * k, {0.85, 0.2, 0.2, 1});
        fill_circle(r, cx - 30 * k, cy - 150 * k, 22 * k, {1, 1, 1, 0.45});
        draw_text_centred(r, text, "Tinsel", cx, cy + 40 * k, static_cast<int>(96 * k), white, true);
        draw_text_centred(r, text, "Cook, mix and dress up for the holidays!", cx, cy + 130 * k,
                          static_cast<int>(40 * k), white);
    } else {
        const double left = rewarded_left();
        if (left > 0) {
            draw_text_centred(r, text, "Watch to the end to unlock!", cx, cy - 160 * k,
                              static_cast<int>(48 * k), white, true);
            // Rounded up, so 4.2 s left shows 5 and the count stays at 1 until the reward is
            // earned.
            draw_text_centred(r, text, std::to_string(static_cast<int>(std::ceil(left))), cx, cy,
                              static_cast<int>(160 * k), {1, 0.9, 0.3, 1}, true);
        } else {
            draw_text_centred(r, text, "Unlocked!", cx, cy - 20 * k, static_cast<int>(120 * k),
                              {1, 0.9, 0.3, 1}, true);
        }
        const SDL_FRect bar{cx - 400 * k, cy + 170 * k, 800 * k, 28 * k};
        fill_round_rect(r, bar, 14 * k, {1, 1, 1, 0.3});
        // Capped because the clock runs on past `rewarded_seconds` while the advert lingers.
        const float done = static_cast<float>(std::min(1.0, shown_for_ / rewarded_seconds));
        if (done > 0) fill_round_rect(r, {bar.x, bar.y, bar.w * done, bar.h}, 14 * k, {1, 0.85, 0.3, 1});
    }
    const SDL_FRect tag = badge_rect(w, h);
    draw_ad_badge(r, text, tag.x, tag.y, tag.h);
    const SDL_FRect c = close_button(w, h);
    const float ccx = c.x + c.w / 2, ccy = c.y + c.h / 2, rad = c.w / 2;
    fill_circle(r, ccx, ccy, rad, {1, 1, 1, 1});
    // Each arm ends about 0.64 of the radius from the centre (0.45 times the square root of 2), so
    // the cross stays within the disc.
    const float arm = rad * 0.45f;
    draw_thick_line(r, ccx - arm, ccy - arm, ccx + arm, ccy + arm, 8 * k, {0.3, 0.3, 0.35, 1});
    draw_thick_line(r, ccx - arm, ccy + arm, ccx + arm, ccy - arm, 8 * k, {0.3, 0.3, 0.35, 1});
}

}  // namespace tinsel
