#include "platform/driver/record.h"

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/services/pages.h"
#include "platform/driver/dump.h"

namespace tinsel {

namespace {
// Every digit, so the replayed point is the recorded one exactly (mouse pixels print whole).
std::string pixels(double v) {
    std::ostringstream s;
    s << std::setprecision(std::numeric_limits<double>::max_digits10) << v;
    return s.str();
}
const char* kind_word(Input::Kind kind) {
    switch (kind) {
        case Input::Kind::Down: return "down";
        case Input::Kind::Move: return "move";
        case Input::Kind::Up: return "up";
    }
    return "move";
}
}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path.string() + " is a folder";
        return nullptr;
    }
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    out << "# A window session recorded by `tinsel --record`; replay it with `tinsel play`.\n";
    out.flush();
    if (!out) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<SessionRecorder>(new SessionRecorder(path, std::move(out)));
}

void SessionRecorder::write_idle() {
    if (idle_ > 0) out_ << "frames " << idle_ << "\n";
    idle_ = 0;
}

void SessionRecorder::before_tick(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The first size goes with the header, written after the first step.
    if (ticks_ == 0) return;
    pending_.push_back("viewport " + std::to_string(width) + " " + std::to_string(height));
}

void SessionRecorder::event(Input::Kind kind, Vec2 screen) {
    pending_.push_back(std::string("pointer ") + kind_word(kind) + " " + pixels(screen.x) + " " + pixels(screen.y));
}

void SessionRecorder::rewarded(bool watched) { rewarded_ = watched ? 1 : 0; }

void SessionRecorder::after_tick() {
    if (finished_) return;
    ++ticks_;
    if (ticks_ == 1) {
        // The window asked for its first scene before its first step, as `start` does.
        out_ << "seed " << seed_ << "\n";
        // The player's progress the session began with (a fresh run has none).
        for (const auto& [key, value] : settings_)
            if (key.find_first_of(" \t#") == std::string::npos) out_ << "set " << key << " " << value << "\n";
        for (const auto& [name, address] : pages_)
            if (!address.empty() && web_address_problem(address).empty()) out_ << "page " << name << " " << address << "\n";
        out_ << "viewport " << width_ << " " << height_ << "\n";
        for (auto& line : pending_) out_ << line << "\n";
        out_ << (start_.empty() ? "start" : "load " + start_) << "\n";
        pending_.clear();
        rewarded_ = -1;
        out_.flush();
        return;
    }
    if (pending_.empty() && rewarded_ < 0) {
        ++idle_;
        return;
    }
    write_idle();
    for (auto& line : pending_) out_ << line << "\n";
    // A `rewarded` line runs its own step, as the window did right after the video ended.
    if (rewarded_ >= 0) out_ << "rewarded " << (rewarded_ ? "watched" : "abandoned") << "\n";
    else idle_ = 1;  // this step, written with the next `frames`
    pending_.clear();
    rewarded_ = -1;
    out_.flush();
}

bool SessionRecorder::finish(std::string* error, const std::string& end_state) {
    if (finished_) return true;
    finished_ = true;
    write_idle();
    if (!end_state.empty()) {
        out_ << "# The state the session ended in (a replay's `dump` writes the same):\n";
        std::istringstream lines(end_state);
        for (std::string line; std::getline(lines, line);) out_ << "#| " << line << "\n";
    }
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok && error) *error = "cannot write " + path_.string();
    return ok;
}

bool SessionRecorder::close(Game& game, std::string* error) { return finish(error, state_dump(game)); }

}  // namespace tinsel
