// What the two views of the results program share: the view base with the job's title texts, the
// output operations the main frame calls on whichever view is active, and the drawing of the
// labels (results labels, user labels, high-table rank labels) and of the axes indicator through
// Qt at their projected window positions.
#pragma once
#include <QFont>
#include <QImage>
#include <QWidget>

#include "oxel/framework/gfx_interface.hpp"
#include "uiviews/gfx_view.hpp"

namespace oxel {

QColor ToQColor(uilib::ColourRef c);

class CResultView : public uilib::CGfxView {
 public:
  uilib::Base_Gfx& GetGfxInterface() override { return oxfw::GetGfxInterface(); }
  bool BeginLabelDrag(int, int, int&, QRect&) override { return false; }
  bool SelectColourMap(const std::string&) override { return true; }
  std::string GetTitleText(int index) override;

  virtual QWidget* Widget() = 0;
  // The picture of the given size (the window's picture is one of the window's size).
  virtual QImage RenderImage(QSize size) = 0;
  // The view onto `outputDC` over the print layout (title block and camera already prepared).
  virtual void DrawForOutput(QPainter& painter) = 0;
};

// The label font of the display settings, scaled by the view's text scale.
QFont ResultLabelFont(const uilib::DisplaySettings& ds, double textScale);

// The labels that may be drawn, each at its point moved by its offset (times `offsetScale`) with
// a leader line back to the point; user and rank labels in `extraColour`. In the painter's font.
void DrawResultLabels(QPainter& p, double offsetScale, const QColor& extraColour);

// The axes indicator in `colour` at the lower left of a window `height` pixels high, in the
// painter's current font.
void DrawAxesIndicator(QPainter& p, int height, const QColor& colour);

}  // namespace oxel
