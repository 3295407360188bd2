#include "platform/driver/monkey.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/content/content.h"
#include "platform/input/scroll.h"
#include "platform/overlay/gate.h"

namespace tinsel {

namespace {

constexpr double frame_time = 1.0 / 60.0;
// How long a scene may sit untouched before its timer must have moved it on, and how long a
// press on a control may take to load a scene (a short step script, then the load).
constexpr int idle_frames = 20 * 60;
constexpr int press_frames = 5 * 60;
constexpr int probe_rounds = 3;

// Settings in memory that remember which keys were written, so their values can be checked.
class WatchedSettings : public Settings {
public:
    std::int64_t get_int64(const std::string& key) const override { return store_.get_int64(key); }
    void set_int64(const std::string& key, std::int64_t value) override {
        store_.set_int64(key, value);
        written_.insert(key);
    }
    bool has(const std::string& key) const override { return store_.has(key); }
    const std::set<std::string>& written() const { return written_; }

private:
    MemorySettings store_;
    std::set<std::string> written_;
};

// The recording service, with interstitials that cover the screen for a while (input is
// blocked, as with the house adverts) and rewarded videos the monkey finishes either way.
class MonkeyAds : public RecordingAdService {
public:
    explicit MonkeyAds(std::mt19937_64& rng) : rng_(rng) {}
    void show_interstitial() override {
        RecordingAdService::show_interstitial();
        covered_ = std::uniform_int_distribution<int>(0, 120)(rng_);
    }
    bool covers_screen() const override { return covered_ > 0; }
    // One frame passed: the interstitial may close, a pending video may end.
    void advance() {
        if (covered_ > 0) --covered_;
        if (rewarded_pending() && std::uniform_int_distribution<int>(0, 29)(rng_) == 0)
            finish_rewarded(std::uniform_int_distribution<int>(0, 1)(rng_) == 1);
    }

private:
    std::mt19937_64& rng_;
    int covered_ = 0;
};

std::uint64_t name_hash(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A thing a child could press: where, and what it is.
struct Target {
    ObjectHandle handle;
    Vec2 screen;
};

class Run {
public:
    Run(const MonkeyOptions& options, const MonkeyRules& rules, const std::vector<std::string>& unbuilt,
        const std::string& start, std::ostream& out)
        : options_(options), rules_(rules), unbuilt_(unbuilt), start_(start), out_(out),
          rng_(options.seed ^ name_hash(start)) {
        auto ads = std::make_unique<MonkeyAds>(rng_);
        auto settings = std::make_unique<WatchedSettings>();
        ads_ = ads.get();
        settings_ = settings.get();
        GameConfig config = options.config;
        config.fresh = true;
        config.quiet = true;
        config.strict = true;
        game_ = std::make_unique<Game>(config, std::move(ads), nullptr, std::move(settings));
        game_->log().set_silent(true);
        game_->input().set_viewport(1280, 720);
    }

    // Returns false when something failed (reported); a run stopped at an unbuilt scene is fine.
    bool play() { return play_until_done() || !stopped_.empty(); }

private:
    bool play_until_done() {
        auto from = rules_.start_from.find(start_);
        const std::string first = from == rules_.start_from.end() ? start_ : from->second;
        game_->scenes().load(first);
        if (!frames(1)) return false;
        if (game_->scene().name() != first) return fail("scene \"" + first + "\" did not load");
        while (events_ < options_.events) {
            if (!gesture()) return false;
            if (stay_events_ >= options_.trap_events) {
                if (!show_way_out()) return false;
                stay_events_ = 0;  // shown (or left): the next stretch is counted afresh
            }
        }
        // However short the run, the scene it ends in must show its way out.
        return show_way_out();
    }

public:
    long long events() const { return events_; }
    /// Why the run ended early without a failure ("" if it did not).
    const std::string& stopped() const { return stopped_; }
    std::uint64_t frame_count() const { return frames_; }
    int left() const { return left_; }
    const std::vector<std::string>& visited() const { return visited_; }

private:
    // --- frames and the checks after each ---

    bool frames(int n) {
        for (int i = 0; i < n; ++i) {
            try {
                game_->tick(frame_time);
            } catch (const std::exception& e) {
                return fail(std::string("the game threw: ") + e.what());
            } catch (...) {
                return fail("the game threw");
            }
            ++frames_;
            ads_->advance();
            if (!check()) return false;
            if (&game_->scene() != at_) enter_scene();
        }
        return true;
    }

    bool check() {
        const auto& entries = game_->log().entries();
        for (; seen_entries_ < entries.size(); ++seen_entries_) {
            const Log::Entry& e = entries[seen_entries_];
            if (e.level != Log::Level::Error) continue;
            // A road into a scene the table lists but nobody has built yet ends the run here
            // with a note, as `tinsel check` notes the scene; everything else is a failure.
            for (const std::string& name : unbuilt_)
                if (e.text.starts_with("cannot load scene") && e.text.find("\"" + name + "\": no scene file") != std::string::npos) {
                    stopped_ = "stopped: the road leads to scene \"" + name + "\", which has no file yet";
                    return false;
                }
            return fail("error: " + e.text);
        }
        for (const std::string& key : settings_->written())
            if (std::string why = stored_value_problem(rules_.stored_values, key, settings_->get_int64(key)); !why.empty())
                return fail("stored value " + why);
        return true;
    }

    void enter_scene() {
        if (at_) ++left_;
        at_ = &game_->scene();
        stay_events_ = 0;
        const std::string& name = at_->name();
        if (std::find(visited_.begin(), visited_.end(), name) == visited_.end()) visited_.push_back(name);
    }

    bool fail(const std::string& what) {
        out_ << "seed " << options_.seed << ", from \"" << start_ << "\", scene \"" << game_->scene().name()
             << "\", event " << events_ << " (" << last_event_ << "): " << what << "\n";
        out_.flush();
        return false;
    }

    // --- pointer events ---

    int roll(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

    Rect frame_rect() const { return game_->input().frame().screen_rect(); }
    // A point strictly inside the visible frame (its edge pixels are not drawn).
    Vec2 clamp_to_frame(Vec2 p) const {
        Rect r = frame_rect();
        return {std::clamp(p.x, r.min.x + 1, r.max.x - 2), std::clamp(p.y, r.min.y + 1, r.max.y - 2)};
    }

    std::vector<Target> targets() {
        std::vector<Target> out;
        Input& in = game_->input();
        Scene& s = game_->scene();
        s.for_each([&](SceneObject& o) {
            if (!o.active_in_hierarchy()) return;
            Vec2 p;
            if (o.on_canvas()) {
                if (!(o.button() || o.scroll_view())) return;
                p = in.overlay_to_screen(drawn_overlay_rect(o).centre());
            } else {
                if (!o.hitbox() || !o.hitbox()->enabled) return;
                p = in.world_to_screen(o.hitbox_rect().centre(), s);
            }
            if (in.frame().contains_screen(p)) out.push_back({o.handle(), p});
        });
        return out;
    }

    // Where a child's finger lands: mostly on something there is to press, else anywhere.
    Vec2 aim() {
        if (roll(0, 9) < 6) {
            auto list = targets();
            if (!list.empty()) return list[static_cast<std::size_t>(roll(0, static_cast<int>(list.size()) - 1))].screen;
        }
        Rect r = frame_rect();
        return clamp_to_frame({real(r.min.x, r.max.x), real(r.min.y, r.max.y)});
    }

    bool push(Input::Kind kind, Vec2 p, int finger = 0) {
        static const char* names[] = {"press", "move", "release"};
        std::ostringstream text;
        text << names[static_cast<int>(kind)] << " at pixel " << static_cast<int>(p.x) << " " << static_cast<int>(p.y);
        last_event_ = text.str();
        game_->input().push(kind, p, finger);
        ++events_;
        ++stay_events_;
        return true;
    }

    // One gesture: a tap, a drag, a hover, a pause or a second finger.
    bool gesture() {
        int kind = roll(0, 99);
        if (kind < 40) {  // tap
            Vec2 p = aim();
            push(Input::Kind::Down, p);
            if (!frames(roll(1, 3))) return false;
            push(Input::Kind::Up, p);
            return frames(1);
        }
        if (kind < 75) {  // drag: press, wander, release (sometimes outside the frame)
            Vec2 p = aim();
            push(Input::Kind::Down, p);
            if (!frames(1)) return false;
            Rect r = frame_rect();
            double reach = r.size().x * 0.1;
            for (int k = roll(2, 30); k > 0 && events_ < options_.events; --k) {
                p = clamp_to_frame(p + Vec2{real(-reach, reach), real(-reach, reach)});
                push(Input::Kind::Move, p);
                if (!frames(1)) return false;
            }
            push(Input::Kind::Up, roll(0, 9) == 0 ? Vec2{r.max.x + 5, p.y} : p);
            return frames(1);
        }
        if (kind < 85) {  // the pointer moves with nothing pressed
            push(Input::Kind::Move, aim());
            return frames(1);
        }
        if (kind < 95) {  // a pause
            last_event_ = "pause";
            return frames(roll(1, 120));
        }
        // A second finger while the first is down: single touch ignores it.
        Vec2 a = aim(), b = aim();
        push(Input::Kind::Down, a, 0);
        push(Input::Kind::Down, b, 1);
        if (!frames(1)) return false;
        push(Input::Kind::Up, b, 1);
        push(Input::Kind::Up, a, 0);
        return frames(1);
    }

    // --- the way out ---

    bool moved_on(const Scene* from) const { return &game_->scene() != from; }

    // The scene the monkey is in must lead somewhere: left alone, its timer moves on; or one of
    // its enabled controls, pressed, loads a scene. Leaves the scene when it finds the way.
    bool show_way_out() {
        const Scene* here = at_;
        const std::string name = here->name();
        last_event_ = "left alone";
        for (int f = 0; f < idle_frames; ++f) {
            if (!frames(1)) return false;
            if (moved_on(here)) return true;
        }
        if (rules_.leave_when_finished.count(name)) {
            // Its way out comes at the end of its game: here it must still offer the child
            // something to press or drag.
            for (const Target& t : targets())
                if (SceneObject* o = t.handle.get(); o && game_->input().target_at(game_->scene(), t.screen).get() == o &&
                                                     (!o->button() || (o->button()->enabled && !o->button()->locked)))
                    return true;
            return fail("scene \"" + name + "\" traps a child: its game is not done and nothing is left to press or drag");
        }
        std::vector<ObjectHandle> tried;
        std::vector<std::string> names;
        for (int round = 0; round < probe_rounds; ++round) {
            bool any = false;
            std::vector<Target> list = targets();
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Target t = list[i];
                // What a press there reaches (a picture drawn over its button may be the control).
                SceneObject* o = game_->input().target_at(game_->scene(), t.screen).get();
                if (!o || !o->button() || !o->button()->enabled || o->button()->locked) continue;
                if (std::find(tried.begin(), tried.end(), o->handle()) != tried.end()) continue;
                tried.push_back(o->handle());
                any = true;
                names.push_back(o->name());
                push(Input::Kind::Down, t.screen);
                if (!frames(1)) return false;
                push(Input::Kind::Up, t.screen);
                for (int f = 0; f < press_frames; ++f) {
                    if (!frames(1)) return false;
                    if (moved_on(here)) return true;
                }
                if (rules_.left_by_grown_ups.count(name) && game_->gate().is_open()) {
                    game_->gate().close();  // the grown-up's way out is there; a child has none
                    return true;
                }
                // What the press brought out (a pause panel's buttons) is pressed next, as a
                // child would, before anything that was there already.
                std::vector<Target> fresh;
                for (const Target& n : targets())
                    if (std::none_of(list.begin(), list.end(), [&](const Target& x) { return x.handle == n.handle; }))
                        fresh.push_back(n);
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i + 1), fresh.begin(), fresh.end());
            }
            if (!any) break;
        }
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        return fail("scene \"" + name + "\" traps a child: left alone for " + std::to_string(idle_frames / 60) +
                    " s it stays, and no enabled control loads a scene (pressed: " + (list.empty() ? "none" : list) + ")");
    }

    const MonkeyOptions& options_;
    const MonkeyRules& rules_;
    const std::vector<std::string>& unbuilt_;
    std::string start_;
    std::ostream& out_;
    std::mt19937_64 rng_;
    std::unique_ptr<Game> game_;
    MonkeyAds* ads_ = nullptr;
    WatchedSettings* settings_ = nullptr;
    const Scene* at_ = nullptr;
    long long events_ = 0, stay_events_ = 0;
    std::uint64_t frames_ = 0;
    int left_ = 0;
    std::size_t seen_entries_ = 0;
    std::string last_event_ = "load";
    std::string stopped_;
    std::vector<std::string> visited_;
};

}  // namespace

bool key_matches(std::string_view pattern, std::string_view key) {
    // Greedy with backtracking to the last star: linear enough for short keys.
    std::size_t p = 0, k = 0, star = std::string_view::npos, mark = 0;
    while (k < key.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = k;
        } else if (p < pattern.size() && pattern[p] == key[k]) {
            ++p;
            ++k;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            k = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

MonkeyRules read_monkey_rules(const std::filesystem::path& file, std::string* error) {
    MonkeyRules rules;
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return rules;
    }
    try {
        auto j = nlohmann::json::parse(in);
        for (const auto& r : j.value("stored_values", nlohmann::json::array())) {
            StoredValueRule rule;
            rule.pattern = r.at("keys").get<std::string>();
            if (r.contains("values")) rule.values = r["values"].get<std::vector<long long>>();
            if (r.contains("min")) rule.min = r["min"].get<long long>();
            if (r.contains("max")) rule.max = r["max"].get<long long>();
            rules.stored_values.push_back(std::move(rule));
        }
        rules.leave_when_finished = j.value("leave_when_finished", std::set<std::string>{});
        rules.left_by_grown_ups = j.value("left_by_grown_ups", std::set<std::string>{});
    } catch (const std::exception& e) {
        if (error) *error = file.string() + ": " + e.what();
        rules = {};
    }
    return rules;
}

std::string stored_value_problem(const std::vector<StoredValueRule>& rules, const std::string& key, long long value) {
    for (const auto& r : rules) {
        if (!key_matches(r.pattern, key)) continue;
        bool ok = (r.values.empty() || std::find(r.values.begin(), r.values.end(), value) != r.values.end()) &&
                  (!r.min || value >= *r.min) && (!r.max || value <= *r.max);
        if (ok) return "";
        std::string want;
        if (!r.values.empty()) {
            for (long long v : r.values) want += (want.empty() ? "" : " or ") + std::to_string(v);
        } else {
            if (r.min) want = "at least " + std::to_string(*r.min);
            if (r.max) want += (want.empty() ? "" : " and ") + std::string("at most ") + std::to_string(*r.max);
        }
        return "\"" + key + "\" = " + std::to_string(value) + ", must be " + want + " (rule \"" + r.pattern + "\")";
    }
    return "";
}

int run_monkey(const MonkeyOptions& options, std::ostream& out) {
    std::string error;
    const auto rules_file = options.config.content_dir / "monkey.json";
    auto rules = read_monkey_rules(rules_file, &error);
    if (!error.empty()) {
        std::error_code ec;
        // An installed game leaves the rules out: they are for whoever develops the content.
        if (!std::filesystem::exists(rules_file, ec))
            error += " (the monkey's rules come with the source tree's content: give it with --content DIR)";
        out << "monkey: " << error << "\n";
        return 2;
    }
    {
        Content content;
        content.set_root(options.config.content_dir);
        rules.start_from = content.read_entered_from();
    }
    std::vector<std::string> scenes = options.scenes;
    if (scenes.empty()) {
        GameConfig config = options.config;
        config.fresh = true;
        config.quiet = true;
        Game game(config);
        auto add = [&](const std::string& name) {
            if (game.content().has_scene(name) && std::find(scenes.begin(), scenes.end(), name) == scenes.end())
                scenes.push_back(name);
        };
        for (const auto& name : game.scenes().table()) add(name);
        for (const auto& name : game.content().scene_names()) add(name);
    }
    if (scenes.empty()) {
        out << "monkey: no scenes to play in " << options.config.content_dir.string() << "\n";
        return 2;
    }
    // Scenes of the table with no file yet (being built).
    std::vector<std::string> unbuilt;
    {
        std::ifstream in(options.config.content_dir / "scenes" / "table.json");
        auto table = nlohmann::json::parse(in, nullptr, false);
        Content content;
        content.set_root(options.config.content_dir);
        for (const char* part : {"indices", "named"})
            if (table.is_object() && table.contains(part) && table[part].is_array())
                for (const auto& n : table[part])
                    if (n.is_string() && !content.has_scene(n.get<std::string>())) unbuilt.push_back(n.get<std::string>());
    }
    int failures = 0;
    long long events = 0;
    std::uint64_t frames = 0;
    const std::uint64_t last = std::max(options.seed, options.last_seed);
    for (std::uint64_t seed = options.seed; seed <= last; ++seed) {
        // Each seed is a run as `--seed` makes it: the game's draws are seeded alike.
        MonkeyOptions seeded = options;
        seeded.seed = seed;
        if (options.config.seeded) {
            seeded.config.seed = seed;
        }
        for (const auto& name : scenes) {
            Run run(seeded, rules, unbuilt, name, out);
            bool ok = run.play();
            failures += ok ? 0 : 1;
            events += run.events();
            frames += run.frame_count();
            std::string visited;
            for (auto& v : run.visited()) visited += (visited.empty() ? "" : " ") + v;
            out << name << ": " << (ok ? "ok" : "FAILED") << ", " << run.events() << " events, " << run.frame_count()
                << " frames, left a scene " << run.left() << " times, visited " << visited
                << (std::find(run.visited().begin(), run.visited().end(), name) == run.visited().end() ? " (never reached " + name + ")" : "")
                << (run.stopped().empty() ? "" : "; " + run.stopped())
                << (last > options.seed ? ", seed " + std::to_string(seed) : "") << "\n";
            out.flush();
        }
    }
    out << scenes.size() << " scene(s), " << events << " events, " << frames << " frames (" << frames / 60
        << " s of game time), seed " << options.seed << (last > options.seed ? " to " + std::to_string(last) : "")
        << ", " << failures << " failed\n";
    return failures ? 1 : 0;
}

}  // namespace tinsel
