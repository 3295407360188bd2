/*
 * Pays out the four reward coins and runs the buttons of the level-end panels. The GoCoin handlers
 * and pay_shown_coins all go through go_coin, which starts the flight, settles the money in the
 * same call and leaves coin_back to put the coin away after landing. flying_ is set by the first
 * and cleared by the second. NextLevel and retry tell the serving counter which level to play
 * before the scene reloads.
 */
#include "kitchen/CoinManager.h"

#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_levels.h"
#include "kitchen/kitchen_ops.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/pages.h"
#include "platform/services/settings.h"
#include "platform/scene/tweens.h"
#include "shell/Christmas_GameManager.h"
#include "shell/Helper.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(CoinManager, t) {
    t.loads({2});
    t.handler("GoCoin1", &CoinManager::GoCoin1);
    t.handler("GoCoin2", &CoinManager::GoCoin2);
    t.handler("GoCoin3", &CoinManager::GoCoin3);
    t.handler("GoCoin4", &CoinManager::GoCoin4);
    t.handler("NextLevel", &CoinManager::NextLevel);
    t.handler("retry", &CoinManager::retry);
    t.handler("Home", &CoinManager::Home);
    t.handler("rate", &CoinManager::rate);
    t.handler("more", &CoinManager::more);
    t.opens_page("rate", "store");
    t.opens_page("more", "developer");
    t.handler("PauseMenu", &CoinManager::PauseMenu);
    t.needs({"coin", "coinPos", "TextCoin", "p_1", "p_2", "p_3", "p_4", "s_coin", "s_btn", "Bg_Sound",
             "Character1-coin", "Character2-coin", "Character3-coin", "Character4-coin"});
}

void CoinManager::start() {
    play_sound_if_silent(find("Bg_Sound"));
    set_text(*this, find("TextCoin"), std::to_string(settings().get_int("coin")));
}

void CoinManager::GoCoin1() { go_coin(1); }
void CoinManager::GoCoin2() { go_coin(2); }
void CoinManager::GoCoin3() { go_coin(3); }
void CoinManager::GoCoin4() { go_coin(4); }

// Picture and counter are looked up first, so a missing one ends the call before anything moves or
// is paid. The money does not wait for the landing.
void CoinManager::go_coin(int n) {
    const std::string number = std::to_string(n);
    SceneObject& coin = find("Character" + number + "-coin");
    SceneObject* image = coin.child(0);
    PlaceHolderManager* counter = scene_single<PlaceHolderManager>(*this, "PlaceHolderManager");
    if (!image || !counter) return;
    play_particles(find("p_" + number));
    play_sound(find("s_coin"));
    SceneObject& icon = find("coin");
    // Five passes of 0.1 s end on 1.1, so the second tween, held back for 1 s, brings the icon
    // back to 1.
    tweens().scale(icon, 1.1, 0.1).loops(5, Loop::Yoyo);
    tweens().scale(icon, 1, 0.1).delay(1);
    tweens().move(*image, find("coinPos").position(), 0.5);
    flying_[static_cast<std::size_t>(n - 1)] = true;
    start_script(coin_back(coin.handle(), image->handle(), n));

    // The amount is cleared as it is paid, so a second tap on the same coin adds nothing.
    int& amount = counter->counter_coin(n);
    // A negative amount pays 0 instead of taking coins away. With 30 waiting, 30 is paid and the
    // counter's own number becomes 0 through the reference.
    const int paid = std::max(0, amount);
    amount = 0;
    // Added to what is stored, not to what this run last read: another window's coins stay.
    settings().add_int64("coin", paid);
    Christmas_GameManager::Instance().TargetMoney += paid;
    set_text(*this, find("TextCoin"), std::to_string(settings().get_int("coin")));
    kitchen_helper(*this).StopParticle("p_" + number, 0.6);
}

StepScript CoinManager::coin_back(ObjectHandle coin, ObjectHandle image, int n) {
    // Slightly longer than the 0.5 s move, so the picture has arrived. The flag is cleared before
    // the handles are checked, so it does not stay set when the objects are gone.
    co_await wait(0.6);
    flying_[static_cast<std::size_t>(n - 1)] = false;
    SceneObject* c = coin.get();
    SceneObject* i = image.get();
    if (!c || !i) co_return;
    // A tween still running would drag the picture away from the place it is given next.
    tweens().kill(*i);
    i->set_position(c->position());
    c->set_local_scale({0, 0, 0});
}

int CoinManager::pay_shown_coins() {
    int sent = 0;
    for (int n = 1; n <= 4; ++n) {
        // A flying coin keeps its scale until coin_back runs, so the scale test below would not be
        // enough to skip it.
        if (flying_[static_cast<std::size_t>(n - 1)]) continue;
        if (find("Character" + std::to_string(n) + "-coin").local_scale().x <= 0) continue;
        go_coin(n);
        ++sent;
    }
    return sent;
}

// The next level is worked out from the current one and whether it was won, and must be chosen
// before the reload.
void CoinManager::NextLevel() {
    if (PlaceHolderManager* c = scene_single<PlaceHolderManager>(*this, "PlaceHolderManager"))
        c->choose_level(next_level(settings(), c->level_board(), c->level(), c->level_is_won()));
    play_level_again();
}

void CoinManager::retry() {
    if (PlaceHolderManager* c = scene_single<PlaceHolderManager>(*this, "PlaceHolderManager"))
        c->choose_level(c->level());
    play_level_again();
}

void CoinManager::play_level_again() {
    play_sound(find("s_btn"));
    ads().show_interstitial();
    scenes().reload();  // the chosen level, drawn afresh
}

void CoinManager::Home() {
    play_sound(find("s_btn"));
    Christmas_GameManager::Instance().scene_name = "home";
    scenes().load(2);
}

void CoinManager::rate() { open_page("store"); }
void CoinManager::more() { open_page("developer"); }
void CoinManager::PauseMenu() { play_sound(find("s_btn")); }
