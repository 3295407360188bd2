#pragma once
#include <memory>
#include <string>

#include "platform/scene/behaviour.h"

class PlaceHolderManager;

namespace kitchen_picker {
struct Kitchen;
}

/// The pointing hand of a child's first level in a kitchen. On the hand object itself: it
/// bounces over the next useful touch (what the demo's picker would tap first: a station
/// button, the cooked piece, the dish a shown order wants), and once a first customer has been
/// served in full (CharacterManager tells it) it goes for good (stored per kitchen). It has no hit box, so it never takes
/// a press.
class FirstServeHand : public tinsel::Behaviour {
public:
    FirstServeHand();
    ~FirstServeHand() override;
    void start() override;

    /// The stored key of this scene's kitchen ("first_served_donut"), "" where there is none.
    static std::string key_of(const std::string& scene);
    /// A customer has been served in full: the child knows the way now.
    void served();

private:
    void look();
    void point_at(tinsel::SceneObject* target);
    void show(bool shown);

    std::string key_;
    PlaceHolderManager* counter_ = nullptr;  ///< the scene's serving counter, found at start
    std::unique_ptr<kitchen_picker::Kitchen> stations_;
    tinsel::ObjectHandle target_;
    double rest_y_ = 0;  ///< the picture's place over the point, where its bob starts
};
