#pragma once
// Two JSON trees equal kind for kind (json's == counts 1, 1u and 1.0 as one value); floats
// are compared by their bits, so -0.0 is not 0.0. Empty when they are, else where they part.
#include <bit>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tinsel::testing {

inline std::string json_difference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "$") {
    if (a.type() != b.type()) return at + ": " + a.type_name() + " vs " + b.type_name();
    if (a.is_number_float()) {
        if (std::bit_cast<std::uint64_t>(a.get<double>()) != std::bit_cast<std::uint64_t>(b.get<double>()))
            return at + ": " + a.dump() + " vs " + b.dump();
    } else if (a.is_object()) {
        if (a.size() != b.size()) return at + ": object sizes";
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return at + ": key " + ia.key() + " vs " + ib.key();
            if (auto d = json_difference(*ia, *ib, at + "." + ia.key()); !d.empty()) return d;
        }
    } else if (a.is_array()) {
        if (a.size() != b.size()) return at + ": array sizes";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto d = json_difference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
    } else if (a != b) {
        return at + ": " + a.dump() + " vs " + b.dump();
    }
    return {};
}

}  // namespace tinsel::testing
