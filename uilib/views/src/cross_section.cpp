#include "uiviews/cross_section.hpp"

#include <cmath>

namespace uilib {

namespace {
// A roll stops within this angle of its target (0.1 degree).
constexpr double kRollTolerance = 0.0017453292519943296;
constexpr int kMaxRollTurns = 20;
}  // namespace

CrossSection::CrossSection(double d) : diameter(d) {
  for (int k = 0; k < PointCount; ++k) points[k] = Vector3D(std::sin(k * Step), std::cos(k * Step), 0.0);
}

// RotateAboutAxis turns by the negative of the angle, as the ring operations want.
void CrossSection::Rotate(double angle, Vector3D about) {
  double m[9];
  RotationAboutAxis(angle, about, m);
  for (int k = 0; k < PointCount; ++k) points[k] = points[k].Transform(m);
  axis = axis.Transform(m);
  reference = reference.Transform(m);
}

void CrossSection::AlignTo(Vector3D d) {
  if (d.Length() == 0.0) return;
  const double a = AngleBetween(d, axis);
  const Vector3D c = Cross(d, axis);
  Vector3D n;
  if (c.x == 0.0 && c.y == 0.0 && c.z == 0.0) {
    // Parallel or opposite: any axis square to the ring's axis turns it; (0,1,0) where it is square
    // enough (the ring as built), else one square to both the axis and (1,0,0).
    const Vector3D u = Normalised(axis);
    n = std::fabs(u.y) < 0.9 ? Normalised(Cross(u, Cross(Vector3D(0.0, 1.0, 0.0), u)))
                             : Normalised(Cross(u, Vector3D(1.0, 0.0, 0.0)));
  } else {
    n = Normalised(c);
  }
  Rotate(a, n);
}

void CrossSection::AlignAndRoll(Vector3D d, Vector3D r) {
  AlignTo(d);
  if (r.Length() == 0.0) return;
  const Vector3D rollAxis = Normalised(axis);
  double f = AngleBetween(r, reference);
  for (int turns = 0; f > kRollTolerance && turns < kMaxRollTurns; ++turns) {
    // Turn towards r: the sense comes from which side of the reference r lies on.
    const double sense = Dot(Cross(reference, r), rollAxis) >= 0.0 ? -1.0 : 1.0;
    Rotate(sense * f, rollAxis);
    f = AngleBetween(r, reference);
  }
}

Vector3D CrossSection::WorldPoint(int k) const { return points[k] * (diameter * 0.5) + centre; }

CrossSection CrossSection::Moved(Vector3D offset) const {
  CrossSection moved = *this;
  moved.centre = centre + offset;
  return moved;
}

}  // namespace uilib
