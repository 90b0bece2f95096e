#include "result_view.hpp"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "centre_line_view.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table.hpp"
#include "plat/version.hpp"
#include "uilib/text.hpp"
#include "uiviews/axes_indicator.hpp"
#include "uiviews/drawing_pass.hpp"
#include "uiviews/text_layout_cache.hpp"

namespace oxel {

using uilib::Vector3D;

QColor ToQColor(uilib::ColourRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::string CResultView::GetTitleText(int index) {
  auto& gfx = oxfw::GetGfxInterface();
  switch (index) {
    case 0: return "TALV OXEL Results System version " + plat::GetVersionText();
    case 1: return "Calculation";
    case 2: return gfx.GetCalculationId();
    case 3: return "File Details";
    case 4: return gfx.GetResultsFileCaption();
    case 5: return gfx.GetCaption();
    default: return "Error";
  }
}

bool CResultView::BeginLabelDrag(int x, int y, int& label, QRect& rect) {
  return GetLabelAt(ResultLabelFont(oxfw::GetGfxInterface().GetDisplaySettings(), 1.0), x, y, label, rect);
}

void CResultView::OnButtonUp(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers) {
  auto& gfx = oxfw::GetGfxInterface();
  const int dx = p.x() - anchor.x(), dy = p.y() - anchor.y();
  const bool moved = std::abs(dx) > 4 || std::abs(dy) > 4;
  if (button == Qt::LeftButton) {
    if (zoomByDragging) {
      if (zoomBandActive) {
        zoomBandActive = false;
        ZoomToBand();
      }
      SetZoomByDragging(false);
      return;
    }
    if (draggingLabel) {
      gfx.MoveLabel(draggedLabel, dx, dy);
      draggingLabel = false;
      draggedLabel = -1;
      Redraw(false);
      return;
    }
    if (!moved) {
      int pipe = -1, point = -1;
      gfx.HitTest(0, p.x(), p.y(), pipe, point);
      if (pipe >= 0) gfx.SetCurrent(pipe, point);
      panning = false;
      Redraw(false);
      return;
    }
    if (panning) PanTo(p);
    panning = false;
  } else if (button == Qt::MiddleButton) {
    if (moved) {
      if (rotating)
        RotateByDrag(p);
      else if (panning)
        PanTo(p);
    }
    panning = false;
    rotating = false;
    Redraw(false);
  } else if (button == Qt::RightButton) {
    int pipe = -1, point = -1;
    gfx.HitTest(1, p.x(), p.y(), pipe, point);
    if (pipe >= 0 && point >= 0) gfx.SetCurrent(pipe, point);
  }
}

QFont ResultLabelFont(const uilib::DisplaySettings& ds, double textScale) {
  QFont font(QString::fromStdString(ds.label_face_name.empty() ? std::string("Arial") : ds.label_face_name));
  font.setPointSizeF(std::max(1.0, ds.label_size / 10.0 * textScale * uilib::EffectiveViewFontScale()));
  font.setWeight(ds.label_weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(ds.label_italics);
  return font;
}

QFont CResultView::LabelFont(double scale) const {
  QFont font = ResultLabelFont(oxfw::GetGfxInterface().GetDisplaySettings(), scale);
  // On paper the labels keep the window's share of the picture, but not below kLeastPrintPoints
  // (a large window) nor above kMostPrintPoints (a small one).
  if (printLayout) font.setPointSizeF(std::clamp(font.pointSizeF(), kLeastPrintPoints, kMostPrintPoints));
  return font;
}

void ForEachDrawnLabel(const QColor& extraColour, const std::function<void(const DrawnLabel&)>& fn) {
  auto& gfx = oxfw::GetGfxInterface();
  // The window positions where texts start so far, with the labels that start there.
  std::map<std::pair<int, int>, int> starts;
  auto visit = [&](int id, const std::string& rawText, int pointIndex, int dx, int dy, const QColor& colour) {
    DrawnLabel l;
    try {
      l.at = gfx.GetPointCoordinates(pointIndex);
    } catch (const uilib::Base_Gfx::InvalidIndex&) {
      return;
    }
    l.id = id;
    l.text = uilib::Trimmed(rawText);
    l.dx = dx;
    l.dy = dy;
    l.colour = colour;
    const uilib::ScreenPoint sp = uilib::WorldToScreen(l.at);
    l.stack = starts[{sp.x + dx, sp.y + dy}]++;
    fn(l);
  };
  if (!oxfw::Data::LabelsHidden) {
    for (int i = 0; i < gfx.GetLabelCount(); ++i) {
      results::ResultLabel label;
      if (!gfx.GetLabel(i, label)) continue;
      if (!oxfw::Data::LabelDisplayed(i)) continue;
      uilib::ColourRef text = 0, back = 0;
      gfx.GetLabelColours(i, text, back);
      const auto& offsets = oxfw::Data::LabelOffsets;
      const oxfw::LabelOffset off = i < static_cast<int>(offsets.size()) ? offsets[i] : oxfw::LabelOffset{};
      visit(i, label.text, label.point, off.dx, off.dy, ToQColor(text));
    }
  }
  int base = oxfw::kUserLabelBase;
  for (const auto* list : {&oxfw::Data::UserLabels, &oxfw::Data::HighRankLabels}) {
    for (std::size_t k = 0; k < list->size(); ++k) {
      const oxfw::ExtraLabel& e = (*list)[k];
      if (e.shown && !e.filtered) visit(base + static_cast<int>(k), e.text, e.point, e.dx, e.dy, extraColour);
    }
    base = oxfw::kHighRankLabelBase;
  }
}

QRect LabelTextRect(const DrawnLabel& l, const QFontMetrics& fm, double s) {
  return LabelTextRect(l, fm.horizontalAdvance(QString::fromStdString(l.text)), fm.height(), s);
}

QRect LabelTextRect(const DrawnLabel& l, int w, int h, double s) {
  const uilib::ScreenPoint sp = uilib::WorldToScreen(l.at);
  const int x = sp.x + static_cast<int>(l.dx * s), y = sp.y + static_cast<int>(l.dy * s) + l.stack * h;
  return QRect(x, y - h / 2, w, h);
}

namespace {

// The labels are drawn in runs of one colour: the texts of a run one by one in their order, then
// the leader lines of the run in one call, which costs a renderer one draw for the lines instead
// of one a label. Drawn so, a line comes after the texts of the later labels of its run, where it
// came before them label by label; both are of the run's colour, and a text's edge blended over
// that colour gives the colour again, so the pixels are the same either way.
class LabelRuns {
 public:
  LabelRuns(QPainter& p, uilib::TextLayoutCache& texts, int longest, int lineWidth)
      : p_(p), texts_(texts), area_(uilib::VisibleArea::Of(p)), longest_(std::max(1, longest)),
        lineWidth_(std::max(1, lineWidth)) {}

  void Add(const QColor& colour, const QString& text, const QRect& box, int baseline, const QLine& line) {
    // A label wholly outside the window draws nothing (label by label, as a reference, each is drawn).
    if (longest_ > 1 && !area_.Meets(box.left(), box.top(), box.right() + 2, box.bottom(), box.height() / 2 + 2) &&
        !area_.Meets(line.p1(), line.p2(), 2))
      return;
    if (colour != colour_ || static_cast<int>(lines_.size()) >= longest_) Flush();
    colour_ = colour;
    if (lines_.empty()) p_.setPen(QPen(colour, lineWidth_));
    texts_.DrawText(p_, box.left(), baseline, text);
    lines_.push_back(line);
  }

  void Flush() {
    if (lines_.empty()) return;
    p_.setPen(QPen(colour_, lineWidth_));
    p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    lines_.clear();
    ++runs_;
  }
  int Runs() const { return runs_; }

 private:
  QPainter& p_;
  uilib::TextLayoutCache& texts_;
  uilib::VisibleArea area_;
  int longest_, lineWidth_, runs_ = 0;
  QColor colour_;
  std::vector<QLine> lines_;
};

}  // namespace

int DrawResultLabels(QPainter& p, double s, const QColor& extraColour, uilib::TextLayoutCache& texts, int longestRun,
                     int lineWidth) {
  LabelRuns runs(p, texts, longestRun, lineWidth);
  ForEachDrawnLabel(extraColour, [&](const DrawnLabel& l) {
    const QString text = QString::fromStdString(l.text);
    const QRect r = LabelTextRect(l, texts.Advance(p, text), texts.FontMetrics(p).height, s);
    const uilib::ScreenPoint sp = uilib::WorldToScreen(l.at);
    // The text's top at the rectangle's top: its baseline one ascent below.
    const int baseline = r.top() + texts.FontMetrics(p).ascent;
    const int y = r.top() + r.height() / 2;
    runs.Add(l.colour, text, r, baseline, QLine(r.left() + (l.dx * s < -r.width() ? r.width() : 0), y, sp.x, sp.y));
  });
  runs.Flush();
  return runs.Runs();
}

void CResultView::DrawLabels(QPainter& p, double offsetScale, const QColor& extraColour) {
  if (p.font() != labelFont_) {
    texts_.Clear();
    labelFont_ = p.font();
  }
  texts_.BeginFrame(p);
  // The leader lines a screen pixel wide, as wide on paper (1/96 inch) and on a picture's page.
  labelRuns = DrawResultLabels(p, offsetScale, extraColour, texts_, longestLabelRun, OutputPenWidth(1));
  texts_.EndFrame();
}

bool GetLabelAt(const QFont& font, int x, int y, int& id, QRect& rect) {
  const QFontMetrics fm(font);
  bool found = false;
  ForEachDrawnLabel(QColor(), [&](const DrawnLabel& l) {
    if (found) return;
    const QRect r = LabelTextRect(l, fm, 1.0);
    if (r.contains(x, y)) {
      found = true;
      id = l.id;
      rect = r;
    }
  });
  return found;
}

void DrawAxesIndicator(QPainter& p, int height, const QColor& colour, int lineWidth) {
  const QFontMetrics fm(p.font(), p.device());
  std::array<uilib::AxisArrow, 3> arrows;
  if (!uilib::AxesIndicator(uilib::ViewCamera().orientation, fm.boundingRect('A').height(), height, arrows)) return;
  for (const uilib::AxisArrow& a : arrows) {
    QPen pen(colour, std::max(1, lineWidth));
    if (a.dashed) pen.setDashPattern({4.0, 4.0});
    p.setPen(pen);
    p.drawLine(QPointF(a.x1, a.y1), QPointF(a.x2, a.y2));
    p.setPen(QPen(colour, 1));
    p.drawText(QPointF(a.textX, a.textY), QString(QChar(a.letter)));
  }
}

QColor ToQColor(const oxfw::PipeColour& c) { return QColor(c.red, c.green, c.blue); }

namespace {

// Whether the model is drawn in the high table's colours.
bool HighColoursOnModel() {
  return oxfw::HighColoursDrawn(static_cast<std::size_t>(oxfw::GetGfxInterface().GetPipeCount()));
}

// The legend's lines above its bands: the title, the quantity with its unit, how the bands are made
// and, for the entries of points, that a point shows its highest value.
std::vector<std::string> LegendHeadLines(const oxfw::HighColourLegend& legend) {
  std::vector<std::string> lines{legend.title};
  for (const std::string& line : {legend.QuantityLine(), legend.note, legend.scope})
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

ColourLegendLayout LayOutColourLegend(const QFont& font, const QPaintDevice* device, QSize area) {
  const oxfw::HighColourLegend& legend = oxfw::HighColoursLegend;
  const std::vector<std::string> head = LegendHeadLines(legend);
  const int rows = static_cast<int>(head.size()), bands = static_cast<int>(legend.bands.size());
  ColourLegendLayout l;
  // The font as it is, then smaller by steps of a sixth until the legend fits whole.
  for (double scale = 1.0;; scale *= 5.0 / 6.0) {
    l.font = font;
    if (font.pointSizeF() > 0)
      l.font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    else
      l.font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
    const QFontMetrics fm(l.font, const_cast<QPaintDevice*>(device));
    l.line = std::max(1, fm.height() + fm.leading());
    l.ascent = fm.ascent();
    int headWidth = 0, bandWidth = 0;
    for (const std::string& text : head)
      headWidth = std::max(headWidth, fm.horizontalAdvance(QString::fromStdString(text)));
    for (const oxfw::ColourBand& b : legend.bands)
      bandWidth = std::max(bandWidth, l.line + l.line / 2 + fm.horizontalAdvance(QString::fromStdString(b.text)));
    l.columnWidth = bandWidth + l.line;
    // A line's margin all round; the bands in as many columns as the height asks for.
    const int free = area.height() - 2 * l.line - rows * l.line;
    const int perColumn = std::max(1, free / l.line);
    l.columns = std::max(1, (bands + perColumn - 1) / perColumn);
    l.bandsPerColumn = (bands + l.columns - 1) / std::max(1, l.columns);
    const int w = std::max(headWidth, l.columns * l.columnWidth - l.line);
    const int h = l.line * (rows + l.bandsPerColumn);
    l.area = QRect(std::max(0, area.width() - l.line - w), l.line, w, h);
    const bool fits = free >= l.line * std::min(1, bands) && w <= area.width() - 2 * l.line;
    if (fits || scale < 0.05) return l;
  }
}

void CResultView::DrawColourLegend(QPainter& p, QSize size) {
  if (!HighColoursOnModel()) return;
  const oxfw::HighColourLegend& legend = oxfw::HighColoursLegend;
  const ColourLegendLayout l = LayOutColourLegend(p.font(), p.device(), size);
  const QColor text = uilib::TextColourOnViewBackground();
  const std::vector<std::string> head = LegendHeadLines(legend);
  p.save();
  p.setFont(l.font);
  p.setPen(text);
  int top = l.area.top();
  for (const std::string& s : head) {
    p.drawText(QPoint(l.area.left(), top + l.ascent), QString::fromStdString(s));
    top += l.line;
  }
  for (std::size_t k = 0; k < legend.bands.size(); ++k) {
    const oxfw::ColourBand& band = legend.bands[k];
    const int column = static_cast<int>(k) / std::max(1, l.bandsPerColumn), row = static_cast<int>(k) % std::max(1, l.bandsPerColumn);
    const int x = l.area.left() + column * l.columnWidth, y = top + row * l.line;
    const QRect swatch(x, y + 1, l.line - 2, l.line - 2);
    p.fillRect(swatch, BandColourOnView(band.colour));
    p.setPen(QPen(text, OutputPenWidth(1)));
    p.drawRect(swatch);
    p.drawText(QPoint(x + l.line + l.line / 2, y + l.ascent), QString::fromStdString(band.text));
  }
  p.restore();
}

namespace {

// Whether the segment from a to b passes through the rectangle.
bool SegmentMeets(QPointF a, QPointF b, const QRectF& r) {
  if (r.contains(a) || r.contains(b)) return true;
  const QLineF line(a, b);
  const QLineF edges[] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()},
                          {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
  for (const QLineF& e : edges)
    if (line.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
  return false;
}

// Whether a shown pipe's centre line (a bend's arc) passes within `rect` on the screen.
bool ModelMeets(const QRectF& rect) {
  auto& gfx = oxfw::GetGfxInterface();
  const auto screen = [](const Vector3D& v) {
    const uilib::ScreenPoint s = uilib::WorldToScreen(v);
    return QPointF(s.x, s.y);
  };
  const auto point = [&](int index, QPointF& out) {
    try {
      out = screen(gfx.GetPointCoordinates(index));
      return true;
    } catch (const uilib::Base_Gfx::InvalidIndex&) {
      return false;
    }
  };
  for (int i = 0; i < gfx.GetPipeCount(); ++i) {
    results::ResultPipe r;
    if (!gfx.GetShownPipe(i, r)) continue;
    results::BendArcRecord arc;
    if (r.type == 2 && r.arc >= 0 && gfx.GetBend(r.arc, arc)) {
      const std::vector<Vector3D> arcPoints = BendArcPoints(arc.centre, arc.a, arc.b, arc.radius);
      for (std::size_t k = 1; k < arcPoints.size(); ++k)
        if (SegmentMeets(screen(arcPoints[k - 1]), screen(arcPoints[k]), rect)) return true;
      continue;
    }
    QPointF a, b;
    if (point(r.point1, a) && point(r.point2, b) && SegmentMeets(a, b, rect)) return true;
  }
  return false;
}

// The legend's box of `l` at the upper right of a picture of `size`, with a line's gap before and
// below it.
QSize LegendCornerOf(const ColourLegendLayout& l, QSize size) {
  return {size.width() - l.area.left() + l.line, l.area.bottom() + 1 + l.line};
}

}  // namespace

QSize CResultView::LegendCorner(QSize size) {
  if (!HighColoursOnModel()) return {};
  return LegendCornerOf(LayOutColourLegend(LabelFont(textScale), Widget(), size), size);
}

void CResultView::CameraPrepared() {
  if (seenColours_ == oxfw::HighColoursGeneration) return;
  seenColours_ = oxfw::HighColoursGeneration;
  KeepLegendClear(ClientSize(), Widget());
}

bool CResultView::KeepLegendClear(QSize size, const QPaintDevice* device) {
  if (!HighColoursOnModel()) return false;
  const ColourLegendLayout l = LayOutColourLegend(LabelFont(textScale), device, size);
  // The legend's area with a line's gap round it, where a pipe drawn 3D or thick would touch it.
  if (!ModelMeets(QRectF(l.area.adjusted(-l.line, -l.line, l.line, l.line)))) return false;
  const QSize corner = LegendCornerOf(l, size);
  oxfw::GetGfxInterface().FitToView(corner.width(), corner.height());
  return true;
}

}  // namespace oxel
