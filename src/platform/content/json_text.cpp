#include "platform/content/json_text.h"

#include <cstdint>
#include <string>

namespace tinsel {

namespace {

using nlohmann::json;

// Reads strict JSON into nlohmann's tree. Every answer is either nlohmann's own (a token it
// parsed) or one it would give: a number by the exact fast path (at most 15 digits times a power
// of ten up to 1e22, both exact doubles, so one rounding, as strtod's), a string copied as it
// stands. It refuses (returns false) wherever it is unsure, and the caller asks nlohmann.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool document(json& out) {
        // nlohmann skips a byte-order mark; leave such files to it.
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        skip();
        if (!value(out, 0)) return false;
        skip();
        return p_ == end_;
    }

private:
    static constexpr int deepest = 256;

    const char* p_;
    const char* end_;

    void skip() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool at(char c) const { return p_ != end_ && *p_ == c; }

    bool value(json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return word("true", out, json(true));
            case 'f': return word("false", out, json(false));
            case 'n': return word("null", out, json(nullptr));
            default: return number(out);
        }
    }

    bool word(std::string_view w, json& out, json v) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        out = std::move(v);
        return true;
    }

    bool object(json& out, int depth) {
        if (depth > deepest) return false;
        ++p_;
        out = json(json::value_t::object);
        auto& members = *out.get_ptr<json::object_t*>();
        skip();
        if (at('}')) {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            if (!at('"') || !string(key)) return false;
            skip();
            if (!at(':')) return false;
            ++p_;
            skip();
            // A repeated key keeps its last value, as nlohmann's own parser does.
            auto [it, fresh] = members.try_emplace(std::move(key));
            if (!fresh) it->second = nullptr;
            if (!value(it->second, depth)) return false;
            skip();
            if (at(',')) {
                ++p_;
                skip();
                continue;
            }
            if (!at('}')) return false;
            ++p_;
            return true;
        }
    }

    bool array(json& out, int depth) {
        if (depth > deepest) return false;
        ++p_;
        out = json(json::value_t::array);
        auto& items = *out.get_ptr<json::array_t*>();
        skip();
        if (at(']')) {
            ++p_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skip();
            if (at(',')) {
                ++p_;
                skip();
                continue;
            }
            if (!at(']')) return false;
            ++p_;
            return true;
        }
    }

    // At the opening quote. Plain ASCII is copied; an escape or a byte past ASCII sends the
    // whole string token to nlohmann (it checks escapes and UTF-8).
    bool string(std::string& out) {
        const char* open = p_++;
        const char* from = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.assign(from, p_);
                ++p_;
                return true;
            }
            if (c == '\\' || c >= 0x80) return string_token(open, out);
            if (c < 0x20) return false;
            ++p_;
        }
        return false;
    }

    bool string_token(const char* open, std::string& out) {
        while (p_ != end_ && *p_ != '"') p_ += *p_ == '\\' && end_ - p_ > 1 ? 2 : 1;
        if (p_ == end_) return false;
        ++p_;
        json v = json::parse(open, p_, nullptr, false);
        if (!v.is_string()) return false;
        out = std::move(v.get_ref<std::string&>());
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's number grammar; whole numbers of up to 18 digits and short decimals are made here,
    // the rest by nlohmann from the token.
    bool number(json& out) {
        const char* from = p_;
        const bool negative = at('-');
        if (negative) ++p_;
        std::uint64_t mantissa = 0;
        int digits = 0;       // significant digits taken into the mantissa
        bool long_ = false;   // more than fit the fast paths
        int exponent = 0;     // of ten, from the fraction's digits and the exponent part
        auto take = [&](char c) {
            if (digits == 0 && c == '0') return;
            if (++digits > 18) long_ = true;
            else mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        };
        if (at('0')) ++p_;
        else if (p_ != end_ && *p_ >= '1' && *p_ <= '9')
            while (p_ != end_ && digit(*p_)) take(*p_++);
        else return false;
        bool whole = true;
        if (at('.')) {
            whole = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) {
                take(*p_++);
                --exponent;
            }
        }
        if (at('e') || at('E')) {
            whole = false;
            ++p_;
            bool minus = false;
            if (at('+') || at('-')) minus = *p_++ == '-';
            if (p_ == end_ || !digit(*p_)) return false;
            int e = 0;
            while (p_ != end_ && digit(*p_)) {
                if (e < 100000) e = e * 10 + (*p_ - '0');
                ++p_;
            }
            exponent += minus ? -e : e;
        }
        if (whole && !long_) {
            if (negative) out = -static_cast<std::int64_t>(mantissa);
            else out = mantissa;
            return true;
        }
        static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (!whole && digits <= 15 && exponent >= -22 && exponent <= 22) {
            double x = static_cast<double>(mantissa);
            x = exponent < 0 ? x / tens[-exponent] : x * tens[exponent];
            out = negative ? -x : x;
            return true;
        }
        json v = json::parse(from, p_, nullptr, false);
        if (!v.is_number()) return false;
        out = std::move(v);
        return true;
    }
};

}  // namespace

json parse_json(std::string_view text) {
    json out;
    if (Reader(text).document(out)) return out;
    return json::parse(text.data(), text.data() + text.size());
}

}  // namespace tinsel
