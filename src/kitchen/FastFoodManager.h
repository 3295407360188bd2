#pragma once
#include <vector>

#include "kitchen/KitchenStation.h"

/// The burger kitchen's burger station: six grills for chicken and patties, buns on plates,
/// the four toppings, and the chips fryer with its trays. The hot-dog station beside it is
/// `HotdogManager`; both share the serving counter's grills and plates.
class FastFoodManager : public KitchenStation {
public:
    std::vector<tinsel::ObjectRef> ChipsTray;  ///< the chip trays in order; child 0 is the portion

    void start() override;

    void ChickenBtn();
    void MeatBallBtn();
    void BunBtn();
    void TomatoBtn();
    void SpinigBtn();
    void OnionBtn();
    void CheesBtn();
    /// The chips button: starts `ChipsReady`.
    void ChipsBtn();
    void home();
};
