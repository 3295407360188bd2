/*
 * Chooses a language and shows English text in it. The tags from system_languages, or another
 * list, become a code in pick_language, and load reads that code's catalogue into `entries_`. From
 * then on text answers each lookup from `entries_` or from `filled_`, a cache of texts find had to
 * work out, while compose fills numbered slots in a translated pattern. A load that succeeds
 * empties the cache, so references text returned out of either map must not be kept across it.
 */
#include "platform/services/messages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tinsel {

namespace fs = std::filesystem;

const std::vector<std::string>& game_languages() {
    static const std::vector<std::string> codes{"en", "es", "fr", "de", "pt-BR", "it"};
    return codes;
}

std::string pick_language(const std::vector<std::string>& preferred) {
    for (const auto& raw : preferred) {
        // "pt_BR.UTF-8@euro" -> "pt", "BR"; "fr-CA" -> "fr", "CA".
        std::string tag = raw.substr(0, raw.find_first_of(".@"));
        std::replace(tag.begin(), tag.end(), '_', '-');
        // Lower case lets "FR-ca" and "fr_CA" both reduce to the base "fr".
        std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string base = tag.substr(0, tag.find('-'));
        // Needs its own case: the listed code is "pt-BR", which a base cut at the first dash can't
        // equal.
        if (base == "pt") return "pt-BR";
        for (const auto& code : game_languages())
            if (code == base) return code;
    }
    return "en";
}

std::vector<std::string> system_languages() {
    auto get = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    std::string locale;
    // The first variable that is set and not empty wins; with none, `locale` ends up empty.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = get(name); !locale.empty()) break;
    std::vector<std::string> out;
    // gettext ignores LANGUAGE when the locale is C (or none is set): a script asking for C
    // wants English.
    const bool c_locale = locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    if (const std::string list = get("LANGUAGE"); !list.empty() && !c_locale) {
        std::stringstream in(list);
        for (std::string part; std::getline(in, part, ':');)
            if (!part.empty()) out.push_back(part);
    }
    // The locale comes after LANGUAGE's entries: LANGUAGE=fr:de with LANG=it_IT gives fr, de,
    // it_IT. A plain "C" is passed on too; it matches no game language, so pick_language falls
    // back to "en".
    if (!locale.empty()) out.push_back(locale);
    return out;
}

bool Messages::load(const fs::path& dir, const std::string& code, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    const fs::path file = dir / (code + ".json");
    std::ifstream in(file);
    if (!in) return fail("no message catalogue " + file.string());
    // Not throwing: the web build stops at any exception, and a broken catalogue only costs
    // its language.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fail(file.string() + ": not JSON");
    if (!j.is_object() || !j.contains("messages") || !j["messages"].is_object())
        return fail(file.string() + ": no \"messages\" object");
    // Filled aside and moved in at the end, so a bad entry halfway through leaves the catalogue
    // already loaded untouched.
    std::map<std::string, std::string, std::less<>> entries;
    for (auto& [english, shown] : j["messages"].items()) {
        if (!shown.is_string()) return fail(file.string() + ": the text for \"" + english + "\" is not a string");
        entries[english] = shown.get<std::string>();
    }
    entries_ = std::move(entries);
    // These were worked out from the old entries and would go on showing the previous language.
    filled_.clear();
    code_ = code;
    english_ = code == "en";
    return true;
}

namespace {

// "Level 12" -> "Level {n}" and {"12"}.
std::string number_pattern(const std::string& text, std::vector<std::string>& numbers) {
    std::string pattern;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            // A whole run of digits is one number: "3/10" becomes "{n}/{n}" with "3" and "10".
            std::size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            numbers.push_back(text.substr(i, j - i));
            pattern += "{n}";
            i = j;
        } else {
            pattern += text[i++];
        }
    }
    return pattern;
}

}  // namespace

std::optional<std::string> Messages::find(const std::string& english) const {
    // The exact text goes first, so a catalogue can give "Level 1" wording of its own beside
    // "Level {n}".
    if (auto it = entries_.find(english); it != entries_.end()) return it->second;
    // Without digits the pattern would equal the text that was just missed.
    if (std::none_of(english.begin(), english.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    std::vector<std::string> numbers;
    auto it = entries_.find(number_pattern(english, numbers));
    if (it == entries_.end()) return std::nullopt;
    std::string out;
    std::size_t next = 0;
    const std::string& shown = it->second;
    for (std::size_t i = 0; i < shown.size();) {
        // Numbers go back in the order they were read, so a translation can't swap them. A `{n}`
        // beyond the last number stays as written.
        if (shown.compare(i, 3, "{n}") == 0 && next < numbers.size()) {
            out += numbers[next++];
            i += 3;
        } else {
            out += shown[i++];
        }
    }
    return out;
}

const std::string& Messages::text(const std::string& english) const {
    // Returns the caller's own string, so the reference lasts only as long as the argument.
    if (english_ || english.empty()) return english;
    if (auto it = entries_.find(english); it != entries_.end()) return it->second;
    if (auto it = filled_.find(english); it != filled_.end()) return it->second;
    // Misses are kept too ("0/2" has numbers and nothing to translate).
    auto found = find(english);
    // Adding to a std::map moves no existing node, so references handed out earlier stay good.
    // This writes from a const method, so two threads must not call it on one object unguarded.
    return filled_.emplace(english, found ? std::move(*found) : english).first->second;
}

std::string Messages::compose(const std::string& english_pattern, const std::vector<std::string>& parts) const {
    const std::string& pattern = text(english_pattern);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        // Slots have one digit, so "{10}" is copied as plain text. A translation may reorder them:
        // "{1}: {0}" with parts "a", "b" gives "b: a".
        if (pattern[i] == '{' && i + 2 < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i + 1])) &&
            pattern[i + 2] == '}') {
            const auto at = static_cast<std::size_t>(pattern[i + 1] - '0');
            // A slot with no matching part adds nothing. Parts go in as given, neither translated
            // nor searched for slots.
            if (at < parts.size()) out += parts[at];
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::vector<std::string> Messages::keys() const {
    std::vector<std::string> out;
    for (const auto& [english, shown] : entries_) out.push_back(english);
    return out;
}

}  // namespace tinsel
