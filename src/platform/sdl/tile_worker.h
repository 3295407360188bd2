#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/svg.h"

namespace tinsel {

/// Rasterises tiles of pictures drawn larger than a whole texture may be (a camera zoomed in on
/// a background) on a thread of its own, so the render thread never waits for one: it draws a
/// coarser picture there until the tile comes. Only the newest wishes are worked on.
class TileWorker {
public:
    struct Tile {
        std::string asset;
        std::string file;
        int code = 0;                      // the renderer's key for the tile
        int full_width = 0, full_height = 0;  // the whole picture at this size
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Tile& o) const { return asset == o.asset && code == o.code; }
    };
    struct Done {
        Tile tile;
        PixelImage image;  // straight alpha; empty on failure
        std::string error;
    };

    TileWorker();
    ~TileWorker();
    TileWorker(const TileWorker&) = delete;
    TileWorker& operator=(const TileWorker&) = delete;

    /// The tiles wanted now, most wanted first: replaces every wish not yet begun.
    void want(const std::vector<Tile>& tiles);
    /// A finished tile, if any.
    bool take(Done& out);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Tile> queue_;
    std::deque<Done> done_;
    bool quit_ = false;
    // The last document read, kept: a zoom asks for many tiles of one picture.
    std::string file_;
    std::unique_ptr<SvgDocument> doc_;
    std::thread thread_;
};

}  // namespace tinsel
