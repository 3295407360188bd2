// The commands of a .play script, and the presses they make as a child's finger would.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/driver/dump.h"
#include "platform/driver/play_runner.h"
#include "platform/overlay/gate.h"
#include "platform/input/scroll.h"

namespace tinsel::play_script {

const std::vector<Runner::Command>& Runner::commands() {
    // `repeat N` … `end` sit between scrub and seed in that list; run_block runs them.
    static const std::vector<Command> table{
        {"start", 0, &Runner::start_command},
        {"load", 1, &Runner::load_command},
        {"set", 2, &Runner::set_command},
        {"wait", 1, &Runner::wait_command},
        {"frames", 1, &Runner::frames_command},
        {"tap", 1, &Runner::tap_command},
        {"tapall", any_arity, &Runner::tapall_command},
        {"press", any_arity, &Runner::press_command},
        {"move", any_arity, &Runner::move_command},
        {"release", 0, &Runner::release_command},
        {"drag", 4, &Runner::drag_command},
        {"scrub", 6, &Runner::scrub_command},
        {"seed", 1, &Runner::seed_command},
        {"viewport", 2, &Runner::viewport_command},
        {"language", 1, &Runner::language_command},
        {"pointer", 3, &Runner::pointer_command},
        {"dump", 1, &Runner::dump_command},
        {"rewarded", 1, &Runner::rewarded_command},
        {"gate", 1, &Runner::gate_command},
        {"key", 1, &Runner::key_command},
        {"page", 2, &Runner::page_command},
        {"day", 1, &Runner::day_command},
        {"expect", any_arity, &Runner::expect_command},
        {"keep", any_arity, &Runner::keep_command},
        {"print", any_arity, &Runner::print_command},
        {"screenshot", 1, &Runner::screenshot_command},
    };
    return table;
}

void Runner::start_command(const Line& line) {
    // As the app does: where it was told to start (`tinsel --start`), else scene 0.
    const std::string& at = game_->config().start;
    load_scene(at.empty() ? "0" : at, line);
}

void Runner::load_command(const Line& line) { load_scene(line.words[1], line); }

void Runner::set_command(const Line& line) {
    game_->settings().set_int64(line.words[1], setting_value(line.words[2], line));
}

void Runner::wait_command(const Line& line) { frames(seconds_to_frames(line.words[1], line, "wait seconds")); }

void Runner::frames_command(const Line& line) {
    frames(static_cast<int>(whole(line.words[1], line, "a frame count", 0, max_frames)));
}

void Runner::tap_command(const Line& line) { tap(tap_target(line.words[1], line), line); }

void Runner::tapall_command(const Line& line) {
    const auto& w = line.words;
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
}

void Runner::press_command(const Line& line) {
    const auto& w = line.words;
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
}

void Runner::move_command(const Line& line) {
    const auto& w = line.words;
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
}

void Runner::release_command(const Line&) {
    game_->input().push(Input::Kind::Up, game_->input().pointer_screen());
    frames(1);
}

void Runner::drag_command(const Line& line) {
    const auto& w = line.words;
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
}

// Sweeps the pressed object's hit box centre over a world rectangle, row by row, zigzag.
void Runner::scrub_command(const Line& line) {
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
            const Vec2 centre = held->hitbox_rect().centre();
            move_pointer_world(pointer_world() + (want - centre));
        }
    }
    game_->input().push(Input::Kind::Up, game_->input().pointer_screen());
    frames(1);
}

void Runner::seed_command(const Line& line) {
    const std::string& text = line.words[1];
    const double seed = number(text, line);
    // Above 2^53 a double is no longer a whole number exactly (9007199254740993 reads as ...992),
    // so digits are read as an integer to refuse it; past 2^64 the cast would be undefined.
    std::uint64_t whole_seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole_seed);
    const bool digits = end == text.data() + text.size();
    if (seed < 0 || seed != std::floor(seed) || seed > 9007199254740992.0 ||
        (digits && (ec != std::errc() || whole_seed > 9007199254740992ull)))
        throw ScriptError(where(line) + "a seed is a whole number, 0 or more and at most 9007199254740992");
    game_->random().reseed(static_cast<std::uint64_t>(seed));
    game_->gate().reseed(static_cast<std::uint64_t>(seed));
}

void Runner::viewport_command(const Line& line) {
    const double width = number(line.words[1], line), height = number(line.words[2], line);
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw ScriptError(where(line) + "a viewport is 1 to 16384 pixels each way");
    game_->input().set_viewport(static_cast<int>(width), static_cast<int>(height));
}

void Runner::language_command(const Line& line) {
    std::string why;
    if (!game_->set_language(line.words[1], &why)) throw ScriptError(where(line) + why);
}

// Raw input, exactly as a window dispatched it: no frame or cover checks, queued for the next frame.
void Runner::pointer_command(const Line& line) {
    const auto& w = line.words;
    const std::string& kind = w[1];
    if (kind != "down" && kind != "move" && kind != "up")
        throw ScriptError(where(line) + "\"pointer\" takes down, move or up, then X Y in window pixels");
    game_->input().inject(kind == "down" ? Input::Kind::Down : kind == "up" ? Input::Kind::Up : Input::Kind::Move,
                          {ranged(w[2], line, "a window position", -max_coordinate, max_coordinate),
                           ranged(w[3], line, "a window position", -max_coordinate, max_coordinate)});
}

void Runner::dump_command(const Line& line) {
    std::filesystem::path path(line.words[1]);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::trunc);
    file << state_dump(*game_);
    if (!file) {
        ++failed_;
        out_ << where(line) << "cannot write " << line.words[1] << "\n";
    }
}

void Runner::rewarded_command(const Line& line) {
    const std::string& how = line.words[1];
    if (how != "watched" && how != "abandoned") throw ScriptError(where(line) + "\"rewarded\" takes watched or abandoned");
    if (!ads_->finish_rewarded(how == "watched")) {
        ++failed_;
        out_ << where(line) << "no rewarded video is pending\n";
    }
    frames(1);
}

void Runner::gate_command(const Line& line) {
    const std::string& how = line.words[1];
    if (how != "pass" && how != "fail") throw ScriptError(where(line) + "\"gate\" takes pass or fail");
    answer_gate(how == "pass", line);
}

void Runner::key_command(const Line& line) {
    // The window's keys that reach the game (F11 and Alt+Enter stay with the window).
    if (line.words[1] != "escape") throw ScriptError(where(line) + "\"key\" takes escape");
    game_->escape();
}

void Runner::day_command(const Line& line) {
    game_->set_today(static_cast<int>(whole(line.words[1], line, "a day", 1, 1000000)));
}

void Runner::page_command(const Line& line) {
    // As a packager's content/pages.json would: the buttons of scenes loaded from now on show.
    if (!game_->page_addresses().set(line.words[1], line.words[2]))
        throw ScriptError(where(line) + "\"" + line.words[2] + "\" is not a web address (" +
                          web_address_problem(line.words[2]) + ")");
}

void Runner::screenshot_command(const Line& line) {
    std::string error;
    if (!options_.screenshot) throw ScriptError(where(line) + "screenshots are not available in this build");
    std::filesystem::path path(line.words[1]);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    if (!options_.screenshot(*game_, path, &error)) {
        ++failed_;
        out_ << where(line) << "screenshot failed: " << error << "\n";
    }
}

// Where a tap lands: the centre of the control (overlay) or of the hit box (world).
Vec2 Runner::screen_point(SceneObject& o) {
    Input& in = game_->input();
    if (o.on_canvas()) return in.overlay_to_screen(drawn_overlay_rect(o).centre());
    Vec2 world = o.hitbox() ? o.hitbox_rect().centre() : o.position().xy();
    return in.world_to_screen(world, scene());
}

std::vector<SceneObject*> Runner::bound_controls(const std::string& handler) {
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

SceneObject& Runner::tap_target(const std::string& word, const Line& line) {
    if (word.size() > 1 && word[0] == '@') {
        auto list = bound_controls(word.substr(1));
        if (list.empty()) throw ScriptError(where(line) + "no active control is bound to \"" + word.substr(1) + "\"");
        return *list.front();
    }
    return object(word, line);
}

// The 16:9 frame a child sees (headless it fills the 1280 x 720 viewport).
bool Runner::in_visible_frame(Vec2 screen) const { return game_->input().frame().contains_screen(screen); }

// A screen point in the units of what is pressed there: overlay units on the canvas, else world.
std::string Runner::point_text(const SceneObject* o, Vec2 screen) {
    Input& in = game_->input();
    Vec2 p = o && o->on_canvas() ? in.screen_to_overlay(screen) : in.screen_to_world(screen, scene());
    auto r = [](double v) { return format_number(std::round(v * 100) / 100); };
    return "(" + r(p.x) + ", " + r(p.y) + ")";
}

// A child can press only what is on screen and not under something else that would take the
// press. A press that would reach `o` itself, or the object `o` is part of (a button under its
// own label), is fine. Reports the refusal as a failure and returns false.
bool Runner::reachable(const std::string& command, SceneObject* o, Vec2 screen, const Line& line) {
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
std::optional<Vec2> Runner::press_on(const std::string& command, SceneObject& o, const Line& line) {
    Vec2 p = screen_point(o);
    if (!reachable(command, &o, p, line)) return std::nullopt;
    game_->input().push(Input::Kind::Down, p);
    frames(1);
    return p;
}

void Runner::tap(SceneObject& o, const Line& line) {
    auto p = press_on("tap", o, line);
    if (!p) return;
    game_->input().push(Input::Kind::Up, *p);
    frames(1);
}

Vec2 Runner::world_to_screen(Vec2 w) { return game_->input().world_to_screen(w, scene()); }

Vec2 Runner::pointer_world() { return game_->input().screen_to_world(game_->input().pointer_screen(), scene()); }

void Runner::move_pointer_world(Vec2 w) {
    game_->input().push(Input::Kind::Move, world_to_screen(w));
    frames(1);
}

SceneObject& Runner::pressed_object(const Line& line) {
    SceneObject* o = game_->input().pressed().get();
    if (!o) throw ScriptError(where(line) + "nothing is pressed");
    return *o;
}

// Answers the open grown-ups' gate as a grown-up would (the digits it asks for) or as a child
// might (a wrong first digit), tapping its keys through normal input.
void Runner::answer_gate(bool pass, const Line& line) {
    ParentalGate& gate = game_->gate();
    if (!gate.is_open()) {
        ++failed_;
        out_ << where(line) << "no gate is open\n";
        return;
    }
    if (!gate.asking()) {
        ++failed_;
        out_ << where(line) << "the gate asks its next question in " << std::ceil(gate.wait_left())
             << " s (after a wrong answer it waits); wait first\n";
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
void Runner::load_scene(const std::string& which, const Line& line) {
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

}  // namespace tinsel::play_script
