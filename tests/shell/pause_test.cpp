#include <gtest/gtest.h>

#include "shell_game.h"

namespace {

// Where the app cannot close itself (the web page), the pause has no Quit; Esc pauses only a
// game screen and the menus have nothing for it to do.
TEST(Pause, QuitOnlyWhereTheAppCanCloseAndEscOnlyOnGameScreens) {
    for (const bool can_quit : {false, true}) {
        ShellGame g(real_content());
        g.game->set_can_quit(can_quit);
        g.game->settings().set_int("consent", 1);
        g.load(1);
        EXPECT_FALSE(g.game->escape()) << "the main menu has no pause";
        for (const char* screen : {"Spa", "Market", "Blushon_Making"}) {
            g.game->scenes().load(screen);
            g.frames(2);
            ASSERT_TRUE(g.game->escape()) << screen;
            g.frames(1);
            EXPECT_TRUE(g.game->scene().paused()) << screen;
            EXPECT_TRUE(g.obj("PausePanel").active_in_hierarchy()) << screen;
            EXPECT_EQ(g.obj("PauseQuit").active_in_hierarchy(), can_quit) << screen;
        }
        g.game->request_quit();
        EXPECT_EQ(g.game->quit_requested(), can_quit);
        EXPECT_EQ(g.game->log().error_count(), 0);
    }
}

}  // namespace
