#pragma once
#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tinsel {

/// One value of a JsonDoc, as nlohmann's tree would hold it: the same kinds (a whole number
/// is unsigned unless negative), an object's members sorted by key with a repeated key
/// keeping its last value.
/// Plain data: `JsonNode{}` is a null.
struct JsonNode {
    enum class Kind : std::uint8_t { null, boolean, integer, unsigned_, floating, string, array, object };
    Kind kind;
    bool boolean;
    std::uint32_t count;              ///< items or members
    std::uint32_t first;              ///< where they start in the document's list
    const JsonNode* const* items;     ///< items, or members in key order
    std::string_view key;             ///< the member name it sits under in an object
    std::string_view text;            ///< a string's value
    union {
        std::int64_t integer;
        std::uint64_t unsigned_;
        double floating;
    } number;

    bool is_null() const { return kind == Kind::null; }
    bool is_boolean() const { return kind == Kind::boolean; }
    bool is_number() const { return kind == Kind::integer || kind == Kind::unsigned_ || kind == Kind::floating; }
    bool is_number_float() const { return kind == Kind::floating; }
    bool is_string() const { return kind == Kind::string; }
    bool is_array() const { return kind == Kind::array; }
    bool is_object() const { return kind == Kind::object; }
    bool is_structured() const { return is_array() || is_object(); }
    /// As nlohmann's size(): items or members, 0 for null, 1 for anything else.
    std::size_t size() const { return is_structured() ? count : is_null() ? 0 : 1; }
    bool empty() const { return size() == 0; }
    /// The number as a double (as `get<double>()`); 0 for anything else.
    double as_double() const;
    const JsonNode& operator[](std::size_t i) const { return *items[i]; }
    const JsonNode* const* begin() const { return items; }
    const JsonNode* const* end() const { return items + (is_structured() ? count : 0); }
    /// An object's member, or nullptr.
    const JsonNode* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// The same value as nlohmann's tree.
    nlohmann::json to_json() const;
};

/// A JSON document in one flat table, read without building nlohmann's tree: what the scene
/// reader walks. It neither moves nor copies (its nodes point into it).
class JsonDoc {
public:
    JsonDoc() = default;
    JsonDoc(const JsonDoc&) = delete;
    JsonDoc& operator=(const JsonDoc&) = delete;

    /// Reads `text` as `nlohmann::json::parse(text)` would — the same values of the same
    /// kinds, the same error thrown — quicker on the files the game ships: plain text, strings
    /// without escapes, short numbers. Anything else (escapes, non-ASCII, long numbers) is
    /// handed to nlohmann a token at a time, and a text it cannot read, or would read otherwise
    /// (a byte-order mark, nesting past 256), is parsed again by nlohmann whole, which then
    /// answers (its error, or its tree, viewed).
    void read(std::string text);
    /// Views nlohmann's tree `j`, which must outlive the document (any depth).
    void view(const nlohmann::json& j);
    const JsonNode& root() const { return blocks_.front()[0]; }

private:
    friend class DocReader;
    friend nlohmann::json parse_json(std::string_view text);
    // Nodes live in blocks that never move, each smaller than what malloc maps afresh from the
    // system, so a load reuses heap pages instead of faulting in new ones.
    static constexpr std::size_t block = 256;
    JsonNode& node(std::size_t i) { return blocks_[i / block][i % block]; }
    std::uint32_t add_node();
    void clear();
    void link();

    std::string text_;
    std::vector<std::unique_ptr<JsonNode[]>> blocks_;
    std::size_t nodes_ = 0;
    std::vector<std::uint32_t> kids_;
    std::vector<const JsonNode*> links_;
    std::forward_list<std::string> strings_;  // strings nlohmann decoded (escapes, non-ASCII)
    std::optional<nlohmann::json> whole_;  // nlohmann's tree, when it read the text
};

/// `nlohmann::json::parse(text)` with the same result (JsonDoc::read, made a tree).
nlohmann::json parse_json(std::string_view text);

}  // namespace tinsel
