#include "uiviews/legend.hpp"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "uiwidgets/controls.hpp"

namespace uilib {

LegendEntryPlace PlaceLegendEntry(double left, double baseline, double lineHeight, double middle) {
  LegendEntryPlace place;
  place.sampleLeft = left;
  place.sampleRight = left + 2.0 * lineHeight;
  place.sampleY = baseline - middle;
  place.textLeft = place.sampleRight + lineHeight / 2.0;
  return place;
}

void DrawLegendSample(QPainter& p, const LegendEntryPlace& place, const QColor& colour, double width) {
  p.save();
  QPen pen(colour);
  pen.setWidthF(std::max(2.0, width));
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QLineF(place.sampleLeft, place.sampleY, place.sampleRight, place.sampleY));
  p.restore();
}

}  // namespace uilib
