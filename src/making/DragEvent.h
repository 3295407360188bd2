#pragma once
#include <functional>
#include <map>

/// A parameterless notification with any number of subscribers.
class DragEvent {
public:
    using Subscription = int;

    Subscription subscribe(std::function<void()> fn) {
        subscribers_[++last_] = std::move(fn);
        return last_;
    }
    void unsubscribe(Subscription id) { subscribers_.erase(id); }
    void fire() const {
        // A copy, so a subscriber may unsubscribe (itself or others) while being called.
        auto now = subscribers_;
        for (auto& [id, fn] : now) fn();
    }
    std::size_t size() const { return subscribers_.size(); }

private:
    std::map<Subscription, std::function<void()>> subscribers_;
    Subscription last_ = 0;
};
