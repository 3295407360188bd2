#pragma once
#include <set>

#include "kitchen/FishManager.h"

/// The pizza kitchen: the fish kitchen's stations (and its "-fish" padlocks), baking pizzas in
/// the ovens. A baked piece goes to a plate when tapped.
class PizzaManager : public FishManager {
public:
    PizzaManager();

    /// 0 raw, 1 baked, as the oven shows them; without both, the ovens keep the scene's picture.
    std::vector<tinsel::AssetRef> Pizza;

    void start() override;

    /// A grill tapped: its piece, once done, goes onto the first empty plate ("st" as the
    /// steak, anything else as the pizza).
    void BakedItem();

protected:
    void piece_on(tinsel::ObjectHandle go) override;

private:
    tinsel::StepScript bake(tinsel::ObjectHandle go);

    std::set<std::uint32_t> baking_;  ///< grills whose piece is not done yet (handle indices)
};
