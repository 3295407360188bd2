#include "platform/sdl/house_ads.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/text.h"

namespace tinsel {
namespace {

constexpr int W = 1280, H = 720;

void run(HouseAdService& ads, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) ads.update(1.0 / 60);
}

bool press_close(HouseAdService& ads) {
    const SDL_FRect c = ads.close_button(W, H);
    return ads.press(c.x + c.w / 2, c.y + c.h / 2, W, H);
}

TEST(HouseAds, RewardedVideoReportsTrueOnlyWhenWatchedToTheEnd) {
    HouseAdService ads;
    std::optional<bool> result;
    int calls = 0;
    ads.show_rewarded([&](bool watched) { result = watched; ++calls; });
    EXPECT_TRUE(ads.covers_screen());
    run(ads, 2.0);
    EXPECT_NEAR(ads.rewarded_left(), 3.0, 0.05);
    EXPECT_TRUE(press_close(ads));  // closed early
    EXPECT_EQ(result, false);
    EXPECT_FALSE(ads.covers_screen());

    result.reset();
    ads.show_rewarded([&](bool watched) { result = watched; ++calls; });
    run(ads, HouseAdService::rewarded_seconds + 0.1);
    EXPECT_FALSE(result.has_value());  // earned, still showing "Unlocked!"
    EXPECT_TRUE(press_close(ads));
    EXPECT_EQ(result, true);

    result.reset();
    ads.show_rewarded([&](bool watched) { result = watched; ++calls; });
    run(ads, HouseAdService::rewarded_seconds + HouseAdService::rewarded_linger + 0.1);
    EXPECT_EQ(result, true);  // closes by itself once earned
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_EQ(calls, 3);
}

TEST(HouseAds, EveryRewardedRequestIsAnsweredExactlyOnce) {
    HouseAdService ads;
    int first = 0, second = 0;
    bool first_value = true;
    ads.show_rewarded([&](bool w) { ++first; first_value = w; });
    ads.show_rewarded([&](bool) { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(first_value);
    ads.show_interstitial();  // does not cut the video short
    EXPECT_TRUE(ads.rewarded_showing());
    run(ads, 10);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    // A callback that asks for another video straight away is fine.
    int chained = 0;
    ads.show_rewarded([&](bool) { ads.show_rewarded([&](bool) { ++chained; }); });
    press_close(ads);  // too soon after opening: ignored
    EXPECT_TRUE(ads.rewarded_showing());
    run(ads, 0.5);
    press_close(ads);
    EXPECT_TRUE(ads.rewarded_showing());  // the chained one
    run(ads, 10);
    EXPECT_EQ(chained, 1);
}

TEST(HouseAds, InterstitialCoversUntilClosedAndBannerStays) {
    HouseAdService ads;
    ads.initialise();
    ads.show_banner(true, true);
    EXPECT_FALSE(ads.covers_screen());
    const SDL_FRect b = ads.banner_rect(W, H);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.w, W);
    EXPECT_TRUE(ads.press(W / 2.0f, b.h / 2, W, H));   // the strip takes its own presses
    EXPECT_FALSE(ads.press(W / 2.0f, H / 2.0f, W, H)); // the game gets the rest

    ads.show_interstitial();
    EXPECT_TRUE(ads.covers_screen());
    run(ads, 1);
    EXPECT_TRUE(ads.press(W / 2.0f, H / 2.0f, W, H));  // swallowed, not closed
    EXPECT_TRUE(ads.interstitial_showing());
    press_close(ads);
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_TRUE(ads.banner_visible());

    ads.show_banner(false, false);
    EXPECT_EQ(ads.banner_rect(W, H).y + ads.banner_rect(W, H).h, H);
    EXPECT_LT(ads.banner_rect(W, H).w, W);
}

// Every full-screen advert is tagged "Ad" and can be closed from its first frame by a button a
// finger can hit (at least 48 px on a 1280 x 720 screen).
TEST(HouseAds, DrawsTheAdvertTaggedAdWithItsCloseButtonAtOnce) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        TextRenderer text;
        for (const bool rewarded : {false, true}) {
            SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
            HouseAdService ads;
            if (rewarded) ads.show_rewarded([](bool) {});
            else ads.show_interstitial();
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            ads.draw(r, text, W, H);
            SDL_RenderFlush(r);
            auto at = [&](float x, float y) {
                Uint32 v = static_cast<Uint32*>(s->pixels)[static_cast<int>(y) * (s->pitch / 4) + static_cast<int>(x)];
                return v & 0xffffff;
            };
            const SDL_FRect c = ads.close_button(W, H);
            EXPECT_GE(c.w, 48);
            EXPECT_GE(c.h, 48);
            EXPECT_EQ(at(c.x + c.w * 0.5f, c.y + c.h * 0.1f), 0xffffffu);  // white disc
            EXPECT_NE(at(c.x + c.w * 0.5f, c.y + c.h * 0.5f), 0xffffffu);  // with its cross
            EXPECT_NE(at(10, 600), 0u);  // the advert covers the screen
            // The tag: white, with the word's dark red in its middle row.
            const SDL_FRect tag = ads.badge_rect(W, H);
            EXPECT_GE(tag.h, 30);
            EXPECT_GT(at(tag.x + 3, tag.y + tag.h / 2) & 0xff, 0xd0u);
            int red = 0;
            for (float x = tag.x; x < tag.x + tag.w; ++x)
                if (const Uint32 p = at(x, tag.y + tag.h / 2); (p >> 16) > 0x60 && (p & 0xff) < 0x40) ++red;
            EXPECT_GT(red, 3) << "no text in the tag";
            EXPECT_LT(tag.x + tag.w, c.x) << "the tag is clear of the close button";
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

// Until the child has played, an interstitial asked for does not show (and takes no press).
TEST(HouseAds, AnInterstitialWaitsUntilTheChildHasPlayed) {
    HouseAdService ads;
    bool played = false;
    ads.interstitial_allowed = [&] { return played; };
    ads.show_interstitial();
    EXPECT_FALSE(ads.covers_screen());
    EXPECT_FALSE(ads.press(W / 2.0f, H / 2.0f, W, H));
    bool watched = false;
    ads.show_rewarded([&](bool w) { watched = w; });  // a video a grown-up chose still plays
    EXPECT_TRUE(ads.rewarded_showing());
    run(ads, HouseAdService::rewarded_seconds + HouseAdService::rewarded_linger + 0.1);
    EXPECT_TRUE(watched);
    played = true;
    ads.show_interstitial();
    EXPECT_TRUE(ads.interstitial_showing());
}

}  // namespace
}  // namespace tinsel
