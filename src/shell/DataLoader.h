#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// A promotional picture, chosen at random when the scene starts, with the page it links to.
class DataLoader : public tinsel::Behaviour {
public:
    std::vector<std::string> GameLink;         ///< page names of content/pages.json, one per picture
    std::vector<tinsel::ObjectRef> cPImage;    ///< where the chosen picture is shown
    std::vector<tinsel::AssetRef> icons;       ///< the pictures; icons[i] belongs to GameLink[i]
    int randomNumber = 0;

    void start() override;
    void OpenGameLink();
};
