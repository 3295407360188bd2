/*
 * Checks single and batch easing calls against a table of known values, at and beyond the ends of
 * the unit range, and checks the text names both ways. The table is the only source of expected
 * curve values; the batch test instead takes the single call as its reference. Loops over all
 * eases cast integers to the enum, so its values must run without gaps from Linear to InOutBounce.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace tinsel {
namespace {

// The points mirror each other about 0.5, so an Out row is its In row reversed and taken from 1:
// OutQuad at 0.1 is 1 - InQuad at 0.9, or 1 - 0.81 = 0.19.
constexpr std::array<double, 5> points{0.1, 0.25, 0.5, 0.75, 0.9};

// Pairs one ease with five results matched to `points` by index: InQuad's fourth value, 0.5625, is
// 0.75 squared.
struct EaseCase {
    Ease ease;
    std::array<double, 5> expected;  // at `points`, from Penner's original (t, b, c, d) equations
};

// Results outside 0 to 1 belong to the curves: InBack gives -0.0876975 at 0.5 and OutBack
// 1.0876975. Only the input may be clamped, not the result.
constexpr EaseCase cases[] = {
    {Ease::Linear, {0.1, 0.25, 0.5, 0.75, 0.9}},
    {Ease::InSine,
     {0.0123116594049, 0.0761204674887, 0.292893218813, 0.617316567635, 0.84356553496}},
    {Ease::OutSine,
     {0.15643446504, 0.382683432365, 0.707106781187, 0.923879532511, 0.987688340595}},
    {Ease::InOutSine, {0.0244717418524, 0.146446609407, 0.5, 0.853553390593, 0.975528258148}},
    {Ease::InQuad, {0.01, 0.0625, 0.25, 0.5625, 0.81}},
    {Ease::OutQuad, {0.19, 0.4375, 0.75, 0.9375, 0.99}},
    {Ease::InOutQuad, {0.02, 0.125, 0.5, 0.875, 0.98}},
    {Ease::InCubic, {0.001, 0.015625, 0.125, 0.421875, 0.729}},
    {Ease::OutCubic, {0.271, 0.578125, 0.875, 0.984375, 0.999}},
    {Ease::InOutCubic, {0.004, 0.0625, 0.5, 0.9375, 0.996}},
    {Ease::InQuart, {0.0001, 0.00390625, 0.0625, 0.31640625, 0.6561}},
    {Ease::OutQuart, {0.3439, 0.68359375, 0.9375, 0.99609375, 0.9999}},
    {Ease::InOutQuart, {0.0008, 0.03125, 0.5, 0.96875, 0.9992}},
    {Ease::InQuint, {1e-05, 0.0009765625, 0.03125, 0.2373046875, 0.59049}},
    {Ease::OutQuint, {0.40951, 0.7626953125, 0.96875, 0.9990234375, 0.99999}},
    {Ease::InOutQuint, {0.00016, 0.015625, 0.5, 0.984375, 0.99984}},
    {Ease::InExpo, {0.001953125, 0.00552427172802, 0.03125, 0.176776695297, 0.5}},
    {Ease::OutExpo, {0.5, 0.823223304703, 0.96875, 0.994475728272, 0.998046875}},
    {Ease::InOutExpo, {0.001953125, 0.015625, 0.5, 0.984375, 0.998046875}},
    {Ease::InCirc,
     {0.00501256289338, 0.0317541634481, 0.133974596216, 0.338562172234, 0.564110105646}},
    {Ease::OutCirc,
     {0.435889894354, 0.661437827766, 0.866025403784, 0.968245836552, 0.994987437107}},
    {Ease::InOutCirc, {0.0101020514434, 0.0669872981078, 0.5, 0.933012701892, 0.989897948557}},
    {Ease::InElastic, {0.001953125, -0.00552427172802, -0.015625, 0.0883883476483, -0.25}},
    {Ease::OutElastic, {1.25, 0.911611652352, 1.015625, 1.00552427173, 0.998046875}},
    {Ease::InOutElastic, {0.000339156597006, 0.0119694444237, 0.5, 0.988030555576, 0.999660843403}},
    {Ease::InBack, {-0.01431422, -0.0641365625, -0.0876975, 0.1825903125, 0.59117202}},
    {Ease::OutBack, {0.40882798, 0.8174096875, 1.0876975, 1.0641365625, 1.01431422}},
    {Ease::InOutBack, {-0.037518552, -0.09968184375, 0.5, 1.09968184375, 1.037518552}},
    {Ease::InBounce, {0.011875, 0.02734375, 0.234375, 0.52734375, 0.924375}},
    {Ease::OutBounce, {0.075625, 0.47265625, 0.765625, 0.97265625, 0.988125}},
    {Ease::InOutBounce, {0.03, 0.1171875, 0.5, 0.8828125, 0.97}},
};

// Counts on InOutBounce being the last enumerator. An ease added after it stays outside the loops
// and the size check until this line names the new last one.
constexpr int ease_count = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Ease, EveryCurveMatchesThePennerEquations) {
    // An enumerator added before InOutBounce raises ease_count and stops the build until the table
    // has a row for it.
    static_assert(std::size(cases) == ease_count, "one case per ease");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ease_name(c.ease)));
        // Both ends are compared exactly, so a result such as 0.9999999 at 1 fails.
        EXPECT_EQ(apply_ease(c.ease, 0.0), 0.0);
        EXPECT_EQ(apply_ease(c.ease, 1.0), 1.0);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(apply_ease(c.ease, points[i]), c.expected[i], 1e-9) << "t = " << points[i];
    }
}

TEST(Ease, CurvesMeetTheirEndsAndClampOutsideTheUnitRange) {
    // Exact ends are forced, so check the formulas themselves run into them. Expo jumps by
    // 2^-10 at its ends, as Penner's does.
    for (int i = 0; i < ease_count; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(ease_name(e)));
        // The tolerance just covers the Expo jump, 2^-10 = 0.0009765625. Steep OutCirc is well
        // inside it, at about 4.5e-5.
        EXPECT_NEAR(apply_ease(e, 1e-9), 0.0, 1e-3);
        EXPECT_NEAR(apply_ease(e, 1 - 1e-9), 1.0, 1e-3);
        // Without clamping, InQuad would give 0.25 at -0.5.
        EXPECT_EQ(apply_ease(e, -0.5), 0.0);
        EXPECT_EQ(apply_ease(e, 1.5), 1.0);
    }
}

TEST(Ease, NamesRoundTripForEveryEase) {
    std::set<std::string_view> seen;
    for (int i = 0; i < ease_count; ++i) {
        Ease e = static_cast<Ease>(i);
        std::string_view name = ease_name(e);
        EXPECT_FALSE(name.empty()) << "ease " << i;
        // The set holds views, not copies, so the text behind each name must outlive the loop.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(ease_from_name(name), e) << name;
    }
    // The round trip would still pass if both functions agreed on a changed spelling; these
    // literals pin the names themselves.
    EXPECT_EQ(ease_from_name("OutBack"), Ease::OutBack);
    EXPECT_EQ(ease_from_name("InOutBack"), Ease::InOutBack);
    EXPECT_EQ(ease_from_name("OutBounce"), Ease::OutBounce);
    EXPECT_EQ(ease_from_name("Linear"), Ease::Linear);
    // Lookup is case-sensitive, trims nothing and gives nullopt for an unknown name instead of
    // falling back to default_ease.
    EXPECT_EQ(ease_from_name("outback"), std::nullopt);
    EXPECT_EQ(ease_from_name(""), std::nullopt);
    EXPECT_EQ(ease_from_name("OutBack "), std::nullopt);
    EXPECT_EQ(default_ease, Ease::OutQuad);
}

}  // namespace
// The tween step eases whole runs at once (two lanes at a time for the sine eases); a run must
// give exactly the bits a single call gives, at odd run lengths and at the ends of the range.
TEST(Ease, ARunGivesTheSameBitsAsOneAtATime) {
    std::vector<double> ts;
    for (int i = 0; i <= 1000; ++i) ts.push_back(i / 1000.0);
    // Adds inputs close to both ends, on either side of 0.5 where the InOut curves change halves,
    // and one past the range.
    for (double t : {1e-12, 0.5 - 1e-15, 0.5 + 1e-15, 1 - 1e-12, 1.0, 1.5}) ts.push_back(t);
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        // All three lengths are odd, the last being 1001 + 6 = 1007, so a loop that works in pairs
        // has one value left over each time.
        for (std::size_t n : {std::size_t{1}, std::size_t{3}, ts.size()}) {
            // The batch overload overwrites its buffer, so each run gets a copy and `ts` keeps the
            // inputs for the single calls.
            std::vector<double> run(ts.begin(), ts.begin() + static_cast<std::ptrdiff_t>(n));
            apply_ease(ease, run.data(), run.size());
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(run[i], apply_ease(ease, ts[i])) << ease_name(ease) << " at " << ts[i] << ", run of " << n;
        }
    }
}

}  // namespace tinsel
