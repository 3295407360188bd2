#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

class PlaceHolderManager;

/// One ingredient button of a kitchen: the letter it adds to an item's name and which items
/// take it. Each kitchen lists its buttons in a table of these.
struct IngredientRule {
    char letter;
    std::vector<std::string> accepted;  ///< item names that take it; empty = any item
    std::vector<std::string> refused;   ///< item names that never take it
    double min_scale = 0;               ///< the item's local scale x must be above this
    const char* sound = nullptr;        ///< played when the ingredient lands
    /// Only an item the catalogue has a picture for with the letter added takes it, so an item
    /// that would not change (a bun with no patty) never keeps it from the next plate.
    bool needs_picture = false;
};

/// What sets a kitchen's trays apart (a row per kitchen).
struct TrayRules {
    std::string lock_suffix;  ///< trays from the second need "Chips<n>Lock<suffix>"
    /// The tray's own picture (an empty bowl) hides while its portion is up; serving it shows
    /// the picture again.
    bool hide_own = false;
};

/// The station rules every kitchen shares, over the serving counter's fryers and plates: put a
/// raw piece on the first free usable fryer and cook it, run the cooking timer, add an
/// ingredient letter to the first plate that takes it, and change an item's look by name.
/// A kitchen's manager derives from it and gives its own pictures, letters and lock suffix.
class KitchenStation : public tinsel::Behaviour {
public:
    /// Cook script of a fryer: `go` is the fryer, `cooked` the picture it ends with.
    using CookScript = std::function<tinsel::StepScript(tinsel::ObjectHandle go)>;

    /// The fryer rule: the first free, usable fryer (fryers from the third need the stored key
    /// "Grill<n>Lock<suffix>") gets the raw piece and its cook script. False when none is free.
    /// An empty `raw` (or `cooked`, below) keeps the picture the scene gave the fryer.
    bool fry(const std::string& lock_suffix, const tinsel::AssetRef& raw, const CookScript& cook);
    /// The cook script shared by the kitchens: timer, 3 s, then the cooked picture (the piece's
    /// one sizzle is the fryer rule's, as it goes on).
    tinsel::StepScript CookChicken(tinsel::ObjectHandle go, tinsel::AssetRef cooked);
    /// The cook script of grilled pieces (a steak): as `CookChicken`, but the done piece pops up
    /// anew from nothing.
    tinsel::StepScript Cook(tinsel::ObjectHandle go, tinsel::AssetRef cooked);
    /// The cooking timer on `go`: its child 0's child 1 fills up in 96 steps of 0.02 s.
    tinsel::StepScript GrillTimer(tinsel::ObjectHandle go);
    /// The ingredient button: the first plate whose item takes `rule` gets its letter.
    bool add_ingredient(const IngredientRule& rule);
    /// A bun button: the first empty usable plate gets `look` (one plate per tap).
    bool lay_on_plate(const tinsel::AssetRef& look);
    /// Gives `go` the catalogue picture named `spName`, with a pop, wobble and hop; an unknown
    /// name keeps its look.
    void ChangeBurger(tinsel::SceneObject& go, const std::string& spName);
    /// The tray routine (chips trays, soup bowls): the first empty usable tray (a tray, or its
    /// portion, below 0.2; trays from the second need "Chips<n>Lock<suffix>") cooks for 5 s
    /// under the clock "fries_canvas" and comes up full. A tray started while another cooks
    /// restarts the clock, and only the newest tray's end puts it away.
    tinsel::StepScript ChipsReady(std::vector<tinsel::ObjectRef> trays, TrayRules rules);
    /// The tray clock for tray number `fry`: "fries_canvas" shows and its child 0's child 1
    /// fills in 77 steps of 0.05 s, until a newer tray takes it over.
    tinsel::StepScript FriesClock(int fry);

protected:
    PlaceHolderManager* counter();
    /// The fryer still holds the piece this cook (or timer) started with.
    bool still_cooking(const tinsel::SceneObject& grill, int batch) const;

private:
    tinsel::StepScript cook(tinsel::ObjectHandle go, tinsel::AssetRef cooked, bool pop_anew);

    std::map<std::uint32_t, int> batches_;  ///< pieces put on each fryer so far (by handle index)
    int fries_ = 0;                         ///< trays started so far; the clock shows the newest
};
