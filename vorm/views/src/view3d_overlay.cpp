#include "vormviews/view3d_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "uiviews/axes_indicator.hpp"
#include "uiviews/legend.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormviews {

namespace {

constexpr int kTriadColour = 8;
constexpr int kSubstructureColour = 11;
constexpr int kOverlaySupportColour = 20;
// Below this height in pixels a solid support symbol is too small to see.
constexpr double kSmallestSymbol = 12.0;
constexpr uilib::ColourRef kWhite = 0xFFFFFFu;

uilib::ColourRef ColourOf(const OverlayInput& in, int index) { return in.colourOf ? in.colourOf(index) : kWhite; }

}  // namespace

uilib::Point2D View3DOverlay::Window(uilib::Vector3D p) const {
  return uilib::Point2D::FromModel(vp_, extent_, orientation_, p);
}

Overlay View3DOverlay::Build(const OverlayInput& in) const {
  Overlay out;
  AddLabels(in, out);
  AddTriad(in, out);
  AddNoteMarkers(out);
  AddLegend(in, out);
  if (!in.pointColours.empty()) AddCodingMarkers(in, out);
  if (in.settings && in.settings->supports) AddSupportMarkers(in, out);
  return out;
}

void View3DOverlay::AddLabels(const OverlayInput& in, Overlay& out) const {
  if (!in.settings || !in.font.width) return;
  const double m = in.divisor;
  const int count = gfx_.GetLabelCount();
  for (int i = 0; i < count; ++i) {
    vormdoc::TBranchEndLabel label;
    if (!gfx_.GetLabel(i, label)) continue;
    if (in.selective && !gfx_.IsPointVisible(label.point)) continue;
    uilib::ColourRef text = 0, leader = 0;
    if (!gfx_.GetLabelColours(label, *in.settings, text, leader)) continue;
    text = uilib::ReadableOnViewBackground(text);
    leader = uilib::ReadableOnViewBackground(leader);
    vormdoc::TVormPoint point;
    if (!gfx_.GetPoint(label.point, point)) continue;
    const std::string name = label.name.str();
    const double w = in.font.width(name), h = in.font.height;
    const uilib::Point2D p = Window({point.x, point.y, point.z});
    const double tx = label.text_angle * in.symbolScale / m, ty = label.text_offset * in.symbolScale / m;
    out.texts.push_back({p.x + tx, p.y + ty + h * m / 2.0, name, text});
    // The leader meets the text's right end when the text lies wholly to the left of the point.
    const double endX = -w * m > label.text_angle * in.symbolScale ? p.x + tx + w * m : p.x + tx;
    out.lines.push_back({p.x, p.y, endX, p.y + ty, leader});
  }
}

void View3DOverlay::AddTriad(const OverlayInput& in, Overlay& out) const {
  const double m = in.divisor;
  std::array<uilib::AxisArrow, 3> arrows;
  if (!uilib::AxesIndicator(orientation_, in.font.heightOfA * m, in.height * m, arrows)) return;
  const uilib::ColourRef colour = ColourOf(in, kTriadColour);
  for (const uilib::AxisArrow& a : arrows) {
    out.lines.push_back({a.x1, a.y1, a.x2, a.y2, colour, 1.0f, a.dashed});
    out.texts.push_back({a.textX, a.textY, std::string(1, a.letter), colour});
  }
}

void View3DOverlay::AddNoteMarkers(Overlay& out) const {
  static const double first[5][2] = {{-5, -10}, {1, -10}, {5, -6}, {1, -6}, {1, -10}};
  static const double second[4][2] = {{5, -6}, {5, 10}, {-5, 10}, {-5, -10}};
  const int points = gfx_.GetPointCount();
  for (int i = 0; i < points; ++i) {
    vormdoc::TVormPoint point;
    if (!gfx_.GetPoint(i, point) || point.note < 0 || gfx_.GetNote(point.note).empty()) continue;
    const uilib::Point2D p = Window({point.x, point.y, point.z});
    auto strip = [&](const double (*offsets)[2], int n) {
      for (int k = 1; k < n; ++k)
        out.lines.push_back({p.x + offsets[k - 1][0], p.y + offsets[k - 1][1], p.x + offsets[k][0],
                             p.y + offsets[k][1], kWhite});
    };
    strip(first, 5);
    strip(second, 4);
  }
}

void View3DOverlay::AddLegend(const OverlayInput& in, Overlay& out) const {
  const double m = in.divisor;
  const double line = (in.font.height + in.font.externalLeading) * m;
  if (!in.legend.empty()) {
    // The title and the names in the text colour of the background, each name after a sample of
    // its colour: a dark colour on the screen's black or a pale one on paper still reads.
    const QColor c = uilib::TextColourOn(ToQColor(in.background));
    const uilib::ColourRef text = uilib::MakeRgb(c.red(), c.green(), c.blue());
    out.texts.push_back({line, line, in.legendTitle, text});
    for (std::size_t i = 0; i < in.legend.size(); ++i) {
      const double baseline = static_cast<double>(i + 2) * line;
      const uilib::LegendEntryPlace place = uilib::PlaceLegendEntry(line, baseline, line, in.font.heightOfA * m / 2.0);
      out.lines.push_back({place.sampleLeft, place.sampleY, place.sampleRight, place.sampleY, in.legend[i].second,
                           static_cast<float>(std::max(2.0, line / 4.0))});
      out.texts.push_back({place.textLeft, baseline, in.legend[i].first, text});
    }
  }
  if (!in.selectionCaption.empty() && in.font.width)
    out.texts.push_back({in.width - in.font.width(in.selectionCaption) - line, line, in.selectionCaption,
                         ColourOf(in, kSubstructureColour)});
}

void View3DOverlay::AddCodingMarkers(const OverlayInput& in, Overlay& out) const {
  for (std::size_t i = 0; i < in.pointColours.size(); ++i) {
    const uilib::ColourRef c = in.pointColours[i];
    if (c == 0) continue;
    vormdoc::TVormPoint point;
    if (!gfx_.GetPoint(static_cast<int>(i), point)) continue;
    const uilib::Point2D p = Window({point.x, point.y, point.z});
    out.lines.push_back({p.x + 20, p.y - 20, p.x - 20, p.y + 20, c, 10.0f});
    out.lines.push_back({p.x + 20, p.y + 20, p.x - 20, p.y - 20, c, 10.0f});
  }
}

}  // namespace vormviews

namespace vormviews {

void View3DOverlay::AddSupportMarkers(const OverlayInput& in, Overlay& out) const {
  const double size = extent_.GetSize();
  if (!(size > 0.0)) return;
  // Window pixels per model length at the camera's zoom.
  const double perUnit = vp_.GetZoom() * vp_.GetScale() / size;
  const uilib::ColourRef colour = ColourOf(in, kOverlaySupportColour);
  const double s = in.symbolScale / std::max(1, in.divisor);
  const int count = gfx_.GetLabelCount();
  for (int i = 0; i < count; ++i) {
    vormdoc::TBranchEndLabel label;
    if (!gfx_.GetLabel(i, label) || (label.support == -1 && label.selection_point == -1)) continue;
    if (in.selective && !gfx_.IsPointVisible(label.point)) continue;
    vormdoc::CSupport support;
    vormdoc::TPipe pipe;
    vormdoc::TVormPoint point;
    if (!gfx_.GetPoint(label.point, point)) continue;
    // Types without a symbol ("No support", unknown ones) get no marker either; a hanger
    // selection point gets one.
    const talv::SupportKind kind =
        label.support != -1 && gfx_.GetSupport(label.support, support) ? support.kind() : talv::SupportKind::None;
    if ((kind == talv::SupportKind::None || kind == talv::SupportKind::NoSupport) && label.selection_point == -1)
      continue;
    if (!gfx_.GetPipe(gfx_.GetFirstPipeAtPoint(label.point), pipe)) continue;
    double d = uilib::UnsetValue, t = uilib::UnsetValue;
    gfx_.GetPipeDataDimensions(pipe.pipe_data, d, t);
    if (std::isfinite(d) && !uilib::IsUnset(d) && 3.0 * d * perUnit >= kSmallestSymbol) continue;
    const uilib::Point2D p = Window({point.x, point.y, point.z});
    out.lines.push_back({p.x, p.y, p.x, p.y + 20.0 * s, colour, 2.0f});
    out.lines.push_back({p.x, p.y, p.x - 3.0 * s, p.y + 8.0 * s, colour, 2.0f});
    out.lines.push_back({p.x, p.y, p.x + 3.0 * s, p.y + 8.0 * s, colour, 2.0f});
  }
}

}  // namespace vormviews
