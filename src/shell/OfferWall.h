#pragma once
#include "platform/scene/behaviour.h"
#include "platform/scene/handle.h"

/// Unlocks a locked makeup or dress-up item once the child has watched a rewarded video.
/// A locked item has its lock badge as child 0 and a disabled button; its lock button is a
/// child of it, and the item sits in a container whose name starts the stored key.
/// One video at a time in the whole run: a lock pressed while a video is still on its way
/// (a double tap, a second lock, the same lock in a scene entered again) asks for nothing.
class OfferWall : public tinsel::Behaviour {
public:
    tinsel::ObjectHandle parent;  ///< the item whose lock was pressed

    void ShowRewardedVideo();
    void RewardedVideoCompleted(bool completed);
};
