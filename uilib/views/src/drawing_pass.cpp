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
  // The device's size in its own co-ordinates (a widget's in its logical pixels) through the
  // world transformation alone: on a high-density screen the painter scales to device pixels on
  // top of it, which is no part of where the texts and lines are placed.
  bool invertible = false;
  const QTransform inverse = p.worldTransform().inverted(&invertible);
  if (!invertible) return a;
  a.rect = inverse.mapRect(QRectF(0, 0, device->width(), device->height())).toAlignedRect();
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
