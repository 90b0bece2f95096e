// The ring from which the solid views build their pipes: 18 points on a circle (the last on the
// first, closing the ring) in the plane square to an axis, with a reference vector from the centre
// to point 0. Turning the ring keeps its points, axis and reference vector together.
#pragma once
#include "uilib/geometry.hpp"

namespace uilib {

class CrossSection {
 public:
  static constexpr int PointCount = 18;       // points 0..17; 17 lies on 0
  static constexpr double Step = 2.0 * Pi / 17.0;

  explicit CrossSection(double diameter);

  // Turns the ring so that its axis points along d (a zero d leaves it as it is).
  void AlignTo(Vector3D d);
  // AlignTo d, then rolls the ring about its axis until the reference vector points towards r.
  void AlignAndRoll(Vector3D d, Vector3D r);
  // Point k (0..17) in model coordinates: the unit point scaled by half the diameter, moved to the centre.
  Vector3D WorldPoint(int k) const;
  // A copy with its centre moved by the offset.
  CrossSection Moved(Vector3D offset) const;

  Vector3D reference{0.0, 1.0, 0.0};
  Vector3D axis{0.0, 0.0, -1.0};
  Vector3D centre;
  double diameter;
  // Unit points in the ring's plane; the two spare entries stay zero.
  Vector3D points[20];

 private:
  void Rotate(double angle, Vector3D about);
};

}  // namespace uilib
