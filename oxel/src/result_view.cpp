#include "result_view.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "oxel/framework/data.hpp"
#include "uilib/text.hpp"
#include "uiviews/axes_indicator.hpp"

namespace oxel {

using uilib::Vector3D;

QColor ToQColor(uilib::ColourRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::string CResultView::GetTitleText(int index) {
  auto& gfx = oxfw::GetGfxInterface();
  switch (index) {
    case 0: return gfx.GetPrintTitle();
    case 1: return gfx.GetResultsFileCaption();
    case 2: return gfx.GetCaption();
    default: return "";
  }
}

QFont ResultLabelFont(const uilib::DisplaySettings& ds, double textScale) {
  QFont font(QString::fromStdString(ds.label_face_name.empty() ? std::string("Arial") : ds.label_face_name));
  font.setPointSizeF(std::max(1.0, ds.label_size / 10.0 * textScale * uilib::EffectiveViewFontScale()));
  font.setWeight(ds.label_weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(ds.label_italics);
  return font;
}

void DrawResultLabels(QPainter& p, double s, const QColor& extraColour) {
  auto& gfx = oxfw::GetGfxInterface();
  auto drawLabel = [&](const std::string& rawText, int pointIndex, int dx, int dy, const QColor& colour) {
    Vector3D at;
    try {
      at = gfx.GetPointCoordinates(pointIndex);
    } catch (const uilib::Base_Gfx::InvalidIndex&) {
      return;
    }
    const std::string text = uilib::Trimmed(rawText);
    const uilib::ScreenPoint sp = uilib::WorldToScreen(at);
    const QFontMetrics fm(p.font(), p.device());
    const int w = fm.horizontalAdvance(QString::fromStdString(text)), h = fm.height();
    const int x = sp.x + static_cast<int>(dx * s), y = sp.y + static_cast<int>(dy * s);
    p.setPen(QPen(colour, 1));
    p.drawText(QRect(x, y - h / 2, w + 2, h), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
    p.drawLine(x + (dx * s < -w ? w : 0), y, sp.x, sp.y);
  };
  const auto flag = [](const std::vector<bool>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) && v[i]; };
  if (!oxfw::Data::LabelsHidden) {
    for (int i = 0; i < gfx.GetLabelCount(); ++i) {
      oxres::ResultLabel label;
      if (!gfx.GetLabel(i, label)) continue;
      if (!flag(oxfw::Data::LabelShown, i) || flag(oxfw::Data::LabelOnHiddenBranch, i) ||
          flag(oxfw::Data::LabelFiltered, i))
        continue;
      uilib::ColourRef text = 0, back = 0;
      gfx.GetLabelColours(i, text, back);
      const auto& offsets = oxfw::Data::LabelOffsets;
      const oxfw::LabelOffset off = i < static_cast<int>(offsets.size()) ? offsets[i] : oxfw::LabelOffset{};
      drawLabel(label.text, label.point, off.dx, off.dy, ToQColor(text));
    }
  }
  for (const auto* list : {&oxfw::Data::UserLabels, &oxfw::Data::HighRankLabels})
    for (const oxfw::ExtraLabel& e : *list)
      if (e.shown && !e.filtered) drawLabel(e.text, e.point, e.dx, e.dy, extraColour);
}

void DrawAxesIndicator(QPainter& p, int height, const QColor& colour) {
  const QFontMetrics fm(p.font(), p.device());
  std::array<uilib::AxisArrow, 3> arrows;
  if (!uilib::AxesIndicator(uilib::GlobalViewOrientation, fm.boundingRect('A').height(), height, arrows)) return;
  for (const uilib::AxisArrow& a : arrows) {
    QPen pen(colour, 1);
    if (a.dashed) pen.setDashPattern({4.0, 4.0});
    p.setPen(pen);
    p.drawLine(QPointF(a.x1, a.y1), QPointF(a.x2, a.y2));
    p.setPen(QPen(colour, 1));
    p.drawText(QPointF(a.textX, a.textY), QString(QChar(a.letter)));
  }
}

}  // namespace oxel
