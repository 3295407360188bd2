/*
 * Puts the stored daily limit behind the grown-ups' gate: `open` asks the gate, the gate's action
 * shows the panel, and `choose` stores a new limit. The highlight is read back from the settings,
 * not from the button pressed, so `show_choice` must run after the limit is stored.
 */
#include "shell/PlayTimePanel.h"

#include <iterator>

#include "platform/game/game.h"
#include "platform/overlay/gate.h"
#include "platform/scene/playback.h"
#include "shell/PlayTime.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(PlayTimePanel, t) {
    t.field("panel", &PlayTimePanel::panel);
    t.field("choices", &PlayTimePanel::choices);
    t.handler("open", &PlayTimePanel::open);
    t.handler("choose", &PlayTimePanel::choose);
    t.handler("close", &PlayTimePanel::close);
}

void PlayTimePanel::start() {
    if (choices.size() != std::size(play_time::choices))
        log().error("PlayTimePanel on \"" + object().name() + "\": needs one choice for each limit");
    if (SceneObject* p = panel.get()) p->set_active(false);
}

void PlayTimePanel::open() {
    // The action keeps a handle, not `this`, and looks up object and behaviour again when it runs;
    // if either is gone, nothing happens.
    ObjectHandle self = object().handle();
    Game::current().gate().request_action("play time", [self] {
        if (SceneObject* o = self.get())
            if (PlayTimePanel* me = o->get<PlayTimePanel>()) {
                if (SceneObject* p = me->panel.get()) p->set_active(true);
                me->show_choice();
            }
    });
}

void PlayTimePanel::choose(int minutes) {
    play_time::set_limit(Game::current(), minutes);
    if (object().sound()) play_sound(object());
    show_choice();
}

void PlayTimePanel::close() {
    if (SceneObject* p = panel.get()) p->set_active(false);
}

void PlayTimePanel::show_choice() {
    const int chosen = settings().get_int(play_time::limit_key);
    // Buttons pair with limits by position: a stored 30 lights `choices[2]`. Stopping at the
    // shorter list keeps a wrongly sized scene list in bounds.
    for (std::size_t i = 0; i < choices.size() && i < std::size(play_time::choices); ++i)
        if (SceneObject* c = choices[i].get())
            if (Image* img = c->image())
                img->tint = play_time::choices[i] == chosen ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.35};
}
