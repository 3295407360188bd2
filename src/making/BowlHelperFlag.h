#pragma once

/// Implemented by a game script whose bowl is dropped twice: once the flag is set, the
/// drag controller tests the bowl against its second bowl box and calls the second handler.
class BowlHelperFlag {
public:
    virtual ~BowlHelperFlag() = default;
    virtual bool bowl_helper_set() const = 0;
};
