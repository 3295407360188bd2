// libFuzzer target for the content files' JSON reader: on any bytes it must give what
// nlohmann's own parser gives, the same tree kind for kind or the same error message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../tests/platform/content/json_same.h"
#include "platform/content/json_text.h"

namespace {
std::string parse(bool ours, std::string_view text, nlohmann::json& out) {
    try {
        out = ours ? tinsel::parse_json(text) : nlohmann::json::parse(text.data(), text.data() + text.size());
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json theirs, ours;
    const std::string their_error = parse(false, text, theirs), our_error = parse(true, text, ours);
    std::string difference;
    if (their_error != our_error) difference = "errors: \"" + their_error + "\" vs \"" + our_error + "\"";
    else if (their_error.empty()) difference = tinsel::testing::json_difference(theirs, ours);
    if (!difference.empty()) {
        std::fprintf(stderr, "parse_json differs from nlohmann: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
