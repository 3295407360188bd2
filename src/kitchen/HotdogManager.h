#pragma once
#include "kitchen/KitchenStation.h"

/// The hot-dog station of the burger kitchen: sausages on the shared grills, hot-dog buns on
/// the shared plates, and mustard or ketchup on a sausage in its bun.
class HotdogManager : public KitchenStation {
public:
    void SusageBtn();
    void BunBtn();
    void YellowKatchapp();
    void RedKatchapp();

private:
    /// The first plain hot dog ("ht-meat") gets the sauce `element` of `Hotdog`; one sauce each.
    void sauce(std::size_t element, bool sound_first);
};
