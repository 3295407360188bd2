#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

class Helper;

/// The kitchen choice: four kitchen buttons, each swinging in a level panel of its own; a level
/// pressed there goes through the kitchen loading screen to that kitchen.
class SelectionManager : public tinsel::Behaviour {
public:
    tinsel::ObjectRef SelectionLevel;      ///< the level panel; its child 0 is the swinging board
    std::vector<tinsel::AssetRef> Levels;  ///< the 20 level-button pictures, level 1 first
    tinsel::AssetRef Burger, Pizza, Donut, Fish;  ///< the kitchen icons shown on the board

    void OpenSelectionPanel();
    void SelectionLevelOpen();
    void SelectionLevelClose();
    void LoadScene();
    void home();
    void rate();
    void more();
    void policy();

private:
    tinsel::SceneObject* board();
    /// Starts the board's swing; the scene's toolkit for the slide, or nullptr (logged).
    Helper* swing(tinsel::SceneObject& board);
};
