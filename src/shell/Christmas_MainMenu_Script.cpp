/*
 * Brings the main menu on screen and routes its buttons. At scene start a step script shows the ad
 * banner, starts the tune if it is silent, then slides in the title, the play button and the row
 * of smaller buttons in turn. Play writes the shared scene key and loads scene 7; the other three
 * buttons open named pages.
 */
#include "shell/Christmas_MainMenu_Script.h"

#include "platform/scene/playback.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"

using tinsel::Ease;

TINSEL_BEHAVIOUR(Christmas_MainMenu_Script, t) {
    // Declares the scene that play_btn loads, so the two numbers have to change together.
    t.loads({7});
    t.handler("play_btn", &Christmas_MainMenu_Script::play_btn);
    t.handler("more_btn", &Christmas_MainMenu_Script::more_btn);
    t.handler("privacy_btn", &Christmas_MainMenu_Script::privacy_btn);
    t.handler("rate_btn", &Christmas_MainMenu_Script::rate_btn);
    t.opens_page("more_btn", "developer");
    t.opens_page("privacy_btn", "privacy");
    t.opens_page("rate_btn", "store");
    t.needs({"Bg_Sound", "Title", "Play_Button", "More_Games", "Privacy_Policy", "Rate_Us"});
}

void Christmas_MainMenu_Script::start() { start_script(intro()); }

tinsel::StepScript Christmas_MainMenu_Script::intro() {
    ads().show_banner(true, true);
    tinsel::play_sound_if_silent(find("Bg_Sound"));
    co_await tinsel::wait(0.5);
    tweens().move_local(find("Title"), {-0.21, 1.28, 0}, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(0.3);
    tweens().move_local(find("Play_Button"), {-0.04, -0.69, 0}, 0.3).ease(Ease::OutBounce);
    co_await tinsel::wait(0.3);
    // These three tweens have no wait between them, so they set off together 1.1 seconds in (0.5 +
    // 0.3 + 0.3) and take 0.3 seconds each.
    tweens().move_local(find("More_Games"), {-4.08, -2.48, 0}, 0.3).ease(Ease::OutBack);
    tweens().move_local(find("Privacy_Policy"), {-2.71, -2.48, 0}, 0.3).ease(Ease::OutBack);
    tweens().move_local(find("Rate_Us"), {4.15, -2.48, 0}, 0.3).ease(Ease::OutBack);
}

// Straight to the hub; "spa" is never read there, every hub button writes its own key.
void Christmas_MainMenu_Script::play_btn() {
    Christmas_GameManager::Instance().scene_name = "spa";
    scenes().load(7);
}

void Christmas_MainMenu_Script::more_btn() { open_page("developer"); }
void Christmas_MainMenu_Script::privacy_btn() { open_page("privacy"); }
void Christmas_MainMenu_Script::rate_btn() { open_page("store"); }
