// The editor's three-dimensional view: a QOpenGLWidget (compatibility-profile context with depth
// buffer and double buffering) drawing the model solids of ModelSolids from display lists 100 and
// 102, the current-position marker, and over them, painted through Qt, the labels, the axis triad,
// note pages, colour-coding crosses, legend and selection caption. Printing and bitmap export render
// into a framebuffer object of the printable size divided by the image quality and draw it scaled
// into the output. A context without the OpenGL 1.1 functions shows message 208 and leaves the
// view empty.
#pragma once
#include <QOpenGLWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "uiviews/base_gl_view.hpp"
#include "vormviews/model_solids.hpp"
#include "vormviews/view3d_overlay.hpp"
#include "vormviews/vorm_view.hpp"

namespace uilib {
class QtGlCalls;
}

namespace vormviews {

class COpenGLView : public QOpenGLWidget, public CVormView, public uilib::CBaseGLView {
 public:
  static constexpr int CommandOpenGL = 32837;      // "3D visualisation (OpenGL)"
  static constexpr int CommandCentreLine = 32844;  // "Centre-line representation"

  explicit COpenGLView(QWidget* parent = nullptr);
  ~COpenGLView() override;

  // The format the view asks for: compatibility profile, depth buffer, double buffering.
  static QSurfaceFormat RequestedFormat();

  // uilib::CGfxView and CVormView
  void Rebuild() override;
  void RepaintNow() override;
  QSize ClientSize() const override;
  void InvalidateWindow() override;
  // Keeps no colour-dependent drawing tools: colours are looked up while drawing.
  void ReloadColours() override {}
  // The frame into outputDC over the print layout's printable area, at its image quality.
  void RenderOffscreen() override;
  QFont LabelFont() const override;
  // uilib::CBaseGLView
  void ShowError(const std::string& text) override;

  // One frame into the current GL (the order is fixed): background, camera, lists 100 and 102
  // (compiled first when dirty), the insulation mode, the current position; then unlit and without
  // depth test for the texts drawn over it.
  void Render();
  // The arrow between the two points of the point-to-point offset dialog (vectorFrom, vectorTo),
  // its head L = the width of "AAAA" in 9-point Arial long, in screen sizes.
  void DrawOffsetArrow();
  // The items painted over the frame.
  Overlay BuildOverlay() const;
  void PaintOverlay(QPainter& painter, const Overlay& overlay) const;
  // Renders the frame off-screen at `area`'s size divided by the quality (1, 2 or 4) and draws it
  // scaled into `area` of the painter; false (after message 207 or 206) when it could not.
  bool RenderInto(QPainter& target, const QRect& area, int quality, uilib::ColourRef background);

  // The lists compiled so far (for the view's tests and the benchmark).
  int compilations = 0;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  bool event(QEvent* e) override;

 private:
  TextMeasure Measure(const QFont& font) const;

  std::unique_ptr<uilib::QtGlCalls> calls_;
  ModelSolids solids_;
  bool noContext_ = false;
};

}  // namespace vormviews
