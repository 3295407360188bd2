#include "shell/PausePanel.h"

#include "platform/game/game.h"
#include "platform/overlay/gate.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(PausePanel, t) {
    t.field("button", &PausePanel::button);
    t.field("panel", &PausePanel::panel);
    t.field("board", &PausePanel::board);
    t.field("blockers", &PausePanel::blockers);
    t.handler("pause", &PausePanel::pause);
    t.handler("resume", &PausePanel::resume);
}

namespace {
constexpr double pop_in = 0.25, pop_out = 0.15;
}  // namespace

void PausePanel::start() {
    // Everything the panel does happens while the scene is paused: it must run then.
    if (!Scene::runs_while_paused(object()))
        log().error("PausePanel on \"" + object().name() + "\": its object must be marked runs_while_paused");
    if (SceneObject* p = panel.get()) p->set_active(false);
}

bool PausePanel::blocked() const {
    for (const ObjectRef& b : blockers)
        if (const SceneObject* o = b.get(); o && SceneView::shown(*o)) return true;
    return game().gate().is_open();
}

void PausePanel::update() {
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
