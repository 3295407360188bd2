#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kitchen_game.h"
#include "kitchen/padlocks.h"
#include "platform/scene/scene.h"
#include "platform/services/settings.h"

using namespace tinsel;

// Each row is its kitchen as the scene file and a first start show it: the padlocks under
// "Lock" are the stations for sale, named by the row's suffix, and on fresh settings exactly
// the stations the start opens have their padlocks gone and their keys stored.
TEST(PadlockTable, EveryRowMatchesItsKitchensPadlocksAndFirstStart) {
    for (const KitchenPadlocks& row : padlock_table()) {
        SCOPED_TRACE(row.scene);
        KitchenGame k(row.scene, "Kitchen/");
        std::vector<std::string> in_scene, in_table;
        for (auto& padlock : k.obj("Lock").children()) in_scene.push_back(padlock->name());
        for (const char* station : row.for_sale) in_table.push_back(padlock_key(row, station));
        EXPECT_EQ(in_scene, in_table);
        for (const char* station : row.for_sale) {
            const std::string key = padlock_key(row, station);
            const bool opened = std::find(row.open_at_start.begin(), row.open_at_start.end(),
                                          std::string_view(station)) != row.open_at_start.end();
            EXPECT_EQ(k.game->settings().get_int(key) == 1, opened) << key;
            EXPECT_EQ(k.scale(key) == 0, opened) << key;
        }
        for (const char* station : row.open_at_start) EXPECT_TRUE(sells(row, station)) << station;
        EXPECT_EQ(padlocks_of(row.scene), &row);
    }
    EXPECT_EQ(padlocks_of("Spa"), nullptr);
}
