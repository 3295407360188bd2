// Key controls must stand out from what they are drawn on: a picture by 3:1, text by 4.5:1
// (WCAG's ratios for graphics and for text). Pictures are the real art, rasterised and tinted
// as the game tints them, over the colour (and tile) they sit on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "makeover/Makeover_Script.h"
#include "platform/media/svg.h"

namespace tinsel {
namespace {

struct Rgb {
    double r, g, b;
};

Rgb hex(unsigned v) { return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0}; }

double luminance(Rgb c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::filesystem::path art = std::filesystem::path(TINSEL_SOURCE_DIR) / "content/art";

struct Layer {
    const char* asset;
    Color tint;
};

// Straight-alpha colour of one pixel, tinted.
struct Px {
    Rgb c;
    double a;
};

struct Raster {
    PixelImage img;
    Color tint;
    Px at(int x, int y) const {
        const std::uint32_t p = img.at(x, y);
        const double a = (p >> 24) / 255.0;
        if (a <= 0) return {{0, 0, 0}, 0};
        auto ch = [&](int shift) { return ((p >> shift) & 0xff) / 255.0 / a; };  // premultiplied
        return {{ch(16) * tint.r, ch(8) * tint.g, ch(0) * tint.b}, a * tint.a};
    }
};

Raster rasterise(Layer l) {
    const auto size = svg_size(art / (std::string(l.asset) + ".svg"));
    EXPECT_TRUE(size) << l.asset;
    if (!size) return {};
    return {rasterise_svg(art / (std::string(l.asset) + ".svg"), static_cast<int>(size->width),
                          static_cast<int>(size->height)),
            l.tint};
}

Rgb over(Px top, Rgb under) {
    return {top.c.r * top.a + under.r * (1 - top.a), top.c.g * top.a + under.g * (1 - top.a),
            top.c.b * top.a + under.b * (1 - top.a)};
}

// How far the picture stands out: the ratio its most distinct `share` of pixels reach against
// what lies under each of them (a tenth: its outline and its darkest or brightest parts, what an
// eye finds a shape by; a half: the body of a big plain shape such as a plate).
// `tile`, when given, is centred under the picture on `wall`.
double picture_contrast(Layer picture, std::optional<Layer> tile, Rgb wall, double share = 0.1) {
    const Raster fg = rasterise(picture);
    std::optional<Raster> bg;
    if (tile) bg = rasterise(*tile);
    std::vector<double> ratios;
    for (int y = 0; y < fg.img.height; ++y)
        for (int x = 0; x < fg.img.width; ++x) {
            const Px p = fg.at(x, y);
            if (p.a < 0.25) continue;
            Rgb under = wall;
            if (bg) {
                const int bx = x + (bg->img.width - fg.img.width) / 2, by = y + (bg->img.height - fg.img.height) / 2;
                if (bx >= 0 && by >= 0 && bx < bg->img.width && by < bg->img.height) under = over(bg->at(bx, by), wall);
            }
            ratios.push_back(contrast(over(p, under), under));
        }
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[std::min(ratios.size() - 1, static_cast<size_t>(static_cast<double>(ratios.size()) * (1 - share)))];
}

// A sprite's tint as the scene file lays it out.
Color scene_tint(const char* scene, const char* object) {
    std::ifstream in(std::filesystem::path(TINSEL_SOURCE_DIR) / "content/scenes" / (std::string(scene) + ".json"));
    const auto doc = nlohmann::json::parse(in);
    std::optional<Color> found;
    auto walk = [&](auto& self, const nlohmann::json& o) -> void {
        if (found || !o.is_object()) return;
        if (o.value("name", "") == object && o.contains("sprite") && o["sprite"].is_object()) {
            const auto& t = o["sprite"]["tint"];
            found = Color{t[0], t[1], t[2], t[3]};
            return;
        }
        if (o.contains("children"))
            for (const auto& c : o["children"]) self(self, c.contains("template") ? c["template"] : c);
    };
    for (const auto& o : doc["objects"]) walk(walk, o);
    EXPECT_TRUE(found) << scene << ": " << object;
    return found.value_or(Color{});
}

TEST(ArtContrast, KeyPicturesStandOutFromWhatTheySitOn) {
    const Color lit{1, 1, 1, 1};
    const Rgb spa_wall = hex(0xc9f2ec), spa_tiles = hex(0xe6fbf8), salon_wall = hex(0xffd6ec);
    const Rgb counter = hex(0xb3e6ff);  // the kitchens' station top
    const Color waiting = scene_tint("NailSalon", "Bar2_Icon");
    const Color waiting_bar = scene_tint("NailSalon", "Bar2");
    struct Case {
        const char* what;
        Layer picture;
        std::optional<Layer> tile;
        Rgb wall;
        double share = 0.1;
    };
    const Case cases[] = {
        {"spa step, lit", {"Spa/Soap_Button", lit}, {}, spa_wall},
        {"spa step, spent", {"Spa/Soap_Button", spent_look}, {}, spa_wall},
        {"spa step on the tiles, spent", {"Spa/Pimple_Button", spent_look}, {}, spa_tiles},
        {"spent step's tick", {"Shell/Done_Tick", lit}, {}, spa_tiles},
        {"salon tool, waiting its turn", {"NailSalon/Icon_Shape", waiting}, Layer{"NailSalon/Bar", waiting_bar}, salon_wall},
        {"salon tool, waiting its turn", {"NailSalon/Icon_Cutter", waiting}, Layer{"NailSalon/Bar", waiting_bar}, salon_wall},
        {"salon tool, waiting its turn", {"NailSalon/Icon_Polish", waiting}, Layer{"NailSalon/Bar", waiting_bar}, salon_wall},
        {"salon tool, lit", {"NailSalon/Icon_Remover", lit}, Layer{"NailSalon/Bar", lit}, salon_wall},
        {"salon tool, spent", {"NailSalon/Icon_Clean", spent_look}, Layer{"NailSalon/Bar", spent_look}, salon_wall},
        {"kitchen plate on the blue counter", {"Kitchen/Plate", lit}, {}, counter, 0.5},
        {"pizza button on the counter", {"Kitchen/Pizza/Btn_Pizza", lit}, {}, counter},
        {"coconut button on the counter", {"Kitchen/Btn_Coconut", lit}, {}, counter},
    };
    for (const auto& c : cases)
        EXPECT_GE(picture_contrast(c.picture, c.tile, c.wall, c.share), 3.0) << c.what << ": " << c.picture.asset;
    // The measure tells a dark hole from a picture: a tool shaded black on its shaded tile fails.
    const Color shaded{0, 0, 0, 160.0 / 255.0};
    EXPECT_LT(picture_contrast({"NailSalon/Icon_Shape", shaded}, Layer{"NailSalon/Bar", shaded}, salon_wall), 3.0);
}

TEST(ArtContrast, KeyTextIsReadable) {
    struct Case {
        const char* what;
        Rgb text, ground;
    };
    const Case cases[] = {
        {"consent text, plum on the panel's cream", hex(0x4a2040), hex(0xfffaf2)},
        {"consent title, red on the panel's cream", Rgb{200 / 255.0, 30 / 255.0, 69 / 255.0}, hex(0xfffaf2)},
        {"spa title, white on purple", hex(0xffffff), hex(0x6a35b5)},
        {"spa title, brown on gold", Rgb{0.45, 0.25, 0.05}, hex(0xffe07a)},
    };
    for (const auto& c : cases) EXPECT_GE(contrast(c.text, c.ground), 4.5) << c.what;
}

}  // namespace
}  // namespace tinsel
