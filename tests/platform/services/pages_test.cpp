/*
 * Checks how page addresses get from a JSON file into PageAddresses, and which of them may be
 * opened. The fixture writes a pages.json into a temporary directory, load reads it with a log,
 * and the tests compare the resulting addresses and log entries with a default-built object. One
 * table of addresses drives both the loading test and the SdlPageOpener test, so the two are held
 * to the same rule. File faults are expected as warnings, refused addresses as errors.
 */
#include "platform/services/pages.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/sdl/page_opener.h"
#include "platform/services/log.h"

namespace tinsel {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the directory and the log start out empty
// every time.
class PageAddressesFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's inside this buffer, so the string must be writable and the
        // directory's name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "tinsel-pages-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log.set_quiet(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone loads it. A second write replaces the first text.
        std::ofstream(dir / "pages.json") << text;
        return dir / "pages.json";
    }
    // Compares with a freshly built object and not with literals, so it holds whatever the
    // built-in addresses are.
    void expect_defaults(const PageAddresses& pages) {
        PageAddresses built_in;
        for (const char* name : {"store", "developer", "privacy"})
            EXPECT_EQ(pages.get(name), built_in.get(name));
    }

    fs::path dir;
    Log log;
};

TEST_F(PageAddressesFile, NoPageHasAnAddressBeforeOneIsConfigured) {
    PageAddresses pages;
    for (const char* name : {"store", "developer", "privacy", "homepage"}) EXPECT_EQ(pages.get(name), "") << name;
}

TEST_F(PageAddressesFile, FileOverridesTheNamedAddresses) {
    PageAddresses pages;
    pages.load(write(R"({"store": "https://a.example/s", "privacy": "https://a.example/p"})"), log);
    EXPECT_EQ(pages.get("store"), "https://a.example/s");
    EXPECT_EQ(pages.get("privacy"), "https://a.example/p");
    // The file leaves "developer" out, so its built-in address stays.
    EXPECT_EQ(pages.get("developer"), PageAddresses().get("developer"));
    EXPECT_EQ(pages.get("nope"), "");
    EXPECT_TRUE(log.entries().empty());
}

// The shipped file names every page, and each is a real address or none (no placeholder): a
// page with none has no button. An empty address clears one set before, without a warning.
TEST_F(PageAddressesFile, ShippedConfigNamesEveryPageWithARealAddressOrNone) {
    PageAddresses pages;
    pages.load(fs::path(TINSEL_SOURCE_DIR) / "content" / "pages.json", log);
    EXPECT_TRUE(log.entries().empty());
    for (const char* name : {"store", "developer", "privacy"}) {
        const std::string a = pages.get(name);
        EXPECT_TRUE(a.empty() || (a.starts_with("https://") && a.find(".example") == std::string::npos)) << a;
    }
    // Needs an address set beforehand, or the empty one in the file would have nothing to clear.
    PageAddresses set;
    ASSERT_TRUE(set.set("store", "https://a.example/s"));
    set.load(write(R"({"store": ""})"), log);
    EXPECT_EQ(set.get("store"), "");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PageAddressesFile, BadFilesKeepTheDefaultsAndWarn) {
    // The malformed text breaks off after a complete "store" pair, and even that pair must not be
    // taken over.
    const std::pair<const char*, const char*> bad[] = {
        {"malformed", R"({"store": "https://a.example/s", )"},
        {"not an object", R"(["https://a.example/s"])"},
        {"wrong types", R"({"store": 5, "developer": null, "privacy": []})"},
        {"empty", ""},
    };
    for (const auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        // Hides the fixture's log, so a warning from one case cannot satisfy the check of the
        // next.
        Log log;
        log.set_quiet(true);
        PageAddresses pages;
        pages.load(write(text), log);
        expect_defaults(pages);
        ASSERT_FALSE(log.entries().empty());
        EXPECT_EQ(log.entries().back().level, Log::Level::Warn);
        EXPECT_EQ(log.error_count(), 0);
    }
}

TEST_F(PageAddressesFile, MissingFileKeepsTheDefaultsAndWarns) {
    PageAddresses pages;
    pages.load(dir / "absent.json", log);
    expect_defaults(pages);
    EXPECT_TRUE(log.contains("absent.json"));
}

TEST_F(PageAddressesFile, MisspeltPageNameIsReportedNotAdded) {
    PageAddresses pages;
    pages.load(write(R"({"privicy": "https://a.example/p"})"), log);
    // An unknown name reads as empty anyway, so the log line is what tells the maintainer of the
    // file about the typing error.
    EXPECT_EQ(pages.get("privicy"), "");
    EXPECT_TRUE(log.contains("privicy"));
    expect_defaults(pages);
}

// The address is a std::string because one case holds a null character, where a C string would
// end.
struct AddressCase {
    std::string address;
    bool opened;
};

const std::vector<AddressCase>& address_cases() {
    static const std::vector<AddressCase> cases = {
        {"https://tinsel.example/store", true},
        {"http://tinsel.example/p?x=1&y=2#top", true},
        {"HTTPS://Tinsel.Example/", true},
        {"https://tinsel.example:8443/a%20b", true},
        {"file:///etc/passwd", false},
        {"FILE:///home/kid/.ssh/id_rsa", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"-oProxyCommand=touch /tmp/pwned", false},
        {"--help", false},
        {"mailto:kid@example.com", false},
        {"ftp://tinsel.example/x", false},
        {"smb://host/share", false},
        {"steam://run/1", false},
        {"/usr/bin/xcalc", false},
        {"tinsel.example/store", false},
        {"//tinsel.example/store", false},
        {"httpsx://tinsel.example", false},
        {"https:", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"http://?q", false},
        {" https://tinsel.example/", false},
        {"https://tinsel.example/ --new-window", false},
        {"https://tinsel.example/\n-x", false},
        {std::string("https://tinsel.example/\0file:", 29), false},
        {"https://tinsel.example/" + std::string(3000, 'a'), false},
        {"https://tinsel.example/caf\u00e9", true},               // a letter past ASCII is a letter
        {"https://tinsel.example/\u00a0--new-window", false},     // no-break space
        {"https://tinsel.example\u200b.evil.example/", false},    // zero-width space
        {"https://tinsel.example/\u202egpj.exe", false},          // right-to-left override
        {"https://tinsel.example/\u3000x", false},                // ideographic space
        {"https://tinsel.example/\u0085x", false},                // a C1 control (next line)
        {"https://tinsel.example/\ufeff", false},                 // byte order mark
    };
    return cases;
}

TEST_F(PageAddressesFile, OnlyWebAddressesAreTakenFromTheFileTheRestAreRefusedWithAnError) {
    for (const AddressCase& c : address_cases()) {
        // Some addresses hold control characters or a null, so the trace shows a printable form.
        SCOPED_TRACE(printable_address(c.address));
        EXPECT_EQ(web_address_problem(c.address).empty(), c.opened);
        Log log;
        log.set_quiet(true);
        PageAddresses pages;
        // Going through dump escapes quotes, line breaks and the null, so the file is valid JSON
        // and the address reaches load unchanged.
        pages.load(write(nlohmann::json({{"store", c.address}}).dump()), log);
        EXPECT_EQ(pages.get("store"), c.opened ? c.address : PageAddresses().get("store"));
        EXPECT_EQ(log.error_count(), c.opened ? 0 : 1);
        if (!c.opened) {
            EXPECT_TRUE(log.contains("\"store\"") && log.contains("refused")) << log.entries().back().text;
            // The longest address has 3023 characters, so the message has to shorten it.
            EXPECT_LT(log.entries().back().text.size(), 400u);
        }
        // The direct call must judge as the file does; "developer" is used because the load above
        // touched only "store".
        EXPECT_EQ(pages.set("developer", c.address), c.opened);
        EXPECT_EQ(pages.get("developer"), c.opened ? c.address : PageAddresses().get("developer"));
    }
}

TEST(SdlPageOpener, RefusesEveryAddressThatIsNotAWebAddressBeforeTheSystemSeesIt) {
    // Only refused ones are tried: an accepted one would open a real browser.
    for (const AddressCase& c : address_cases()) {
        if (c.opened) continue;
        SCOPED_TRACE(printable_address(c.address));
        Log log;
        log.set_quiet(true);
        SdlPageOpener opener(&log);
        opener.open(c.address);
        // The count shows that nothing was passed on; the single error shows that the refusal was
        // not silent.
        EXPECT_EQ(opener.opened_count(), 0);
        EXPECT_EQ(log.error_count(), 1);
        EXPECT_TRUE(log.contains("refused to open"));
    }
}

}  // namespace
}  // namespace tinsel
