#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tinsel {
class Behaviour;
class Settings;
}  // namespace tinsel

/// One kitchen's padlocks. A station's key is its name, "Lock" and the kitchen's suffix
/// ("Plate3Lock-donut"); the key reading 1 means the station is open.
struct KitchenPadlocks {
    const char* scene;
    const char* suffix;
    std::vector<const char*> open_at_start;  ///< stations the kitchen's start opens
    std::vector<const char*> for_sale;       ///< stations under a padlock in the scene's "Lock"
};

/// Every kitchen's padlocks, one row per kitchen scene.
const std::vector<KitchenPadlocks>& padlock_table();
/// The row of kitchen `scene`; nullptr for a scene without padlocks.
const KitchenPadlocks* padlocks_of(std::string_view scene);
/// The row of kitchen `scene`, which the table must hold (a game script's own kitchen).
const KitchenPadlocks& kitchen_padlocks(std::string_view scene);

/// Whether `station` ("Plate3") has a padlock for sale behind `padlocks`.
bool sells(const KitchenPadlocks& padlocks, std::string_view station);
/// Whether any plate of the kitchen has a padlock for sale.
bool sells_plates(const KitchenPadlocks& padlocks);
/// The key of station `station` ("Plate3") behind `padlocks`.
std::string padlock_key(const KitchenPadlocks& padlocks, std::string_view station);
/// prefix + (i + 1) + "Lock" + suffix: the key of station i (0-based) of a row of stations.
std::string lock_key(const std::string& prefix, int i, const std::string& suffix);
/// Station i (0-based) is usable: the first two always, later ones while the stored key
/// prefix + (i + 1) + suffix ("Plate3Lock-donut") reads 1.
bool station_open(tinsel::Behaviour& b, const std::string& prefix, int i, const std::string& suffix);
/// Stores every key of `padlocks.open_at_start` as 1.
void open_start_stations(tinsel::Settings& settings, const KitchenPadlocks& padlocks);
