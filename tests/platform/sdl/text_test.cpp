/*
 * Draws labels through TextRenderer into an in-memory surface, so no window is needed, and checks
 * what comes back. The first test asks one renderer for several labels, compares their sizes and
 * pointers, then trims the cache; its counts depend on the earlier calls. The second gives font
 * paths that do not exist and expects null labels with a single logged error.
 */
#include "platform/sdl/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/services/log.h"

namespace tinsel {
namespace {

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(Text, LabelsRenderAndAreCachedByTextSizeAndWeight) {
    SoftwareTarget target;
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    Log log;
    log.set_quiet(true);
    TextRenderer text(&log);
    const TextTexture* hi = text.label(target.renderer, "Hi", 32);
    ASSERT_TRUE(hi) << text.error();
    EXPECT_GT(hi->width, 20);
    EXPECT_GE(hi->height, 32);
    EXPECT_EQ(text.label(target.renderer, "Hi", 32), hi);
    const TextTexture* longer = text.label(target.renderer, "Hello there", 32);
    ASSERT_TRUE(longer);
    EXPECT_GT(longer->width, hi->width * 2);
    const TextTexture* two_lines = text.label(target.renderer, "Hi\nthere", 32);
    ASSERT_TRUE(two_lines);
    EXPECT_GT(two_lines->height, hi->height * 3 / 2);
    ASSERT_TRUE(text.label(target.renderer, "Hi", 32, true));
    EXPECT_NE(text.label(target.renderer, "Hi", 32, true), hi);
    EXPECT_EQ(text.label(target.renderer, "", 32), nullptr);
    // The four are "Hi", "Hello there", "Hi\nthere" and the bold "Hi"; repeated requests and the
    // empty text add none.
    EXPECT_EQ(text.cached(), 4u);

    // Labels nobody draws any more are dropped.
    for (int i = 0; i < 5; ++i) {
        text.label(target.renderer, "Hi", 32);
        text.trim(2);
    }
    // Only the plain "Hi" was asked for between trims; the other three went unused through five of
    // them.
    EXPECT_EQ(text.cached(), 1u);
    EXPECT_EQ(log.error_count(), 0);
}

TEST(Text, MissingFontIsReportedOnceAndLabelsAreSkipped) {
    SoftwareTarget target;
    Log log;
    log.set_quiet(true);
    TextRenderer text(&log, "/nonexistent/font.ttf", "/nonexistent/bold.ttf");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(text.label(target.renderer, "Hi", 20), nullptr);
    EXPECT_FALSE(text.available());
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.contains("/nonexistent/font.ttf"));
}

}  // namespace
}  // namespace tinsel
