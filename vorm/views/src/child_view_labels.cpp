// The centre-line view's marks at points: labels with their leader lines and tee markers, the
// support symbols, the colour-coding legend and the selection status.
#include <QPainter>
#include <cmath>

#include "editops/editops.hpp"
#include "uiviews/legend.hpp"
#include "vormviews/centre_line.hpp"
#include "vormviews/child_view.hpp"

namespace vormviews {

namespace {

// A model vector turned into the view, in window pixels (view y up on the screen).
QPoint InView(const uilib::Vector3D& v) {
  double u, w, depth;
  uilib::ViewCamera().orientation.Project(v.x, v.y, v.z, u, w, depth);
  return QPoint(TruncOrZero(u), -TruncOrZero(w));
}

}  // namespace

void CChildView::DrawLabel(QPainter& p, const vormdoc::TBranchEndLabel& label) {
  QPoint at;
  if (!Project(label.point, at) || !displaySettings) return;
  uilib::ColourRef first = 0, second = 0;
  const bool shown = Gfx().GetLabelColours(label, *displaySettings, first, second);
  first = uilib::ReadableOnViewBackground(first);
  second = uilib::ReadableOnViewBackground(second);
  const std::string name = label.name.str();
  const int cx = texts_.Advance(p, QString::fromStdString(name)), cy = texts_.FontMetrics(p).height;
  const QColor text = textColour_;
  if (shown) {
    const int dx = TruncOrZero(label.text_angle * symbolScale), dy = TruncOrZero(label.text_offset * symbolScale);
    p.save();
    p.setPen(QPen(ToQColor(second), OutputPenWidth(1)));
    textColour_ = ToQColor(first);
    TextAt(p, at.x() + dx, at.y() + dy - cy / 2, name, Qt::AlignLeft | Qt::AlignTop);
    // A text wholly left of its point is led from its right end.
    const int from = dx < -cx ? at.x() + dx + cx : at.x() + dx;
    if (area_.Meets(QPoint(from, at.y() + dy), at, 3)) p.drawLine(QPoint(from, at.y() + dy), at);
    p.restore();
  }
  vormdoc::CTee tee;
  if (displaySettings->sifs && label.tee != -1 && Gfx().GetTee(label.tee, tee)) {
    textColour_ = Colour(4);
    TextAt(p, at.x() + 2, at.y() - cy / 2, TeeMarkerText(tee.type.str()), Qt::AlignLeft | Qt::AlignTop);
  }
  textColour_ = text;
}

void CChildView::DrawSupportArrow(QPainter& p, int x, int y) {
  const double s = symbolScale;
  p.save();
  p.setBrush(Colour(2));
  p.drawLine(x, y, x, y + TruncOrZero(20 * s));
  const QPoint tri[] = {{x, y}, {x - TruncOrZero(3 * s), y + TruncOrZero(8 * s)}, {x + TruncOrZero(3 * s), y + TruncOrZero(8 * s)}};
  p.drawPolygon(tri, 3);
  p.restore();
}

void CChildView::DrawStrokePairs(QPainter& p, QPoint at, const uilib::Vector3D& stroke,
                                 const uilib::Vector3D& offset) {
  const QPoint S = InView(stroke), O = InView(offset);
  p.drawLine(at + O - S, at + O + S);
  p.drawLine(at - O - S, at - O + S);
}

bool CChildView::GuidePipeDirection(int point, uilib::Vector3D& d, uilib::Vector3D& h) {
  vormdoc::TVormPoint pt;
  if (!Gfx().GetPoint(point, pt)) return false;
  for (std::int32_t s : pt.pipes) {
    vormdoc::TPipe pipe;
    if (s == -1 || !Gfx().GetPipe(s, pipe) || Gfx().IsVerticalPipe(s)) continue;
    d = Gfx().GetPipeVector(s, true, point);
    h = Gfx().PerpendicularHorizontal(d);
    return true;
  }
  return false;
}

void CChildView::DrawSupport(QPainter& p, int support, int point) {
  vormdoc::CSupport rec;
  QPoint P;
  if (!displaySettings || !displaySettings->supports || !Gfx().GetSupport(support, rec) || !Project(point, P)) return;
  // Every symbol lies within 30 pixels, or 24 times the symbol scale, of its point.
  if (!area_.Meets(P, 40 + TruncOrZero(32 * std::max(1.0, symbolScale)))) return;
  p.save();
  const int width = printing_ && printLayout ? printLayout->settings.line_thickness : 1;
  p.setPen(QPen(Colour(2), std::max(1, width)));
  const double s = symbolScale;
  const int d = TruncOrZero(15 * s);
  const uilib::Vector3D up = Gfx().GetVerticalDirection();
  const double ax = up.x, ay = up.y, az = up.z;
  const uilib::Vector3D s1 = 20 * s * uilib::Vector3D(az, ax, ay), o1 = 4 * s * uilib::Vector3D(ay, az, ax);
  const uilib::Vector3D s2 = 20 * s * uilib::Vector3D(ay, az, ax), o2 = 4 * s * uilib::Vector3D(az, ax, ay);
  uilib::Vector3D dir, hor;
  const auto guide = [&] {
    if (GuidePipeDirection(point, dir, hor)) DrawStrokePairs(p, P, 20 * s * dir, 4 * s * hor);
  };
  const auto lineStop = [&] {
    if (GuidePipeDirection(point, dir, hor)) DrawStrokePairs(p, P, 20 * s * hor, 4 * s * dir);
  };
  switch (Gfx().GetDrawnSupportKind(rec)) {
    case talv::SupportKind::Hanger: p.drawLine(P, P + QPoint(0, -30)); break;
    case talv::SupportKind::Support: DrawSupportArrow(p, P.x(), P.y()); break;
    case talv::SupportKind::Anchor:
      p.drawLine(P + QPoint(-d, -d), P + QPoint(d, d));
      p.drawLine(P + QPoint(d, -d), P + QPoint(-d, d));
      break;
    case talv::SupportKind::LineStop: lineStop(); break;
    case talv::SupportKind::Spring: {
      const QPoint zig[] = {{0, 0}, {0, -4}, {-4, -8}, {4, -12}, {-4, -16}, {4, -20}, {0, -24}, {0, -30}};
      QPolygon line;
      for (const QPoint& z : zig) line << P + z;
      p.drawPolyline(line);
      break;
    }
    case talv::SupportKind::Guide: guide(); break;
    case talv::SupportKind::ConstantEffort: {
      QPolygon rod;
      for (const QPoint& z : {QPoint(0, 0), QPoint(0, -10), QPoint(4, -10), QPoint(4, -30), QPoint(-4, -30),
                              QPoint(-4, -10), QPoint(0, -10)})
        rod << P + z;
      p.setPen(QPen(Colour(2), 1));
      p.drawPolyline(rod);
      QPolygon letter;
      for (const QPoint& z : {QPoint(2, -15), QPoint(-2, -15), QPoint(-2, -25), QPoint(3, -25)}) letter << P + z;
      p.setPen(QPen(Colour(3), 1));
      p.drawPolyline(letter);
      break;
    }
    case talv::SupportKind::GuidedSupport:
      DrawSupportArrow(p, P.x(), P.y());
      guide();
      break;
    case talv::SupportKind::StoppedSupport:
      DrawSupportArrow(p, P.x(), P.y());
      lineStop();
      break;
    case talv::SupportKind::DoubleGuide:
      DrawStrokePairs(p, P, s1, o1);
      DrawStrokePairs(p, P, s2, o2);
      break;
    case talv::SupportKind::TwinSpring: {
      const int w = TruncOrZero(7 * s), t = TruncOrZero(3 * s);
      const double H = 24 * s;
      p.drawLine(TruncOrZero(P.x() - 1.5 * w), P.y(), TruncOrZero(P.x() + 1.5 * w), P.y());
      const auto y = [&](int i) { return TruncOrZero(P.y() + i * H / 6); };
      for (int k = 0; k <= 4; k += 2) {
        for (int c : {P.x() - w, P.x() + w}) {
          const QPoint zz[] = {{c - t, y(k)}, {c + t, y(k + 1)}, {c - t, y(k + 2)}};
          p.drawPolyline(zz, 3);
        }
      }
      break;
    }
    case talv::SupportKind::DoubleGuidedSupport: {
      DrawStrokePairs(p, P, s1, o1);
      const QPoint half = InView(0.75 * (s1 + o1));
      DrawSupportArrow(p, P.x() - half.x(), P.y() - half.y());
      DrawSupportArrow(p, P.x() + half.x(), P.y() + half.y());
      DrawStrokePairs(p, P, s2, o2);
      break;
    }
    case talv::SupportKind::TranslationalAnchor: {
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(P, d, d);
      const int r = TruncOrZero(d * std::cos(M_PI / 4));
      p.drawLine(P + QPoint(-r, -r), P + QPoint(r, r));
      p.drawLine(P + QPoint(-r, r), P + QPoint(r, -r));
      break;
    }
    case talv::SupportKind::Definable: {  // a square about the point
      p.setBrush(Qt::NoBrush);
      const int h = TruncOrZero(8 * s);
      p.drawRect(P.x() - h, P.y() - h, 2 * h, 2 * h);
      break;
    }
    default: break;  // no support: no symbol
  }
  p.restore();
}

void CChildView::DrawSelectionPoint(QPainter& p, int point) {
  QPoint P;
  if (!displaySettings || !displaySettings->supports || !Project(point, P)) return;
  if (!area_.Meets(P, 40 + TruncOrZero(32 * std::max(1.0, symbolScale)))) return;
  // A hanger still to be chosen: its rod up from the point, ending in a ring.
  const double s = symbolScale;
  const int r = TruncOrZero(4 * s), top = TruncOrZero(30 * s);
  p.save();
  p.setPen(QPen(Colour(6), std::max(1, printing_ && printLayout ? printLayout->settings.line_thickness : 1)));
  p.setBrush(Qt::NoBrush);
  p.drawLine(P, P + QPoint(0, -(top - r)));
  p.drawEllipse(P + QPoint(0, -top), r, r);
  p.restore();
}

void CChildView::DrawLegendAndStatus(QPainter& p) {
  const uilib::TextLayoutCache::Metrics m = texts_.FontMetrics(p);
  const int h = m.height + m.leading;
  const ColourCodingState& cc = ColourCoding();
  const QColor text = textColour_;
  if (!cc.legend.empty()) {
    // The title and the names in the text colour of the background, each name after a sample of
    // its colour: a dark colour on the screen's black or a pale one on paper still reads.
    textColour_ = uilib::TextColourOn(ToQColor(uilib::ViewBackgroundColour));
    TextAt(p, h, h, cc.title, Qt::AlignLeft | Qt::AlignTop);
    for (std::size_t i = 0; i < cc.legend.size(); ++i) {
      const int baseline = (2 + static_cast<int>(i)) * h + m.ascent;
      const uilib::LegendEntryPlace place = uilib::PlaceLegendEntry(h, baseline, h, (m.ascent - m.descent) / 2.0);
      uilib::DrawLegendSample(p, place, ToQColor(cc.legend[i].colour), h / 4.0);
      TextAt(p, TruncOrZero(place.textLeft), baseline, cc.legend[i].name, Qt::AlignLeft | Qt::AlignBaseline);
    }
  }
  const std::string status = editops::GetSubstructureStatusText();
  if (!status.empty()) {
    textColour_ = Colour(11);
    const int width = printing_ && printLayout ? printLayout->printable_width : this->width();
    TextAt(p, width - h, h, status, Qt::AlignRight | Qt::AlignTop);
  }
  textColour_ = text;
}

}  // namespace vormviews
