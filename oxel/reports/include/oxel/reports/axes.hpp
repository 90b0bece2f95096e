// User co-ordinate axes of the reaction reports: three rows U, V and W, each the X, Y and Z
// components of that axis; W is always the normalised cross product U x V. The checks, the
// rotation of a vector to the user axes, the short number form of the axes grids and the
// projection of the axes drawing.
#pragma once
#include <array>
#include <string>

namespace oxrep {

using Vec3 = std::array<double, 3>;
using Axes = std::array<Vec3, 3>;

inline constexpr Axes kIdentityAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Vec3 Cross(const Vec3& a, const Vec3& b);
double Dot(const Vec3& a, const Vec3& b);
// Scaled to unit length when the squared length is above 0; a zero vector stays zero.
Vec3 Normalised(Vec3 v);
// Every diagonal term within 1e-6 of 1 and every other term within 1e-6 of 0.
bool IsIdentityAxes(const Axes& a);
// On normalised copies: no axis zero, |U.V|, |U.W|, |V.W| at most 0.001 and U x V within 0.001
// of W, component by component.
bool IsRightHandedSet(const Axes& a);
// W = U x V, then U, V and W each normalised.
Axes CompleteAxes(Axes a);
// (U.v, V.v, W.v).
Vec3 ToUserAxes(const Axes& a, const Vec3& v);
// Degrees between a and b (both normalised, the cosine clamped to -1 to 1).
double AngleDegrees(const Vec3& a, const Vec3& b);

// The short number form: at most `digits` significant digits, no trailing zeros, exponent form
// for very small or very large magnitudes (as %g): 0.70710678 at 3 digits "0.707", 1 "1".
std::string ShortNumber(double v, int digits = 6);
// "U: (1,0,0)  V: (0,1,0)  W: (0,0,1)" in the short form.
std::string AxesNote(const Axes& a);

// The projection of one axis in the axes drawing: the camera of the model views at 45 and 30
// degrees with Y vertical (a = -45, b = 30 degrees); x and y cut to whole pixels.
struct ProjectedAxis {
  int x = 0, y = 0;
  double depth = 0;
  bool InFront() const { return depth > 0; }
};
// The axis normalised (zero stays zero), scaled by `length` and projected.
ProjectedAxis ProjectAxis(const Vec3& axis, double length);

}  // namespace oxrep
