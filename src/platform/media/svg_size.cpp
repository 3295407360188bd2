// Sizes from the root tag alone: plain C++ (no librsvg), shared by the desktop and web builds.
#include <cctype>
#include <cstdlib>
#include <string>
#include <cmath>

#include "platform/media/svg.h"

namespace tinsel {

namespace {
// A decimal number at the start of `v` (digits, sign, point, exponent; no white space, hex, inf
// or nan), and how many characters it took: 0 for none. strtod on a copy, because the web
// build's libc++ has no floating-point from_chars.
std::size_t read_number(std::string_view v, double& x) {
    if (v.empty() || !(std::isdigit(static_cast<unsigned char>(v[0])) || v[0] == '-' || v[0] == '.')) return 0;
    std::size_t n = 0;
    while (n < v.size() && n < 64 && (std::isdigit(static_cast<unsigned char>(v[n])) || v[n] == '-' ||
                                      v[n] == '+' || v[n] == '.' || v[n] == 'e' || v[n] == 'E'))
        ++n;
    const std::string text(v.substr(0, n));
    char* end = nullptr;
    x = std::strtod(text.c_str(), &end);
    return static_cast<std::size_t>(end - text.c_str());
}

// A plain number with an optional "px", nothing else (no other units, no percentages).
std::optional<double> plain_length(std::string_view v) {
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    if (v.empty()) return std::nullopt;
    double x = 0;
    if (read_number(v, x) != v.size() || !(x > 0) || !std::isfinite(x)) return std::nullopt;
    return x;
}
}  // namespace

std::optional<SvgSize> svg_size_from_root_tag(std::string_view text) {
    // Only a document that starts with its root tag (after white space): no declaration,
    // doctype or comment that could define entities or hide a tag.
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text.compare(start, 4, "<svg") != 0) return std::nullopt;
    std::size_t end = text.find('>', start);
    if (end == std::string_view::npos || start + 4 >= end) return std::nullopt;
    std::string_view tag = text.substr(start + 4, end - start - 4);
    if (!std::isspace(static_cast<unsigned char>(tag[0]))) return std::nullopt;
    std::optional<std::string_view> width, height, view_box;
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] == '/') break;
        std::size_t eq = tag.find('=', i);
        if (eq == std::string_view::npos) return std::nullopt;
        std::string_view name = tag.substr(i, eq - i);
        if (eq + 1 >= tag.size() || (tag[eq + 1] != '"' && tag[eq + 1] != '\'')) return std::nullopt;
        std::size_t close = tag.find(tag[eq + 1], eq + 2);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = tag.substr(eq + 2, close - eq - 2);
        if (value.find('&') != std::string_view::npos) return std::nullopt;  // entities: the parser's job
        if (name == "width") width = value;
        else if (name == "height") height = value;
        else if (name == "viewBox") view_box = value;
        i = close + 1;
    }
    if (width && height) {
        auto w = plain_length(*width), h = plain_length(*height);
        if (w && h) return SvgSize{*w, *h};
        return std::nullopt;
    }
    if (width || height || !view_box) return std::nullopt;
    // viewBox="min-x min-y width height", separated by white space and/or commas.
    double v[4];
    std::string_view rest = *view_box;
    for (double& x : v) {
        std::size_t b = rest.find_first_not_of(" \t\r\n,");
        if (b == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(b);
        const std::size_t used = read_number(rest, x);
        if (used == 0 || !std::isfinite(x)) return std::nullopt;
        rest.remove_prefix(used);
    }
    if (rest.find_first_not_of(" \t\r\n,") != std::string_view::npos || !(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return SvgSize{v[2], v[3]};
}

std::optional<std::string> filter_in(std::string_view svg) {
    // A filter element, a filter attribute or a CSS filter property, in any case.
    std::string lower(svg);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t at = lower.find("filter"); at != std::string::npos; at = lower.find("filter", at + 1)) {
        if (at > 0 && lower[at - 1] == '<') return "<filter>";
        std::size_t after = at + 6;
        while (after < lower.size() && std::isspace(static_cast<unsigned char>(lower[after]))) ++after;
        const bool word_start = at == 0 || !(std::isalnum(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '-');
        if (word_start && after < lower.size() && (lower[after] == '=' || lower[after] == ':')) return "a filter property";
    }
    return std::nullopt;
}

}  // namespace tinsel
