#pragma once
#include "platform/scene/behaviour.h"
#include "platform/scene/handle.h"

/// Unlocks a locked makeup or dress-up item once the child has watched a rewarded video.
/// A locked item has its lock badge as child 0 and a disabled button; its lock button is a
/// child of it, and the item sits in a container whose name starts the stored key.
/// A tap on a lock never starts a video by itself: it opens a card that says what is offered
/// (an "Ad" tag, a play picture, the item), and only the card's play button asks for the video;
/// its close button (or a tap beside the card) takes it away. The play button comes alive once
/// the card has popped in, so the second tap of a double tap on the lock asks for nothing.
/// One video at a time in the whole run: while a video is still on its way (in this scene or
/// after coming back to it) a lock opens no card.
class OfferWall : public tinsel::Behaviour {
public:
    tinsel::ObjectHandle parent;  ///< the item whose lock was pressed

    /// Bound to each lock button: opens the card for its item.
    void ShowRewardedVideo();
    void RewardedVideoCompleted(bool completed);
    /// The card's play button: asks for the video of the item the card offers.
    void watch();
    /// Takes the card away, asking for nothing.
    void close_card();
    bool card_open() const;

    /// Object names, for scripts and tests.
    static constexpr const char* card_name = "Reward_Card";
    static constexpr const char* play_name = "Reward_Play";
    static constexpr const char* close_name = "Reward_Close";

private:
    void build_card();
    void show_card(tinsel::SceneObject& item);

    tinsel::ObjectHandle card_, panel_, shade_, prize_, play_, offered_;
};
