#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace tinsel {

/// `nlohmann::json::parse(text)` with the same result — the same values of the same kinds, the
/// same error thrown — but quicker on the files the game ships: plain text, strings without
/// escapes, short numbers. Anything else (escapes, non-ASCII, long numbers) is handed to
/// nlohmann a token at a time, and a file it cannot read, or would read otherwise (a byte-order
/// mark, nesting past 256), is parsed again by nlohmann whole, which then answers.
nlohmann::json parse_json(std::string_view text);

}  // namespace tinsel
