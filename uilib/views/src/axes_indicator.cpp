#include "uiviews/axes_indicator.hpp"

namespace uilib {

bool AxesIndicator(const ViewOrientation& o, double heightOfA, double windowHeight, std::array<AxisArrow, 3>& out) {
  const double h = heightOfA, a = 3.0 * h;
  const Vector3D axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const char letters[3] = {'X', 'Y', 'Z'};
  int ex[3], ey[3];
  double depth[3];
  for (int i = 0; i < 3; ++i) {
    double dx = 0.0, dy = 0.0, dz = 0.0;
    o.Project(axes[i].x, axes[i].y, axes[i].z, dx, dy, dz);
    ex[i] = static_cast<int>(a * dx);
    ey[i] = static_cast<int>(a * dy);
    depth[i] = dz;
  }
  if (ex[0] == ex[1] && ex[1] == ex[2] && ey[0] == ey[1] && ey[1] == ey[2]) return false;
  const double x0 = static_cast<int>(1.5 * a), y0 = static_cast<int>(windowHeight - 1.5 * a);
  for (int i = 0; i < 3; ++i) {
    const double cx = ex[i] == 0 ? -h / 4.0 : ex[i] < 0 ? -h / 2.0 : 0.0;
    const double cy = ey[i] < 0 ? h : 0.0;
    out[i] = {x0, y0, x0 + ex[i], y0 - ey[i], depth[i] <= 0.0, x0 + ex[i] + cx, y0 - ey[i] - h / 3.0 + cy, letters[i]};
  }
  return true;
}

}  // namespace uilib
