// What a .play script asks of the game (`expect`, `keep`, `print`) and how answers compare.
#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>

#include "platform/driver/play_runner.h"
#include "platform/overlay/gate.h"
#include "platform/input/scroll.h"
#include "platform/scene/playback.h"

namespace tinsel::play_script {

// Numbers are rounded to six decimals here, so this text is for reports; exact_words supplies the
// digits when a kept number is compared again. The last line takes whatever is left to be a bool,
// so a new alternative in the variant needs its own branch above it.
std::string Value::str() const {
    if (auto d = std::get_if<double>(&v)) return format_number(*d);
    if (auto vec = std::get_if<std::vector<double>>(&v)) {
        std::string out;
        for (double x : *vec) out += (out.empty() ? "" : " ") + format_number(x);
        return out;
    }
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return std::get<bool>(v) ? "true" : "false";
}

// Reads one property of the object at a path. The type put in the Value matters, because compare
// picks its rules from it: counts go out as doubles so that they can be ordered and compared with
// a tolerance, while names and flags allow only == and !=. Some properties fall back to a neutral
// value when the object lacks the part they describe; alpha and scroll throw instead, which stops
// the run.
Value Runner::object_query(const std::string& path, const std::string& prop, const Line& line) {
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
        // When an object has both a sprite and an image, the sprite answers; alpha, tint and
        // playback-free visuals such as these keep that same order.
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
        // With neither a sprite nor an image the answer is a default-built Color, not an error as
        // for alpha.
        Color c = o.sprite() ? o.sprite()->tint : o.image() ? o.image()->tint : Color{};
        return {std::vector<double>{c.r, c.g, c.b, c.a}};
    }
    if (prop == "order") return {static_cast<double>(o.sprite() ? o.sprite()->order : 0)};
    if (prop == "mirrored") return {o.sprite() && o.sprite()->mirror_x};
    if (prop == "enabled") {
        // The first part found answers for the whole object: a disabled image under an enabled
        // button still reads true. Ask `hitbox` to learn about the hit box when a button is there
        // too.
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
    // An object without a label gives the empty text, so it reads the same as one whose label is
    // empty.
    if (prop == "text") return {o.label() ? o.label()->text : std::string()};
    // The text as drawn, in the run's language.
    if (prop == "shown") return {o.label() ? game_->messages().text(o.label()->text) : std::string()};
    // The image comes first here, the reverse of sprite, alpha and tint.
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
        // A behaviour already marked as removed may still be in the list, so it is skipped by its
        // flag. The rest are joined in list order, and an expected value must name them in that
        // order.
        for (auto& b : o.behaviours())
            if (!b->removed()) names += (names.empty() ? "" : " ") + b->type_name();
        return {names};
    }
    throw ScriptError(where(line) + "unknown property \"." + prop + "\"");
}

// The fixed names are tried first, so they win over an object path that would spell the same; only
// what is left is split into a path and a property.
Value Runner::query(const std::string& q, const Line& line) {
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
    if (q == "quit") return {game_->quit_requested()};
    if (q == "gate.page") return {game_->gate().is_open() ? game_->gate().page() : std::string()};
    if (q == "gate.question") return {game_->gate().is_open() ? game_->gate().question() : std::string()};
    if (q == "log.errors") return {static_cast<double>(game_->log().error_count())};
    if (q == "camera.zoom" || q == "camera.position") {
        SceneObject* cam = scene().camera_object();
        // A scene without a camera reads as zoom 1 at the origin.
        if (q == "camera.zoom") return {cam && cam->camera() ? cam->camera()->zoom : 1.0};
        Vec3 p = cam ? cam->position() : Vec3{};
        return {std::vector<double>{p.x, p.y, p.z}};
    }
    // The last dot splits, so a path may contain dots itself: "Box.v2/Lid.active" asks for
    // `active` of "Box.v2/Lid". A dot at either end would leave the path or the property empty and
    // is refused.
    auto dot = q.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == q.size())
        throw ScriptError(where(line) + "unknown query \"" + q + "\"");
    return object_query(q.substr(0, dot), q.substr(dot + 1), line);
}

// `setting KEY` (absent = 0) and `state FIELD`, for expect and print alike.
Value Runner::keyed_query(const std::string& kind, const std::string& key, const Line& line) {
    // Any kind other than "setting" is read as a state field; the callers check for the two words
    // before they call.
    if (kind == "setting") return {game_->settings().get_int64(key)};
    auto v = game_->query_state(key);
    if (!v) throw ScriptError(where(line) + "unknown state field \"" + key + "\"");
    return {*v};
}

// Finds the answer, then the operator, then the expected words, and hands them to compare. A
// comparison that does not hold adds to failed_ and the script goes on, whereas a malformed line
// throws and changes neither counter.
void Runner::expect_command(const Line& line) {
    const auto& w = line.words;
    // expect setting KEY OP VALUE | expect state FIELD OP VALUE | expect QUERY OP VALUE
    std::size_t op_at = 2;
    std::string label;
    Value found;
    if (w.size() >= 2 && w[1] == "error") {
        // An error the game is meant to log from here on: it passes when it comes, and fails
        // the run if it never does.
        if (w.size() < 3) throw ScriptError(where(line) + "\"expect error\" needs the text it expects");
        // Taken from the line's text and not from its words, so spacing inside the message
        // survives. The first "error" in the text is the keyword itself, as "expect" does not
        // contain it, and 5 is its length.
        expected_errors_.push_back({line.number, trim(line.text.substr(line.text.find("error") + 5))});
        return;
    }
    if (w.size() >= 2 && (w[1] == "setting" || w[1] == "state")) {
        if (w.size() < 4) throw ScriptError(where(line) + "\"expect " + w[1] + "\" needs a name, an operator and a value");
        // In `expect setting coins >= 5` the operator is word 3; in `expect time >= 5` it is word
        // 2.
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
    // Only a single word is looked up: a lone "$", or a '$' word among several, stays plain text.
    if (rest.size() == 1 && rest[0].size() > 1 && rest[0][0] == '$') {
        auto it = kept_.find(rest[0].substr(1));
        if (it == kept_.end()) throw ScriptError(where(line) + "nothing kept as \"" + rest[0].substr(1) + "\"");
        // A kept position turns into three words, so it is compared component by component just
        // like three typed numbers.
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

// keep NAME QUERY | keep NAME setting KEY | keep NAME state FIELD: the answer now, for a later
// `expect QUERY OP $NAME` (a value that must not have moved, whatever it is).
void Runner::keep_command(const Line& line) {
    // Four words are needed for the keyed form, three for a plain query. Keeping a name again
    // replaces its earlier answer.
    const auto& w = line.words;
    bool keyed = w.size() == 4 && (w[2] == "setting" || w[2] == "state");
    if (w.size() != 3 && !keyed) throw ScriptError(where(line) + "\"keep\" takes a name and one query");
    kept_[w[1]] = keyed ? keyed_query(w[2], w[3], line) : query(w[2], line);
}

// Prints through str, so numbers show at most six decimals, and leaves the pass and fail counts
// alone.
void Runner::print_command(const Line& line) {
    const auto& w = line.words;
    bool keyed = w.size() == 3 && (w[1] == "setting" || w[1] == "state");
    if (w.size() != 2 && !keyed) throw ScriptError(where(line) + "\"print\" takes one query");
    std::string label = keyed ? w[1] + " " + w[2] : w[1];
    // The answer first: a query that fails must not leave a half line ("X = ") behind.
    const std::string answer = (keyed ? keyed_query(w[1], w[2], line) : query(w[1], line)).str();
    out_ << label << " = " << answer << "\n";
    out_.flush();
}

// A kept answer as the words of an expected value, its numbers to the last bit.
std::vector<std::string> Runner::exact_words(const Value& kept) {
    auto exact = [](double d) {
        // 17 significant digits read back as the same double. With str's six decimals 0.1234567
        // would become 0.123457, off by 3e-7 and outside the 1e-9 that == allows. The longest
        // result has 24 characters, so 32 is enough.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return std::string(buf);
    };
    if (auto d = std::get_if<double>(&kept.v)) return {exact(*d)};
    if (auto i = std::get_if<std::int64_t>(&kept.v)) return {std::to_string(*i)};
    if (auto vec = std::get_if<std::vector<double>>(&kept.v)) {
        std::vector<std::string> out;
        for (double x : *vec) out.push_back(exact(x));
        return out;
    }
    const std::string text = kept.str();
    // The whole text stays one word, inner spaces included. An empty one becomes a pair of quotes,
    // which compare turns back into the empty text.
    return {text.empty() ? std::string("\"\"") : text};
}

// The type of the found value decides how the expected words are read: as text, as true or false,
// as an exact integer, or as one or more numbers. It relies on expect_command having checked the
// operator, since the final branches take any operator not tested before them to be >=.
bool Runner::compare(const Value& found, const std::string& op, const std::vector<std::string>& rest,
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
    if (auto i = std::get_if<std::int64_t>(&found.v)) {
        // A whole number is compared as one, exactly; anything else (0.5, 1e3) as a number.
        std::int64_t e = 0;
        const std::string& text = rest.size() == 1 ? rest[0] : expected;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), e);
        if (ec == std::errc() && end == text.data() + text.size()) {
            // Two different whole numbers are at least 1 apart, far beyond the 0.01 of ~, so here
            // ~ means the same as ==.
            if (op == "==" || op == "~") return *i == e;
            if (op == "!=") return *i != e;
            if (op == "<") return *i < e;
            if (op == "<=") return *i <= e;
            if (op == ">") return *i > e;
            return *i >= e;
        }
        // Goes round once more as a double: a stored 3 against `< 2.5` becomes 3.0 < 2.5 and
        // fails. The new Value holds a double, so this cannot recurse again.
        return compare(Value{static_cast<double>(*i)}, op, rest, expected, line);
    }
    std::vector<double> have;
    if (auto d = std::get_if<double>(&found.v)) have = {*d};
    else have = std::get<std::vector<double>>(found.v);
    std::vector<double> want;
    for (auto& r : rest) want.push_back(number(r, line));
    if (want.empty()) throw ScriptError(where(line) + "\"expect\" needs a value");
    // Must come before the loop, which indexes have by the position in want.
    if (want.size() > have.size()) throw ScriptError(where(line) + "too many numbers for this query");
    // Vectors compare the components given (so "0 -1.09" checks x and y).
    bool all = true, any_diff = false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        double a = have[i], e = want[i];
        bool r;
        // The 1e-9 absorbs binary rounding: 1.01 - 1 comes out slightly above 0.01, yet `~ 1`
        // should hold for 1.01. The strict < and > have no such slack, so 0.9999999999 is both < 1
        // and == 1.
        if (op == "==") r = std::abs(a - e) < 1e-9;
        else if (op == "!=") r = std::abs(a - e) >= 1e-9;
        else if (op == "~") r = std::abs(a - e) <= 0.01 + 1e-9;
        else if (op == "<") r = a < e;
        else if (op == "<=") r = a <= e + 1e-9;
        else if (op == ">") r = a > e;
        else r = a >= e - 1e-9;
        // A vector differs as soon as one given component does, but must satisfy the other
        // operators in all of them. Found "1 2 3", `!= 1 5` holds because 2 is not 5, and `< 2 2`
        // fails because 2 < 2 is false.
        if (op == "!=") any_diff = any_diff || r;
        else all = all && r;
    }
    return op == "!=" ? any_diff : all;
}

}  // namespace tinsel::play_script
