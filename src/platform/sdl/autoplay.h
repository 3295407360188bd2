#pragma once
#include <functional>
#include <optional>

#include "platform/input/input.h"

namespace tinsel {

/// Something that plays the window in place of a person (`tinsel demo`) until a person
/// touches it. Its events take the same path as the mouse's, advert first.
class Autoplay {
public:
    using Send = std::function<void(Input::Kind, Vec2)>;
    virtual ~Autoplay() = default;
    /// Before each fixed step. `advert_close`: the close button of a covering advert that a
    /// child can close now (window pixels).
    virtual void before_tick(const Send& send, std::optional<Vec2> advert_close) = 0;
    /// A person pressed, moved or typed: let go of any press and stop for good.
    virtual void person(const Send& send) = 0;
    /// True once it has played all it meant to (the window then closes).
    virtual bool done() const { return false; }
};

}  // namespace tinsel
