#pragma once
#include <string_view>

#include "makeover/Makeover_Script.h"

/// The spa: a curtain, then fifteen treatments of a cartoon face, each started by its tool
/// button and finished by the per-frame completion checks. The tools themselves are moved and
/// counted by Christmas_Spa_Drag.
class Christmas_Spa_Script : public Makeover_Script {
public:
    tinsel::ObjectRef percentage;  ///< the progress bar image

    // Spots treated, by treatment; only Christmas_Spa_Drag increments them.
    int soap_count = 0, shower_count = 0, cloth_count = 0;
    int purple_count = 0, shower_count2 = 0, cloth_count2 = 0;
    int yellow_count = 0, cucumber_count = 0, shower_count3 = 0, cloth_count3 = 0;

    // One completion flag per treatment, so each completion runs once.
    bool soap_helper = false, shower_helper = false, cloth_helper = false;
    bool purple_helper = false, shower_helper2 = false, cloth_helper2 = false;
    bool pimple_helper = false, cotton_helper = false, yellow_helper = false;
    bool cucumber_helper = false, shower_helper3 = false, cloth_helper3 = false;

    /// Wash-cycle phase: 0 before the first mask, 1 after the first towel, 2 after the second.
    int s = 0;

    void start() override;
    void update() override;

    // Button handlers.
    void curtain_up_btn();
    void soap_btn();
    void shower_btn();
    void cloth_btn();
    void purple_btn();
    void pimple_btn();
    void pimple_cleaner();
    void yellow_btn();
    void cucumber_btn();
    void next_btn1_click();
    void next_btn2_click();
    void next_btn();
    void home_btn();

    /// Grows the progress bar by `step` (a fraction of the whole bar).
    void add_progress(double step);

private:
    tinsel::StepScript start_wait();
    tinsel::StepScript curtain();
    tinsel::StepScript next_btn1();
    tinsel::StepScript next_btn2();
    tinsel::StepScript mask_intro(const char* next_button, const char* title, const char* mask_button);
    tinsel::StepScript cucumber_wait();

    // Spot groups under "Colliders" (0 soap, 1 towel, 2 mask).
    tinsel::SceneObject& group(int index);
    void arm_for_taking(int index);
    void arm_for_touching(int index, const char* tag = nullptr);
    void clear_group(int index);

    void set_layers(std::string_view prefix, int count, bool active);
    void attach_drag(std::string_view tool);
    /// The routine that ends soap, shower, towel and mask treatments.
    void finish(std::string_view tool, std::string_view sound, std::string_view button, int group_index,
                double exit_x, double exit_y);
    void complete_soap();
    void complete_shower(int phase);
    void complete_cloth(int phase);
    void complete_purple();
    void complete_pimples();
    void complete_cotton();
    void complete_yellow();
    bool all_pimples_done();
    bool all_pimples_wiped();
};
