// Each kitchen's frame cost at its busiest: four customers at the counter with their patience
// running, every grill or fryer and the drinks timing, coins and served items in the air.
// One table row per kitchen says how to make its stations busy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "kitchen/CharacterManager.h"
#include "kitchen/DonutManager.h"
#include "kitchen/FastFoodManager.h"
#include "kitchen/FishManager.h"
#include "kitchen/HotdogManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

namespace {

constexpr double kitchen_dt = 1.0 / 60.0;

struct Busy;

struct KitchenCase {
    const char* scene;
    void (*fill_stations)(Busy&);  ///< every grill, timer and drink of the kitchen at work
};

struct Busy {
    const KitchenCase& kitchen;
    std::unique_ptr<Game> game;

    template <class T>
    T& script() { return *game->scene().find_behaviour<T>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->tick(kitchen_dt);
    }
    SceneObject& o(const std::string& name) { return *game->scene().find(name); }

    void build() {
        GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content";
        c.fresh = c.quiet = true;
        c.seeded = true;
        game.reset();
        game = std::make_unique<Game>(c);
        game->scenes().load(kitchen.scene);
        frames(2);
        // All four customers walk in at once (each call sends the next one).
        for (int i = 0; i < 4; ++i) script<CharacterManager>().CallCustomer();
        frames(60 * 6);
        kitchen.fill_stations(*this);
        frames(2);
    }

    /// Items from every plate fly to a customer's slot, and every coin flies to the counter.
    void launch() {
        auto* counter = game->scene().find_behaviour<PlaceHolderManager>();
        for (int p = 1; p <= 6; ++p) {
            SceneObject& item = o("Plate" + std::to_string(p) + "_Item");
            item.set_local_scale({1.5, 1.5, 1.5});
            const int customer = (p - 1) % 4 + 1;
            counter->AnimateOrder(item, "C" + std::to_string(customer) + "_Order" + std::to_string((p - 1) / 4 + 1));
        }
        for (int n = 1; n <= 4; ++n) {
            SceneObject& coin = o("Character" + std::to_string(n) + "-coin");
            coin.set_local_scale({0.3, 0.3, 0.3});
            game->scene().tweens().move(*coin.child(0), o("coinPos").position(), 0.5);
        }
    }
};

const KitchenCase kitchens[] = {
    {"DonutKitchen",
     [](Busy& k) {
         // Four fryers, the juicer and a sixth timer restarted on the first fryer.
         auto& donuts = k.script<DonutManager>();
         for (int i = 0; i < 4; ++i) donuts.DonutBtn();
         donuts.DrinkManager();
         donuts.start_script(donuts.GrillTimer(k.o("Timer1").handle()));
     }},
    {"Burger",
     [](Busy& k) {
         // Six grills (chicken, patties, sausages), the chips fryer on all three trays with its
         // clock, and every glass pouring again.
         auto& burgers = k.script<FastFoodManager>();
         auto& hotdogs = k.script<HotdogManager>();
         for (int i = 0; i < 2; ++i) {
             burgers.ChickenBtn();
             burgers.MeatBallBtn();
             hotdogs.SusageBtn();
         }
         for (int i = 0; i < 3; ++i) {
             burgers.ChipsBtn();
             k.o("Chips" + std::to_string(i + 1)).set_local_scale({0.25, 0.25, 0.25});  // the next fry takes the next tray
         }
         auto& counter = k.script<PlaceHolderManager>();
         for (int g = 1; g <= 3; ++g) counter.RestingMachine(k.o("Glass" + std::to_string(g)));
     }},
    {"FishKitchen",
     [](Busy& k) {
         // Six grills, the soup and all three taps pouring again.
         auto& fish = k.script<FishManager>();
         for (int i = 0; i < 3; ++i) fish.FishBtn();
         for (int i = 0; i < 3; ++i) fish.SteakBtn();
         fish.SoupBtn();
         for (const char* glass : {"Glass1", "Glass2", "Glass3"}) fish.RestingMachine(k.o(glass));
     }},
    {"PizzaKitchen",
     [](Busy& k) {
         auto& pizza = k.script<FishManager>();
         for (int i = 0; i < 2; ++i) pizza.FishBtn();
         pizza.SoupBtn();
         pizza.RestingMachine(k.o("Glass1"));
         pizza.start_script(pizza.GrillTimer(k.o("Timer1").handle()));
     }},
};

void BM_KitchenBusyFrame(benchmark::State& state) {
    Busy k{kitchens[state.range(0)], {}};
    state.SetLabel(k.kitchen.scene);
    k.build();
    k.launch();
    int frame = 0;
    for (auto _ : state) {
        k.frames(1);
        // A timer runs 1.92 s and a flight under a second: start a fresh rush before they end.
        if (++frame % 25 == 0) {
            state.PauseTiming();
            if (frame % 100 == 0) k.build();
            k.launch();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_KitchenBusyFrame)->DenseRange(0, std::size(kitchens) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
