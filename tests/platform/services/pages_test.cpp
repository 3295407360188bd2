#include "platform/services/pages.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/log.h"

namespace tinsel {
namespace {

namespace fs = std::filesystem;

class PageAddressesFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tinsel-pages-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log.set_quiet(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& text) {
        std::ofstream(dir / "pages.json") << text;
        return dir / "pages.json";
    }
    void expect_defaults(const PageAddresses& pages) {
        PageAddresses built_in;
        for (const char* name : {"store", "developer", "privacy"})
            EXPECT_EQ(pages.get(name), built_in.get(name));
    }

    fs::path dir;
    Log log;
};

TEST_F(PageAddressesFile, BuiltInAddressesAreThereBeforeAnyLoad) {
    PageAddresses pages;
    for (const char* name : {"store", "developer", "privacy"})
        EXPECT_TRUE(pages.get(name).starts_with("https://")) << name;
    EXPECT_EQ(pages.get("homepage"), "");
}

TEST_F(PageAddressesFile, FileOverridesTheNamedAddresses) {
    PageAddresses pages;
    pages.load(write(R"({"store": "https://a.example/s", "privacy": "https://a.example/p"})"), log);
    EXPECT_EQ(pages.get("store"), "https://a.example/s");
    EXPECT_EQ(pages.get("privacy"), "https://a.example/p");
    EXPECT_EQ(pages.get("developer"), PageAddresses().get("developer"));
    EXPECT_EQ(pages.get("nope"), "");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PageAddressesFile, ShippedConfigNamesEveryPage) {
    PageAddresses pages;
    pages.load(fs::path(TINSEL_SOURCE_DIR) / "content" / "pages.json", log);
    EXPECT_TRUE(log.entries().empty());
    for (const char* name : {"store", "developer", "privacy"})
        EXPECT_TRUE(pages.get(name).starts_with("https://")) << name;
}

TEST_F(PageAddressesFile, BadFilesKeepTheDefaultsAndWarn) {
    const std::pair<const char*, const char*> bad[] = {
        {"malformed", R"({"store": "https://a.example/s", )"},
        {"not an object", R"(["https://a.example/s"])"},
        {"wrong types", R"({"store": 5, "developer": null, "privacy": ""})"},
        {"empty", ""},
    };
    for (const auto& [what, text] : bad) {
        SCOPED_TRACE(what);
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
    EXPECT_EQ(pages.get("privicy"), "");
    EXPECT_TRUE(log.contains("privicy"));
    expect_defaults(pages);
}

}  // namespace
}  // namespace tinsel
