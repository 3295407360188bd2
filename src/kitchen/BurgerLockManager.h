#pragma once
#include <optional>
#include <string>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

struct KitchenPadlocks;

/// The padlocks over a kitchen's extra stations. Every child of "Lock" is a padlock named as
/// its stored key; its child 0 is the buy pop-up, named by its price. Buying is permanent.
class BurgerLockManager : public tinsel::Behaviour {
public:
    void start() override;

    void CheckLocks();
    void OpenPopUp();
    /// Buys the padlock whose pop-up is open (only one is open at a time).
    void BuyItems();
    void cross();

private:
    /// Plates (and fish drinks) whose keys read 1 come out from under their padlocks.
    void open_stations(bool from_buy);
    void pour_bought_glasses(const KitchenPadlocks& padlocks);
    void hide_open_padlocks();
    /// The price of padlock `name` (its pop-up's name), or nothing when the scene breaks it.
    std::optional<int> price_of(const std::string& name);
    void close_pop_ups(const std::string& except = {});
    /// Shows for a moment, over padlock `padlock`, what it costs: a coin and the number.
    void show_price(tinsel::SceneObject& padlock, int price);
    void hide_prices(const std::string& except = {});
};
