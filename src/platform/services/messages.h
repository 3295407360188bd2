#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinsel {

class Log;

/// The languages the game is written in, in the order the stored "language" setting numbers
/// them (1 = the first; 0 or nothing = follow the system). Codes as in BCP 47.
const std::vector<std::string>& game_languages();

/// The game language for a list of the person's preferred languages, best first (POSIX locale
/// names such as "pt_BR.UTF-8" or "de_AT@euro", or web tags such as "fr-CA"): the first that
/// names one of `game_languages()`; any Portuguese is the Brazilian one. "en" when none does.
std::string pick_language(const std::vector<std::string>& preferred);

/// The desktop's preferred languages from the environment, in the order gettext reads them:
/// LANGUAGE (a colon list, unless the locale is C), else LC_ALL, LC_MESSAGES, LANG.
std::vector<std::string> system_languages();

/// One language's message catalogue (`content/lang/CODE.json`: `{"messages": {ENGLISH: TEXT}}`),
/// keyed by the English a scene file or the code writes. A text may hold numbers: "Level 12"
/// is looked up as "Level {n}" and the number put back where the translation has `{n}`. A text
/// the catalogue lacks is shown in English.
class Messages {
public:
    /// English: every text as written.
    Messages() = default;
    /// Reads `dir/CODE.json`; false (and `*error`) when it is missing or malformed, leaving
    /// English. "en" reads its file too (the list of every text), but shows texts as written.
    bool load(const std::filesystem::path& dir, const std::string& code, std::string* error = nullptr);

    const std::string& language() const { return code_; }
    /// The text as a person reading this language sees it.
    const std::string& text(const std::string& english) const;
    /// The catalogue's entry for `english` (after the number rule), if it has one.
    std::optional<std::string> find(const std::string& english) const;
    /// A numbered piece of a composed text ("{0}, {1}" filled with `parts`), translated.
    std::string compose(const std::string& english_pattern, const std::vector<std::string>& parts) const;
    /// Every English text the catalogue holds.
    std::vector<std::string> keys() const;

private:
    std::string code_ = "en";
    bool english_ = true;
    std::map<std::string, std::string, std::less<>> entries_;
    /// Texts with numbers, filled in once each (a coin count changes a few times a level).
    mutable std::map<std::string, std::string, std::less<>> filled_;
};

}  // namespace tinsel
