// The web build's SVG sizes: the browser draws the art itself, so only the intrinsic size is
// read here, from the root element's width and height (or, lacking those, its viewBox).
#include "platform/media/svg.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tinsel {
namespace {

/// The value of attribute `name` inside the tag text, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && tag[q] == ' ') ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                const size_t end = tag.find(tag[q], q + 1);
                if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
            }
        }
        at += name.size();
    }
    return {};
}

/// A length in px (plain or "px"); 0 for a missing, relative or unknown unit.
double length(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    const std::string unit(end);
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 4.0 / 3.0;
    return 0;
}

}  // namespace

std::optional<SvgSize> svg_size(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const size_t open = doc.find("<svg");
    const size_t close = open == std::string::npos ? open : doc.find('>', open);
    if (close == std::string::npos) {
        if (error) *error = file.string() + ": not an SVG";
        return std::nullopt;
    }
    const std::string tag = doc.substr(open, close - open);
    SvgSize size{length(attribute(tag, "width")), length(attribute(tag, "height"))};
    if (size.width <= 0 || size.height <= 0) {
        std::istringstream box(attribute(tag, "viewBox"));
        double x = 0, y = 0, w = 0, h = 0;
        char comma;
        std::string all = box.str();
        for (auto& c : all)
            if (c == ',') c = ' ';
        std::istringstream nums(all);
        (void)comma;
        if (nums >> x >> y >> w >> h && w > 0 && h > 0) {
            if (size.width <= 0 && size.height <= 0) size = {w, h};
            else if (size.width <= 0) size.width = size.height * w / h;
            else size.height = size.width * h / w;
        }
    }
    if (size.width <= 0 || size.height <= 0) {
        if (error) *error = file.string() + ": no size";
        return std::nullopt;
    }
    return size;
}

}  // namespace tinsel
