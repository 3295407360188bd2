/*
 * Puts art on an object's sprite or overlay image, sizing it only when the art's pixels are found.
 */
#include "platform/scene/sprite_assets.h"

#include "platform/scene/game_services.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"

namespace tinsel {

void set_sprite_asset(SceneObject& object, const std::string& asset) {
    GameServices& game = GameServices::current();
    auto px = game.asset_pixels(asset);
    if (!px) game.log().error_once("art|" + asset, "no art \"" + asset + "\" (for \"" + object.name() + "\")");
    // An object with neither gets a sprite; with both, only the sprite changes.
    if (object.sprite() || !object.image()) {
        Sprite& s = object.add_sprite();
        s.asset = asset;
        // 8192 by 2048 px is capped to 4096 by 1024, giving 40.96 by 10.24.
        if (px) s.size = default_picture_size(*px) * 0.01;
        return;
    }
    Image& im = *object.image();
    im.asset = asset;
    if (px) im.size = default_picture_size(*px);
}

}  // namespace tinsel
