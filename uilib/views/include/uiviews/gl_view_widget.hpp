// The window of a three-dimensional model view, shared by the editor and the results program: a
// QOpenGLWidget (compatibility-profile context, depth buffer, double buffering) on CBaseGLView.
// It sets up each context, keeps the projection on the window's size, draws one frame in a fixed
// order (background, camera, the program's solids) and paints the program's texts over it through
// QPainter, so that labels keep every character and their size in pixels. Mouse and wheel events,
// button releases and the context menu go to the program's view base (CGfxView), which picks,
// drags, pans and turns as in the centre-line view. Display lists are built in stages
// (StagedList): a long build shows its progress and leaves the window painted and answering.
// Output renders into a framebuffer object at 1/quality of the output size.
#pragma once
#include <QImage>
#include <QOpenGLWidget>
#include <QTimer>
#include <memory>

#include "uiviews/base_gl_view.hpp"
#include "uiviews/gfx_view.hpp"
#include "uiviews/staged_list.hpp"

namespace uilib {

class QtGlCalls;

class CGLViewWidget : public QOpenGLWidget, public CBaseGLView {
 public:
  enum class Failure { NoContext, OutOfMemory, CannotRender };

  explicit CGLViewWidget(QWidget* parent = nullptr);
  ~CGLViewWidget() override;

  // The format the view asks for: compatibility profile, depth buffer, double buffering.
  static QSurfaceFormat RequestedFormat();

  // One frame into the current GL, in this order: clear colour and projection, clear; then, with
  // display settings and a model, the vertical direction, the camera and the program's solids
  // (DrawSolids); lighting and depth test off for a flush, then on again. `deadline`: the time by
  // which list building stops for this frame (none: lists are built whole).
  void Render(const StagedList::Clock::time_point* deadline = nullptr);
  // The frame rendered off-screen at `size` divided by `quality` (1, 2 or 4; any other value 1)
  // over `background`, with the texts painted on it; null after the failure was reported.
  QImage RenderOffscreenImage(QSize size, int quality, ColourRef background);
  // True when the view has a context with the OpenGL 1.1 functions (a first frame makes it).
  bool HasContext();
  // The context had no OpenGL 1.1 functions (reported once).
  bool NoContextReported() const { return noContext_; }

  // The time a frame on screen spends building display lists before it paints its progress
  // (milliseconds; 0 builds whole lists in the frame).
  int buildBudgetMs = 100;
  // The last frame left its list build unfinished: the next frame goes on with it.
  bool Building() const { return building_; }
  // The share of the list build done, 0 to 1; 1 while nothing is being built.
  virtual double BuildProgress() const { return 1.0; }
  // The progress text of a frame whose lists are still being built.
  static QString ProgressText(double progress);

 protected:
  // What each program's view gives.
  virtual CGfxView& GfxView() = 0;
  virtual void ReportFailure(Failure failure) = 0;
  // The display settings in effect, fetched before each frame into the view's `displaySettings`.
  virtual void FetchSettings() = 0;
  // A model is there to draw.
  virtual bool HasModel() const { return true; }
  // The solids, after the camera is set (the lists built within the deadline and called, the
  // current position); false while a list build is still going on.
  virtual bool DrawSolids(const StagedList::Clock::time_point* deadline) = 0;
  // The texts and markers over the frame, `width` x `height` pixels.
  virtual void PaintTexts(QPainter& painter, int width, int height) = 0;
  // The lists of a new context are still to be built.
  virtual void ForgetLists() {}

  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  bool event(QEvent* e) override;

 private:
  // The GL state the painter needs after the frame's own: no culling, lighting or depth test.
  void EndNativeFrame();

  std::unique_ptr<QtGlCalls> calls_;
  bool noContext_ = false;
  bool building_ = false;
  QTimer nextStep_;
};

}  // namespace uilib
