#pragma once
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// The grown-ups' play-time setting on the main menu: its button asks the grown-ups' gate,
/// then shows a panel of the daily limits (off, 15, 30, 45, 60 minutes; `choices`, in that
/// order, each bound to `choose` with its minutes); the stored one is lit, the others pale.
class PlayTimePanel : public tinsel::Behaviour {
public:
    tinsel::ObjectRef panel;
    std::vector<tinsel::ObjectRef> choices;

    void start() override;
    void open();
    void choose(int minutes);
    void close();

private:
    void show_choice();
};
