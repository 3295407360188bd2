/*
 * Plays a script of commands against a game that needs no window, and reports what passed and
 * failed. run_play parses the input into lines; run_lines pairs up the repeat blocks, run_block
 * walks the lines and run hands each one to its handler from the command table. The log hook set
 * in the constructor gathers error texts, and report_errors later turns each into a pass or a
 * failure. A ScriptError ends the run at once, while a failed expectation is only counted.
 */
#include "platform/driver/play.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "platform/driver/play_runner.h"

namespace tinsel {

namespace play_script {

// The two recording services are handed over to the game, so their raw pointers are taken before
// the moves. ads_ and pages_ own nothing.
Runner::Runner(std::ostream& out, const PlayOptions& options) : out_(out), options_(options) {
    auto ads = std::make_unique<RecordingAdService>();
    auto pages = std::make_unique<RecordingPageOpener>();
    ads_ = ads.get();
    pages_ = pages.get();
    GameConfig config = options.config;
    config.strict = true;
    game_ = std::make_unique<Game>(config, std::move(ads), std::move(pages));
    game_->set_can_quit(true);  // played as on the desktop, where Quit closes the window
    game_->set_today(1);        // every run on the same day, unless a `day` line says otherwise
    game_->input().set_viewport(1280, 720);
    // Every error the game logs is a failure of the run, reported as itself on the line that
    // was running (so not a second time on stderr).
    game_->log().set_silent(true);
    // The hook only collects the text. Judging waits for report_errors, which knows the expected
    // errors and the current line.
    game_->log().on_write = [this](const Log::Entry& e) {
        if (e.level == Log::Level::Error) error_texts_.push_back(e.text);
    };
}

// The hook holds `this`, so it is removed before the members go: an error logged while the game is
// torn down would otherwise reach a half-destroyed Runner.
Runner::~Runner() { game_->log().on_write = nullptr; }

// Comes after the last line. Pending errors are judged first, since one of them may still meet an
// expectation; whatever is left then fails under the line that asked for it.
void Runner::finish() {
    report_errors();
    for (auto& e : expected_errors_) {
        ++failed_;
        out_ << "line " << e.line << ": expect error " << e.text << ": never logged\n";
    }
    expected_errors_.clear();
}

void Runner::run_lines(const std::vector<Line>& lines) { run_block(lines, match_repeats(lines), 0, lines.size(), 0); }

// Each `repeat` line's matching `end` (npos when it has none), in one pass over the lines.
std::vector<std::size_t> Runner::match_repeats(const std::vector<Line>& lines) {
    // `open` is a stack, so an `end` closes the innermost open repeat: for repeat, repeat, end,
    // end at 0 to 3, ends[0] is 3 and ends[1] is 2. A stray `end` is passed over here and raised
    // by run_block.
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

// `repeat N` … `end` is run here, around the commands of the table.
void Runner::run_block(const std::vector<Line>& lines, const std::vector<std::size_t>& ends, std::size_t begin,
                       std::size_t end, int depth) {
    for (std::size_t i = begin; i < end; ++i) {
        const Line& line = lines[i];
        if (line.words.empty()) continue;
        if (line.words[0] == "repeat") {
            std::size_t close = ends[i];
            // Raised only when the walk reaches the block, so the lines before it have already
            // run.
            if (close == std::string::npos || close >= end) throw ScriptError(where(line) + "\"repeat\" without \"end\"");
            if (depth >= max_repeat_depth)
                throw ScriptError(where(line) + "\"repeat\" blocks nest at most " + std::to_string(max_repeat_depth) + " deep");
            expect_count(line, 2);
            auto times = whole(line.words[1], line, "a repeat count", 0, max_repeat);
            for (long long k = 0; k < times; ++k) run_block(lines, ends, i + 1, close, depth + 1);
            // The loop's own increment then steps past the matching `end`, so only an unmatched
            // one can reach the check below.
            i = close;
            continue;
        }
        if (line.words[0] == "end") throw ScriptError(where(line) + "\"end\" without \"repeat\"");
        run(line);
    }
}

void Runner::run(const Line& line) {
    current_line_ = line.number;
    const std::string& cmd = line.words[0];
    const auto& table = commands();
    auto command = std::find_if(table.begin(), table.end(), [&](const Command& c) { return cmd == c.name; });
    if (command == table.end()) throw ScriptError(where(line) + "unknown command \"" + cmd + "\"");
    // Arity leaves out the command word, while expect_count counts it: an arity of 2 needs 3
    // words.
    if (command->arity != any_arity) expect_count(line, static_cast<std::size_t>(command->arity) + 1);
    (this->*command->handler)(line);
    // Catches errors from commands that run no frame.
    report_errors();
}

void Runner::expect_count(const Line& line, std::size_t n) const {
    if (line.words.size() != n)
        throw ScriptError(where(line) + "\"" + line.words[0] + "\" takes " + std::to_string(n - 1) + " argument(s)");
}

void Runner::frames(int n) {
    for (int i = 0; i < n; ++i) {
        tick();
        report_errors();
    }
}

void Runner::tick() {
    // Frames are counted only when there is a limit. With a limit of 100, the 101st call throws
    // before the game moves.
    if (options_.max_frames && ++frames_run_ > options_.max_frames)
        throw ScriptError("line " + std::to_string(current_line_) + ": the run is over its limit of " +
                          std::to_string(options_.max_frames) + " frames");
    if (options_.before_tick) options_.before_tick(*game_);
    if (options_.stats) {
        // Only the game's own step is timed; the before_tick and after_tick callbacks stay out of
        // the mean.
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
void Runner::report_errors() {
    // seen_errors_ keeps its place between calls, so each error is judged once. A match uses up
    // its expectation: with one expecting "door" and two errors containing it, the first passes
    // and the second fails.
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

std::string Runner::last_error() const {
    auto& e = game_->log().entries();
    for (auto it = e.rbegin(); it != e.rend(); ++it)
        if (it->level == Log::Level::Error) return it->text;
    return "";
}

SceneObject& Runner::object(const std::string& path, const Line& line) {
    SceneObject* o = scene().find(path);
    if (!o) throw ScriptError(where(line) + "no object \"" + path + "\" in scene \"" + scene().name() + "\"");
    return *o;
}

}  // namespace play_script

int run_play(std::istream& in, std::ostream& out, const PlayOptions& options) {
    using namespace play_script;
    const auto began = std::chrono::steady_clock::now();
    int stopped = 0;
    std::unique_ptr<Runner> runner;
    try {
        // Built inside the try, so a game that cannot start is reported as a stopped run; `runner`
        // is then null, hence the checks below.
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
                // For repeat, a command, end, the depth goes 1, 1, 0 and the block runs at the
                // `end`. A stray `end` gives -1 and runs too, so that run_block can raise it.
                if (depth <= 0) {
                    depth = 0;
                    runner->run_lines(block);
                    block.clear();
                    out.flush();
                }
            }
            // Input that ends inside a block is still run, which raises the missing `end`.
            if (!block.empty()) runner->run_lines(block);
        } else {
            // The whole script is parsed before its first command runs.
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
    // A stop counts as one failure: 3 passes and then a broken line give "3 passed, 1 failed", and
    // the result is 2 rather than 1.
    int failed = (runner ? runner->failed() : 0) + stopped;
    out << passed << " passed, " << failed << " failed\n";
    if (options.stats && runner) {
        // Wall time starts on entry, so it includes set-up and parsing. 10 s of game time in 0.5 s
        // prints as 20x.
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
