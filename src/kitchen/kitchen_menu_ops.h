#pragma once
#include <string>

namespace tinsel {
class Behaviour;
class SceneObject;
}  // namespace tinsel

// Pieces the kitchen menus share.

/// Lets a level button be played: unlocks and enables it, draws it in its own colours and hides
/// its padlock (a child named "LevelLock"), so an open level never looks locked.
void open_level_button(tinsel::SceneObject& button);

/// Opens every level button whose stored key (prefix + n, n = 1 to 20) reads 1, and shows the
/// star (a child named "LevelStar") of every level won; the buttons are found by that same
/// name. The others stay as the scene laid them out.
void open_stored_levels(tinsel::Behaviour& script, const std::string& prefix);

/// The board a level button belongs to: its name without the level number ("Fish_" of
/// "Fish_7", "" of "7").
std::string board_of(const std::string& button_name);

/// The button the child pressed for the running handler, or nullptr (logged) when the handler
/// was run without a press.
tinsel::SceneObject* pressed_button(tinsel::Behaviour& script, const char* who);

/// Plays the menus' button sound "s_btn".
void play_button_sound(tinsel::Behaviour& script);

/// The menus' page buttons: the button sound, then the page ("store", "developer", "privacy").
void page_button(tinsel::Behaviour& script, const char* page);
