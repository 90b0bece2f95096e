#include "centre_line_view.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "uiviews/legend.hpp"

namespace oxel {

using uilib::Vector3D;

std::vector<Vector3D> BendArcPoints(const std::array<double, 3>& centre, const std::array<double, 3>& a0,
                                    const std::array<double, 3>& b0, double radius) {
  const double la = std::sqrt(a0[0] * a0[0] + a0[1] * a0[1] + a0[2] * a0[2]);
  const double lb = std::sqrt(b0[0] * b0[0] + b0[1] * b0[1] + b0[2] * b0[2]);
  if (!(la > 0) || !(lb > 0)) return {};
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) a[k] = a0[k] / la, b[k] = b0[k] / lb;
  const double cosE = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0);
  const double e = std::acos(cosE);
  if (!(e >= 0.001)) return {};
  const double c = std::sqrt((cosE + 1) / 2);
  if (c < 1e-5) return {};
  const double sinE = std::sqrt(1 - cosE * cosE);
  double u1[3], u2[3];
  for (int k = 0; k < 3; ++k) {
    u1[k] = (a[k] - b[k]) * 0.5 / (0.5 * sinE / c);
    u2[k] = (a[k] + b[k]) * 0.5 / c;
  }
  std::vector<Vector3D> points;
  for (int k = 0; k < 10; ++k) {
    const double t = std::clamp(-e / 2 + k * e / 9, -e / 2, e / 2);
    Vector3D p;
    p.x = centre[0] + radius * (u1[0] * std::cos(t) + u2[0] * std::sin(t));
    p.y = centre[1] + radius * (u1[1] * std::cos(t) + u2[1] * std::sin(t));
    p.z = centre[2] + radius * (u1[2] * std::cos(t) + u2[2] * std::sin(t));
    points.push_back(p);
  }
  return points;
}

static void Line(QPainter& p, Vector3D a, Vector3D b) {
  const uilib::ScreenPoint s = uilib::WorldToScreen(a), t = uilib::WorldToScreen(b);
  p.drawLine(s.x, s.y, t.x, t.y);
}

// A dot of radius 3 pixels (half the line width from a line of 8 on), times `factor`; `pixel` is
// the output's device pixels per screen pixel, by which the line width is already multiplied.
static void Dot(QPainter& p, uilib::ScreenPoint s, const QColor& colour, int lineWidth, double factor = 1.0,
                double pixel = 1.0) {
  const double screenWidth = lineWidth / pixel;
  const int r = static_cast<int>((screenWidth < 8 ? 3 : lineWidth / 2 / pixel) * factor * pixel);
  p.setPen(QPen(colour, lineWidth));
  p.setBrush(colour);
  p.drawEllipse(s.x - r, s.y - r, 2 * r, 2 * r);
  p.setBrush(Qt::NoBrush);
}

static void Dot(QPainter& p, Vector3D a, const QColor& colour, int lineWidth, double factor = 1.0, double pixel = 1.0) {
  Dot(p, uilib::WorldToScreen(a), colour, lineWidth, factor, pixel);
}

CChildView::CChildView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  connect(&animation_, &QTimer::timeout, this, [this] { StepAnimation(); });
  // A view made by a switch of views shows the displaced shapes in effect, as the legend lists them.
  BuildShapes();
}

int CChildView::PenWidth() const {
  const int width = oxfw::COxelReg("Pen").GetInt("Width", 1);
  const int factor = printLayout ? printLayout->settings.line_thickness : lineThickness;
  // Screen pixels, made as wide on paper (96 per inch) whatever the printer's resolution.
  return OutputPenWidth(std::clamp(width, 1, 100) * std::clamp(factor, 1, 100));
}

void CChildView::BuildShapes() {
  animation_.stop();
  shapes_.clear();
  stepper_.Reset();
  const oxfw::CShapesParams* params = oxfw::Data::ShapesParams.get();
  if (!params || !params->display) return;
  if (params->animate) {
    shapes_ = BuildAnimation(*params);
    if (!shapes_.empty()) animation_.start(std::max(1, params->FrameInterval()));
    return;
  }
  shapes_ = BuildStillShapes(*params);
}

void CChildView::StepAnimation() {
  stepper_.Step(static_cast<int>(shapes_.size()));
  Refresh(false);
}

void CChildView::DrawShapes(QPainter& p) {
  const oxfw::CShapesParams* params = oxfw::Data::ShapesParams.get();
  if (!params || !params->display) return;
  const QFontMetrics fm(p.font(), p.device());
  const int line = fm.height() + fm.leading();
  int n = 0;
  // The title and the shapes' names in the text colour of the background, each name after a
  // sample line in its shape's colour.
  const QColor text = uilib::TextColourOnViewBackground();
  auto legend = [&](const std::string& name, const QColor* sample = nullptr) {
    const int baseline = line * (n + 1);
    double x = line;
    if (sample) {
      const uilib::LegendEntryPlace place = uilib::PlaceLegendEntry(line, baseline, line, (fm.ascent() - fm.descent()) / 2.0);
      uilib::DrawLegendSample(p, place, *sample, lineWidth_);
      x = place.textLeft;
    }
    p.setPen(text);
    p.drawText(QPointF(x, baseline), QString::fromStdString(name));
    ++n;
  };
  legend("Displaced Shape");
  for (std::size_t k = 0; k < shapes_.size(); ++k) {
    if (Animating() && static_cast<int>(k) != stepper_.Index()) continue;
    const ShapeRecord& r = shapes_[k];
    const QColor shapeColour = ToQColor(r.colour);
    legend(r.name, &shapeColour);
    p.setPen(QPen(ToQColor(r.colour), OutputPenWidth(1)));
    for (std::size_t i = 0; i < r.starts.size() && i < r.ends.size(); ++i) Line(p, r.starts[i], r.ends[i]);
  }
}

void CChildView::Rebuild() {
  texts_.Clear();
  Redraw(false);
}

void CChildView::Redraw(bool) { update(); }

bool CChildView::event(QEvent* e) {
  if (uilib::ForwardGfxViewEvent(*this, e)) return true;
  return QWidget::event(e);
}

void CChildView::DrawPipework(QPainter& p) {
  auto& gfx = oxfw::GetGfxInterface();
  if (!gfx.IsJobLoaded()) return;
  const QColor pipe = ToQColor(gfx.GetColour(7)), rigid = ToQColor(gfx.GetColour(10)),
               special = ToQColor(gfx.GetColour(17)), highlight = ToQColor(gfx.GetColour(8));
  const bool dots = gfx.GetDisplaySettings().dot_points;
  lineWidth_ = PenWidth();
  const double pixel = OutputPixelScale();
  auto point = [&](int index, Vector3D& out) {
    try {
      out = gfx.GetPointCoordinates(index);
      return true;
    } catch (const uilib::Base_Gfx::InvalidIndex&) {
      return false;
    }
  };
  // Each point's window position, projected once a frame (0 not yet, 1 known, 2 no such point).
  std::vector<uilib::ScreenPoint> screen;
  std::vector<char> known;
  auto project = [&](int index, uilib::ScreenPoint& out) {
    if (index < 0) return false;
    const auto i = static_cast<std::size_t>(index);
    if (i >= known.size()) {
      known.resize(i + 1, 0);
      screen.resize(i + 1);
    }
    if (known[i] == 0) {
      Vector3D a;
      known[i] = point(index, a) ? 1 : 2;
      if (known[i] == 1) screen[i] = uilib::WorldToScreen(a);
    }
    out = screen[i];
    return known[i] == 1;
  };
  std::vector<uilib::ScreenPoint> arcPoints;
  const int pipes = gfx.GetPipeCount();
  // In the high table's colours each half of a pipe is in the colour of its end's band.
  const bool shaded = oxfw::HighColoursDrawn(static_cast<std::size_t>(std::max(pipes, 0)));
  const int shadedWidth = std::max(lineWidth_, OutputPenWidth(3));
  int bandWidth = shadedWidth;
  auto halfColour = [&](int index, bool second) {
    const auto i = static_cast<std::size_t>(index);
    return BandColourOnView(second ? oxfw::HighPipeEndColours[i] : oxfw::HighPipeStartColours[i]);
  };
  // The pipe in the painter's pen, or in its ends' colours when `shadedIndex` is a pipe's index.
  auto drawPipe = [&](const results::ResultPipe& r, int shadedIndex = -1) {
    if (r.type == 2) {
      results::BendArcRecord arc;
      if (r.arc >= 0 && gfx.GetBend(r.arc, arc)) {
        arcPoints.clear();
        for (const Vector3D& a : BendArcPoints(arc.centre, arc.a, arc.b, arc.radius))
          arcPoints.push_back(uilib::WorldToScreen(a));
        const double n = static_cast<double>(arcPoints.size()) - 1;
        for (std::size_t k = 1; k < arcPoints.size(); ++k) {
          if (shadedIndex >= 0)
            p.setPen(QPen(halfColour(shadedIndex, (static_cast<double>(k) - 0.5) / n > 0.5), bandWidth));
          p.drawLine(arcPoints[k - 1].x, arcPoints[k - 1].y, arcPoints[k].x, arcPoints[k].y);
        }
      }
      return;
    }
    uilib::ScreenPoint a, b;
    if (!project(r.point1, a) || !project(r.point2, b)) return;
    if (shadedIndex >= 0) {
      const QPointF m((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
      QPen pen(halfColour(shadedIndex, false), bandWidth);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(QPointF(a.x, a.y), m);
      pen.setColor(halfColour(shadedIndex, true));
      p.setPen(pen);
      p.drawLine(m, QPointF(b.x, b.y));
      return;
    }
    p.drawLine(a.x, a.y, b.x, b.y);
  };
  // Each point is dotted from the last pipe that dots it (uiviews' PointDots).
  dots_.Reset();
  for (int i = 0; dots && i < pipes; ++i) {
    results::ResultPipe r;
    if (!gfx.GetShownPipe(i, r)) continue;
    dots_.Offer(r.point1, i);
    dots_.Offer(r.point2, i);
  }
  for (int i = 0; i < pipes; ++i) {
    results::ResultPipe r;
    if (!gfx.GetShownPipe(i, r)) continue;
    const QColor& colour = r.type == 3 ? special : (r.type == 4 || r.type == 5) ? rigid : pipe;
    p.setPen(QPen(colour, lineWidth_));
    drawPipe(r, shaded ? i : -1);
    if (dots) {
      uilib::ScreenPoint a;
      if (dots_.DrawsAt(r.point1, i) && project(r.point1, a)) Dot(p, a, pipe, lineWidth_, 1.0, pixel);
      if (dots_.DrawsAt(r.point2, i) && project(r.point2, a)) Dot(p, a, pipe, lineWidth_, 1.0, pixel);
    }
  }
  // Labels, the high-table markers and the extra labels.
  const QFont oldFont = p.font();
  p.setFont(LabelFont(textScale));
  const double s = symbolScale;
  DrawLabels(p, s, highlight);
  const auto& marks = oxfw::Data::HighMarkPoints;
  const auto& sizes = oxfw::Data::HighMarkSizes;
  p.setPen(QPen(highlight, OutputPenWidth(3)));
  for (std::size_t k = 0; k < marks.size() && k < sizes.size(); ++k) {
    Vector3D at;
    if (!point(marks[k], at)) continue;
    const uilib::ScreenPoint sp = uilib::WorldToScreen(at);
    const double x = sizes[k] * 20 * s;
    p.drawLine(QPointF(sp.x - x, sp.y - 2 * x), QPointF(sp.x + x, sp.y + 2 * x));
    p.drawLine(QPointF(sp.x - x, sp.y + 2 * x), QPointF(sp.x + x, sp.y - 2 * x));
  }
  // On a page the painter's origin is already the view area's corner (PrepareOutput); the
  // area is the layout's printable width by the view's height; a picture's in its window pixels.
  const QPaintDevice* device = p.device();
  const double ratio = device && device->devType() == QInternal::Image ? device->devicePixelRatioF() : 1.0;
  QSize area;
  if (printLayout)
    area = QSize(printLayout->printable_width, printLayout->printable_height);
  else if (device)
    area = QSize(static_cast<int>(device->width() / ratio), static_cast<int>(device->height() / ratio));
  DrawAxesIndicator(p, area.height(), highlight, OutputPenWidth(1));
  DrawShapes(p);
  DrawColourLegend(p, area);

  // The current position, with the shapes' ends at the current point.
  if (!currentMarker) {
    p.setFont(oldFont);
    return;
  }
  int cp, cpipe;
  gfx.GetCurrentPosition(cp, cpipe);
  Vector3D c;
  const double pointFactor = printLayout ? printLayout->settings.point_highlight : 1.0;
  const double pipeFactor = printLayout ? printLayout->settings.pipe_highlight : 1.0;
  // Over the high table's colours the current position takes a colour of none of the bands.
  const QColor current = shaded ? ModelColoursHighlight() : highlight;
  const oxfw::CShapesParams* params = oxfw::Data::ShapesParams.get();
  if (params && params->display && params->dotCurrentPoint)
    for (std::size_t k = 0; k < shapes_.size(); ++k) {
      if (Animating() && static_cast<int>(k) != stepper_.Index()) continue;
      const ShapeRecord& shape = shapes_[k];
      for (std::size_t i = 0; i < shape.starts.size(); ++i) {
        if (shape.startPoints[i] == cp) Dot(p, shape.starts[i], ToQColor(shape.colour), lineWidth_, 1.0, pixel);
        if (shape.endPoints[i] == cp) Dot(p, shape.ends[i], ToQColor(shape.colour), lineWidth_, 1.0, pixel);
      }
    }
  results::ResultPipe r;
  if (gfx.GetPipe(cpipe, r)) {
    const int width = std::max(1, static_cast<int>(lineWidth_ * pipeFactor));
    if (shaded && cpipe >= 0 && cpipe < pipes) {
      // Outlined in the highlight, its own bands kept inside the outline.
      bandWidth = std::max(shadedWidth, width);
      p.setPen(QPen(current, bandWidth + 2 * OutputPenWidth(2)));
      drawPipe(r);
      drawPipe(r, cpipe);
      bandWidth = shadedWidth;
    } else {
      p.setPen(QPen(current, width));
      drawPipe(r);
    }
  }
  if (point(cp, c)) Dot(p, c, current, lineWidth_, pointFactor, pixel);
  p.setFont(oldFont);
}

QImage CChildView::RenderImage(QSize size, double ratio) {
  ratio = std::max(1.0, ratio);
  QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(ToQColor(uilib::ViewBackgroundColour));
  QPainter painter(&image);
  // A repaint during an output (a move to the next label) leaves the output's painter in place.
  QPainter* const previous = outputDC;
  outputDC = &painter;
  DrawPipework(painter);
  DrawOverlay(painter);
  outputDC = previous;
  return image;
}

void CChildView::paintEvent(QPaintEvent*) {
  PrepareCamera();
  const QImage image = RenderImage(size(), devicePixelRatioF());
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace oxel
