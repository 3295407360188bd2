#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

class CharacterManager;

/// How a drink machine pours: the serving counter's own way, or a kitchen machine's.
struct GlassPour {
    std::string lock_suffix;     ///< taps 2 and 3 pour only while "Drink<n>Lock<suffix>" reads 1
    std::size_t third_full = 2;  ///< the `Glass` picture tap 3 pours
    bool hop = true;             ///< the full glass hops in place
    bool shown_first = false;    ///< the glass is put up at once, not after the refill's first second
};

/// The serving counter of a kitchen: the level parameters, the coins waiting in the customers'
/// reward coins, the plates, fryers and glasses the stations fill, and the catalogue of item
/// pictures. It moves cooked pieces onto plates, serves a tapped plate or glass to the order
/// slot that wants it, throws items away in bin mode and refills glasses.
class PlaceHolderManager : public tinsel::Behaviour {
public:
    int CounterCoin1 = 0, CounterCoin2 = 0, CounterCoin3 = 0, CounterCoin4 = 0;
    int CustomerCounter = 5, CustomerCallTime = 20, barTime = 30;

    std::vector<tinsel::AssetRef> OrderPLaceOne, OrderPLaceTwo, OrderPLaceThree;
    tinsel::AssetRef orderMatch;
    tinsel::AssetRef BunBurger, BunHotdog;
    tinsel::AssetRef HalfCookedHotDog, HalfCookedBurger, HalfCookedChicken, HalfCookedFish, HalfCookedSteak;
    std::vector<tinsel::AssetRef> MeatBall, Chicken, Hotdog;
    std::vector<tinsel::AssetRef> Burger;  ///< the catalogue of assembled items
    std::vector<tinsel::ObjectRef> Plate, Grill, Drink;
    bool binFlag = false;

    void awake() override;
    void start() override;

    void HalfCookedItem();
    void PlateBtn();
    void CheckBin();
    void AnimateOrder(tinsel::SceneObject& go, const std::string& target_name);
    void RestingMachine(tinsel::SceneObject& go);
    /// Refills glass `go` ("Glass1" to "Glass3"): after 1 s an empty glass, then its tap pours.
    void refill(tinsel::SceneObject& go, const GlassPour& pour);
    /// Tap k (1 to 3) pours into its glass (element k - 1 of `Drink`) for 3 s.
    void fill_glass(int k, const GlassPour& pour);

    /// The coin waiting for customer n (1 to 4).
    int& counter_coin(int n);
    /// A slot an item is flying to: no second item is sent to it.
    bool slot_pending(const tinsel::SceneObject& slot) const;
    /// Some served item is still flying to its slot.
    bool dishes_pending() const { return !pending_.empty(); }
    /// An item on its way to a customer: it is no longer the plate's to change.
    bool in_flight(const tinsel::SceneObject& item) const { return flying_.count(item.handle().index()) > 0; }
    /// The lock-key suffix of this scene's plates ("-donut"), "" for the burger kitchen.
    std::string plate_suffix() const;

    /// The level being played, and the board (level-key prefix) it counts on.
    int level() const { return level_; }
    const std::string& level_board() const { return board_; }
    bool level_is_won() const { return won_; }
    /// The level is won: stored on its board at once, opening the next.
    void level_won();
    /// Level n of this board is the one the scene plays when it is loaded again.
    void choose_level(int n) const;

private:
    void draw_level();
    tinsel::StepScript CallBackOrderMatch(std::string target);
    tinsel::StepScript ResetGlasses(tinsel::ObjectHandle go, GlassPour pour);
    tinsel::StepScript FillGlass(int k, GlassPour pour);
    tinsel::StepScript flight(tinsel::ObjectHandle go, tinsel::ObjectHandle slot, tinsel::Vec3 home);
    void put_on_plate(tinsel::SceneObject& grill, tinsel::SceneObject& item, const tinsel::AssetRef& look,
                      double size, bool pop_first);
    CharacterManager* customers();

    int level_ = 1;
    std::string board_;
    bool won_ = false;
    std::set<std::uint32_t> flying_;       ///< items on their way to a slot (handle indices)
    std::set<std::uint32_t> pending_;      ///< slots an item is on its way to
};
