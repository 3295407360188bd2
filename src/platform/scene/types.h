/*
 * Plain value types for scene geometry and colour, with no shared state. Points go through
 * Affine::apply, which adds the translation, while directions go through apply_vector, which
 * leaves it out. Transforms chain with operator*, and inverse() takes world points back to local
 * ones. Equality compares doubles exactly, so values reached by different arithmetic may not
 * match.
 */
#pragma once
#include <cmath>

namespace tinsel {

struct Vec2 {
    double x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(double x_, double y_, double z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    Vec2 xy() const { return {x, y}; }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

/// Straight (not premultiplied) colour, components 0..1.
struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

/// Axis-aligned rectangle in world (or overlay) units.
struct Rect {
    Vec2 min, max;
    Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// Strictly inside: on the edge does not count.
    bool contains_strict(Vec2 p) const { return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y; }
    // Strict comparisons, so rectangles that only share an edge do not overlap: x ranges 0..1 and
    // 1..2 fail on 1 < 1.
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // The absolute size keeps min <= max for flipped sizes, which contains and overlaps rely on:
    // centre 0 with size -4 gives -2..2.
    static Rect from_centre(Vec2 c, Vec2 size) {
        return {{c.x - std::abs(size.x) / 2, c.y - std::abs(size.y) / 2},
                {c.x + std::abs(size.x) / 2, c.y + std::abs(size.y) / 2}};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr double pi = 3.14159265358979323846;
inline double radians(double degrees) { return degrees * pi / 180.0; }

/// 2D affine transform: world = m * local.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Applies o first, then this transform, so a parent's matrix belongs on the left of its
    // child's.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        double det = a * d - b * c;
        if (std::abs(det) < 1e-12) return {};  // degenerate (scale 0): nothing sensible, identity
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The new translation is the inverted linear part applied to the negated old one: scale 2
        // with tx 6 gives ia 0.5 and tx -3, so world x 6 maps back to 0.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace tinsel
