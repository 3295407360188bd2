#include "platform/media/svg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace tinsel {
namespace {

std::filesystem::path write_file(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / "tinsel_svg_test";
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    std::ofstream(path) << text;
    return path;
}

// A red 40x20 box on the left half, a half-transparent blue box on the right half.
const char* two_boxes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="20">
  <rect x="0" y="0" width="40" height="20" fill="#ff0000"/>
  <rect x="40" y="0" width="40" height="20" fill="#0000ff" fill-opacity="0.5"/>
</svg>)";

unsigned alpha(std::uint32_t p) { return p >> 24; }
unsigned red(std::uint32_t p) { return (p >> 16) & 0xff; }
unsigned green(std::uint32_t p) { return (p >> 8) & 0xff; }
unsigned blue(std::uint32_t p) { return p & 0xff; }

// The root-tag reader answers only what it can answer exactly as librsvg would, and leaves
// everything else to the full parse.
TEST(Svg, RootTagSizeAgreesWithTheFullParseOrDeclines) {
    struct Case {
        const char* text;
        std::optional<SvgSize> want;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="70" height="100"/>)", SvgSize{70, 100}},
        {R"(  <svg width='12.5px' height="8px"></svg>)", SvgSize{12.5, 8}},
        {R"(<svg viewBox="0 0 90,80"></svg>)", SvgSize{90, 80}},
        {R"(<svg width="70" height="100" viewBox="0 0 7 10"/>)", SvgSize{70, 100}},
        {R"(<svg width="10mm" height="10mm"/>)", std::nullopt},   // units: librsvg converts
        {R"(<svg width="50%" height="50%" viewBox="0 0 4 4"/>)", std::nullopt},
        {R"(<svg width="40" viewBox="0 0 4 4"/>)", std::nullopt},  // one of the two
        {R"(<?xml version="1.0"?><svg width="4" height="4"/>)", std::nullopt},
        {R"(<!-- hi --><svg width="4" height="4"/>)", std::nullopt},
        {R"(<svg width="&w;" height="4"/>)", std::nullopt},
        {R"(<svgx width="4" height="4"/>)", std::nullopt},
        {R"(<svg width="0" height="4"/>)", std::nullopt},
        {R"(<svg viewBox="0 0 4"/>)", std::nullopt},
        {R"(<svg width="4" height="4)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = svg_size_from_root_tag(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->width, c.want->width) << c.text;
            EXPECT_EQ(got->height, c.want->height) << c.text;
        }
    }
    // Every picture the game ships: where the root tag answers, it answers as librsvg does.
    int answered = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(TINSEL_SOURCE_DIR) / "content")) {
        if (e.path().extension() != ".svg") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto fast = svg_size_from_root_tag(text);
        if (!fast) continue;
        auto full = svg_size(e.path());
        ASSERT_TRUE(full) << e.path();
        EXPECT_EQ(fast->width, full->width) << e.path();
        EXPECT_EQ(fast->height, full->height) << e.path();
        ++answered;
    }
    EXPECT_GT(answered, 100);
}

TEST(Svg, SizeComesFromWidthAndHeightOrElseTheViewBox) {
    auto sized = svg_size(write_file("sized.svg", two_boxes));
    ASSERT_TRUE(sized);
    EXPECT_DOUBLE_EQ(sized->width, 80);
    EXPECT_DOUBLE_EQ(sized->height, 20);

    auto boxed = svg_size(write_file("viewbox.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 150 60"><rect width="150" height="60"/></svg>)"));
    ASSERT_TRUE(boxed);
    EXPECT_DOUBLE_EQ(boxed->width, 150);
    EXPECT_DOUBLE_EQ(boxed->height, 60);
}

TEST(Svg, MissingOrBrokenFilesGiveAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(svg_size("/nonexistent/none.svg", &error));
    EXPECT_NE(error.find("not found"), std::string::npos);

    error.clear();
    auto bad = write_file("bad.svg", "this is not xml <<<");
    EXPECT_FALSE(svg_size(bad, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(rasterise_svg(bad, 10, 10).empty());

    auto doc = SvgDocument::load(write_file("ok.svg", two_boxes));
    ASSERT_TRUE(doc);
    error.clear();
    EXPECT_TRUE(doc->rasterise(0, 10, &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(doc->rasterise(100000, 10).empty());
}

TEST(Svg, RasterisesStretchedToTheRequestedSizeInPremultipliedAlpha) {
    // Twice as wide, four times as tall: the boxes stretch instead of being letterboxed.
    PixelImage img = rasterise_svg(write_file("boxes.svg", two_boxes), 160, 80);
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 80);
    EXPECT_TRUE(img.premultiplied);
    const auto left = img.at(10, 40);
    EXPECT_EQ(alpha(left), 255u);
    EXPECT_EQ(red(left), 255u);
    EXPECT_EQ(blue(left), 0u);
    EXPECT_EQ(img.at(79, 0) >> 24, 255u);  // still red right up to the middle, top row
    const auto right = img.at(150, 70);
    EXPECT_NEAR(alpha(right), 128, 1);
    EXPECT_NEAR(blue(right), 128, 1);  // premultiplied: 255 * 0.5
}

TEST(Svg, UnpremultiplyRestoresColourAndBleedsItIntoTransparentEdges) {
    auto path = write_file("dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
      <rect x="5" y="5" width="10" height="10" fill="#20c040" fill-opacity="0.5"/></svg>)");
    PixelImage img = rasterise_svg(path, 20, 20);
    ASSERT_FALSE(img.empty());
    unpremultiply(img);
    EXPECT_FALSE(img.premultiplied);
    const auto inside = img.at(10, 10);
    EXPECT_NEAR(alpha(inside), 128, 1);
    EXPECT_NEAR(red(inside), 0x20, 2);
    EXPECT_NEAR(green(inside), 0xc0, 2);
    EXPECT_NEAR(blue(inside), 0x40, 2);
    // Two pixels outside the shape: invisible, but carrying the shape's colour, not black,
    // so linear filtering cannot darken the edge.
    for (auto [x, y] : {std::pair{3, 10}, std::pair{4, 4}, std::pair{16, 10}}) {
        const auto p = img.at(x, y);
        EXPECT_EQ(alpha(p), 0u) << x << "," << y;
        EXPECT_NEAR(green(p), 0xc0, 3) << x << "," << y;
    }
    // Far away, nothing to bleed from.
    EXPECT_EQ(img.at(0, 0), 0u);
}

}  // namespace
}  // namespace tinsel
