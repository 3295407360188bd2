#pragma once
// The game a .play script drives and the state of the run: play.cpp steps it and reads the
// lines, play_commands.cpp holds the commands, play_queries.cpp what `expect`, `keep` and
// `print` ask.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/driver/play.h"
#include "platform/driver/play_parse.h"

namespace tinsel::play_script {

/// A query's answer: a number, a vector, a text or a truth value.
struct Value {
    /// A stored setting is a 64-bit integer, compared and printed to the last unit.
    std::variant<double, std::vector<double>, std::string, bool, std::int64_t> v;
    std::string str() const;
};

class Runner {
public:
    Runner(std::ostream& out, const PlayOptions& options);
    ~Runner();

    /// Ends the run: an expected error that never came is a failure.
    void finish();
    void run_lines(const std::vector<Line>& lines);

    int passed() const { return passed_; }
    int failed() const { return failed_; }

    std::uint64_t ticks_ = 0;  // with `stats`: steps run and the time spent in them
    double tick_seconds_ = 0;

private:
    /// One command: its name, how many words follow it (any_arity: the handler checks) and
    /// what runs it.
    struct Command {
        const char* name;
        int arity;
        void (Runner::*handler)(const Line&);
    };
    static constexpr int any_arity = -1;
    /// Every command, in the order docs/play-language.md lists them.
    static const std::vector<Command>& commands();

    // play.cpp: lines, steps and the game's errors.
    static std::vector<std::size_t> match_repeats(const std::vector<Line>& lines);
    void run_block(const std::vector<Line>& lines, const std::vector<std::size_t>& ends, std::size_t begin,
                   std::size_t end, int depth);
    void run(const Line& line);
    void expect_count(const Line& line, std::size_t n) const;
    void frames(int n);
    void tick();
    void report_errors();
    std::string last_error() const;
    Scene& scene() { return game_->scene(); }
    SceneObject& object(const std::string& path, const Line& line);

    // play_commands.cpp: the commands and the presses they make.
    void start_command(const Line& line);
    void load_command(const Line& line);
    void set_command(const Line& line);
    void wait_command(const Line& line);
    void frames_command(const Line& line);
    void tap_command(const Line& line);
    void tapall_command(const Line& line);
    void press_command(const Line& line);
    void move_command(const Line& line);
    void release_command(const Line& line);
    void drag_command(const Line& line);
    void scrub_command(const Line& line);
    void seed_command(const Line& line);
    void viewport_command(const Line& line);
    void language_command(const Line& line);
    void pointer_command(const Line& line);
    void dump_command(const Line& line);
    void rewarded_command(const Line& line);
    void gate_command(const Line& line);
    void key_command(const Line& line);
    void page_command(const Line& line);
    void day_command(const Line& line);
    void screenshot_command(const Line& line);

    Vec2 screen_point(SceneObject& o);
    std::vector<SceneObject*> bound_controls(const std::string& handler);
    SceneObject& tap_target(const std::string& word, const Line& line);
    bool in_visible_frame(Vec2 screen) const;
    std::string point_text(const SceneObject* o, Vec2 screen);
    bool reachable(const std::string& command, SceneObject* o, Vec2 screen, const Line& line);
    std::optional<Vec2> press_on(const std::string& command, SceneObject& o, const Line& line);
    void tap(SceneObject& o, const Line& line);
    Vec2 world_to_screen(Vec2 w);
    Vec2 pointer_world();
    void move_pointer_world(Vec2 w);
    SceneObject& pressed_object(const Line& line);
    void answer_gate(bool pass, const Line& line);
    void load_scene(const std::string& which, const Line& line);

    // play_queries.cpp: the commands that ask, the answers and how they compare.
    void expect_command(const Line& line);
    void keep_command(const Line& line);
    void print_command(const Line& line);
    Value object_query(const std::string& path, const std::string& prop, const Line& line);
    Value query(const std::string& q, const Line& line);
    Value keyed_query(const std::string& kind, const std::string& key, const Line& line);
    static std::vector<std::string> exact_words(const Value& kept);
    bool compare(const Value& found, const std::string& op, const std::vector<std::string>& rest,
                 const std::string& expected, const Line& line);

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
};

}  // namespace tinsel::play_script
