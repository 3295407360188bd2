/*
 * Fills JsonDoc's flat table of nodes from JSON text or from an nlohmann tree, and turns the table
 * back into a tree. JsonDoc::read lets DocReader try first; if that refuses, nlohmann parses the
 * whole text and view() copies its tree's shape into the same table. Both routes note children as
 * indices in kids_, and link() at the end turns these into pointers, so find(), iteration and
 * to_json() work only after it has run. Keys and strings are views into text_, strings_ or the
 * nlohmann tree and last no longer than those do.
 */
#include "platform/content/json_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace tinsel {

using nlohmann::json;
using Kind = JsonNode::Kind;

namespace {

// The unsigned test comes first because nlohmann's is_number_integer() is true for unsigned values
// too; the other way round, 5 would get the kind integer.
void set_number(JsonNode& n, const json& v) {
    if (v.is_number_unsigned()) {
        n.kind = Kind::unsigned_;
        n.number.unsigned_ = v.get<std::uint64_t>();
    } else if (v.is_number_integer()) {
        n.kind = Kind::integer;
        n.number.integer = v.get<std::int64_t>();
    } else {
        n.kind = Kind::floating;
        n.number.floating = v.get<double>();
    }
}

// Sorts an object's members by key as nlohmann's map has them; of a repeated key only the
// last stays, as nlohmann's own parser keeps it. Members are few: insertion sort (stable).
template <class Key>
std::size_t sort_members(std::uint32_t* first, std::uint32_t* last, Key key) {
    if (first == last) return 0;  // no members (and maybe no list yet)
    for (auto* i = first + 1; i < last; ++i)
        for (auto* j = i; j > first && key(*j) < key(*(j - 1)); --j) std::swap(*j, *(j - 1));
    auto* out = first;
    for (auto* i = first; i < last; ++i) {
        // In a run of equal keys only the last is copied, and as the sort is stable that is the
        // last in the text. Members b, a=1, a=2 sort to a=1, a=2, b and leave a=2, b, with 2
        // returned.
        if (i + 1 < last && key(*(i + 1)) == key(*i)) continue;
        *out++ = *i;
    }
    return static_cast<std::size_t>(out - first);
}

}  // namespace

// Reads strict JSON into the document's table. Every answer is either nlohmann's own (a token
// it parsed) or one it would give: a number by the exact fast path (at most 15 digits times a
// power of ten up to 1e22, both exact doubles, so one rounding, as strtod's), a string viewed
// as it stands. It refuses (returns false) wherever it is unsure, and the caller asks nlohmann.
class DocReader {
public:
    DocReader(JsonDoc& doc, std::string_view text) : d_(doc), p_(text.data()), end_(text.data() + text.size()) {}

    bool document() {
        // nlohmann skips a byte-order mark; leave such files to it.
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        skip();
        std::uint32_t root = 0;
        // A container makes its own node before it reads its children, so the root is node 0,
        // which JsonDoc::root() relies on.
        if (!value(root, 0)) return false;
        skip();
        return p_ == end_;
    }

private:
    // Bounds the recursion through value(), object() and array(). The outermost container has
    // depth 1, so 256 nested containers are read and the 257th is refused.
    static constexpr int deepest = 256;

    JsonDoc& d_;
    const char* p_;
    const char* end_;
    std::vector<std::uint32_t> open_;  // members or items of the containers being read

    void skip() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool at(char c) const { return p_ != end_ && *p_ == c; }
    // Node references do not last: the table grows as it is read.
    JsonNode& node(std::uint32_t i) { return d_.node(i); }
    std::uint32_t make(Kind kind) {
        const std::uint32_t i = d_.add_node();
        node(i).kind = kind;
        return i;
    }

    // Expects blanks to be skipped already and leaves p_ just past the value. After a false, p_
    // and the nodes made so far mean nothing, so each caller passes the refusal straight up.
    bool value(std::uint32_t& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string_view s;
                if (!string(s)) return false;
                out = make(Kind::string);
                node(out).text = s;
                return true;
            }
            case 't': return word("true", out, Kind::boolean, true);
            case 'f': return word("false", out, Kind::boolean, false);
            case 'n': return word("null", out, Kind::null, false);
            default: return number(out);
        }
    }

    bool word(std::string_view w, std::uint32_t& out, Kind kind, bool b) {
        // The length is compared first so that the view cannot reach past the end. Only a prefix
        // is matched: "truex" passes here and is refused by the caller, which finds an x where a
        // comma, a bracket or the end must be.
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        out = make(kind);
        node(out).boolean = b;
        return true;
    }

    // Ends a container whose members or items are open_[from..].
    void close(std::uint32_t container, std::size_t from, bool members) {
        // One stack serves every nesting level, and an inner container takes its items off before
        // the outer one pushes it, so each container's children lie side by side in kids_. For [1,
        // [2, 3]] the inner list closes first with first 0 and count 2, then the outer one with
        // first 2 and count 2.
        std::size_t n = open_.size() - from;
        if (members)
            n = sort_members(open_.data() + from, open_.data() + open_.size(),
                             [&](std::uint32_t i) { return d_.node(i).key; });
        JsonNode& c = node(container);
        c.first = static_cast<std::uint32_t>(d_.kids_.size());
        c.count = static_cast<std::uint32_t>(n);
        d_.kids_.insert(d_.kids_.end(), open_.begin() + static_cast<std::ptrdiff_t>(from),
                        open_.begin() + static_cast<std::ptrdiff_t>(from + n));
        // Also drops the repeated members that sort_members left behind position n; their nodes
        // stay in the table, but no container lists them.
        open_.resize(from);
    }

    bool object(std::uint32_t& out, int depth) {
        if (depth > deepest) return false;
        ++p_;
        out = make(Kind::object);
        const std::size_t from = open_.size();
        skip();
        if (at('}')) {
            ++p_;
            close(out, from, true);
            return true;
        }
        for (;;) {
            std::string_view key;
            // Reached again after each comma, so a trailing comma as in {"a": 1,} is refused here.
            if (!at('"') || !string(key)) return false;
            skip();
            if (!at(':')) return false;
            ++p_;
            skip();
            std::uint32_t member = 0;
            if (!value(member, depth)) return false;
            node(member).key = key;
            open_.push_back(member);
            skip();
            if (at(',')) {
                ++p_;
                skip();
                continue;
            }
            if (!at('}')) return false;
            ++p_;
            close(out, from, true);
            return true;
        }
    }

    bool array(std::uint32_t& out, int depth) {
        if (depth > deepest) return false;
        ++p_;
        out = make(Kind::array);
        const std::size_t from = open_.size();
        skip();
        if (at(']')) {
            ++p_;
            close(out, from, false);
            return true;
        }
        for (;;) {
            std::uint32_t item = 0;
            // After a trailing comma, as in [1,], value() meets the bracket, hands it to number()
            // and gets a refusal.
            if (!value(item, depth)) return false;
            open_.push_back(item);
            skip();
            if (at(',')) {
                ++p_;
                skip();
                continue;
            }
            if (!at(']')) return false;
            ++p_;
            close(out, from, false);
            return true;
        }
    }

    // At the opening quote. Plain ASCII is viewed in the text; an escape or a byte past ASCII
    // sends the whole string token to nlohmann (it checks escapes and UTF-8).
    bool string(std::string_view& out) {
        const char* open = p_++;
        const char* from = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(from, static_cast<std::size_t>(p_ - from));
                ++p_;
                return true;
            }
            if (c == '\\' || c >= 0x80) return string_token(open, out);
            // JSON forbids raw control characters in a string, so a line break or tab here makes
            // the reader give up, and nlohmann then reports the error.
            if (c < 0x20) return false;
            ++p_;
        }
        return false;
    }

    // Goes on from the first escape or non-ASCII byte to the closing quote, stepping over a
    // backslash together with the byte after it, so that an escaped quote does not end the token.
    // The parse starts from the opening quote, as nlohmann needs a complete JSON string.
    bool string_token(const char* open, std::string_view& out) {
        while (p_ != end_ && *p_ != '"') p_ += *p_ == '\\' && end_ - p_ > 1 ? 2 : 1;
        if (p_ == end_) return false;
        ++p_;
        // With exceptions off, a bad escape or broken UTF-8 gives a discarded value, which fails
        // the string test below.
        json v = json::parse(open, p_, nullptr, false);
        if (!v.is_string()) return false;
        // A list keeps earlier strings where they are as more are added; in a vector, growth would
        // move them and break the views that nodes hold.
        out = d_.strings_.emplace_front(std::move(v.get_ref<std::string&>()));
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's number grammar; whole numbers of up to 18 digits and short decimals are made here,
    // the rest by nlohmann from the token.
    bool number(std::uint32_t& out) {
        const char* from = p_;
        const bool negative = at('-');
        if (negative) ++p_;
        std::uint64_t mantissa = 0;
        int digits = 0;       // significant digits taken into the mantissa
        bool long_ = false;   // more than fit the fast paths
        int exponent = 0;     // of ten, from the fraction's digits and the exponent part
        // Leading zeros are not counted as digits. In 0.05 the zero after the point only lowers
        // the exponent to -1, then the 5 makes the mantissa 5 and the exponent -2. After 18 digits
        // the mantissa stops growing, so it cannot overflow.
        auto take = [&](char c) {
            if (digits == 0 && c == '0') return;
            if (++digits > 18) long_ = true;
            else mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        };
        // A leading zero stands alone: 012 ends after the 0, and the caller refuses the 1 that
        // follows.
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
                // Digits past this bound are stepped over but not added, so e stays below a
                // million and cannot overflow.
                if (e < 100000) e = e * 10 + (*p_ - '0');
                ++p_;
            }
            // In 1.25e3 the fraction gave -2, so the sum is 1 and the value is 125 * 10 = 1250.
            exponent += minus ? -e : e;
        }
        if (whole && !long_) {
            // The sign picks the kind, as in nlohmann: 0 is unsigned, while -0 is an integer 0. At
            // most 18 digits fit a signed 64-bit integer, so the negation cannot overflow.
            if (negative) {
                out = make(Kind::integer);
                node(out).number.integer = -static_cast<std::int64_t>(mantissa);
            } else {
                out = make(Kind::unsigned_);
                node(out).number.unsigned_ = mantissa;
            }
            return true;
        }
        static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (!whole && digits <= 15 && exponent >= -22 && exponent <= 22) {
            double x = static_cast<double>(mantissa);
            // Divides for a negative exponent instead of multiplying by 0.01 and the like, which
            // are not exact doubles and would bring a second rounding.
            x = exponent < 0 ? x / tens[-exponent] : x * tens[exponent];
            out = make(Kind::floating);
            // Negating the double, not the mantissa, keeps the sign of -0.0.
            node(out).number.floating = negative ? -x : x;
            return true;
        }
        // Long whole numbers and decimals outside the fast range end here. One too large for a
        // double, such as 1e400, comes back discarded, so the reader refuses and the parse of the
        // whole text throws.
        json v = json::parse(from, p_, nullptr, false);
        if (!v.is_number()) return false;
        out = make(Kind::null);
        set_number(node(out), v);
        return true;
    }
};

double JsonNode::as_double() const {
    switch (kind) {
        case Kind::integer: return static_cast<double>(number.integer);
        case Kind::unsigned_: return static_cast<double>(number.unsigned_);
        case Kind::floating: return number.floating;
        default: return 0;
    }
}

// A binary search, which holds because members are in byte order of their keys on both routes:
// from sort_members, or from the order of nlohmann's map.
const JsonNode* JsonNode::find(std::string_view name) const {
    if (!is_object()) return nullptr;
    auto it = std::lower_bound(begin(), end(), name, [](const JsonNode* n, std::string_view k) { return n->key < k; });
    return it != end() && (*it)->key == name ? *it : nullptr;
}

json JsonNode::to_json() const {
    switch (kind) {
        case Kind::null: return nullptr;
        case Kind::boolean: return boolean;
        case Kind::integer: return number.integer;
        case Kind::unsigned_: return number.unsigned_;
        case Kind::floating: return number.floating;
        case Kind::string: return std::string(text);
        case Kind::array: {
            json out = json::array();
            auto& items_out = out.get_ref<json::array_t&>();
            items_out.reserve(count);
            for (const JsonNode* n : *this) items_out.push_back(n->to_json());
            return out;
        }
        case Kind::object: {
            json out = json::object();
            auto& members = out.get_ref<json::object_t&>();
            // Members come in key order without repeats, so each one belongs at the end and the
            // hint spares a search.
            for (const JsonNode* n : *this) members.emplace_hint(members.end(), std::string(n->key), n->to_json());
            return out;
        }
    }
    return nullptr;
}

std::uint32_t JsonDoc::add_node() {
    // Blocks outlive clear(), so a new one is needed only when all are full: node 256 opens the
    // second block.
    if (nodes_ == blocks_.size() * block) blocks_.push_back(std::make_unique_for_overwrite<JsonNode[]>(block));
    // New blocks are uninitialised and reused ones hold an earlier document's values, so every
    // node is blanked as it is handed out.
    node(nodes_) = JsonNode{};
    return static_cast<std::uint32_t>(nodes_++);
}

// Keeps the blocks for the next document. It must leave whole_ alone, because view() calls this
// while about to walk the tree held there.
void JsonDoc::clear() {
    nodes_ = 0;
    kids_.clear();
    strings_.clear();
}

// Runs once kids_ is complete: links_ gets its final size before any node points into it, since
// growing it later could move the array.
void JsonDoc::link() {
    links_.resize(kids_.size());
    for (std::size_t i = 0; i < kids_.size(); ++i) links_[i] = &node(kids_[i]);
    for (std::size_t i = 0; i < nodes_; ++i)
        if (JsonNode& n = node(i); n.is_structured()) n.items = links_.data() + n.first;
}

void JsonDoc::read(std::string text) {
    // Stored before reading, because nodes view this member's characters and not the argument's.
    text_ = std::move(text);
    clear();
    whole_.reset();
    if (DocReader(*this, text_).document()) {
        link();
        return;
    }
    // Malformed text throws from here, with the error's position counted over the whole text.
    // Otherwise view() first clears the nodes of the abandoned attempt.
    whole_ = json::parse(text_.data(), text_.data() + text_.size());
    view(*whole_);
}

void JsonDoc::view(const json& j) {
    clear();
    // Breadth first, without recursion: each value's members or items are made together.
    std::vector<const json*> of;
    add_node();
    of.push_back(&j);
    // Entry i of the queue belongs to node i, as both are always added together. For {"a": [1],
    // "b": 2} the nodes are root, a, b, 1; the root's children start at 0 in kids_ and a's at 2.
    // The loop goes by index because the queue grows under it.
    for (std::size_t i = 0; i < of.size(); ++i) {
        const json& v = *of[i];
        JsonNode& n = node(i);
        if (v.is_null()) n.kind = Kind::null;
        else if (v.is_boolean()) {
            n.kind = Kind::boolean;
            n.boolean = v.get<bool>();
        } else if (v.is_number()) set_number(n, v);
        else if (v.is_string()) {
            n.kind = Kind::string;
            n.text = v.get_ref<const std::string&>();
        } else if (v.is_structured()) {
            n.kind = v.is_object() ? Kind::object : Kind::array;
            n.first = static_cast<std::uint32_t>(kids_.size());
            n.count = static_cast<std::uint32_t>(v.size());
            for (auto it = v.cbegin(); it != v.cend(); ++it) {
                const std::uint32_t kid = add_node();
                kids_.push_back(kid);
                // Asked only for objects, since key() throws on an array's iterator.
                if (v.is_object()) node(kid).key = it.key();
                of.push_back(&*it);
            }
        }
        // binary values are not read from text; they stay null
    }
    link();
}

json parse_json(std::string_view text) {
    JsonDoc doc;
    doc.read(std::string(text));
    // Handing over nlohmann's tree saves a rebuild and keeps the recursive to_json() to tables at
    // most 256 containers deep.
    if (doc.whole_) return std::move(*doc.whole_);
    return doc.root().to_json();
}

}  // namespace tinsel
