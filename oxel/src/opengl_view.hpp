// The results program's three-dimensional view: a QOpenGLWidget (compatibility-profile context
// with depth buffer and double buffering) drawing the pipes of the shown branches as lit solids
// from display list 500, recorded only when the content changes, the current pipe and point in
// the highlight colour, and over them, painted through Qt at their projected positions, the
// labels and the axes indicator. Output renders into a framebuffer object at 1/Quality of the
// output size and is scaled onto the page or bitmap. A context without the OpenGL 1.1 functions
// shows message 16 and leaves the view empty.
#pragma once
#include <QOpenGLWidget>
#include <memory>

#include "result_view.hpp"
#include "uiviews/base_gl_view.hpp"

namespace uilib {
class QtGlCalls;
}

namespace oxel {

class COpenGLView : public QOpenGLWidget, public CResultView, public uilib::CBaseGLView {
 public:
  static constexpr unsigned SolidsList = 500;

  explicit COpenGLView(QWidget* parent = nullptr);
  ~COpenGLView() override;

  // Marks the lists out of date and redraws.
  void Rebuild() override;
  void Redraw(bool) override { update(); }
  void RepaintNow() override { repaint(); }
  QSize ClientSize() const override { return size(); }
  QWidget* Widget() override { return this; }
  QImage RenderImage(QSize size) override;
  void DrawForOutput(QPainter& painter) override;
  void ShowError(const std::string& text) override;

  // Colour index of an element kind: 0 pipe, 4 rigid, 5 special (13 while highlighting).
  static int ElementColourIndex(int kind, bool highlight);
  void SetElementColour(int kind);
  // One frame into the current GL: background, camera, list 500 (recorded first when out of
  // date), the current position.
  void Render();
  void BuildDisplayLists();
  void DrawCurrentPosition();
  // The labels and the axes indicator over a frame `height` pixels high.
  void PaintOverlay(QPainter& painter, int height);
  // Renders the frame off-screen at `size` divided by `quality` (1 when not 1, 2 or 4), then
  // scaled up to `size`; a null image (after message 18 or 17) when it could not.
  QImage RenderScaled(QSize size, int quality);
  // True when the view has a context with the OpenGL 1.1 functions (made at the first frame).
  bool HasContext();
  // Message 16 was shown (the context had no OpenGL 1.1 functions).
  bool NoContextReported() const { return noContext_; }

  // The lists recorded so far (for the tests).
  int recordings = 0;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  bool event(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // A pipe's two ends in view axes; false when a point index is invalid.
  bool PipeEnds(const oxres::ResultPipe& pipe, uilib::Vector3D& a, uilib::Vector3D& b);
  void DrawPipeSolid(const oxres::ResultPipe& pipe, uilib::Vector3D a, uilib::Vector3D b);
  void DrawBendSolid(const oxres::ResultPipe& pipe);

  std::unique_ptr<uilib::QtGlCalls> calls_;
  bool noContext_ = false;
};

}  // namespace oxel
