// The centre-line view: every pipe of the displayed branches as a line or bend arc through the
// program's camera, dots at the points when asked, the current point and pipe highlighted. It
// paints into an image (the double buffer) and copies that to the window; output to a printer
// page or a bitmap draws the same picture onto that device.
#pragma once
#include <QImage>
#include <QWidget>
#include <array>
#include <vector>

#include <QTimer>

#include "result_view.hpp"
#include "shapes.hpp"
#include "uiviews/drawing_pass.hpp"
#include "uiviews/text_layout_cache.hpp"

namespace oxel {

// Ten points of a bend arc (centre, directions a and b, radius); empty when the angle between
// a and b is below 0.001 radians or the half-angle cosine below 1e-5.
std::vector<uilib::Vector3D> BendArcPoints(const std::array<double, 3>& centre, const std::array<double, 3>& a,
                                           const std::array<double, 3>& b, double radius);

class CChildView : public QWidget, public CResultView {
 public:
  explicit CChildView(QWidget* parent = nullptr);

  // A new job or new settings: the texts are laid out again.
  void Rebuild() override;
  void Redraw(bool refreshPanes) override;
  void RepaintNow() override { repaint(); }
  QSize ClientSize() const override { return size(); }

  QWidget* Widget() override { return this; }
  QImage RenderImage(QSize size) override { return RenderImage(size, 1.0); }
  // The picture of `size` window pixels at `ratio` device pixels each (the screen's ratio for the
  // window, so that a high-density screen gets its lines and texts sharp).
  QImage RenderImage(QSize size, double ratio);
  void DrawForOutput(QPainter& painter) override { DrawPipework(painter); }
  // The pipework onto `outputDC` (already set up) over the current camera.
  void DrawPipework(QPainter& painter);

  // The shapes of the data model's shapes settings: still shapes, or the frames of an animation
  // (whose timer then runs).
  void BuildShapes();
  const std::vector<ShapeRecord>& Shapes() const { return shapes_; }
  bool Animating() const { return animation_.isActive(); }
  int ShownFrame() const { return stepper_.Index(); }
  // One tick of the animation timer.
  void StepAnimation();
  // The pen width: the "Width" setting, times the print settings' line thickness in output.
  int PenWidth() const;
  // The label texts kept laid out across frames (cleared by a rebuild and by a change of the
  // label font).
  const uilib::TextLayoutCache& TextCache() const { return texts_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  void DrawShapes(QPainter& p);
  int lineWidth_ = 1;
  uilib::PointDots dots_;
  std::vector<ShapeRecord> shapes_;
  FrameStepper stepper_;
  QTimer animation_;
};

}  // namespace oxel
