/*
 * Checks how a kitchen settles on its level, draws its pace from that level and records the
 * result. The level functions are tested on their own first, then real kitchen scenes are loaded
 * with stored wins and a chosen board in place. A board is a key prefix: winning level 4 of
 * "burger_" stores "won_burger_4" and opens "burger_5". Stored wins in turn decide which level a
 * kitchen entered without a board plays, so the last two tests cover both reading that record and
 * adding to it.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "../shell/shell_game.h"
#include "kitchen/CharacterManager.h"
#include "kitchen/CoinManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_levels.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

// Draws 500 times per level and compares the lowest and highest value seen with the row. The
// levels are the first and last of each row, so a row boundary that shifts by one shows up.
TEST(LevelTable, EachLevelDrawsEveryValueOfItsRowsRangesAndNoOther) {
    // Half open, `hi` being left out: {5, 10} stands for 5 to 9.
    struct Range { int lo, hi; };
    struct Case { int level; Range customers, call, bar; };
    const Case cases[] = {
        {1, {5, 10}, {20, 25}, {30, 40}},   {5, {5, 10}, {20, 25}, {30, 40}},
        {6, {8, 12}, {15, 20}, {30, 40}},   {10, {8, 12}, {15, 20}, {30, 40}},
        {11, {12, 15}, {10, 15}, {30, 40}}, {15, {12, 15}, {10, 15}, {30, 40}},
        {16, {15, 20}, {5, 10}, {30, 40}},  {20, {15, 20}, {5, 10}, {30, 40}},
        // Past the table's end: the hardest row.
        {21, {15, 20}, {5, 10}, {30, 40}},  {400, {15, 20}, {5, 10}, {30, 40}},
    };
    for (const Case& c : cases) {
        // Seeded with the level number, so a failing case draws the same values again on the next
        // run.
        Random random(c.level);
        // Starts out inverted, with `lo` above and `hi` below every value in the table, so the
        // first draw replaces both.
        Range seen[3] = {{1000, -1}, {1000, -1}, {1000, -1}};
        for (int i = 0; i < 500; ++i) {
            const LevelParameters p = draw_level_parameters(c.level, random);
            const int values[3] = {p.customers, p.call_time, p.bar_time};
            for (int k = 0; k < 3; ++k) {
                seen[k].lo = std::min(seen[k].lo, values[k]);
                // The +1 turns the highest value seen into an excluded end: if 9 is the most
                // customers drawn, `hi` becomes 10 and matches {5, 10}.
                seen[k].hi = std::max(seen[k].hi, values[k] + 1);
            }
        }
        const Range* want[3] = {&c.customers, &c.call, &c.bar};
        for (int k = 0; k < 3; ++k) {
            // Equality catches two faults at once: a draw outside the range, and an end of the
            // range that is never drawn.
            EXPECT_EQ(seen[k].lo, want[k]->lo) << "level " << c.level << " value " << k;
            EXPECT_EQ(seen[k].hi, want[k]->hi) << "level " << c.level << " value " << k;
        }
    }
}

// The whole text must be the number, so a leading space or a trailing letter gives no level.
// Neither does a number too large for an int, but 21 is accepted although the table ends at 20.
TEST(LevelTable, LevelNumbersAreWholePositiveDecimals) {
    struct Case { const char* text; std::optional<int> level; };
    const Case cases[] = {{"1", 1}, {"20", 20}, {"21", 21}, {"", std::nullopt}, {"0", std::nullopt},
                          {"-3", std::nullopt}, {"7a", std::nullopt}, {" 7", std::nullopt},
                          {"Level7", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parse_level(c.text), c.level) << '"' << c.text << '"';
}

TEST(LevelBoards, TheHubPlaysTheLowestLevelNotWonOnItsBoard) {
    struct Case { std::map<std::string, int> stored; int level; };
    std::map<std::string, int> all;
    // With all twenty levels won, the lowest one not won is 21, which is what the last case
    // expects.
    for (int n = 1; n <= 20; ++n) all[won_key("donut_", n)] = 1;
    const Case cases[] = {
        {{}, 1},
        {{{"won_donut_1", 1}, {"won_donut_2", 1}}, 3},
        // A gap is played first; open keys and other boards' wins do not count.
        {{{"won_donut_1", 1}, {"won_donut_3", 1}, {"donut_2", 1}}, 2},
        {{{"won_Fish_1", 1}, {"won_1", 1}, {"donut_5", 1}}, 1},
        {all, 21},
    };
    for (const Case& c : cases) {
        MemorySettings s;
        for (const auto& [k, v] : c.stored) s.set_int(k, v);
        EXPECT_EQ(lowest_not_won(s, "donut_"), c.level) << c.stored.size() << " keys";
    }
}

namespace {

// A kitchen loaded as a board or a road leaves it: the game state first, then the scene.
struct LevelKitchen : ShellGame {
    // Wins, board and name are set before the load because the kitchen reads them as it starts;
    // the two frames give it time to do so. Both state fields are written even when the case has
    // no board, so nothing left by an earlier kitchen can decide the level.
    LevelKitchen(const char* scene, std::optional<std::string> board, const std::string& name,
                 const std::map<std::string, int>& stored = {})
        : ShellGame(real_content()) {
        for (const auto& [k, v] : stored) game->settings().set_int(k, v);
        state().level_board = std::move(board);
        state().name = name;
        game->scenes().load(scene);
        frames(2);
    }
    Christmas_GameManager& state() { return Christmas_GameManager::Instance(); }
    PlaceHolderManager& counter() { return *game->scene().find_behaviour<PlaceHolderManager>(); }
    CharacterManager& customers() { return *game->scene().find_behaviour<CharacterManager>(); }
    CoinManager& coins() { return *game->scene().find_behaviour<CoinManager>(); }
    // Ends the level at once with these earnings and waits for its panel.
    void end_level(int money) {
        // Stops the scheduled calls, so that the one made by hand below is the only one. The count
        // of 6 is past the 5 customers a level has, which makes that call end the level, and the
        // earnings must be in place before it.
        customers().cancel_invoke("CallCustomer");
        customers().countCustomer = 6;
        state().TargetMoney = money;
        customers().CallCustomer();
        run(14);
    }
};

}  // namespace

TEST(KitchenLevels, TheLevelChosenOnABoardIsPlayedWithItsRowsParameters) {
    struct Case {
        const char* scene;
        // An empty string and nullopt differ: "" is a board whose keys have no prefix, such as
        // "won_1", while nullopt means that no board was used.
        std::optional<std::string> board;
        const char* name;
        std::map<std::string, int> stored;
        int level;
        // The prefix the kitchen ends up counting on. Burger without a board counts on "burger_",
        // so a stored "won_1" does not help it and it plays level 1.
        const char* counts_on;
        int call_lo, call_hi;
        bool error;
    };
    const Case cases[] = {
        {"FishKitchen", "Fish_", "7", {}, 7, "Fish_", 15, 20, false},
        {"Burger", "", "12", {}, 12, "", 10, 15, false},
        {"PizzaKitchen", "pizza_", "20", {}, 20, "pizza_", 5, 10, false},
        {"DonutKitchen", "donut_", "25", {}, 25, "donut_", 5, 10, false},
        // No board: the kitchen's own record decides, whatever an older level left in `name`.
        {"DonutKitchen", std::nullopt, "9", {{"won_donut_1", 1}, {"won_donut_2", 1}}, 3, "donut_", 20, 25, false},
        {"Burger", std::nullopt, "", {{"won_1", 1}}, 1, "burger_", 20, 25, false},
        // A board naming no level: said in the log, and the record decides.
        {"FishKitchen", "Fish_", "Level7", {{"won_Fish_1", 1}}, 2, "Fish_", 20, 25, true},
    };
    for (const Case& c : cases) {
        LevelKitchen k(c.scene, c.board, c.name, c.stored);
        const std::string what = std::string(c.scene) + " " + c.name;
        EXPECT_EQ(k.counter().level(), c.level) << what;
        EXPECT_EQ(k.counter().level_board(), c.counts_on) << what;
        // The name is rewritten to the level really played: the donut kitchen arrives with "9",
        // finds levels 1 and 2 won, and leaves "3" there.
        EXPECT_EQ(k.state().name, std::to_string(c.level)) << what;
        EXPECT_FALSE(k.state().level_board.has_value()) << what << ": the board's choice is taken once";
        EXPECT_GE(k.counter().CustomerCallTime, c.call_lo) << what;
        EXPECT_LT(k.counter().CustomerCallTime, c.call_hi) << what;
        EXPECT_GE(k.counter().barTime, 30) << what;
        EXPECT_LT(k.counter().barTime, 40) << what;
        // Stays 5 whatever customer range the row has; `end_level` depends on this when it sets
        // its count to 6.
        EXPECT_EQ(k.counter().CustomerCounter, 5) << what;
        EXPECT_EQ(k.obj("LevelText").label()->text, "Level " + std::to_string(c.level)) << what;
        // Compares both ways, so a case that expects no error fails on any logged one.
        EXPECT_EQ(k.game->log().error_count() > 0, c.error) << what;
    }
}

TEST(KitchenLevels, AWinOpensTheNextLevelOnItsBoardAndALossStoresNothing) {
    struct Case {
        const char* scene;
        std::optional<std::string> board;
        const char* name;
        std::map<std::string, int> stored;
        // The earnings cases sit on both sides of the limit: 200 wins and 199 loses.
        int money;
        std::map<std::string, int> written;  // every key the level end writes
        int next, retry;                     // what the end panel's buttons play
    };
    const Case cases[] = {
        {"Burger", "", "1", {}, 200, {{"won_1", 1}, {"2", 1}}, 2, 1},
        {"Burger", "burger_", "4", {}, 480, {{"won_burger_4", 1}, {"burger_5", 1}}, 5, 4},
        {"FishKitchen", "Fish_", "19", {}, 200, {{"won_Fish_19", 1}, {"Fish_20", 1}}, 20, 19},
        {"DonutKitchen", std::nullopt, "", {{"won_donut_1", 1}}, 200, {{"won_donut_2", 1}, {"donut_3", 1}}, 3, 2},
        // The board's last level: nothing after it to open; the next plays past the table's end.
        {"PizzaKitchen", "pizza_", "20", {}, 200, {{"won_pizza_20", 1}}, 21, 20},
        {"PizzaKitchen", "pizza_", "21", {}, 200, {}, 22, 21},
        // Lost: nothing stored; the next button replays the level unless the next is open already.
        {"PizzaKitchen", "pizza_", "3", {}, 199, {}, 3, 3},
        {"DonutKitchen", "donut_", "3", {{"won_donut_3", 1}, {"donut_4", 1}}, 0, {}, 4, 3},
        {"Burger", "", "20", {}, 100, {}, 20, 20},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.scene) + " " + c.name + " earning " + std::to_string(c.money);
        // Either button leaves the finished level, so each case is played twice from the start,
        // once per button.
        for (const bool next : {true, false}) {
            LevelKitchen k(c.scene, c.board, c.name, c.stored);
            // Taken after the kitchen has loaded and before the level ends, so the stored wins of
            // the case and anything written while loading are not counted as results.
            const auto before = k.game->settings().values();
            k.end_level(c.money);
            // An ASSERT, because pressing a button means nothing until the right panel is up.
            ASSERT_GT(k.obj(c.money >= 200 ? "LevelComplete" : "LevelFailed").local_scale().x, 1) << what;
            std::map<std::string, int> written;
            for (const auto& [key, value] : k.game->settings().values()) {
                auto was = before.find(key);
                // Counts a key only if it is new or its value changed. In the donut case without a
                // board, "won_donut_1" was there before, so just "won_donut_2" and "donut_3"
                // remain.
                if (was == before.end() || was->second != value) written[key] = static_cast<int>(value);
            }
            EXPECT_EQ(written, c.written) << what;
            // Copied before the button is pressed, because afterwards `counter()` finds the
            // behaviour of the newly loaded scene.
            const std::string board = k.counter().level_board();
            if (next) k.coins().NextLevel();
            else k.coins().retry();
            k.frames(2);
            EXPECT_EQ(k.game->scene().name(), c.scene) << what;
            // Winning level 4 gives 5 for next and 4 for retry. After a loss on level 3 next gives
            // 3 again, unless "donut_4" was already open, as in the donut case, where it gives 4.
            EXPECT_EQ(k.counter().level(), next ? c.next : c.retry) << what << (next ? " next" : " retry");
            EXPECT_EQ(k.counter().level_board(), board) << what;
            EXPECT_EQ(k.obj("LevelText").label()->text, "Level " + std::to_string(k.counter().level())) << what;
            EXPECT_EQ(k.ads->interstitial_count, 1) << what;
            EXPECT_EQ(k.game->log().error_count(), 0) << what;
        }
    }
}
