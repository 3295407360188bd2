#pragma once
#include <string>

#include "makeover/Makeover_Script.h"

/// The nail salon: five steps shown as five bars (clean, choose a shape, clip, pick off the
/// tips, choose a colour and paint), each started by its bar's button and finished by the
/// per-frame completion checks. The tools are moved and counted by Christmas_Nails_Drag.
class Christmas_Nails_Script : public Makeover_Script {
public:
    tinsel::ObjectRef camera;
    tinsel::ObjectRef main_container;  ///< the salon view, hidden while a panel is open
    tinsel::ObjectRef canvas;          ///< the overlay that holds both panels
    tinsel::ObjectRef nail_shape, polish_shape;
    tinsel::ObjectRef nail_shape_scroll, polish_scroll;

    // Only Christmas_Nails_Drag increments these.
    int nails_count = 0;   ///< spots cleaned
    int nail_cut = 0;      ///< tips clipped
    int nail_remove = 0;   ///< tips picked off
    int polish_count = 0;  ///< spots painted

    bool nails_helper = false, nail_cut_helper = false, nail_remove_helper = false, polish_helper = false;

    void start() override;
    void update() override;

    // Button handlers.
    void nail_clean_btn();
    void nails_shape_btn();
    void nail_shape_btn();
    void nail_cutter_btn();
    void nail_remover_btn();
    void polish_btn();
    void polish_select_btn();
    void home_btn();
    void next_btn();

    /// The drag says whether its tool is held: the pointing hand steps aside while it is.
    void tool_held(bool held);

    void camera_zoom_in();
    void camera_zoom_out();
    /// The cutter snaps shut once for a clipped tip.
    void nail_cutter_anim_calling();

    /// The ten nail tips, in order: hand 1's five, then hand 2's.
    static const char* const tips[10];
    /// Painted nails of a shape in a colour: "Nail-" shape "/nail-style-" colour.
    static std::string painted_asset(const std::string& shape, const std::string& colour);
    static std::string shaped_asset(const std::string& shape);
    static std::string brush_asset(const std::string& colour);

private:
    tinsel::StepScript clean_step();
    tinsel::StepScript shape_panel();
    tinsel::StepScript shape_chosen();
    tinsel::StepScript cutter_step();
    tinsel::StepScript remover_step();
    tinsel::StepScript polish_panel();
    tinsel::StepScript cutter_anim();

    void complete_cleaning();
    void complete_clipping();
    void complete_picking();
    void complete_painting();

    /// Takes a finished tool's drag and hit box away and slides it off the top.
    void put_away(const char* tool, double x, double y);
    void attach_drag(const char* tool);
    void open_panel(tinsel::ObjectRef& panel);
    void close_panel(tinsel::ObjectRef& panel);
    void set_tip_boxes(bool enabled);
    /// The bar and its icon lit (which also enables the icon's button) or spent.
    void light_bar(int bar);
    void spend_bar(int bar);
    std::string icon(int bar) const;
    void show_nails(const char* a, const char* b, const std::string& asset);
    template <class F>
    void for_each_spot(F&& f);

    /// The hand points at the tool waiting to be picked up ("Tool_Hand", its picture child
    /// bobbing); it follows the tool in and hides while the tool is held or put away.
    void point_at(const char* tool);
    void place_hand();

    bool shape_closing_ = false;  ///< a shape was chosen and its panel is closing
    tinsel::ObjectHandle pointed_;
    bool held_ = false;
    bool following_ = false;   ///< the pointed tool may be moving (sliding in, going back to rest)
    bool hand_shown_ = true;   ///< as the scene lays the hand out, bobbing
};
