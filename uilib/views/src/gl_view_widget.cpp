#include "uiviews/gl_view_widget.hpp"

#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "uiviews/qt_gl_calls.hpp"

namespace uilib {

CGLViewWidget::CGLViewWidget(QWidget* parent) : QOpenGLWidget(parent) {
  setFormat(RequestedFormat());
  setMouseTracking(false);
  // The next stage of a list build runs once the frame that showed the last one is painted.
  nextStep_.setSingleShot(true);
  nextStep_.setInterval(0);
  connect(&nextStep_, &QTimer::timeout, this, [this] { update(); });
}

CGLViewWidget::~CGLViewWidget() {
  // The GL functions belong to the context, which goes with the widget.
  SetGl(nullptr);
}

QSurfaceFormat CGLViewWidget::RequestedFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return format;
}

bool CGLViewWidget::event(QEvent* e) {
  // The widget's own resize makes its framebuffer the new size; the view's sets the camera's.
  if (e->type() == QEvent::Resize) {
    ForwardGfxViewEvent(GfxView(), e);
    return QOpenGLWidget::event(e);
  }
  if (ForwardGfxViewEvent(GfxView(), e)) return true;
  return QOpenGLWidget::event(e);
}

void CGLViewWidget::initializeGL() {
  calls_ = QtGlCalls::ForContext(context());
  if (!calls_) {
    noContext_ = true;
    SetGl(nullptr);
    ReportFailure(Failure::NoContext);
    return;
  }
  SetGl(calls_.get());
  ForgetColour();
  ForgetLists();
  listsDirty = true;
  InitGL(ViewBackgroundColour, GlobalViewport.GetZoom());
}

void CGLViewWidget::resizeGL(int w, int h) {
  viewportWidth = w;
  viewportHeight = h;
  SetProjection(GlobalViewport.GetZoom());
}

bool CGLViewWidget::HasContext() {
  if (!context() && !noContext_) (void)grabFramebuffer();
  return Gl() != nullptr && context() != nullptr && context()->isValid();
}

void CGLViewWidget::Render(const StagedList::Clock::time_point* deadline) {
  GlCalls* g = Gl();
  if (!g) return;
  const ColourRef bg = ViewBackgroundColour;
  g->ClearColour((bg & 0xFF) / 255.0f, ((bg >> 8) & 0xFF) / 255.0f, ((bg >> 16) & 0xFF) / 255.0f, 1.0f);
  SetProjection(GlobalViewport.GetZoom());
  g->Clear(gl::ColorBufferBit | gl::DepthBufferBit);
  building_ = false;
  if (!GfxView().displaySettings || !HasModel()) return;
  SetVerticalDirection(GfxView().GetGfxInterface().GetVerticalDirection());
  SetModelView(GlobalViewport, GlobalViewOrientation, GlobalModelExtent);
  building_ = !DrawSolids(deadline);
  g->Disable(gl::Lighting);
  g->Disable(gl::DepthTest);
  g->Flush();
  g->Enable(gl::DepthTest);
  g->Enable(gl::Lighting);
}

void CGLViewWidget::EndNativeFrame() {
  // The painter draws its glyphs and fills as triangles: with the frame's culling of clockwise
  // back faces on, every text would be culled and only the lines would show.
  if (GlCalls* g = Gl()) {
    g->Disable(gl::CullFace);
    g->Disable(gl::Lighting);
    g->Disable(gl::DepthTest);
    g->Flush();
  }
}

QString CGLViewWidget::ProgressText(double progress) {
  const int percent = static_cast<int>(std::floor(100.0 * std::clamp(progress, 0.0, 1.0)));
  return QStringLiteral("Building the 3D view: %1%").arg(percent);
}

void CGLViewWidget::paintGL() {
  if (offscreen) return;
  GfxView().PrepareCamera();
  FetchSettings();
  if (!Gl()) return;
  viewportWidth = width();
  viewportHeight = height();
  const auto deadline = StagedList::Clock::now() + std::chrono::milliseconds(buildBudgetMs);
  QPainter painter(this);
  painter.beginNativePainting();
  if (GlCalls* g = Gl()) {
    g->Enable(gl::CullFace);
    g->Enable(gl::Lighting);
    g->Enable(gl::DepthTest);
  }
  Render(buildBudgetMs > 0 ? &deadline : nullptr);
  EndNativeFrame();
  painter.endNativePainting();
  if (GfxView().displaySettings) PaintTexts(painter, width(), height());
  if (building_) {
    // The build goes on in the next frame; this one says how far it is.
    const ColourRef bg = ViewBackgroundColour;
    const int grey = ((bg & 0xFF) + ((bg >> 8) & 0xFF) + ((bg >> 16) & 0xFF)) / 3;
    painter.setPen(grey < 128 ? Qt::white : Qt::black);
    painter.setFont(CGfxView::CreateBoldFont());
    painter.drawText(rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, ProgressText(BuildProgress()));
    nextStep_.start();
  }
  GfxView().DrawOverlay(painter);
}

QImage CGLViewWidget::RenderOffscreenImage(QSize size, int quality, ColourRef background) {
  if (quality != 1 && quality != 2 && quality != 4) quality = 1;
  const int w = size.width() / quality, h = size.height() / quality;
  if (!HasContext() || w <= 0 || h <= 0) {
    ReportFailure(Failure::OutOfMemory);
    return {};
  }
  makeCurrent();
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  auto fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
  if (!fbo->isValid()) {
    doneCurrent();
    ReportFailure(Failure::OutOfMemory);
    return {};
  }
  const int oldW = viewportWidth, oldH = viewportHeight;
  const ColourRef oldBackground = ViewBackgroundColour;
  const Viewport oldViewport = GlobalViewport;
  offscreen = true;
  bitmapDivisor = quality;
  viewportWidth = w;
  viewportHeight = h;
  ViewBackgroundColour = background;
  GlobalViewport.SetSize(w, h);
  QImage image;
  if (fbo->bind()) {
    FetchSettings();
    listsDirty = true;
    ForgetColour();
    InitGL(background, GlobalViewport.GetZoom());
    Render();
    EndNativeFrame();
    fbo->release();
    image = fbo->toImage().convertToFormat(QImage::Format_RGB32);
  }
  if (!image.isNull() && GfxView().displaySettings) {
    QPainter onImage(&image);
    PaintTexts(onImage, w, h);
  }
  // Back to the screen: size, divisor, background and camera as before; the lists are built again.
  offscreen = false;
  bitmapDivisor = 1;
  viewportWidth = oldW;
  viewportHeight = oldH;
  ViewBackgroundColour = oldBackground;
  GlobalViewport = oldViewport;
  ForgetColour();
  InitGL(ViewBackgroundColour, GlobalViewport.GetZoom());
  listsDirty = true;
  fbo.reset();
  doneCurrent();
  if (image.isNull()) ReportFailure(Failure::CannotRender);
  return image;
}

}  // namespace uilib
