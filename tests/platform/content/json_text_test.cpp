// The quick JSON reader against nlohmann's own parser: the same tree, kind for kind, and the
// same error, over every file the game ships and over the texts where they could part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "json_same.h"
#include "platform/content/json_text.h"

using nlohmann::json;
using tinsel::parse_json;

namespace {

// Both parsers on one text: the same tree, or the same error message.
::testing::AssertionResult agree(const std::string& text) {
    std::string theirs_error, ours_error;
    json theirs, ours;
    try {
        theirs = json::parse(text);
    } catch (const std::exception& e) {
        theirs_error = e.what();
    }
    try {
        ours = parse_json(text);
    } catch (const std::exception& e) {
        ours_error = e.what();
    }
    if (theirs_error != ours_error)
        return ::testing::AssertionFailure() << "on " << text.substr(0, 200) << ": \"" << theirs_error << "\" vs \"" << ours_error << "\"";
    if (!theirs_error.empty()) return ::testing::AssertionSuccess();
    if (auto d = tinsel::testing::json_difference(theirs, ours); !d.empty())
        return ::testing::AssertionFailure() << d << " on " << text.substr(0, 200);
    // The document viewing nlohmann's tree (`tinsel check`'s way in) holds the same values.
    tinsel::JsonDoc viewed;
    viewed.view(theirs);
    if (auto d = tinsel::testing::json_difference(theirs, viewed.root().to_json()); !d.empty())
        return ::testing::AssertionFailure() << "viewed: " << d << " on " << text.substr(0, 200);
    return ::testing::AssertionSuccess();
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(JsonText, ReadsEveryShippedFileAsNlohmannDoes) {
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(TINSEL_SOURCE_DIR) / "content")) {
        if (e.path().extension() != ".json") continue;
        EXPECT_TRUE(agree(read(e.path()))) << e.path();
        ++files;
    }
    EXPECT_GT(files, 40);
}

TEST(JsonText, NumbersStringsAndOddFilesComeOutAsNlohmannReadsThem) {
    const char* texts[] = {
        // numbers: kinds, signs, the fast path's edges and past them
        "0", "-0", "-0.0", "0.0", "-0e0", "1e0", "1E+2", "1e-2", "0.1", "0.30000000000000004", "123456789012345",
        "1234567890123456", "0.1234567890123456789", "1e22", "1e23", "1e-22", "1e-23", "9007199254740993.0",
        "999999999999999999", "-999999999999999999", "9999999999999999999", "18446744073709551615",
        "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "1e308", "1e309", "-1e400", "1e-400",
        "4.9e-324", "2.2250738585072014e-308", "0e99999999", "[1.5, -2.25, 3e5, 7]", "00", "01", "-", "1.", ".5",
        "1e", "1e+", "+1", "1.5.3", "--1", "1x", "0x10", "Infinity", "NaN",
        // strings: escapes, unicode, raw control characters, unfinished
        R"("plain")", R"("tab\there")", R"("quote \" and \\ and \/")", R"("\u00e9\u20ac\ud83c\udf84")",
        "\"caf\xc3\xa9\"", "\"bad \xff byte\"", "\"bad \xc3 cut\"", R"("\ud800 lone")", R"("\x")", R"("\u12")",
        "\"line\nbreak\"", "\"unfinished", "\"ends in a backslash\\", R"({"k\u0065y": 1, "key": 2})",
        // structure
        "{}", "[]", " \t\r\n{ \"a\" : [ ] } \n", "{\"a\":1,}", "[1,]", "[1 2]", "{\"a\" 1}", "{1: 2}", "{\"a\":1}}",
        "[", "]", "", "   ", "true", "false", "null", "tru", "nul", "truex", "[true,false,null]",
        R"({"b": 1, "a": 2, "b": 3})", R"({"a": {"x": 1}, "a": [2]})", "\xef\xbb\xbf{\"bom\": 1}", "\xef\xbb{}",
        "/* comment */ {}", "{} // trailing", "{} {}",
    };
    for (const char* t : texts) EXPECT_TRUE(agree(t));
    // A NUL byte ends nlohmann's input; nesting past the quick reader's depth goes to nlohmann.
    EXPECT_TRUE(agree(std::string("{\"a\": 1}\0 junk", 14)));
    EXPECT_TRUE(agree(std::string("[1, \0]", 6)));
    EXPECT_TRUE(agree(std::string(300, '[') + std::string(300, ']')));
    EXPECT_TRUE(agree(std::string(300, '[') + std::string(299, ']')));
}

// Members are found by key in nlohmann's order; a repeated key keeps its last value.
TEST(JsonText, DocumentMembersAreSortedAndFoundByKey) {
    tinsel::JsonDoc doc;
    doc.read(R"({"b": 1, "a": [true, null], "b": "last", "c": {}, "": -2})");
    const tinsel::JsonNode& root = doc.root();
    ASSERT_EQ(root.size(), 4u);
    std::string keys;
    for (const tinsel::JsonNode* m : root) keys += "<" + std::string(m->key) + ">";
    EXPECT_EQ(keys, "<><a><b><c>");
    ASSERT_NE(root.find("b"), nullptr);
    EXPECT_EQ(root.find("b")->text, "last");
    EXPECT_EQ(root.find("")->as_double(), -2);
    EXPECT_EQ(root.find("a")->size(), 2u);
    EXPECT_EQ(root.find("d"), nullptr);
    EXPECT_EQ(root.find("a")->find("x"), nullptr);  // not an object
}

// Broken copies of a real scene file: each byte flip, cut or insertion gets the same answer.
TEST(JsonText, BrokenCopiesOfASceneGetNlohmannsAnswer) {
    const std::string spa = read(std::filesystem::path(TINSEL_SOURCE_DIR) / "content/scenes/Spa.json");
    const std::string head = spa.substr(0, 3000) + "]}";
    std::mt19937 random(7);
    const char bytes[] = "{}[]\":,.-+eE0123456789 \\\n\x01\xc3\xa9tfn";
    for (int i = 0; i < 600; ++i) {
        std::string t = head;
        const std::size_t at = random() % t.size();
        switch (random() % 3) {
            case 0: t[at] = bytes[random() % (sizeof bytes - 1)]; break;
            case 1: t.erase(at, 1 + random() % 8); break;
            default: t.insert(at, 1, bytes[random() % (sizeof bytes - 1)]); break;
        }
        ASSERT_TRUE(agree(t)) << "copy " << i;
    }
}
