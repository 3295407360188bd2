#pragma once
#include <string>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// The ingredient market (scene 11): stocks the shelf for the game state's making_name,
/// flies each listed item the child taps into the cart and ticks it off the list, then
/// celebrates once and brings in the "next" button that opens the making game.
class HM_Makeup_Market_Script : public tinsel::Behaviour {
public:
    /// One row per cosmetic: everything the shared buying mechanism needs to know.
    struct Kit {
        const char* making_name;
        tinsel::ObjectRef HM_Makeup_Market_Script::*shelf;
        const char* picture;
        const char* list;
        int needed;
        int HM_Makeup_Market_Script::*counter;
        bool HM_Makeup_Market_Script::*flag;
    };
    /// The kit of that making_name, or nullptr.
    static const Kit* kit_named(const std::string& making_name);

    tinsel::ObjectRef blushon_rack, lipstick_rack, eyeshade_rack, mascara_rack, nails_rack;
    double posX = 0;
    int blushon = 0, lipstick = 0, eyeshade = 0, mascara = 0, nails = 0;
    bool blushon_helper = false, lipstick_helper = false, eyeshade_helper = false,
         mascara_heper = false, nails_helper = false;

    void start() override;
    void update() override;

    void blushon_things_btn() { buy("blushon"); }
    void lipstick_things_btn() { buy("lipstick"); }
    void eyeshade_things_btn() { buy("eyeshade"); }
    void mascara_things_btn() { buy("mascara"); }
    void nails_things_btn() { buy("nails"); }
    void next_btn();
    void win_sound_play();

private:
    tinsel::StepScript scene_start();
    tinsel::StepScript buying(const Kit& kit, tinsel::ObjectHandle item);
    tinsel::StepScript leaving();
    void buy(const std::string& making_name);
};
