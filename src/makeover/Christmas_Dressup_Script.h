#pragma once
#include <string>
#include <vector>

#include "makeover/Makeover_Script.h"

/// The dress-up wardrobe: the made-up character in full figure and five wardrobe categories.
/// A tapped item flies from the tap onto the character and replaces the one of its kind; when
/// every category has been tried the four final buttons come in.
class Christmas_Dressup_Script : public Makeover_Script {
public:
    tinsel::ObjectRef camera;
    tinsel::ObjectRef dress_panel, dress_scroll, dress_inst;
    std::vector<tinsel::AssetRef> dress_array;
    std::vector<tinsel::ObjectRef> dress_ad_array;
    tinsel::ObjectRef hair_panel, hair_scroll, hair_inst;
    std::vector<tinsel::AssetRef> hair_array;
    std::vector<tinsel::ObjectRef> hair_ad_array;
    tinsel::ObjectRef scarf_panel, scarf_scroll, scarf_inst;
    std::vector<tinsel::AssetRef> scarf_array;
    std::vector<tinsel::ObjectRef> scarf_ad_array;
    tinsel::ObjectRef shoes_panel, shoes_scroll, shoes_inst;
    std::vector<tinsel::AssetRef> shoes_array;
    std::vector<tinsel::ObjectRef> shoes_ad_array;
    tinsel::ObjectRef cap_panel, cap_scroll, cap_inst;
    std::vector<tinsel::AssetRef> cap_array;
    std::vector<tinsel::ObjectRef> cap_ad_array;
    // The makeup chosen at the makeup table, drawn again here.
    std::vector<tinsel::AssetRef> blushon_array;
    std::vector<tinsel::AssetRef> eyebrow_array;
    std::vector<tinsel::AssetRef> eyelash_array;
    std::vector<tinsel::AssetRef> lens_array;
    std::vector<tinsel::AssetRef> eyeshade_array;
    std::vector<tinsel::AssetRef> lips_array;
    std::vector<tinsel::AssetRef> sticker_array;
    std::vector<tinsel::AssetRef> earing_array;
    std::vector<tinsel::AssetRef> necklace_array;

    bool dress_helper = false, hair_helper = false, scarf_helper = false, shoes_helper = false,
         cap_helper = false;
    bool main_helper = false;
    tinsel::Vec3 screenPoint, curScreenPoint, offset;  ///< screenPoint and offset stay zero
    tinsel::ObjectHandle Obj_1;                        ///< the last item made

    void start() override;
    void update() override;

    void dress_button();
    void hair_button();
    void scarf_button();
    void shoes_button();
    void cap_button();
    void dress_panel_work();
    void hair_panel_work();
    void scarf_panel_work();
    void shoes_panel_work();
    void cap_panel_work();

    void camera_zoom_in_dress();
    void camera_zoom_out_dress();
    void camera_zoom_in_hair();
    void camera_zoom_out_hair();
    void camera_zoom_in_scarf();
    void camera_zoom_out_scarf();
    void camera_zoom_in_shoes();
    void camera_zoom_out_shoes();
    void camera_zoom_out_wait();
    void camera_zoom_out();

    void home();
    void replay();
    void rate();
    void more();

    struct Category;
    static const Category categories[5];

private:
    std::vector<tinsel::ObjectRef*> panels();
    void open_category(int index);
    void apply(int index);
    /// The holder on the character (an item list in a panel has the same name).
    tinsel::SceneObject& holder(const Category& c);
    tinsel::StepScript settle(int index, tinsel::ObjectHandle item);
};
