/*
 * Each helper creates a child of `parent`, gives it one image or label, and returns a reference so
 * the caller can go on to tint it, add a button or keep its handle.
 */
#include "platform/overlay/build.h"

namespace tinsel {

SceneObject& image_object(Scene& scene, SceneObject& parent, const std::string& name, const std::string& asset,
                          Vec2 size, Vec2 at) {
    SceneObject& o = scene.create(name, &parent);
    Image& img = o.add_image();
    img.asset = asset;
    img.size = size;
    o.set_local_position({at.x, at.y, 0});
    return o;
}

// The text box is 680 wide whatever the text, and its height follows the font: size 44 gives 61.6.
SceneObject& label_object(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text,
                          double font_size, Vec2 at, Color colour) {
    SceneObject& o = scene.create(name, &parent);
    Label& l = o.add_label();
    l.text = text;
    l.font_size = font_size;
    l.color = colour;
    l.size = {680, font_size * 1.4};
    o.set_local_position({at.x, at.y, 0});
    return o;
}

}  // namespace tinsel
