#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// A game screen's pause: its button stops the scene's game time (Scene::pause) and pops the
/// panel in; the panel's resume button pops it out and the level carries on where it was. The
/// panel's other buttons (retry, home) are bound in the scene to the screen's own handlers, as
/// its end panels' are. Put this behaviour on an object marked `runs_while_paused` that holds
/// the button and the panel, so its own tweens and scripts run while the level holds.
/// While a blocker is shown (an end panel) or the grown-ups' gate is open there is nothing to
/// pause: the button is put away. Pausing twice is one pause, resuming twice one resume.
/// The desktop's Esc pauses too. `leave` is a home that stores nothing (a game's own home may
/// write its progress); `quit` asks the grown-ups' gate and then closes the app, and its button
/// shows only where the app can close itself. The object's own sound, if it has one, is the
/// click of pause and resume.
class PausePanel : public tinsel::Behaviour {
public:
    tinsel::ObjectRef button;       ///< the pause button
    tinsel::ObjectRef panel;        ///< shown while paused (with a backdrop that takes every press)
    tinsel::ObjectRef board;        ///< the part of the panel that pops in and out
    tinsel::ObjectRef quit_button;  ///< optional; hidden where the app cannot quit
    std::vector<tinsel::ObjectRef> blockers;

    void start() override;
    void update() override;
    void on_disable() override;
    void pause();
    void resume();
    /// Leaves the game early: `key` (if not empty) becomes the loading screen's destination,
    /// then scene `scene` loads.
    void leave(std::string key, int scene);
    void quit();

    bool showing() const { return showing_; }

private:
    bool blocked() const;
    tinsel::StepScript close();

    bool showing_ = false;
    bool closing_ = false;
    bool played_ = false;
    double counted_ = 0;  ///< the scene time already counted as play time
};
