#pragma once
#include <vector>

#include "kitchen/KitchenStation.h"

/// The donut kitchen's stations: four fryers, the icing, sprinkle and coconut buttons, and the
/// juicer that keeps the drink holders full.
class DonutManager : public KitchenStation {
public:
    std::vector<tinsel::AssetRef> Donut;  ///< 0 raw, 1 fried

    void start() override;

    void DonutBtn();
    void ChocolateBtn();
    void PinkBtn();
    void TopingBtn();
    void CoconutBtn();
    /// Started by a repetition every 3 s: pour the first empty holder.
    void DrinkManager();

private:
    tinsel::StepScript PrepareDrink();
};
