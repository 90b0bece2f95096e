// The centre-line view's elements: pipe lines, dots, stroke symbols with their codes, local axes,
// the point-to-point vector, bend codes and the attribute boxes.
#include <QPainter>
#include <cmath>

#include "vormviews/centre_line.hpp"
#include "vormviews/child_view.hpp"

namespace vormviews {

namespace {

uilib::Vector3D Normalised(uilib::Vector3D v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return n > 0.0 ? uilib::Vector3D(v.x / n, v.y / n, v.z / n) : v;
}

// The margin around a line's ends that its pen may paint.
int PenMargin(const QPainter& p) { return p.pen().width() + 2; }

}  // namespace

double CChildView::BendHalfArc(int point, int pipe, std::vector<uilib::Vector3D>& arc) const {
  arc.clear();
  const GfxInterface& gfx = vormviews::GetGfxInterface();
  std::vector<int> at;
  gfx.GetPipesAtPoint(point, at);
  if (at.size() != 2 || (at[0] != pipe && at[1] != pipe)) return 0.0;
  const double tangent = gfx.GetBendLength(point);
  if (!(tangent > 0.0)) return 0.0;
  const auto far_end = [&](int of, uilib::Vector3D& out) {
    vormdoc::TPipe rec;
    vormdoc::TVormPoint pt;
    if (!gfx.GetPipe(of, rec) || !gfx.GetPoint(rec.start == point ? rec.end : rec.start, pt)) return false;
    out = {pt.x, pt.y, pt.z};
    return true;
  };
  vormdoc::TVormPoint corner;
  uilib::Vector3D far, other;
  if (!gfx.GetPoint(point, corner) || !far_end(pipe, far) || !far_end(at[0] == pipe ? at[1] : at[0], other)) return 0.0;
  constexpr int kArcSteps = 12;  // half the arc: smooth at the sizes a window gives a bend
  arc = HalfBendArc(far, {corner.x, corner.y, corner.z}, other, tangent, kArcSteps);
  return arc.empty() ? 0.0 : tangent;
}

void CChildView::DrawPipeLine(QPainter& p, int pipe, int start, int end) {
  textColour_ = Colour(7);
  QPoint a, b;
  if (!Project(start, a) || !Project(end, b)) return;
  const auto screen = [](const uilib::Vector3D& v) {
    const uilib::ScreenPoint s = uilib::WorldToScreen(v);
    return QPoint(s.x, s.y);
  };
  // The straight runs between the bends' tangent points, each arc's first point.
  std::vector<uilib::Vector3D> arc;
  for (const int end_point : {start, end}) {
    if (BendHalfArc(end_point, pipe, arc) <= 0.0) continue;
    (end_point == start ? a : b) = screen(arc.front());
    QPolygon line;
    for (const uilib::Vector3D& v : arc) line << screen(v);
    const QRect box = line.boundingRect();
    if (area_.Meets(box.left(), box.top(), box.right(), box.bottom(), PenMargin(p))) p.drawPolyline(line);
  }
  if (area_.Meets(a, b, PenMargin(p))) p.drawLine(a, b);
}

void CChildView::DrawPointDot(QPainter& p, int point, uilib::ColourRef colour) {
  int r = lineWidth_ < 8 ? 3 : lineWidth_ / 2;
  if (printing_ && printLayout && colour == GetColourPen(8))
    r = static_cast<int>(r * printLayout->settings.point_highlight);
  QPoint at;
  if (!Project(point, at) || !area_.Meets(at, r + lineWidth_ + 2)) return;
  const QPen pen = p.pen();
  const QBrush brush = p.brush();
  const QColor c = ToQColor(colour);
  p.setPen(QPen(c, lineWidth_));
  p.setBrush(c);
  p.drawEllipse(QRect(QPoint(at.x() - r, at.y() - r), QPoint(at.x() + r, at.y() + r)));
  p.setPen(pen);
  p.setBrush(brush);
}

void CChildView::DrawStrokeSymbol(QPainter& p, int x1, int y1, int x2, int y2, int size, int kind, bool horizontal) {
  for (const QPolygon& line : StrokeSymbolPolylines(x1, y1, x2, y2, size, kind, horizontal, symbolScale))
    p.drawPolyline(line);
}

void CChildView::DrawElementSymbol(QPainter& p, int start, int end, int kind, const std::string& code,
                                   int reversalPoint) {
  vormdoc::TVormPoint a, b;
  if (!Gfx().GetPoint(start, a) || !Gfx().GetPoint(end, b)) return;
  if (end == reversalPoint) std::swap(a, b);
  const uilib::Camera& camera = uilib::ViewCamera();
  const uilib::Vector3D va = uilib::ModelToView(camera.extent, camera.orientation, {a.x, a.y, a.z});
  const uilib::Vector3D vb = uilib::ModelToView(camera.extent, camera.orientation, {b.x, b.y, b.z});
  const bool horizontal = std::fabs(vb.y - va.y) < std::fabs(vb.x - va.x);
  const uilib::Point2D pa = uilib::Point2D::FromView(camera.viewport, va.x, va.y);
  const uilib::Point2D pb = uilib::Point2D::FromView(camera.viewport, vb.x, vb.y);
  const int x1 = pa.X(), y1 = pa.Y(), x2 = pb.X(), y2 = pb.Y();
  const double dx = x2 - x1, dy = y2 - y1;
  // A symbol reaches half its size across the element and a fifth of the element beyond its start.
  const int reach = TruncOrZero(kSymbolSize * symbolScale + (std::fabs(dx) + std::fabs(dy)) / 5.0) + PenMargin(p);
  if (area_.Meets(x1, y1, x2, y2, reach)) {
    if ((dx * dx + dy * dy) * symbolScale * symbolScale < 16.0 || !displaySettings || !displaySettings->fittings)
      p.drawLine(x1, y1, x2, y2);
    else
      DrawStrokeSymbol(p, x1, y1, x2, y2, kSymbolSize, kind, horizontal);
  }
  if (displaySettings && displaySettings->fitting_codes)
    TextAt(p, TruncOrZero((x1 + x2) * 0.5), TruncOrZero((y1 + y2) * 0.5), code, Qt::AlignRight | Qt::AlignTop);
}

void CChildView::DrawFitting(QPainter& p, int start, int end, int fittingKey) {
  vormdoc::TFittingKey key;
  if (!Gfx().GetFittingKey(fittingKey, key)) return;
  DrawElementSymbol(p, start, end, FittingSymbolKind(key), key.code.str(), -1);
}

void CChildView::DrawReducer(QPainter& p, int pipe, int start, int end, int reducer) {
  vormdoc::CReducer r;
  if (!Gfx().GetReducer(reducer, r)) return;
  bool reversed = false;
  Gfx().GetReducerEnds(r, pipe, start, end, reversed);
  DrawElementSymbol(p, start, end, kReducer, "REDUCER", reversed ? end : start);
}

void CChildView::DrawRigid(QPainter& p, int start, int end) { DrawElementSymbol(p, start, end, kRigid, "RIGID", -1); }

void CChildView::DrawSpecial(QPainter& p, int start, int end, int specialData, bool current) {
  vormdoc::CSpecialData data;
  if (!Gfx().GetSpecialData(specialData, data)) return;
  DrawElementSymbol(p, start, end, current ? kCurrentSpecial : kSpecial, data.drawing_code.str(),
                    data.built_in_point);
  if (current) DrawLocalAxes(p, data.built_in_point, data.axes, false);
}

void CChildView::DrawLocalAxes(QPainter& p, int point, const std::array<double, 9>& axes, bool highlighted) {
  QPoint at;
  if (!Project(point, at)) return;
  struct End {
    int x, y;
    bool front;
  };
  std::array<End, 3> ends{};
  for (std::size_t k = 0; k < 3; ++k) {
    const uilib::Vector3D a = Normalised({axes[3 * k], axes[3 * k + 1], axes[3 * k + 2]});
    double u, v, w;
    uilib::ViewCamera().orientation.Project(a.x * 50.0, a.y * 50.0, a.z * 50.0, u, v, w);
    ends[k] = {TruncOrZero(u), TruncOrZero(v), w > 0.0};
  }
  if (ends[0].x == ends[1].x && ends[1].x == ends[2].x && ends[0].y == ends[1].y && ends[1].y == ends[2].y) return;
  p.save();
  const QColor colour = highlighted ? QColor(0, 255, 0) : QColor(255, 255, 0);
  QFont font("Arial");
  font.setPointSizeF(9.0);
  p.setFont(font);
  const QColor text = textColour_;
  textColour_ = colour;
  const QPoint origin(at.x() + 10, at.y() - 10);
  for (std::size_t k = 0; k < 3; ++k) {
    const End& e = ends[k];
    const QPoint end(origin.x() + e.x, origin.y() - e.y);
    p.setPen(QPen(colour, OutputPenWidth(1), e.front ? Qt::SolidLine : Qt::DotLine));
    p.drawLine(origin, end);
    const int h = e.x == 0 ? Qt::AlignHCenter : e.x < 0 ? Qt::AlignRight : Qt::AlignLeft;
    const int v = e.y >= 0 ? Qt::AlignBottom : Qt::AlignTop;
    TextAt(p, end.x(), end.y(), std::string(1, "XYZ"[k]), h | v);
  }
  textColour_ = text;
  p.restore();
}

void CChildView::DrawPointToPointVector(QPainter& p) {
  QPoint a, b;
  if (!Project(vectorFrom, a) || !Project(vectorTo, b)) return;
  p.save();
  p.setPen(QPen(Colour(8), wideWidth_));
  p.drawLine(a, b);
  QFont font("Arial");
  font.setPointSizeF(9.0 * uilib::EffectiveViewFontScale());
  const double L = QFontMetrics(font, p.device()).horizontalAdvance("AAAA");
  const double dx = b.x() - a.x(), dy = b.y() - a.y(), n = std::sqrt(dx * dx + dy * dy);
  if (n > 0.0) {
    const double ux = dx / n, uy = dy / n, vx = uy, vy = -ux;
    p.drawLine(b, QPoint(TruncOrZero(b.x() - L * ux + 0.3 * L * vx), TruncOrZero(b.y() - L * uy + 0.3 * L * vy)));
    p.drawLine(b, QPoint(TruncOrZero(b.x() - L * ux - 0.3 * L * vx), TruncOrZero(b.y() - L * uy - 0.3 * L * vy)));
  }
  p.restore();
}

void CChildView::DrawBend(QPainter& p, int point, bool current) {
  vormdoc::TVormPoint pt;
  if (!Gfx().GetPoint(point, pt)) return;
  vormdoc::CBend bend;
  QPoint at;
  if (Gfx().GetBend(pt.bend.str(), bend) && Project(point, at) && displaySettings && displaySettings->bend_codes) {
    const QColor text = textColour_;
    textColour_ = Colour(current ? 8 : 7);
    TextAt(p, at.x(), at.y(), bend.name.str(), Qt::AlignLeft | Qt::AlignTop);
    textColour_ = text;
  }
  if (current) DrawPointAttributeBox(p, BendDetailLines(Gfx(), point), point);
}

void CChildView::ShowTeeDetails(QPainter& p, int point) { DrawPointAttributeBox(p, TeeDetailLines(Gfx(), point), point); }

void CChildView::DrawPointAttributeBox(QPainter& p, const std::vector<std::string>& lines, int point) {
  QPoint at;
  if (!showAttributes || lines.empty() || !Project(point, at)) return;
  int h, w;
  MeasureLines(p, lines, h, w);
  const int n = static_cast<int>(lines.size());
  p.save();
  p.setBrush(QColor(0, 90, 90));
  p.setPen(QPen(Qt::white, 1));
  p.drawRect(QRect(at, QPoint(at.x() + w + 4, at.y() + n * h)));
  const QColor text = textColour_;
  textColour_ = Qt::white;
  for (int i = 0; i < n; ++i)
    TextAt(p, at.x() + 2, at.y() + i * h, lines[static_cast<std::size_t>(i)], Qt::AlignLeft | Qt::AlignTop);
  textColour_ = text;
  p.restore();
}

void CChildView::DrawPipeAttributeBox(QPainter& p, const std::vector<std::string>& lines, int start, int end) {
  QPoint a, b;
  if (!showAttributes || lines.empty() || !Project(start, a) || !Project(end, b)) return;
  const int mx = static_cast<int>((static_cast<long long>(a.x()) + b.x()) / 2);
  const int my = static_cast<int>((static_cast<long long>(a.y()) + b.y()) / 2);
  int h, w;
  MeasureLines(p, lines, h, w);
  const int n = static_cast<int>(lines.size());
  p.save();
  p.setBrush(QColor(80, 80, 80));
  p.drawRect(QRect(QPoint(mx - 4 - w, my), QPoint(mx, my + n * h)));
  for (int i = 0; i < n; ++i)
    TextAt(p, mx - 2, my + i * h, lines[static_cast<std::size_t>(i)], Qt::AlignRight | Qt::AlignTop);
  p.restore();
}

}  // namespace vormviews
