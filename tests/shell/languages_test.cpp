// Every scene in every language: each text a person sees is in the catalogue and, measured with
// the font the game draws with, stays inside the picture it sits on (else the frame) and clear
// of the texts beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../test_pages.h"
#include "platform/overlay/gate.h"
#include "platform/input/scroll.h"
#include "platform/sdl/text.h"
#include "platform/scene/scene_object.h"
#include "platform/services/messages.h"
#include "shell_game.h"

namespace fs = std::filesystem;
using tinsel::Rect;
using tinsel::SceneObject;

namespace {

fs::path content() { return fs::path(TINSEL_SOURCE_DIR) / "content"; }

std::set<std::string> catalogue_keys(const std::string& code) {
    std::ifstream in(content() / "lang" / (code + ".json"));
    const auto j = nlohmann::json::parse(in);
    std::set<std::string> out;
    for (auto& [k, v] : j.at("messages").items()) out.insert(k);
    return out;
}

bool has_letters(const std::string& s) {
    // Bytes past ASCII are letters of some script too.
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

std::string shown(const std::string& s) {
    std::string out = s;
    std::replace(out.begin(), out.end(), '\n', '|');
    return out;
}

// Where a label's text is drawn, overlay units, measured as the renderer sizes it at 1280 x 720.
std::optional<Rect> drawn_text(tinsel::TextRenderer& text, const SceneObject& o) {
    const tinsel::Label& l = *o.label();
    const double exact = l.font_size * std::abs(o.world_scale().y);
    if (exact < 2) return std::nullopt;
    const int px = static_cast<int>(std::ceil(std::pow(2.0, std::ceil(std::log2(exact) * 8 - 1e-9) / 8)));
    const auto size = text.measure(l.text, px);
    if (!size) return std::nullopt;
    const double f = exact / px;
    return Rect::from_centre(tinsel::drawn_overlay_rect(o).centre(), {size->first * f, size->second * f});
}

bool inside(const Rect& in, const Rect& r, double slack) {
    return r.min.x >= in.min.x - slack && r.max.x <= in.max.x + slack && r.min.y >= in.min.y - slack &&
           r.max.y <= in.max.y + slack;
}

Rect shrunk(const Rect& r, double by) { return {{r.min.x + by, r.min.y + by}, {r.max.x - by, r.max.y - by}}; }

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

constexpr double slack = 2;  // overlay units: antialiasing, not layout

// How far `r` reaches into `b`, overlay units (0 when clear of it).
double reach(const Rect& r, const Rect& b) {
    const double x = std::min(r.max.x, b.max.x) - std::max(r.min.x, b.min.x);
    const double y = std::min(r.max.y, b.max.y) - std::max(r.min.y, b.min.y);
    return x > 0 && y > 0 ? std::min(x, y) : 0;
}

// Every text of the current scene, as problems found. `english` measures the texts as written,
// so a translation is held to the layout its English has.
void check_texts(ShellGame& g, tinsel::TextRenderer& text, tinsel::TextRenderer& english_text, const std::string& code,
                 const std::set<std::string>& english, std::vector<std::string>& problems, int& checked) {
    const tinsel::Messages& m = g.game->messages();
    const std::string where = code + " " + g.game->scene().name() + " ";
    std::vector<std::pair<const SceneObject*, Rect>> drawn;
    // Panels waiting shrunk to nothing (the level's end) are judged as they pop up, at full size.
    g.game->scene().for_each([&](SceneObject& o) {
        const auto s = o.local_scale();
        if (std::abs(s.x) < 1e-3 || std::abs(s.y) < 1e-3) o.set_local_scale({1, 1, 1});
    });
    g.game->scene().for_each([&](SceneObject& o) {
        const tinsel::Label* l = o.label();
        if (!l || l->text.empty() || !has_letters(l->text)) return;
        // The gate writes its question already in the run's language.
        const bool composed = o.name() == "Gate_Question";
        if (!composed && (code == "en" ? !english.count(l->text) && !m.find(l->text) : !m.find(l->text)))
            problems.push_back(where + o.name() + ": \"" + shown(l->text) + "\" is not in content/lang/" + code + ".json");
        const auto r = drawn_text(text, o);
        const auto as_written = drawn_text(english_text, o);
        if (!r || !as_written) return;
        ++checked;
        const std::string said = where + o.name() + ": \"" + shown(m.text(l->text)) + "\" (" +
                                 std::to_string(int(r->size().x)) + " x " + std::to_string(int(r->size().y)) + ")";
        // The label's own box, as the scene lays it out.
        // The label's own box, as the scene lays it out; a line of the font is as tall as it is
        // in English whatever the box says.
        Rect box = tinsel::drawn_overlay_rect(o);
        if (const double over = as_written->size().y - box.size().y; over > 0) {
            box.min.y -= over / 2;
            box.max.y += over / 2;
        }
        if (!inside(box, *r, slack))
            problems.push_back(said + " overflows its box (" + std::to_string(int(box.size().x)) + " x " +
                               std::to_string(int(box.size().y)) + ")");
        // A button beside it (a panel's close button in its corner) is reached no further than
        // the English reaches it.
        if (const SceneObject* p = o.parent())
            for (const auto& sibling : p->children()) {
                const SceneObject& b = *sibling;
                if (&b == &o || !b.button() || !b.image() || !b.image()->enabled) continue;
                // Round art (a close button's circle) leaves the corners of its box empty.
                const Rect whole = tinsel::drawn_overlay_rect(b);
                const Rect br = shrunk(whole, std::min(whole.size().x, whole.size().y) * 0.1);
                if (inside(whole, *r, 0)) continue;  // written on the button
                if (reach(*r, br) > reach(*as_written, br) + slack)
                    problems.push_back(said + " runs into " + b.name());
            }
        drawn.push_back({&o, *r});
    });
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            if (drawn[i].first->parent() == drawn[j].first->parent() && overlap(drawn[i].second, drawn[j].second))
                problems.push_back(where + drawn[i].first->name() + " and " + drawn[j].first->name() + " run into each other");
}

std::vector<std::string> scene_names() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(content() / "scenes"))
        if (e.path().extension() == ".json" && e.path().stem() != "table") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(Languages, EveryCatalogueTranslatesExactlyTheEnglishTextsAndKeepsTheirPlaceholders) {
    const auto english = catalogue_keys("en");
    for (const auto& code : tinsel::game_languages()) {
        SCOPED_TRACE(code);
        EXPECT_EQ(catalogue_keys(code), english);
        tinsel::Messages m;
        std::string why;
        ASSERT_TRUE(m.load(content() / "lang", code, &why)) << why;
        for (const auto& key : english) {
            const std::string t = m.text(key);
            EXPECT_FALSE(t.empty()) << key;
            for (const char* hole : {"{n}", "{0}", "{1}", "{2}"})
                EXPECT_EQ(key.find(hole) == std::string::npos, t.find(hole) == std::string::npos) << key << " -> " << t;
        }
    }
}

TEST(Languages, NumbersInATextAreKeptAndAMissingTextFallsBackToEnglish) {
    tinsel::Messages m;
    ASSERT_TRUE(m.load(content() / "lang", "de"));
    EXPECT_EQ(m.text("Level 12"), "Level 12");
    EXPECT_EQ(m.text("Earn 57"), "Gewinn 57");
    EXPECT_EQ(m.text("0/2"), "0/2");
    EXPECT_EQ(m.text("A text nobody wrote down"), "A text nobody wrote down");
    EXPECT_EQ(m.compose("Tap {0}, {1}, {2}", {m.text("four"), m.text("seven"), m.text("zero")}), "Tippe vier, sieben, null");
    tinsel::Messages it;
    ASSERT_TRUE(it.load(content() / "lang", "it"));
    EXPECT_EQ(it.text("Level 20"), "Livello 20");
    EXPECT_FALSE(tinsel::Messages().load(content() / "lang", "xx"));
}

TEST(Languages, TheSystemLocaleOrTheBrowserListPicksTheLanguage) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"de_AT.UTF-8"}, "de"}, {{"pt_PT.UTF-8"}, "pt-BR"}, {{"pt-BR"}, "pt-BR"}, {{"fr-CA", "en-US"}, "fr"},
        {{"ja-JP", "it-IT"}, "it"}, {{"C"}, "en"},   {{}, "en"},           {{"es_MX.UTF-8@euro"}, "es"},
        {{"nl-NL"}, "en"},
    };
    for (const auto& [preferred, code] : cases) EXPECT_EQ(tinsel::pick_language(preferred), code) << preferred.size();
}

// The desktop's locale as gettext reads it: LANGUAGE first (not for the C locale), then LC_ALL,
// LC_MESSAGES, LANG.
TEST(Languages, TheDesktopLocaleIsReadAsGettextReadsIt) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    const struct {
        std::array<const char*, 4> env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; null: unset
        const char* code;
    } cases[] = {
        {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, "fr"},
        {{nullptr, nullptr, "it_IT.UTF-8", "fr_FR.UTF-8"}, "it"},
        {{nullptr, "de_DE.UTF-8", "it_IT.UTF-8", "fr_FR.UTF-8"}, "de"},
        {{"nl:es:en", nullptr, nullptr, "nl_NL.UTF-8"}, "es"},
        {{"es", "C", nullptr, nullptr}, "en"},
        {{"es", nullptr, nullptr, "C.UTF-8"}, "en"},
        {{"es", nullptr, nullptr, nullptr}, "en"},
        {{nullptr, nullptr, nullptr, nullptr}, "en"},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            c.env[i] ? setenv(names[i], c.env[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(tinsel::pick_language(tinsel::system_languages()), c.code) << (c.env[3] ? c.env[3] : "-");
    }
    for (int i = 0; i < 4; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST(Languages, EveryTextOfEveryScreenIsTranslatedAndFitsItsBoxInEveryLanguage) {
    const auto english = catalogue_keys("en");
    std::vector<std::string> problems;
    int checked = 0;
    for (const auto& code : tinsel::game_languages()) {
        ShellGame g(content());
        tinsel::GameConfig config = g.game->config();
        config.language = code;
        g.game.reset();  // one game at a time
        g.game = std::make_unique<tinsel::Game>(config, std::make_unique<tinsel::RecordingAdService>(),
                                                std::make_unique<tinsel::RecordingPageOpener>());
        g.game->input().set_viewport(1280, 720);
        tinsel_test::give_test_pages(*g.game);  // so the page buttons' labels count
        ASSERT_EQ(g.game->messages().language(), code);
        tinsel::TextRenderer text(&g.game->log()), as_written(&g.game->log());
        text.set_messages(&g.game->messages());
        for (const auto& scene : scene_names()) {
            g.game->scenes().load(scene);
            // Two seconds in: what the scene's scripts write (the level, the coins) is written.
            g.run(2);
            check_texts(g, text, as_written, code, english, problems, checked);
        }
        ASSERT_TRUE(text.available()) << text.error();
        // The gate, with the longest number words its question can have.
        g.game->scenes().load(0);
        g.run(0.5);
        ASSERT_TRUE(g.game->gate().request("privacy"));
        g.frames(1);
        const tinsel::Messages& m = g.game->messages();
        std::vector<std::string> words;
        for (const char* w : {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"})
            words.push_back(m.text(w));
        std::sort(words.begin(), words.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
        g.obj("Gate_Question").label()->text = m.compose("Tap {0}, {1}, {2}", {words[0], words[1], words[2]});
        check_texts(g, text, as_written, code, english, problems, checked);
    }
    // Every language, every screen: the texts were found and measured, not skipped.
    EXPECT_GT(checked, 6 * 80) << checked;
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):\n" << all;
}
