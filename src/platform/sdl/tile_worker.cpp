/*
 * Makes picture tiles on one background thread and passes them back through two queues. `want`
 * replaces the waiting requests and wakes `work`, which rasterises the front one and appends the
 * result to `done_`, where `take` polls for it. `mutex_` guards both queues and `quit_`.
 */
#include "platform/sdl/tile_worker.h"

#include <algorithm>

namespace tinsel {

// `thread_` is declared last, so the mutex, queues and flag exist before `work` can touch them.
TileWorker::TileWorker() : thread_([this] { work(); }) {}

TileWorker::~TileWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TileWorker::want(const std::vector<Tile>& tiles) {
    {
        std::lock_guard lock(mutex_);
        queue_.assign(tiles.begin(), tiles.end());
        // A tile already made and waiting to be taken is not made again.
        std::erase_if(queue_, [&](const Tile& t) {
            return std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return d.tile == t; });
        });
    }
    wake_.notify_one();
}

bool TileWorker::take(Done& out) {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return false;
    out = std::move(done_.front());
    done_.pop_front();
    return true;
}

void TileWorker::work() {
    for (;;) {
        Tile tile;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            tile = std::move(queue_.front());
            queue_.pop_front();
        }
        Done done;
        // Only this thread uses `file_` and `doc_`, so loading and drawing run unlocked.
        if (tile.file != file_) {
            file_ = tile.file;
            doc_ = SvgDocument::load(tile.file, &done.error);
        }
        // A failed load isn't retried while the file stays the same; later tiles get this text.
        if (!doc_ && done.error.empty()) done.error = "unreadable SVG " + tile.file;
        if (doc_) {
            done.image = doc_->rasterise_part(tile.full_width, tile.full_height, tile.x, tile.y, tile.width,
                                              tile.height, &done.error);
            unpremultiply(done.image);
        }
        done.tile = std::move(tile);
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(done));
    }
}

}  // namespace tinsel
