#pragma once
#include <functional>

namespace tinsel {

/// Stored as 1 once the child has played a game screen for a while (`played_once_seconds` of
/// its own unpaused time in one visit). Until then an interstitial asked for is not shown: a
/// child's first minutes are never cut into by a full-screen advert. The request is still made.
constexpr const char* played_once_key = "played_once";
constexpr double played_once_seconds = 60;

/// The advertising service the game asks for adverts. Nothing here waits for an advert.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialise() = 0;
    virtual void show_banner(bool top, bool adaptive) = 0;
    virtual void show_interstitial() = 0;
    /// `done(true)` once the video was watched to the end, `done(false)` if abandoned; called once.
    virtual void show_rewarded(std::function<void(bool)> done) = 0;
    /// True while a full-screen advert covers the game (the game gets no pointer input then).
    virtual bool covers_screen() const { return false; }
    /// True while a rewarded video asked for has not answered yet (its `done` not called).
    virtual bool rewarded_pending() const { return false; }
};

/// Counts requests; a test (or the .play `rewarded` line) finishes the pending rewarded video.
class RecordingAdService : public AdService {
public:
    void initialise() override { ++init_count; }
    void show_banner(bool top, bool adaptive) override {
        ++banner_count;
        last_banner_top = top;
        last_banner_adaptive = adaptive;
    }
    void show_interstitial() override { ++interstitial_count; }
    void show_rewarded(std::function<void(bool)> done) override {
        ++rewarded_count;
        pending_ = std::move(done);
    }
    bool rewarded_pending() const override { return static_cast<bool>(pending_); }
    /// Finishes the pending video; returns false when none is pending.
    bool finish_rewarded(bool watched) {
        if (!pending_) return false;
        auto done = std::move(pending_);
        pending_ = nullptr;
        done(watched);
        return true;
    }

    int init_count = 0, banner_count = 0, interstitial_count = 0, rewarded_count = 0;
    bool last_banner_top = false, last_banner_adaptive = false;

private:
    std::function<void(bool)> pending_;
};

}  // namespace tinsel
