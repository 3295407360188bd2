#include "platform/driver/play.h"

#include <cstdio>
#include <map>
#include <chrono>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>
#include <vector>

#include "platform/content/registry.h"
#include "platform/driver/dump.h"
#include "platform/overlay/gate.h"
#include "platform/scene/playback.h"
#include "platform/overlay/scroll.h"

namespace tinsel {

namespace {

constexpr double frame_time = 1.0 / 60.0;

/// A line the script cannot run: stops the run.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Line {
    int number;
    std::vector<std::string> words;
    std::string text;  // without comment, trimmed
};

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

Line parse_line(int number, const std::string& raw) {
    std::string text = raw;
    auto hash = text.find('#');
    // '#' starts a comment unless it is part of a path such as Character1/#1.
    while (hash != std::string::npos && hash > 0 && text[hash - 1] == '/') hash = text.find('#', hash + 1);
    if (hash != std::string::npos) text = text.substr(0, hash);
    text = trim(text);
    Line line{number, {}, text};
    std::istringstream in(text);
    for (std::string w; in >> w;) line.words.push_back(w);
    return line;
}

std::string where(const Line& line) { return "line " + std::to_string(line.number) + ": "; }

// Every number a script gives is checked for kind and range before use (the ranges are listed
// in docs/play-language.md), so no count wraps, no cast overflows and no wait runs for years.
constexpr double max_coordinate = 1e6;      // world units, for points and offsets
constexpr double max_seconds = 3600;        // one wait, one tapall gap
constexpr long long max_frames = 216000;    // one `frames`: an hour at 60 Hz
constexpr long long max_repeat = 100000;    // one `repeat` count
constexpr int max_repeat_depth = 100;       // `repeat` blocks inside each other
constexpr long long max_drag_steps = 10000;
constexpr double max_scrub_points = 1e6;

// Any finite number ("nan", "inf" and 1e999 are refused).
double number(const std::string& w, const Line& line) {
    double v = 0;
    try {
        std::size_t used = 0;
        v = std::stod(w, &used);
        if (used != w.size()) throw std::invalid_argument(w);
    } catch (const std::exception&) {
        throw ScriptError(where(line) + "\"" + w + "\" is not a number");
    }
    if (!std::isfinite(v)) throw ScriptError(where(line) + "\"" + w + "\" is not a finite number");
    return v;
}

std::string range_text(double lo, double hi) {
    std::ostringstream s;
    s << lo << " to " << hi;
    return s.str();
}

// A number in [lo, hi]; `what` names it in the error ("wait seconds").
double ranged(const std::string& w, const Line& line, const char* what, double lo, double hi) {
    double v = number(w, line);
    if (v < lo || v > hi) throw ScriptError(where(line) + what + " must be from " + range_text(lo, hi) + ", not " + w);
    return v;
}

// A whole number in [lo, hi].
long long whole(const std::string& w, const Line& line, const char* what, long long lo, long long hi) {
    double v = number(w, line);
    if (v != std::floor(v)) throw ScriptError(where(line) + what + " must be a whole number, not " + w);
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
        throw ScriptError(where(line) + what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + w);
    return static_cast<long long>(v);
}

// A stored setting: any 64-bit integer, written out exactly ("9007199254740993"), or a whole
// number in another form ("1e3") within the doubles' exact range.
std::int64_t setting_value(const std::string& w, const Line& line) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec == std::errc() && end == w.data() + w.size()) return v;
    constexpr long long exact = 1LL << 53;
    return whole(w, line, "a setting", -exact, exact);
}

double coordinate(const std::string& w, const Line& line) {
    return ranged(w, line, "a position", -max_coordinate, max_coordinate);
}

// Seconds of game time as whole frames at 60 Hz.
int seconds_to_frames(const std::string& w, const Line& line, const char* what) {
    return static_cast<int>(std::llround(ranged(w, line, what, 0, max_seconds) * 60));
}

std::string format_number(double v) {
    if (std::abs(v) < 5e-7) v = 0;
    std::ostringstream s;
    s << std::fixed << std::setprecision(6) << v;
    std::string out = s.str();
    out.erase(out.find_last_not_of('0') + 1);
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

/// A query's answer: a number, a vector, a text or a truth value.
struct Value {
    std::variant<double, std::vector<double>, std::string, bool> v;
    std::string str() const {
        if (auto d = std::get_if<double>(&v)) return format_number(*d);
        if (auto vec = std::get_if<std::vector<double>>(&v)) {
            std::string out;
            for (double x : *vec) out += (out.empty() ? "" : " ") + format_number(x);
            return out;
        }
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return std::get<bool>(v) ? "true" : "false";
    }
};

class Runner {
public:
    Runner(std::ostream& out, const PlayOptions& options) : out_(out), options_(options) {
        auto ads = std::make_unique<RecordingAdService>();
        auto pages = std::make_unique<RecordingPageOpener>();
        ads_ = ads.get();
        pages_ = pages.get();
        GameConfig config = options.config;
        config.strict = true;
        game_ = std::make_unique<Game>(config, std::move(ads), std::move(pages));
        game_->input().set_viewport(1280, 720);
        // Every error the game logs is a failure of the run, reported as itself on the line that
        // was running (so not a second time on stderr).
        game_->log().set_silent(true);
        game_->log().on_write = [this](const Log::Entry& e) {
            if (e.level == Log::Level::Error) error_texts_.push_back(e.text);
        };
    }
    ~Runner() { game_->log().on_write = nullptr; }

    /// Ends the run: an expected error that never came is a failure.
    void finish() {
        report_errors();
        for (auto& e : expected_errors_) {
            ++failed_;
            out_ << "line " << e.line << ": expect error " << e.text << ": never logged\n";
        }
        expected_errors_.clear();
    }

    void run_lines(const std::vector<Line>& lines) { run_block(lines, match_repeats(lines), 0, lines.size(), 0); }

    // Each `repeat` line's matching `end` (npos when it has none), in one pass over the lines.
    static std::vector<std::size_t> match_repeats(const std::vector<Line>& lines) {
        std::vector<std::size_t> ends(lines.size(), std::string::npos), open;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            if (lines[j].words.empty()) continue;
            if (lines[j].words[0] == "repeat") open.push_back(j);
            if (lines[j].words[0] == "end" && !open.empty()) {
                ends[open.back()] = j;
                open.pop_back();
            }
        }
        return ends;
    }

    void run_block(const std::vector<Line>& lines, const std::vector<std::size_t>& ends, std::size_t begin,
                   std::size_t end, int depth) {
        for (std::size_t i = begin; i < end; ++i) {
            const Line& line = lines[i];
            if (line.words.empty()) continue;
            if (line.words[0] == "repeat") {
                std::size_t close = ends[i];
                if (close == std::string::npos || close >= end) throw ScriptError(where(line) + "\"repeat\" without \"end\"");
                if (depth >= max_repeat_depth)
                    throw ScriptError(where(line) + "\"repeat\" blocks nest at most " + std::to_string(max_repeat_depth) + " deep");
                expect_count(line, 2);
                auto times = whole(line.words[1], line, "a repeat count", 0, max_repeat);
                for (long long k = 0; k < times; ++k) run_block(lines, ends, i + 1, close, depth + 1);
                i = close;
                continue;
            }
            if (line.words[0] == "end") throw ScriptError(where(line) + "\"end\" without \"repeat\"");
            run(line);
        }
    }

    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    bool expect_count(const Line& line, std::size_t n) const {
        if (line.words.size() != n)
            throw ScriptError(where(line) + "\"" + line.words[0] + "\" takes " + std::to_string(n - 1) + " argument(s)");
        return true;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
            report_errors();
        }
    }

    void tick() {
        if (options_.max_frames && ++frames_run_ > options_.max_frames)
            throw ScriptError("line " + std::to_string(current_line_) + ": the run is over its limit of " +
                              std::to_string(options_.max_frames) + " frames");
        if (options_.stats) {
            const auto t0 = std::chrono::steady_clock::now();
            game_->tick(frame_time);
            tick_seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++ticks_;
        } else {
            game_->tick(frame_time);
        }
        if (options_.after_tick && !options_.after_tick(*game_))
            throw ScriptError("line " + std::to_string(current_line_) + ": the window was closed");
    }

    // An error the game logs (a missing object, scene, asset or destination key) fails the run,
    // unless the script said it expects one containing that text.
    void report_errors() {
        for (; seen_errors_ < error_texts_.size(); ++seen_errors_) {
            const std::string& text = error_texts_[seen_errors_];
            auto expected = std::find_if(expected_errors_.begin(), expected_errors_.end(),
                                         [&](const ExpectedError& e) { return text.find(e.text) != std::string::npos; });
            if (expected != expected_errors_.end()) {
                ++passed_;
                expected_errors_.erase(expected);
                continue;
            }
            ++failed_;
            out_ << "line " << current_line_ << ": error: " << text << "\n";
            out_.flush();
        }
    }
    std::string last_error() const {
        auto& e = game_->log().entries();
        for (auto it = e.rbegin(); it != e.rend(); ++it)
            if (it->level == Log::Level::Error) return it->text;
        return "";
    }

    Scene& scene() { return game_->scene(); }

    SceneObject& object(const std::string& path, const Line& line) {
        SceneObject* o = scene().find(path);
        if (!o) throw ScriptError(where(line) + "no object \"" + path + "\" in scene \"" + scene().name() + "\"");
        return *o;
    }

    // Where a tap lands: the centre of the control (overlay) or of the hit box (world).
    Vec2 screen_point(SceneObject& o) {
        Input& in = game_->input();
        if (o.on_canvas()) return in.overlay_to_screen(drawn_overlay_rect(o).centre());
        Vec2 world = o.hitbox() ? o.hitbox_rect().centre() : o.position().xy();
        return in.world_to_screen(world, scene());
    }

    std::vector<SceneObject*> bound_controls(const std::string& handler) {
        std::vector<SceneObject*> out;
        scene().for_each([&](SceneObject& o) {
            if (!o.button() || !o.active_in_hierarchy()) return;
            for (auto& b : o.button()->on_click)
                if (b.handler == handler) {
                    out.push_back(&o);
                    return;
                }
        });
        return out;
    }

    SceneObject& tap_target(const std::string& word, const Line& line) {
        if (word.size() > 1 && word[0] == '@') {
            auto list = bound_controls(word.substr(1));
            if (list.empty()) throw ScriptError(where(line) + "no active control is bound to \"" + word.substr(1) + "\"");
            return *list.front();
        }
        return object(word, line);
    }

    // The 16:9 frame a child sees (headless it fills the 1280 x 720 viewport).
    bool in_visible_frame(Vec2 screen) const { return game_->input().frame().contains_screen(screen); }

    // A screen point in the units of what is pressed there: overlay units on the canvas, else world.
    std::string point_text(const SceneObject* o, Vec2 screen) {
        Input& in = game_->input();
        Vec2 p = o && o->on_canvas() ? in.screen_to_overlay(screen) : in.screen_to_world(screen, scene());
        auto r = [](double v) { return format_number(std::round(v * 100) / 100); };
        return "(" + r(p.x) + ", " + r(p.y) + ")";
    }

    // A child can press only what is on screen and not under something else that would take the
    // press. A press that would reach `o` itself, or the object `o` is part of (a button under its
    // own label), is fine. Reports the refusal as a failure and returns false.
    bool reachable(const std::string& command, SceneObject* o, Vec2 screen, const Line& line) {
        std::string why;
        if (!in_visible_frame(screen)) {
            why = point_text(o, screen) + " is outside the visible frame";
        } else if (o) {
            SceneObject* target = game_->input().target_at(scene(), screen).get();
            bool reaches = !target;  // nothing would take it: the tap simply does nothing
            for (SceneObject* up = o; up && !reaches; up = up->parent()) reaches = up == target;
            if (!reaches) {
                // Covered when it could take the press itself; else the press passes through it.
                bool takes = o->active_in_hierarchy() &&
                             (o->on_canvas() ? o->button() || o->scroll_view() || (o->image() && o->image()->blocks_pointer)
                                            : o->hitbox() && o->hitbox()->enabled);
                why = point_text(o, screen) + (takes ? " is covered by \"" : " takes no press; it would go to \"") +
                      target->name() + "\"";
            }
        }
        if (why.empty()) return true;
        ++failed_;
        out_ << where(line) << command << (o ? " " + o->name() : std::string()) << ": " << why << "\n";
        out_.flush();
        return false;
    }

    // Presses on an object (through normal input) if a child could, for one frame; where it pressed.
    std::optional<Vec2> press_on(const std::string& command, SceneObject& o, const Line& line) {
        Vec2 p = screen_point(o);
        if (!reachable(command, &o, p, line)) return std::nullopt;
        game_->input().push(Input::Kind::Down, p);
        frames(1);
        return p;
    }

    void tap(SceneObject& o, const Line& line) {
        auto p = press_on("tap", o, line);
        if (!p) return;
        game_->input().push(Input::Kind::Up, *p);
        frames(1);
    }

    Vec2 world_to_screen(Vec2 w) { return game_->input().world_to_screen(w, scene()); }
    Vec2 pointer_world() { return game_->input().screen_to_world(game_->input().pointer_screen(), scene()); }

    void move_pointer_world(Vec2 w) {
        game_->input().push(Input::Kind::Move, world_to_screen(w));
        frames(1);
    }

    SceneObject& pressed_object(const Line& line) {
        SceneObject* o = game_->input().pressed().get();
        if (!o) throw ScriptError(where(line) + "nothing is pressed");
        return *o;
    }

    void run(const Line& line) {
        current_line_ = line.number;
        const auto& w = line.words;
        const std::string& cmd = w[0];
        if (cmd == "start") {
            expect_count(line, 1);
            // As the app does: where it was told to start (`tinsel --start`), else scene 0.
            const std::string& at = game_->config().start;
            load_scene(at.empty() ? "0" : at, line);
        } else if (cmd == "load") {
            expect_count(line, 2);
            load_scene(w[1], line);
        } else if (cmd == "set") {
            expect_count(line, 3);
            game_->settings().set_int64(w[1], setting_value(w[2], line));
        } else if (cmd == "wait") {
            expect_count(line, 2);
            frames(seconds_to_frames(w[1], line, "wait seconds"));
        } else if (cmd == "frames") {
            expect_count(line, 2);
            frames(static_cast<int>(whole(w[1], line, "a frame count", 0, max_frames)));
        } else if (cmd == "tap") {
            expect_count(line, 2);
            tap(tap_target(w[1], line), line);
        } else if (cmd == "tapall") {
            if (w.size() != 2 && w.size() != 3) throw ScriptError(where(line) + "\"tapall\" takes @handler [seconds]");
            if (w[1].size() < 2 || w[1][0] != '@') throw ScriptError(where(line) + "\"tapall\" needs @handler");
            int gap = w.size() == 3 ? seconds_to_frames(w[2], line, "tapall seconds") : 0;
            std::vector<ObjectHandle> handles;
            for (SceneObject* o : bound_controls(w[1].substr(1))) handles.push_back(o->handle());
            if (handles.empty()) throw ScriptError(where(line) + "no active control is bound to \"" + w[1].substr(1) + "\"");
            for (auto& h : handles) {
                if (SceneObject* o = h.get()) tap(*o, line);
                frames(gap);
            }
        } else if (cmd == "press") {
            if (w.size() == 2) {
                press_on("press", object(w[1], line), line);
            } else if (w.size() == 3) {
                Vec2 p = world_to_screen({coordinate(w[1], line), coordinate(w[2], line)});
                if (reachable("press", nullptr, p, line)) {
                    game_->input().push(Input::Kind::Down, p);
                    frames(1);
                }
            } else {
                throw ScriptError(where(line) + "\"press\" takes an object or X Y");
            }
        } else if (cmd == "move") {
            if (w.size() == 3) {
                move_pointer_world({coordinate(w[1], line), coordinate(w[2], line)});
            } else if (w.size() == 4) {
                SceneObject& held = pressed_object(line);
                SceneObject& to = object(w[1], line);
                Vec2 d{coordinate(w[2], line), coordinate(w[3], line)};
                Input& in = game_->input();
                if (held.on_canvas() && to.on_canvas()) {
                    // Overlay units, where both are drawn (a list's items move as it scrolls).
                    Vec2 target = drawn_overlay_rect(to).centre() + d;
                    Vec2 p = in.screen_to_overlay(in.pointer_screen()) + (target - drawn_overlay_rect(held).centre());
                    in.push(Input::Kind::Move, in.overlay_to_screen(p));
                    frames(1);
                } else {
                    Vec2 target = to.position().xy() + d;
                    move_pointer_world(pointer_world() + (target - held.position().xy()));
                }
            } else {
                throw ScriptError(where(line) + "\"move\" takes X Y or OBJECT DX DY");
            }
        } else if (cmd == "release") {
            expect_count(line, 1);
            game_->input().push(Input::Kind::Up, game_->input().pointer_screen());
            frames(1);
        } else if (cmd == "drag") {
            expect_count(line, 5);
            SceneObject& o = object(w[1], line);
            ObjectHandle h = o.handle();
            Vec2 target{coordinate(w[2], line), coordinate(w[3], line)};
            int n = static_cast<int>(whole(w[4], line, "drag steps", 1, max_drag_steps));
            if (!press_on("drag", o, line)) return;
            Vec2 start_obj = h ? h->position().xy() : target;
            Vec2 start_ptr = pointer_world();
            for (int k = 1; k <= n; ++k) {
                Vec2 step = start_ptr + (target - start_obj) * (static_cast<double>(k) / n);
                move_pointer_world(step);
            }
            game_->input().push(Input::Kind::Up, game_->input().pointer_screen());
            frames(1);
        } else if (cmd == "scrub") {
            expect_count(line, 7);
            scrub(line);
        } else if (cmd == "rewarded") {
            expect_count(line, 2);
            if (w[1] != "watched" && w[1] != "abandoned")
                throw ScriptError(where(line) + "\"rewarded\" takes watched or abandoned");
            if (!ads_->finish_rewarded(w[1] == "watched")) {
                ++failed_;
                out_ << where(line) << "no rewarded video is pending\n";
            }
            frames(1);
        } else if (cmd == "seed") {
            expect_count(line, 2);
            const double seed = number(w[1], line);
            // Above 2^53 a double is no longer a whole number exactly, and past 2^64 the cast is undefined.
            if (seed < 0 || seed != std::floor(seed) || seed > 9007199254740992.0)
                throw ScriptError(where(line) + "a seed is a whole number, 0 or more and at most 9007199254740992");
            game_->random().reseed(static_cast<std::uint64_t>(seed));
            game_->gate().reseed(static_cast<std::uint64_t>(seed));
        } else if (cmd == "viewport") {
            expect_count(line, 3);
            const double width = number(w[1], line), height = number(w[2], line);
            if (width < 1 || height < 1 || width > 16384 || height > 16384)
                throw ScriptError(where(line) + "a viewport is 1 to 16384 pixels each way");
            game_->input().set_viewport(static_cast<int>(width), static_cast<int>(height));
        } else if (cmd == "pointer") {
            // Raw input, exactly as a window dispatched it: no frame or cover checks, queued for
            // the next frame.
            expect_count(line, 4);
            const std::string& kind = w[1];
            if (kind != "down" && kind != "move" && kind != "up")
                throw ScriptError(where(line) + "\"pointer\" takes down, move or up, then X Y in window pixels");
            game_->input().inject(kind == "down" ? Input::Kind::Down : kind == "up" ? Input::Kind::Up : Input::Kind::Move,
                                  {ranged(w[2], line, "a window position", -max_coordinate, max_coordinate),
                                   ranged(w[3], line, "a window position", -max_coordinate, max_coordinate)});
        } else if (cmd == "dump") {
            expect_count(line, 2);
            std::filesystem::path path(w[1]);
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
            std::ofstream file(path, std::ios::trunc);
            file << state_dump(*game_);
            if (!file) {
                ++failed_;
                out_ << where(line) << "cannot write " << w[1] << "\n";
            }
        } else if (cmd == "gate") {
            expect_count(line, 2);
            if (w[1] != "pass" && w[1] != "fail") throw ScriptError(where(line) + "\"gate\" takes pass or fail");
            answer_gate(w[1] == "pass", line);
        } else if (cmd == "expect") {
            expect(line);
        } else if (cmd == "keep") {
            // keep NAME QUERY | keep NAME setting KEY | keep NAME state FIELD: the answer now, for
            // a later `expect QUERY OP $NAME` (a value that must not have moved, whatever it is).
            bool keyed = w.size() == 4 && (w[2] == "setting" || w[2] == "state");
            if (w.size() != 3 && !keyed) throw ScriptError(where(line) + "\"keep\" takes a name and one query");
            kept_[w[1]] = keyed ? keyed_query(w[2], w[3], line) : query(w[2], line);
        } else if (cmd == "print") {
            bool keyed = w.size() == 3 && (w[1] == "setting" || w[1] == "state");
            if (w.size() != 2 && !keyed) throw ScriptError(where(line) + "\"print\" takes one query");
            std::string label = keyed ? w[1] + " " + w[2] : w[1];
            // The answer first: a query that fails must not leave a half line ("X = ") behind.
            const std::string answer = (keyed ? keyed_query(w[1], w[2], line) : query(w[1], line)).str();
            out_ << label << " = " << answer << "\n";
            out_.flush();
        } else if (cmd == "screenshot") {
            expect_count(line, 2);
            std::string error;
            if (!options_.screenshot) throw ScriptError(where(line) + "screenshots are not available in this build");
            std::filesystem::path path(w[1]);
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
            if (!options_.screenshot(*game_, path, &error)) {
                ++failed_;
                out_ << where(line) << "screenshot failed: " << error << "\n";
            }
        } else {
            throw ScriptError(where(line) + "unknown command \"" + cmd + "\"");
        }
        report_errors();
    }

    // Answers the open grown-ups' gate as a grown-up would (the digits it asks for) or as a child
    // might (a wrong first digit), tapping its keys through normal input.
    void answer_gate(bool pass, const Line& line) {
        ParentalGate& gate = game_->gate();
        if (!gate.is_open()) {
            ++failed_;
            out_ << where(line) << "no gate is open\n";
            return;
        }
        auto digits = gate.answer();
        if (!pass) digits[0] = (digits[0] + 1) % 10;
        for (int d : digits) {
            SceneObject* key = scene().find(ParentalGate::key_name(d));
            if (!key) break;  // the gate went away under the taps
            tap(*key, line);
        }
    }

    // A scene that cannot be loaded stops the run: every later line would test the wrong scene.
    void load_scene(const std::string& which, const Line& line) {
        bool numeric = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
        std::string name = which;
        if (numeric) {
            double index = number(which, line);
            auto at = index < 1e6 ? game_->scenes().name_at(static_cast<int>(index)) : std::nullopt;
            if (!at) throw ScriptError(where(line) + "no scene at index " + which + " in the scene table");
            name = *at;
            game_->scenes().load(static_cast<int>(index));
        } else {
            game_->scenes().load(which);
        }
        tick();
        if (game_->scenes().current_name() != name || game_->scene().name() != name) {
            seen_errors_ = error_texts_.size();  // the stop names the error
            throw ScriptError(where(line) + "scene \"" + name + "\" did not load: " + last_error());
        }
        report_errors();
    }

    // Sweeps the pressed object's hit box centre over a world rectangle, row by row, zigzag.
    void scrub(const Line& line) {
        const auto& w = line.words;
        SceneObject& o = object(w[1], line);
        ObjectHandle h = o.handle();
        double x0 = coordinate(w[2], line), y0 = coordinate(w[3], line), x1 = coordinate(w[4], line),
               y1 = coordinate(w[5], line);
        double step = number(w[6], line);
        if (step <= 0) throw ScriptError(where(line) + "scrub step must be positive");
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        // Counted in doubles first: a tiny step over a wide rectangle must not overflow an int.
        double cols_d = std::floor((x1 - x0) / step + 1e-9) + 1, rows_d = std::floor((y1 - y0) / step + 1e-9) + 1;
        if (cols_d * rows_d > max_scrub_points)
            throw ScriptError(where(line) + "scrub would sweep " + format_number(cols_d * rows_d) +
                              " points; at most " + format_number(max_scrub_points));
        if (!press_on("scrub", o, line)) return;
        int cols = static_cast<int>(cols_d), rows = static_cast<int>(rows_d);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                SceneObject* held = h.get();
                // The tool may be taken away mid-sweep (its treatment done): stop there.
                if (!held || !held->hitbox() || !game_->input().pointer_down()) {
                    r = rows;
                    break;
                }
                int cc = r % 2 == 0 ? c : cols - 1 - c;
                Vec2 want{x0 + cc * step, y0 + r * step};
                Vec2 centre = held->hitbox() ? held->hitbox_rect().centre() : held->position().xy();
                move_pointer_world(pointer_world() + (want - centre));
            }
        }
        game_->input().push(Input::Kind::Up, game_->input().pointer_screen());
        frames(1);
    }

    Value object_query(const std::string& path, const std::string& prop, const Line& line) {
        SceneObject& o = object(path, line);
        auto vec = [](Vec3 v) { return Value{std::vector<double>{v.x, v.y, v.z}}; };
        if (prop == "active") return {o.active_in_hierarchy()};
        if (prop == "position") return vec(o.position());
        if (prop == "local") return vec(o.local_position());
        if (prop == "rotation") return vec(o.rotation());
        if (prop == "scale") return vec(o.local_scale());
        if (prop == "children") return {static_cast<double>(o.child_count())};
        if (prop == "tag") return {o.tag()};
        if (prop == "sprite") {
            if (o.sprite()) return {o.sprite()->sprite_name()};
            if (o.image()) return {sprite_name_of(o.image()->asset)};
            return {std::string()};
        }
        if (prop == "alpha") {
            if (o.sprite()) return {o.sprite()->tint.a};
            if (o.image()) return {o.image()->tint.a};
            if (o.label()) return {o.label()->color.a};
            throw ScriptError(where(line) + "\"" + path + "\" has nothing with an alpha");
        }
        if (prop == "tint") {
            Color c = o.sprite() ? o.sprite()->tint : o.image() ? o.image()->tint : Color{};
            return {std::vector<double>{c.r, c.g, c.b, c.a}};
        }
        if (prop == "order") return {static_cast<double>(o.sprite() ? o.sprite()->order : 0)};
        if (prop == "mirrored") return {o.sprite() && o.sprite()->mirror_x};
        if (prop == "enabled") {
            if (o.button()) return {o.button()->enabled};
            if (o.hitbox()) return {o.hitbox()->enabled};
            if (o.sprite()) return {o.sprite()->enabled};
            if (o.image()) return {o.image()->enabled};
            if (o.label()) return {o.label()->enabled};
            return {false};
        }
        if (prop == "hitbox") return {o.hitbox() != nullptr && o.hitbox()->enabled};
        if (prop == "pressed") return {o.button() != nullptr && o.button()->drawn_pressed()};
        if (prop == "scroll") {
            if (o.scroll_view()) return {o.scroll_view()->position};
            throw ScriptError(where(line) + "\"" + path + "\" is not a scroll view");
        }
        if (prop == "text") return {o.label() ? o.label()->text : std::string()};
        if (prop == "fill") return {o.image() ? o.image()->fill : o.sprite() ? o.sprite()->fill : 0.0};
        if (prop == "audible") {
            // What a speaker would give out now, with the stored sound switches.
            Settings& st = game_->settings();
            return {o.sound() != nullptr && o.sound()->audible(music_on(st), effects_on(st))};
        }
        if (prop == "playing") {
            if (o.sound()) return {o.sound()->is_playing()};
            if (o.particles()) return {o.particles()->is_playing()};
            return {false};
        }
        if (prop == "behaviours") {
            std::string names;
            for (auto& b : o.behaviours())
                if (!b->removed()) names += (names.empty() ? "" : " ") + b->type_name();
            return {names};
        }
        throw ScriptError(where(line) + "unknown property \"." + prop + "\"");
    }

    Value query(const std::string& q, const Line& line) {
        if (q == "scene") return {static_cast<double>(game_->scenes().current_index())};
        if (q == "scene.name") return {game_->scenes().current_name()};
        if (q == "time") return {game_->time()};
        if (q == "scene.time") return {game_->scene().time()};
        if (q == "scene.paused") return {game_->scene().paused()};
        if (q == "ads.init") return {static_cast<double>(ads_->init_count)};
        if (q == "ads.banner") return {static_cast<double>(ads_->banner_count)};
        if (q == "ads.interstitial") return {static_cast<double>(ads_->interstitial_count)};
        if (q == "ads.rewarded") return {static_cast<double>(ads_->rewarded_count)};
        if (q == "pages") return {static_cast<double>(pages_->opened.size())};
        if (q == "pages.last") return {pages_->opened.empty() ? std::string() : pages_->opened.back()};
        if (q == "gate") return {game_->gate().is_open()};
        if (q == "gate.page") return {game_->gate().is_open() ? game_->gate().page() : std::string()};
        if (q == "gate.question") return {game_->gate().is_open() ? game_->gate().question() : std::string()};
        if (q == "log.errors") return {static_cast<double>(game_->log().error_count())};
        if (q == "camera.zoom" || q == "camera.position") {
            SceneObject* cam = scene().camera_object();
            if (q == "camera.zoom") return {cam && cam->camera() ? cam->camera()->zoom : 1.0};
            Vec3 p = cam ? cam->position() : Vec3{};
            return {std::vector<double>{p.x, p.y, p.z}};
        }
        auto dot = q.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == q.size())
            throw ScriptError(where(line) + "unknown query \"" + q + "\"");
        return object_query(q.substr(0, dot), q.substr(dot + 1), line);
    }

    // `setting KEY` (absent = 0) and `state FIELD`, for expect and print alike.
    Value keyed_query(const std::string& kind, const std::string& key, const Line& line) {
        if (kind == "setting") return {static_cast<double>(game_->settings().get_int64(key))};
        auto v = game_->query_state(key);
        if (!v) throw ScriptError(where(line) + "unknown state field \"" + key + "\"");
        return {*v};
    }

    void expect(const Line& line) {
        const auto& w = line.words;
        // expect setting KEY OP VALUE | expect state FIELD OP VALUE | expect QUERY OP VALUE
        std::size_t op_at = 2;
        std::string label;
        Value found;
        if (w.size() >= 2 && w[1] == "error") {
            // An error the game is meant to log from here on: it passes when it comes, and fails
            // the run if it never does.
            if (w.size() < 3) throw ScriptError(where(line) + "\"expect error\" needs the text it expects");
            expected_errors_.push_back({line.number, trim(line.text.substr(line.text.find("error") + 5))});
            return;
        }
        if (w.size() >= 2 && (w[1] == "setting" || w[1] == "state")) {
            if (w.size() < 4) throw ScriptError(where(line) + "\"expect " + w[1] + "\" needs a name, an operator and a value");
            op_at = 3;
            label = w[1] + " " + w[2];
            found = keyed_query(w[1], w[2], line);
        } else {
            if (w.size() < 3) throw ScriptError(where(line) + "\"expect\" needs a query, an operator and a value");
            label = w[1];
            found = query(w[1], line);
        }
        if (w.size() <= op_at) throw ScriptError(where(line) + "\"expect\" needs an operator and a value");
        const std::string& op = w[op_at];
        static const std::vector<std::string> ops{"==", "!=", "<", "<=", ">", ">=", "~"};
        if (std::find(ops.begin(), ops.end(), op) == ops.end())
            throw ScriptError(where(line) + "unknown operator \"" + op + "\"");
        std::vector<std::string> rest(w.begin() + static_cast<long>(op_at) + 1, w.end());
        if (rest.size() == 1 && rest[0].size() > 1 && rest[0][0] == '$') {
            auto it = kept_.find(rest[0].substr(1));
            if (it == kept_.end()) throw ScriptError(where(line) + "nothing kept as \"" + rest[0].substr(1) + "\"");
            rest = exact_words(it->second);
        }
        std::string expected;
        for (auto& r : rest) expected += (expected.empty() ? "" : " ") + r;
        bool ok = compare(found, op, rest, expected, line);
        if (ok) {
            ++passed_;
        } else {
            ++failed_;
            out_ << where(line) << "expect " << label << " " << op << " " << expected << ": found "
                 << (found.str().empty() ? "(empty)" : found.str()) << "\n";
            out_.flush();
        }
    }

    // A kept answer as the words of an expected value, its numbers to the last bit.
    static std::vector<std::string> exact_words(const Value& kept) {
        auto exact = [](double d) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", d);
            return std::string(buf);
        };
        if (auto d = std::get_if<double>(&kept.v)) return {exact(*d)};
        if (auto vec = std::get_if<std::vector<double>>(&kept.v)) {
            std::vector<std::string> out;
            for (double x : *vec) out.push_back(exact(x));
            return out;
        }
        const std::string text = kept.str();
        return {text.empty() ? std::string("\"\"") : text};
    }

    bool compare(const Value& found, const std::string& op, const std::vector<std::string>& rest,
                 const std::string& expected, const Line& line) {
        if (auto s = std::get_if<std::string>(&found.v)) {
            const std::string want = expected == "\"\"" ? std::string() : expected;  // "" is the empty text
            if (op == "==") return *s == want;
            if (op == "!=") return *s != want;
            throw ScriptError(where(line) + "texts compare with == or != only");
        }
        if (auto b = std::get_if<bool>(&found.v)) {
            if (expected != "true" && expected != "false") throw ScriptError(where(line) + "expected true or false");
            bool e = expected == "true";
            if (op == "==") return *b == e;
            if (op == "!=") return *b != e;
            throw ScriptError(where(line) + "truth values compare with == or != only");
        }
        std::vector<double> have;
        if (auto d = std::get_if<double>(&found.v)) have = {*d};
        else have = std::get<std::vector<double>>(found.v);
        std::vector<double> want;
        for (auto& r : rest) want.push_back(number(r, line));
        if (want.empty()) throw ScriptError(where(line) + "\"expect\" needs a value");
        if (want.size() > have.size()) throw ScriptError(where(line) + "too many numbers for this query");
        // Vectors compare the components given (so "0 -1.09" checks x and y).
        bool all = true, any_diff = false;
        for (std::size_t i = 0; i < want.size(); ++i) {
            double a = have[i], e = want[i];
            bool r;
            if (op == "==") r = std::abs(a - e) < 1e-9;
            else if (op == "!=") r = std::abs(a - e) >= 1e-9;
            else if (op == "~") r = std::abs(a - e) <= 0.01 + 1e-9;
            else if (op == "<") r = a < e;
            else if (op == "<=") r = a <= e + 1e-9;
            else if (op == ">") r = a > e;
            else r = a >= e - 1e-9;
            if (op == "!=") any_diff = any_diff || r;
            else all = all && r;
        }
        return op == "!=" ? any_diff : all;
    }

    std::ostream& out_;
    const PlayOptions& options_;
    std::unique_ptr<Game> game_;
    RecordingAdService* ads_ = nullptr;
    RecordingPageOpener* pages_ = nullptr;
    int passed_ = 0, failed_ = 0;
    std::vector<std::string> error_texts_;
    std::size_t seen_errors_ = 0;
    struct ExpectedError {
        int line;
        std::string text;
    };
    std::vector<ExpectedError> expected_errors_;
    std::map<std::string, Value> kept_;  // `keep NAME QUERY`
    int current_line_ = 0;
    std::uint64_t frames_run_ = 0;

public:
    std::uint64_t ticks_ = 0;   // with `stats`: steps run and the time spent in them
    double tick_seconds_ = 0;
};

}  // namespace

int run_play(std::istream& in, std::ostream& out, const PlayOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    int stopped = 0;
    std::unique_ptr<Runner> runner;
    try {
        runner = std::make_unique<Runner>(out, options);
        std::vector<Line> lines;
        int number = 0;
        if (options.interactive) {
            // One line at a time as it arrives; a repeat block is gathered up to its end first.
            int depth = 0;
            std::vector<Line> block;
            for (std::string raw; std::getline(in, raw);) {
                Line line = parse_line(++number, raw);
                if (line.words.empty() && depth == 0) continue;
                if (!line.words.empty() && line.words[0] == "repeat") ++depth;
                if (!line.words.empty() && line.words[0] == "end") --depth;
                block.push_back(line);
                if (depth <= 0) {
                    depth = 0;
                    runner->run_lines(block);
                    block.clear();
                    out.flush();
                }
            }
            if (!block.empty()) runner->run_lines(block);
        } else {
            for (std::string raw; std::getline(in, raw);) lines.push_back(parse_line(++number, raw));
            runner->run_lines(lines);
        }
        runner->finish();
    } catch (const ScriptError& e) {
        out << e.what() << "\n";
        stopped = 1;
    } catch (const std::exception& e) {
        out << "error: " << e.what() << "\n";
        stopped = 1;
    }
    int passed = runner ? runner->passed() : 0;
    int failed = (runner ? runner->failed() : 0) + stopped;
    out << passed << " passed, " << failed << " failed\n";
    if (options.stats && runner) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const double game_seconds = static_cast<double>(runner->ticks_) * frame_time;
        out << "stats: " << runner->ticks_ << " frames (" << game_seconds << " s of game time) in " << wall
            << " s: mean frame " << (runner->ticks_ ? runner->tick_seconds_ / static_cast<double>(runner->ticks_) * 1e6 : 0)
            << " us, " << (wall > 0 ? game_seconds / wall : 0) << "x real time\n";
    }
    out.flush();
    if (stopped) return 2;
    return failed > 0 ? 1 : 0;
}

}  // namespace tinsel
