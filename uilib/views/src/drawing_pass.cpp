#include "uiviews/drawing_pass.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace uilib {

VisibleArea VisibleArea::Of(const QPainter& p) {
  VisibleArea a;
  const QPaintDevice* device = p.device();
  if (!device) return a;
  bool invertible = false;
  const QTransform inverse = p.combinedTransform().inverted(&invertible);
  if (!invertible) return a;
  // The viewport is the device's rectangle in the coordinates the painter's transformation maps
  // to: device pixels where the painter scales for a high-density device itself (a GL widget at a
  // scale factor of 2 has a viewport of twice its width and a transformation that doubles).
  a.rect = inverse.mapRect(QRectF(p.viewport())).toAlignedRect();
  a.everything = false;
  return a;
}

bool VisibleArea::Meets(int x1, int y1, int x2, int y2, int margin) const {
  if (everything) return true;
  const long long m = margin;
  const long long left = std::min(x1, x2) - m, right = std::max(x1, x2) + m;
  const long long top = std::min(y1, y2) - m, bottom = std::max(y1, y2) + m;
  return right >= rect.left() && left <= rect.right() && bottom >= rect.top() && top <= rect.bottom();
}

}  // namespace uilib
