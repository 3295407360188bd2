/*
 * Answers which kitchen stations are sold behind padlocks and builds the settings keys that record
 * them as open. One table holds a row per kitchen scene, and the lookups search it by scene name.
 * A station is given either by its full name or as a prefix with a 0-based index. Both forms must
 * build the same key, because open_start_stations writes through the first and station_open reads
 * through the second.
 */
#include "kitchen/padlocks.h"

#include <stdexcept>

#include "platform/scene/behaviour.h"
#include "platform/services/settings.h"

using namespace tinsel;

const std::vector<KitchenPadlocks>& padlock_table() {
    // Every station a full kitchen (burger, fish) can have behind a padlock.
    const std::vector<const char*> all{"Grill3", "Grill4", "Grill5", "Grill6", "Plate3", "Plate4",
                                       "Plate5", "Plate6", "Chips2", "Chips3", "Drink2", "Drink3"};
    // The pizza kitchen shares the fish kitchen's keys: bought in one, open in both.
    static const std::vector<KitchenPadlocks> table{
        {"Burger", "", all, all},
        {"DonutKitchen", "-donut", {"Grill3", "Grill4", "Plate3", "Plate4", "Plate5", "Plate6"},
         {"Grill3", "Grill4", "Plate3", "Plate4", "Plate5", "Plate6", "Drink2", "Drink3"}},
        {"FishKitchen", "-fish", all, all},
        {"PizzaKitchen", "-fish", {}, {"Grill3", "Grill4", "Grill5", "Grill6", "Chips2", "Chips3", "Drink2", "Drink3"}},
    };
    // The table is static, so the row pointers and references the lookups hand out stay valid
    // after the call.
    return table;
}

const KitchenPadlocks* padlocks_of(std::string_view scene) {
    for (const KitchenPadlocks& row : padlock_table())
        if (scene == row.scene) return &row;
    return nullptr;
}

const KitchenPadlocks& kitchen_padlocks(std::string_view scene) {
    if (const KitchenPadlocks* row = padlocks_of(scene)) return *row;
    throw std::out_of_range("no padlock row for kitchen \"" + std::string(scene) + "\"");
}

bool sells(const KitchenPadlocks& padlocks, std::string_view station) {
    for (const char* s : padlocks.for_sale)
        if (station == s) return true;
    return false;
}

// False for the pizza row alone, whose list holds only grills, chips and drinks.
bool sells_plates(const KitchenPadlocks& padlocks) {
    for (std::string_view s : padlocks.for_sale)
        if (s.starts_with("Plate")) return true;
    return false;
}

std::string padlock_key(const KitchenPadlocks& padlocks, std::string_view station) {
    return std::string(station) + "Lock" + padlocks.suffix;
}

std::string lock_key(const std::string& prefix, int i, const std::string& suffix) {
    // Prefix "Plate", i = 2 and suffix "-donut" give "Plate3Lock-donut", the same key padlock_key
    // builds from "Plate3".
    return prefix + std::to_string(i + 1) + "Lock" + suffix;
}

bool station_open(Behaviour& b, const std::string& prefix, int i, const std::string& suffix) {
    // Indices 0 and 1 return before the settings are read, so those stations need no stored key;
    // the first key looked up is that of i = 2, station 3.
    return i < 2 || b.settings().get_int(lock_key(prefix, i, suffix)) == 1;
}

void open_start_stations(Settings& settings, const KitchenPadlocks& padlocks) {
    for (const char* station : padlocks.open_at_start) settings.set_int(padlock_key(padlocks, station), 1);
}
