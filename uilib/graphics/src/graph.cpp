#include "uigraphics/graph.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "plat/ui_services.hpp"
#include "uilib/settings_file.hpp"

namespace uilib {

namespace {

// Truncation toward zero to a 32-bit integer; values beyond its range are held at its ends and
// a value that is not a number gives 0, so no conversion is undefined.
int Trunc32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Device positions far outside any page are held there, so that a point far off the range still
// draws (outside the plot area) without overflowing the painter's arithmetic.
int Clamp(double v) {
  constexpr double kLimit = 1e7;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::fmax(-kLimit, std::fmin(kLimit, v)));
}

struct AxisScale {
  double min = 0.0, max = 0.0;
  int ticks = 0;
};

// A step of an axis of whole numbers: its ends are whole multiples of a unit of 1 or more, so a
// step that is a whole number is one exactly.
bool WholeStep(double span, int steps) { return std::trunc(span / steps) == span / steps; }

// One axis from its values (already replaced by their logarithms on a logarithmic axis). The
// quotients by the unit are cut toward zero in floating point: the same as a cut to a 32-bit
// integer wherever that fits, and still a range around the data for values beyond it. On an axis
// of whole numbers the unit is 1 at least and a step is never halved below a whole number.
AxisScale ScaleAxis(double vmin, double vmax, bool whole) {
  AxisScale a;
  const double range = vmax - vmin;
  if (range < 1e-9) {
    int e = -7;
    if (vmax > 1e-6) {
      e = -6;
      while (vmax > std::pow(10.0, e + 1)) ++e;
    }
    const double unit = whole ? std::max(1.0, std::pow(10.0, e)) : std::pow(10.0, e);
    double lo = std::trunc(vmin / unit - 1.0) * unit;
    if (vmin < 0.0) lo -= unit;
    a.min = lo;
    a.max = std::trunc(lo / unit + 2.0) * unit;
    int steps = 8;
    if (whole)
      while (steps > 2 && !WholeStep(a.max - a.min, steps)) steps /= 2;
    a.ticks = steps + 1;
    return a;
  }
  int e = -7;
  if (range > 1e-6) {
    e = -6;
    while (range > std::pow(10.0, e + 1)) ++e;
  }
  const double unit = whole ? std::max(1.0, std::pow(10.0, e)) : std::pow(10.0, e);
  double lo = std::trunc(vmin / unit) * unit;
  if (vmin < 0.0) lo -= unit;
  double hi = std::trunc(vmax / unit + 0.9999999) * unit;
  int steps = Trunc32((hi - lo) / unit + 0.5);
  if (steps < 1) steps = 1;
  while (steps < 6) {
    if (whole && !WholeStep(hi - lo, 2 * steps)) break;
    steps *= 2;
    const double first = lo + (hi - lo) / steps;
    if (vmin > first) {
      lo = first;
      --steps;
    }
    const double last = hi - (hi - lo) / steps;
    if (last > vmax) {
      hi = last;
      --steps;
    }
  }
  a.min = lo;
  a.max = hi;
  a.ticks = steps + 1;
  return a;
}

// Scales one axis from the values that `pick` takes from the points; false when a value cannot
// be graphed, leaving the start values -9e9 and 9e9 written.
template <class Pick>
bool ScaleFromPoints(const GraphData& data, bool log, bool whole, Pick pick, double& out_max, double& out_min,
                     std::int32_t& out_ticks) {
  // The start values are written at once; the extremes themselves start from the data, so
  // that values beyond +-9e9 are taken into account too.
  double vmax = -9e9, vmin = 9e9;
  out_max = vmax;
  out_min = vmin;
  bool first = true;
  for (const GraphPoint& pt : data.points) {
    double v = pick(pt);
    if (!std::isfinite(v)) return false;
    if (log) {
      if (v <= 0.0) return false;
      v = std::log10(v);
    }
    if (first) vmax = vmin = v;
    first = false;
    if (v > vmax) vmax = v;
    if (v < vmin) vmin = v;
  }
  const AxisScale a = ScaleAxis(vmin, vmax, whole && !log);
  out_min = a.min;
  out_max = a.max;
  out_ticks = a.ticks;
  return true;
}

// The three fonts of one drawing, sized for the painter's device.
struct GraphFonts {
  explicit GraphFonts(QPaintDevice* device) {
    QFont base("Arial");
    base.setPointSizeF(9.0);
    base.setStyleHint(QFont::SansSerif);
    label = QFont(base, device);
    title = label;
    title.setWeight(QFont::Bold);
    const int dpi = device ? device->logicalDpiY() : 96;
    lf_height = -static_cast<int>(std::lround(9.0 * dpi / 72.0));
  }
  QFont label;  // the axis labels use the same font turned 90 degrees
  QFont title;
  int lf_height = 0;  // character height as a negative number, as font requests give it
};

// Writes a text with its cell's top-left corner at (x, y) after the alignment moves: horizontal
// text reads left to right, turned text reads upward with the glyph tops to the left.
void DrawLabel(QPainter& p, const GraphFonts& f, int x, int y, const QString& text, bool horizontal,
               int halign, int valign, bool bold) {
  const QFont& font = bold ? f.title : f.label;
  const QFontMetrics fm(font, p.device());
  const int cx = fm.horizontalAdvance(text);
  const int cy = fm.height();
  if (horizontal || bold) {
    if (halign == 1) x -= cx;
    if (halign == 2) x -= cx / 2;
    if (valign == 1) y -= cy;
    if (valign == 2) y -= cy / 2;
  } else {
    if (valign == 1) x -= cy;
    if (valign == 2) x -= cy / 2;
    if (halign == 1) y += cx;
    if (halign == 2) y += cx / 2;
  }
  p.save();
  p.setFont(font);
  if (horizontal || bold) {
    p.drawText(QPoint(x, y + fm.ascent()), text);
  } else {
    p.translate(x, y);
    p.rotate(-90.0);
    p.drawText(QPoint(0, fm.ascent()), text);
  }
  p.restore();
}

QString Q(const WideText& w) { return QString::fromStdU16String(w); }
QString Q(const std::string& s) { return QString::fromStdU16String(Utf8ToWide(s)); }

}  // namespace

// ---------------------------------------------------------------------------------------------

GraphSettings::GraphSettings() { Load(); }

void GraphSettings::Load() {
  SettingsFile f(kGraphIniSection, kGraphIniFile);
  line_width = f.GetNumber("LineWidth", 1);
  cross_size = f.GetNumber("CrossSize", 1);
  monochrome = f.GetNumber("Monochrome", 0) != 0;
  grid_lines = f.GetNumber("Gridlines", 1) != 0;
}

bool GraphSettings::Save(std::string* error) const {
  std::string path;
  {
    SettingsFile f(kGraphIniSection, kGraphIniFile);
    path = f.GetPath();
    f.SetNumber("LineWidth", line_width);
    f.SetNumber("CrossSize", cross_size);
    f.SetNumber("Monochrome", monochrome ? 1 : 0);
    f.SetNumber("Gridlines", grid_lines ? 1 : 0);
    f.Save();
  }
  // The settings file keeps a failed write to itself; the file read back tells.
  SettingsFile check(kGraphIniSection, kGraphIniFile);
  const bool ok = check.GetString("LineWidth", "") == std::to_string(line_width) &&
                  check.GetString("CrossSize", "") == std::to_string(cross_size) &&
                  check.GetString("Monochrome", "") == (monochrome ? "1" : "0") &&
                  check.GetString("Gridlines", "") == (grid_lines ? "1" : "0");
  if (!ok && error) *error = "Unable to save the graph options to " + path;
  return ok;
}

bool AutoScaleGraph(const GraphData& data, GraphSettings& s) {
  if (data.points.empty()) return false;
  if (!ScaleFromPoints(data, data.log_x, data.whole_x, [](const GraphPoint& p) { return p.x; }, s.x_max, s.x_min,
                       s.x_ticks))
    return false;
  return ScaleFromPoints(data, data.log_y, false, [](const GraphPoint& p) { return p.y; }, s.y_max, s.y_min,
                         s.y_ticks);
}

void DrawGraph(QPainter& p, const QRect& rect, const GraphData& data, const GraphSettings& s, bool printing) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBackgroundMode(Qt::TransparentMode);
  const GraphFonts fonts(p.device());
  const int t = std::abs(fonts.lf_height / 2);

  const QFontMetrics dm(p.font(), p.device());
  const int W = dm.horizontalAdvance(QStringLiteral("H"));
  const int H = dm.height();
  const int width = rect.width();
  const int height = rect.height();

  const int x0 = 2 * H + 8 * W;
  const int y0 = 2 * H + 4 * W;
  const int x1 = width - 4 * W;
  const int y1 = height - 2 * H - 8 * W;

  DrawLabel(p, fonts, 2 * H, y0, Q(s.vertical_title), false, 1, 1, false);
  DrawLabel(p, fonts, x1, height - 2 * H, Q(s.horizontal_title), true, 1, 0, false);
  DrawLabel(p, fonts, width / 2, y0 - 3 * H, Q(s.title), true, 2, 0, true);

  const QPen entry_pen = p.pen();
  p.drawLine(x0 - t, y0 - t, x0 - t, y1 + t);
  p.drawLine(x0 - t, y1 + t, x1 + t, y1 + t);

  // A plot area without room, or ranges without two ticks, leave nothing more to draw.
  if (x1 <= x0 || y1 <= y0) {
    p.restore();
    return;
  }

  const QColor series_colour = (printing && s.monochrome) ? QColor(0, 0, 0) : QColor(180, 0, 0);
  const int series_width = printing ? std::max(1, s.line_width) : 1;
  const QPen series_pen(series_colour, series_width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(series_pen);

  double sx = (s.x_max - s.x_min) / (x1 - x0);
  double sy = (s.y_max - s.y_min) / (y1 - y0);
  // Two ticks at least; counts beyond any page (settings not made by the scaling or the options
  // dialog) draw no grid or ticks rather than stall the drawing.
  constexpr int kMaxTicks = 100000;
  const bool x_ticks = s.x_ticks >= 2 && s.x_ticks <= kMaxTicks && std::isfinite(sx) && sx > 0.0;
  const bool y_ticks = s.y_ticks >= 2 && s.y_ticks <= kMaxTicks && std::isfinite(sy) && sy > 0.0;
  const double xstep = x_ticks ? (s.x_max - s.x_min) / (s.x_ticks - 1) : 0.0;
  const double ystep = y_ticks ? (s.y_max - s.y_min) / (s.y_ticks - 1) : 0.0;

  if (!printing || s.grid_lines) {
    p.setPen(QPen(QColor(160, 160, 160), 1, Qt::SolidLine));
    if (x_ticks)
      for (int i = 0; i < s.x_ticks; ++i) {
        const int X = x0 + Trunc32(i * xstep / sx);
        p.drawLine(X, y0, X, y1);
      }
    if (y_ticks)
      for (int j = 0; j < s.y_ticks; ++j) {
        const int Y = y1 - Trunc32(j * ystep / sy);
        p.drawLine(x0, Y, x1, Y);
      }
    p.setPen(series_pen);
  }

  if (!(sx >= 1e-10)) {
    sx = s.x_max / (x1 - x0);
    if (!(sx >= 1e-10)) sx = 100.0 / (x1 - x0);
  }
  if (!(sy >= 1e-10)) {
    sy = s.y_max / (y1 - y0);
    if (!(sy >= 1e-10)) sy = 100.0 / (y1 - y0);
  }

  // Crosses: half size from the label font; on paper times the cross size.
  int d = fonts.lf_height / 2;
  QPen cross_pen(QColor(0, 0, 180), 1);
  if (printing) {
    d *= s.cross_size;
    cross_pen = QPen(s.monochrome ? QColor(0, 0, 0) : QColor(0, 0, 180), std::max(1, s.line_width));
  } else if (s.cross_size == 0) {
    d = 0;
  }
  auto cross = [&](int X, int Y) {
    if (d == 0) return;
    p.setPen(cross_pen);
    p.drawLine(X - d, Y - d, X + d, Y + d);
    p.drawLine(X + d, Y - d, X - d, Y + d);
    p.setPen(series_pen);
  };

  bool have_previous = false;
  QPoint previous;
  for (const GraphPoint& pt : data.points) {
    const double x = data.log_x ? std::log10(pt.x) : pt.x;
    const double y = data.log_y ? std::log10(pt.y) : pt.y;
    if (!std::isfinite(x) || !std::isfinite(y)) continue;  // no place on a logarithmic axis
    const QPoint here(x0 + Clamp(std::trunc((x - s.x_min) / sx + 0.5)),
                      y1 - Clamp(std::trunc((y - s.y_min) / sy + 0.5)));
    if (have_previous) p.drawLine(previous, here);
    cross(here.x(), here.y());
    previous = here;
    have_previous = true;
  }

  p.setPen(entry_pen);
  sx = (s.x_max - s.x_min) / (x1 - x0);
  sy = (s.y_max - s.y_min) / (y1 - y0);
  if (x_ticks)
    for (int i = 0; i < s.x_ticks; ++i) {
      double v = i * xstep + s.x_min;
      if (data.log_x) v = std::pow(10.0, v);
      const int X = x0 + Trunc32(i * xstep / sx);
      p.drawLine(X, y1 + t, X, y1 + 2 * t + 1);
      DrawLabel(p, fonts, X, y1 + 2 * t + 4, Q(DoubleToString(v)), false, 1, 2, false);
    }
  if (y_ticks)
    for (int j = 0; j < s.y_ticks; ++j) {
      double v = j * ystep + s.y_min;
      if (data.log_y) v = std::pow(10.0, v);
      const int Y = y1 - Trunc32(j * ystep / sy);
      p.drawLine(x0 - t, Y, x0 - 2 * t - 1, Y);
      DrawLabel(p, fonts, x0 - 2 * t - 1, Y, Q(DoubleToString(v)), true, 1, 2, false);
    }
  p.restore();
}

bool PrintGraphPage(QPrinter& printer, const GraphData& data, const GraphSettings& settings) {
  printer.setFullPage(true);
  printer.setDocName(Q(settings.title));
  QPainter p;
  if (!p.begin(&printer)) {
    plat::Ui().MessageBox(nullptr, "Error in StartDoc error: the printer did not accept the print job",
                          "Error", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  const int lpx = printer.logicalDpiX();
  const int lpy = printer.logicalDpiY();
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const int right = paper.width() - lpx;
  const int bottom = paper.height() - lpy;
  p.translate(lpx, lpy);
  DrawGraph(p, QRect(lpx, lpy, right - lpx, bottom - lpy), data, settings, true);
  if (!p.end()) {
    plat::Ui().MessageBox(nullptr, "Error in EndDoc error: the print job could not be finished", "Error",
                          plat::MB_OK | plat::MB_ICONERROR);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

SGraph::SGraph(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("SGraph"));
}

bool SGraph::AutoScale() { return data_ && settings_ && AutoScaleGraph(*data_, *settings_); }

void SGraph::Draw(QPainter& p, const QRect& rect) {
  if (data_ && settings_) DrawGraph(p, rect, *data_, *settings_, printing_);
}

bool SGraph::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  printing_ = true;
  if (data_ && settings_) PrintGraphPage(printer, *data_, *settings_);
  printing_ = false;
  return true;
}

void SGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setBrush(Qt::NoBrush);
  Draw(p, rect());
}

}  // namespace uilib
