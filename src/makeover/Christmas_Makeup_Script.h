#pragma once
#include <string>
#include <vector>

#include "makeover/Makeover_Script.h"

/// The makeup table: ten categories of makeup and jewellery for one face. A category button
/// opens its panel and the camera glides towards that part of the face; an item tapped in the
/// panel is worn at once and recorded in the game state, where the dress-up finds it. Some
/// items are bought with a rewarded video (OfferWall) and stay open in later runs.
class Christmas_Makeup_Script : public Makeover_Script {
public:
    tinsel::ObjectRef camera;
    tinsel::ObjectRef earing_inst, necklace_inst;  ///< templates of the worn earrings and necklace
    tinsel::ObjectRef blushon_panel, blushon_scroll;
    std::vector<tinsel::AssetRef> blushon_array;
    std::vector<tinsel::ObjectRef> blushon_ad_array;
    tinsel::ObjectRef earing_panel, earing_scroll;
    std::vector<tinsel::AssetRef> earing_array;
    std::vector<tinsel::ObjectRef> earing_ad_array;
    tinsel::ObjectRef lens_panel, lens_scroll;
    std::vector<tinsel::AssetRef> lens_array;
    std::vector<tinsel::ObjectRef> lens_ad_array;
    tinsel::ObjectRef eyebrow_panel, eyebrow_scroll;
    std::vector<tinsel::AssetRef> eyebrow_array;
    std::vector<tinsel::ObjectRef> eyebrow_ad_array;
    tinsel::ObjectRef eyelash_panel, eyelash_scroll;
    std::vector<tinsel::AssetRef> eyelash_array;
    std::vector<tinsel::ObjectRef> eyelash_ad_array;
    tinsel::ObjectRef lips_panel, lips_scroll;
    std::vector<tinsel::AssetRef> lips_array;
    std::vector<tinsel::ObjectRef> lips_ad_array;
    tinsel::ObjectRef glitter_lips_panel, glitter_lips_scroll;
    std::vector<tinsel::AssetRef> glitter_lips_array;
    std::vector<tinsel::ObjectRef> glitter_ad_array;
    tinsel::ObjectRef necklace_panel, necklace_scroll;
    std::vector<tinsel::AssetRef> necklace_array;
    std::vector<tinsel::ObjectRef> necklace_ad_array;
    tinsel::ObjectRef sticker_panel, sticker_scroll;
    std::vector<tinsel::AssetRef> sticker_array;
    std::vector<tinsel::ObjectRef> sticker_ad_array;
    tinsel::ObjectRef eyeshade_panel, eyeshade_scroll;
    std::vector<tinsel::AssetRef> eyeshade_array;
    std::vector<tinsel::ObjectRef> eyeshade_ad_array;

    // One flag per feature; both lipsticks share lips_helper.
    bool blushon_helper = false, earing_helper = false, lens_helper = false, eyebrow_helper = false,
         eyelash_helper = false, lips_helper = false, necklace_helper = false, sticker_helper = false,
         eyeshade_helper = false;
    bool main_helper = false;

    tinsel::Vec3 screenPoint, curScreenPoint, offset;  ///< screenPoint and offset stay zero
    tinsel::ObjectHandle Obj_1;                        ///< the last earring or necklace made

    void start() override;
    void update() override;

    void blushon_button();
    void earing_button();
    void lens_button();
    void eyebrow_button();
    void eyelash_button();
    void lips_button();
    void glitter_lips_button();
    void necklace_button();
    void sticker_button();
    void eyeshadow_button();

    void blushon_panel_work();
    void earing_panel_work();
    void lens_panel_work();
    void eyebrow_panel_work();
    void eyelash_panel_work();
    void lips_panel_work();
    void glitter_lips_panel_work();
    void necklace_panel_work();
    void sticker_panel_work();
    void eyeshadow_panel_work();

    // Camera focus, started by name from the category buttons.
    void camera_zoom_in_blushon();
    void camera_zoom_out_blushon();
    void camera_zoom_in_earings();
    void camera_zoom_out_earings();
    void camera_zoom_in_lens();
    void camera_zoom_out_lens();
    void camera_zoom_in_lips();
    void camera_zoom_out_lips();
    void camera_zoom_in_necklace();
    void camera_zoom_out_necklace();
    void camera_zoom_out_wait();
    /// Closes every panel and returns to the full view.
    void camera_zoom_out();

    void home_btn();
    void next_btn();

    /// Category index by its handler stem ("blushon", "glitter_lips"), or -1.
    static int category_index(const std::string& key);

    /// What each category is made of (the behaviour table reads its fields from it too).
    struct Category;
    static const Category categories[10];

private:
    std::vector<tinsel::ObjectRef*> panels();
    void open_category(int index);
    void apply(int index);
};
