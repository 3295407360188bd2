#include "shell/OfferWall.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"

TINSEL_BEHAVIOUR(OfferWall, t) { t.handler("ShowRewardedVideo", &OfferWall::ShowRewardedVideo); }

namespace {
std::string unlock_key(tinsel::SceneObject& item) {
    return item.parent() ? item.parent()->name() + item.name() : std::string();
}
}  // namespace

void OfferWall::ShowRewardedVideo() {
    // The video asked for still has to end (watched or abandoned) before the next request;
    // the ad service outlives the scene that asked, so leaving and coming back asks nothing.
    if (ads().rewarded_pending()) return;
    tinsel::SceneObject* control = game().input().last_pressed_control().get();
    tinsel::SceneObject* item = control ? control->parent() : nullptr;
    if (!item || !item->parent()) {
        log().error("OfferWall: the pressed lock button has no item inside a container");
        return;
    }
    parent = item->handle();
    // The video may end after this scene is gone: then the unlock is still stored.
    tinsel::ObjectHandle self = object().handle(), wanted = parent;
    std::string key = unlock_key(*item);
    tinsel::GameServices* run = &game();
    ads().show_rewarded([self, wanted, key, run](bool completed) {
        tinsel::SceneObject* o = self.get();
        OfferWall* wall = o ? o->get<OfferWall>() : nullptr;
        if (wall && wanted.get()) {
            wall->parent = wanted;
            wall->RewardedVideoCompleted(completed);
        } else if (completed) {
            run->settings().set_int(key, 1);
        }
    });
}

void OfferWall::RewardedVideoCompleted(bool completed) {
    if (!completed) return;  // abandoned: the item stays locked and may be tried again
    tinsel::SceneObject* item = parent.get();
    if (!item) return;
    if (tinsel::SceneObject* badge = item->child(0)) {
        badge->set_local_scale({0, 0, 0});
        // A badge shrunk to nothing would still catch a press at its very centre and ask
        // for another video instead of letting the item answer.
        badge->set_active(false);
    }
    if (auto* button = item->button()) button->enabled = true;
    if (std::string key = unlock_key(*item); !key.empty()) settings().set_int(key, 1);
}
