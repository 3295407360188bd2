// How the demo plays the donut kitchen: pick up coins, serve a plate or juice that matches a
// shown order slot, else work toward the first wanted donut (fry, take it off, ice it, top it).
// A lost level is tried again; a won one goes home. Locks, store and rating stay shut.
#include <string>
#include <vector>

#include "platform/driver/demo.h"

using tinsel::DemoRule;
using tinsel::DemoView;

namespace {

constexpr int customers = 4, slots = 3, plates = 6, grills = 4;

// What the customers at the counter show they want, in counter order.
std::vector<std::string> shown_orders(const DemoView& v) {
    std::vector<std::string> out;
    for (int n = 1; n <= customers; ++n) {
        const std::string c = std::to_string(n);
        if (v.local("Character" + c).x <= -10 || v.scale("C" + c + "_Order").x < 0.59) continue;
        for (int s = 1; s <= slots; ++s) {
            const std::string want = v.sprite("C" + c + "_Order" + std::to_string(s));
            if (!want.empty() && want != "order_complete") out.push_back(want);
        }
    }
    return out;
}

// A donut is named by what is on it: "bm", then the icing (k or p), then toppings (t, c).
bool on_the_way(const std::string& have, const std::string& want) {
    if (have.rfind("bm", 0) != 0 || want.rfind("bm", 0) != 0) return false;
    for (std::size_t i = 2; i < have.size(); ++i)
        if (want.find(have[i], 2) == std::string::npos) return false;
    return true;
}

std::string next_touch(const std::string& have, const std::string& want) {
    for (std::size_t i = 2; i < want.size(); ++i) {
        if (have.find(want[i], 2) != std::string::npos) continue;
        switch (want[i]) {
            case 'k': return "ChocolateButton";
            case 'p': return "PinkButton";
            case 't': return "SprinkleButton";
            case 'c': return "CoconutButton";
            default: return "";
        }
    }
    return "";
}

std::vector<std::string> donut_player(const DemoView& v) {
    std::vector<std::string> taps;
    const auto wants = shown_orders(v);
    // Serve what is ready.
    for (const auto& want : wants) {
        if (want == "fill-glass") {
            if (v.scale("Juice1").x >= 1) taps.push_back("Drink1");
            continue;
        }
        for (int p = 1; p <= plates; ++p)
            if (v.sprite("Plate" + std::to_string(p) + "_Item") == want) taps.push_back("Plate" + std::to_string(p));
    }
    // Else dress a donut on its way to a wanted one.
    bool building = false;
    for (const auto& want : wants) {
        if (want == "fill-glass") continue;
        for (int p = 1; p <= plates; ++p) {
            const std::string have = v.sprite("Plate" + std::to_string(p) + "_Item");
            if (have == want || !on_the_way(have, want)) continue;
            building = true;
            const std::string touch = next_touch(have, want);
            if (!touch.empty()) taps.push_back(touch);
        }
    }
    if (!wants.empty() && !building) {
        for (int g = 1; g <= grills; ++g)
            if (v.sprite("Grill" + std::to_string(g)) == "Fried") taps.push_back("Grill" + std::to_string(g));
    }
    // Keep the fryers busy while anyone waits.
    bool free_grill = false;
    for (int g = 1; g <= grills; ++g) free_grill = free_grill || !v.shown("Grill" + std::to_string(g));
    if (!wants.empty() && free_grill) taps.push_back("DonutButton");
    return taps;
}

}  // namespace

TINSEL_DEMO_TABLE(DonutKitchen) {
    tinsel::DemoTable t;
    t.scene = "DonutKitchen";
    t.game = "donut";
    t.finish = "HomeButtonWin";
    t.won = "LevelComplete";
    t.next = "Christmas_Loading";
    t.settle = 0.25;
    t.avoid = {"*Lock-donut*", "RateButton", "MoreButton*", "NextButton", "HomeButtonLose"};
    t.rules = {
        DemoRule::tap("Character?-coin"),
        DemoRule::picker(donut_player),
        DemoRule::tap("RetryButton"),
        DemoRule::tap("HomeButtonWin"),
    };
    return t;
}
