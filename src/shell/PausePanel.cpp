#include "shell/PausePanel.h"

#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"
#include "shell/OfferWall.h"
#include "shell/PlayTime.h"
#include "platform/overlay/gate.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(PausePanel, t) {
    t.field("button", &PausePanel::button);
    t.field("panel", &PausePanel::panel);
    t.field("board", &PausePanel::board);
    t.field("quit_button", &PausePanel::quit_button);
    t.field("blockers", &PausePanel::blockers);
    t.handler("pause", &PausePanel::pause);
    t.handler("resume", &PausePanel::resume);
    t.handler("leave", &PausePanel::leave);
    t.handler("quit", &PausePanel::quit);
    t.loads({1, 2, 7});
}

namespace {
constexpr double pop_in = 0.25, pop_out = 0.15;
}  // namespace

void PausePanel::start() {
    // Everything the panel does happens while the scene is paused: it must run then.
    if (!Scene::runs_while_paused(object()))
        log().error("PausePanel on \"" + object().name() + "\": its object must be marked runs_while_paused");
    if (SceneObject* p = panel.get()) p->set_active(false);
    if (SceneObject* q = quit_button.get()) q->set_active(Game::current().can_quit());
    Game::current().set_escape(object().handle(), [this] { pause(); });
}

void PausePanel::on_disable() { play_time::flush(Game::current()); }

void PausePanel::leave(std::string key, int scene) {
    if (!key.empty()) Christmas_GameManager::Instance().scene_name = std::move(key);
    scenes().load(scene);
}

void PausePanel::quit() {
    Game& g = Game::current();
    g.gate().request_action("quit", [&g] { g.request_quit(); });
}

bool PausePanel::blocked() const {
    for (const ObjectRef& b : blockers)
        if (const SceneObject* o = b.get(); o && SceneView::shown(*o)) return true;
    // The reward card is a choice of its own, closed with one tap; nothing to pause under it.
    const SceneObject* card = scene().find(OfferWall::card_name);
    return Game::current().gate().is_open() || (card && card->active_self());
}

void PausePanel::update() {
    // Play time is the game screens' own clock: it stands while paused.
    play_time::count(Game::current(), scene().time() - counted_);
    counted_ = scene().time();
    // A while on a game screen is "played once": interstitials may show from then on.
    if (!played_ && scene().time() >= played_once_seconds) {
        played_ = true;
        if (settings().get_int(played_once_key) != 1) settings().set_int(played_once_key, 1);
    }
    // Nothing to pause once the level has ended (or while a grown-up is at the gate).
    if (SceneObject* b = button.get(); b && !showing_) {
        const bool usable = !blocked();
        if (b->active_self() != usable) b->set_active(usable);
    }
}

void PausePanel::pause() {
    if (showing_ || blocked()) return;
    showing_ = true;
    scene().pause();
    if (object().sound()) play_sound(object());
    SceneObject* p = panel.get();
    if (!p) return;
    p->set_active(true);
    SceneObject& pop = board.get() ? *board.get() : *p;
    tweens().kill(pop);
    pop.set_local_scale({0, 0, 1});
    tweens().scale(pop, 1, pop_in).ease(Ease::OutBack);
}

void PausePanel::resume() {
    if (!showing_ || closing_) return;
    closing_ = true;
    if (object().sound()) play_sound(object());
    start_script(close());
}

StepScript PausePanel::close() {
    // The backdrop keeps taking presses until the panel is gone, so a second tap on resume
    // lands on nothing rather than on the level under it.
    SceneObject* p = panel.get();
    if (p) {
        SceneObject& pop = board.get() ? *board.get() : *p;
        tweens().kill(pop);
        tweens().scale(pop, 0, pop_out).ease(Ease::InBack);
        co_await wait(pop_out);
    }
    if ((p = panel.get())) p->set_active(false);
    scene().resume();
    showing_ = closing_ = false;
}
