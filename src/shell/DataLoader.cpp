/*
 * Draws one index at scene start and uses it for both the pictures and the link, so a press opens
 * the page that belongs to what is shown.
 */
#include "shell/DataLoader.h"

#include "platform/scene/game.h"
#include "platform/scene/sprite_assets.h"

TINSEL_BEHAVIOUR(DataLoader, t) {
    t.field("GameLink", &DataLoader::GameLink);
    t.field("cPImage", &DataLoader::cPImage);
    t.field("icons", &DataLoader::icons);
    t.handler("OpenGameLink", &DataLoader::OpenGameLink);
}

void DataLoader::start() {
    if (icons.empty()) {
        log().error("DataLoader on \"" + object().name() + "\" has no pictures");
        return;
    }
    randomNumber = random().range(0, static_cast<int>(icons.size()));
    // Every place gets the same picture; references that resolve to nothing are skipped.
    for (auto& image : cPImage)
        if (tinsel::SceneObject* o = image.get()) tinsel::set_sprite_asset(*o, icons[randomNumber].path);
}

void DataLoader::OpenGameLink() {
    // The link list can be shorter than the picture list: with four pictures and three links,
    // index 3 ends here with an error.
    if (randomNumber < 0 || randomNumber >= static_cast<int>(GameLink.size())) {
        log().error("DataLoader on \"" + object().name() + "\": no link for picture " + std::to_string(randomNumber));
        return;
    }
    open_page(GameLink[randomNumber]);
}
