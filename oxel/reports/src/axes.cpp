#include "oxel/reports/axes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace oxrep {

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 Normalised(Vec3 v) {
  const double sq = Dot(v, v);
  if (sq > 0) {
    const double l = std::sqrt(sq);
    for (double& c : v) c /= l;
  }
  return v;
}

bool IsIdentityAxes(const Axes& a) {
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      if (std::fabs(a[i][j] - (i == j ? 1.0 : 0.0)) > 1e-6) return false;
  return true;
}

bool IsRightHandedSet(const Axes& a) {
  const Vec3 u = Normalised(a[0]), v = Normalised(a[1]), w = Normalised(a[2]);
  // A zero axis is no axis, though every product with it passes.
  if (Dot(u, u) == 0 || Dot(v, v) == 0 || Dot(w, w) == 0) return false;
  if (std::fabs(Dot(u, v)) > 0.001 || std::fabs(Dot(u, w)) > 0.001 || std::fabs(Dot(v, w)) > 0.001) return false;
  const Vec3 c = Cross(u, v);
  for (std::size_t k = 0; k < 3; ++k)
    if (std::fabs(c[k] - w[k]) > 0.001) return false;
  return true;
}

Axes CompleteAxes(Axes a) {
  a[2] = Cross(a[0], a[1]);
  for (Vec3& r : a) r = Normalised(r);
  return a;
}

Vec3 ToUserAxes(const Axes& a, const Vec3& v) { return {Dot(a[0], v), Dot(a[1], v), Dot(a[2], v)}; }

double AngleDegrees(const Vec3& a, const Vec3& b) {
  const double c = std::clamp(Dot(Normalised(a), Normalised(b)), -1.0, 1.0);
  return std::acos(c) * 180.0 / 3.14159265358979323846;
}

std::string ShortNumber(double v, int digits) {
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", std::clamp(digits, 1, 17), v);
  return buf;
}

std::string AxesNote(const Axes& a) {
  static const char* const kNames[3] = {"U: (", "V: (", "W: ("};
  std::string out;
  for (std::size_t i = 0; i < 3; ++i) {
    if (i) out += ")  ";
    out += kNames[i];
    for (std::size_t j = 0; j < 3; ++j) out += (j ? "," : "") + ShortNumber(a[i][j]);
  }
  return out + ")";
}

ProjectedAxis ProjectAxis(const Vec3& axis, double length) {
  const double pi = 3.14159265358979323846;
  const double a = (45.0 - 90.0) * pi / 180.0, b = 30.0 * pi / 180.0;
  Vec3 p = Normalised(axis);
  for (double& c : p) c *= length;
  ProjectedAxis out;
  out.x = static_cast<int>(Dot(p, {std::cos(a), 0, std::sin(a)}));
  out.y = static_cast<int>(Dot(p, {std::sin(b) * std::sin(a), std::cos(b), -std::sin(b) * std::cos(a)}));
  out.depth = Dot(p, {-std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)});
  return out;
}

}  // namespace oxrep
