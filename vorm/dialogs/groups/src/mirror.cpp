#include "vormgroups/mirror.hpp"

#include <cmath>

#include "uilib/geometry.hpp"

namespace vormgroups {

namespace {

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 Reflect(const Vec3& v, const Vec3& n) {
  const double k = 2.0 * Dot(v, n);
  return {v[0] - k * n[0], v[1] - k * n[1], v[2] - k * n[2]};
}

}  // namespace

std::optional<Vec3> UnitNormal(const Vec3& r) {
  const double len = std::sqrt(Dot(r, r));
  if (!(len > 0.0)) return std::nullopt;
  return Vec3{r[0] / len, r[1] / len, r[2] / len};
}

Vec3 MirrorPoint(const Vec3& p, const Vec3& c, const Vec3& n) {
  const Vec3 d = Reflect({p[0] - c[0], p[1] - c[1], p[2] - c[2]}, n);
  return {c[0] + d[0], c[1] + d[1], c[2] + d[2]};
}

Vec3 MirrorDirection(const Vec3& v, const Vec3& n, bool axial) {
  const bool unset = uilib::IsUnset(v[0]) && uilib::IsUnset(v[1]) && uilib::IsUnset(v[2]);
  const bool zero = v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
  if (unset || zero) return v;
  Vec3 r = Reflect(v, n);
  if (axial)
    for (double& c : r) c = -c;
  return r;
}

void MirrorAxisLine(std::string& text, Vec3& cosines, const Vec3& n) {
  if (text.empty()) {
    cosines = MirrorDirection(cosines, n, false);
    return;
  }
  static const std::string kAxes = "XYZ-X-Y-Z";
  const std::size_t at = kAxes.find(text);
  static const Vec3 kDirections[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, 0, 0}, {0, 0, -1}};
  if (at == std::string::npos || at == 4 || at == 6 || at >= 8) return;
  const Vec3 image = Reflect(kDirections[at], n);
  char name[3] = {};
  if (uilib::DirectionToAxisName(image[0], image[1], image[2], name, true)) {
    text = name;
    cosines = {uilib::UnsetValue, uilib::UnsetValue, uilib::UnsetValue};
  } else {
    text.clear();
    cosines = image;
  }
}

std::optional<std::string> StubLabelName(const std::string& stub, const std::function<bool(const std::string&)>& exists) {
  for (int i = 1; i <= 9998; ++i)
    if (std::string name = stub + std::to_string(i); !exists(name)) return name;
  return std::nullopt;
}

}  // namespace vormgroups
