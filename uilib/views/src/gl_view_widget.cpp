#include "uiviews/gl_view_widget.hpp"

#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "uilib/frame_memory.hpp"
#include "uiviews/qt_gl_calls.hpp"

namespace uilib {

namespace {

// The current colour and normal (compatibility profile).
constexpr GLenum kCurrentColour = 0x0B00, kCurrentNormal = 0x0B02;

// The blocks of a frame do not always fit where the last frame's were: the renderer's blocks of a
// megabyte take their place in some frames, so that the next copy of the window's image extends
// the heap into pages never touched (1,000 to 2,500 page faults, 20 to 45 ms, in the first turn
// after a large build and in later turns). This faults the reserve at the heap's top in at once:
// blocks below the map threshold, one byte a page written, then freed into the top, which keeps
// them. The programs' mains tune the allocator so that these blocks come from the heap
// (uilib::KeepFrameMemory).
void ReserveFrameMemory() {
#ifdef __GLIBC__
  constexpr std::size_t block = std::size_t{16} << 20, page = 4096;
  std::vector<void*> blocks;
  for (std::size_t got = 0; got < kFrameReserveBytes; got += block) {
    void* p = std::malloc(block);
    if (p == nullptr) break;
    volatile char* bytes = static_cast<volatile char*>(p);
    for (std::size_t i = 0; i < block; i += page) bytes[i] = 0;
    blocks.push_back(p);
  }
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
#endif
}

}  // namespace

// The lists' picture of the last frame on screen that replayed them whole, in a framebuffer
// object of the window's framebuffer size and formats (colour, and depth with stencil as the
// widget's own), and the state it was drawn in. Copies go both ways with a nearest-pixel blit,
// which moves colour and depth values unchanged.
class KeptPicture {
 public:
  // False when the GL cannot copy between framebuffers (or the window's is multisampled): every
  // frame then replays the lists.
  bool usable = false;
  bool valid = false;
  std::vector<double> state;

  // The widget's framebuffer (bound, `size` device pixels) into the kept picture.
  void Keep(QOpenGLContext& context, unsigned widgetFbo, QSize size, unsigned textureFormat,
            std::vector<double> drawnIn) {
    valid = false;
    if (!Make(size, textureFormat)) return;
    valid = Copy(context, widgetFbo, fbo_->handle(), size, widgetFbo);
    if (valid) state = std::move(drawnIn);
  }
  // Binds the kept picture's framebuffer (made at `size` first) for drawing the lists into it; the
  // picture is not valid until Drawn. False when it cannot be made or bound.
  bool BindForDrawing(QSize size, unsigned textureFormat) {
    valid = false;
    return Make(size, textureFormat) && fbo_->bind();
  }
  // The lists were drawn whole into it, in this state.
  void Drawn(std::vector<double> drawnIn) {
    valid = fbo_ != nullptr;
    state = std::move(drawnIn);
  }
  // The kept picture into the widget's framebuffer; false (and dropped) when it could not be copied.
  bool Restore(QOpenGLContext& context, unsigned widgetFbo, QSize size) {
    if (!valid || !fbo_ || fbo_->size() != size) return valid = false;
    return valid = Copy(context, fbo_->handle(), widgetFbo, size, widgetFbo);
  }
  // Makes the framebuffer object at `size` ahead of the frame that needs it, its pages touched by
  // a clear, so that the frame does not pay for the allocation; `bound` is bound again after.
  void Prepare(QOpenGLContext& context, QSize size, unsigned textureFormat, unsigned bound) {
    if (!usable || (fbo_ && fbo_->size() == size)) return;
    valid = false;
    if (!Make(size, textureFormat) || !fbo_->bind()) return;
    QOpenGLFunctions* f = context.functions();
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    f->glBindFramebuffer(GL_FRAMEBUFFER, bound);
  }
  // Copies the widget's framebuffer into the picture and back (the same pixels return), so that
  // the renderer makes what these copies need before the frame that needs them; not valid after.
  void Rehearse(QOpenGLContext& context, unsigned widgetFbo, QSize size) {
    if (!usable || !fbo_ || fbo_->size() != size) return;
    valid = false;
    if (Copy(context, widgetFbo, fbo_->handle(), size, widgetFbo))
      (void)Copy(context, fbo_->handle(), widgetFbo, size, widgetFbo);
  }
  // Frees the framebuffer object (with its context current).
  void Free() {
    fbo_.reset();
    valid = false;
  }

 private:
  // The framebuffer object at `size` with the widget's formats.
  bool Make(QSize size, unsigned textureFormat) {
    if (fbo_ && fbo_->size() == size) return true;
    fbo_.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    if (textureFormat != 0) format.setInternalTextureFormat(textureFormat);
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(size, format);
    if (!fbo_->isValid()) fbo_.reset();
    return fbo_ != nullptr;
  }
  // Colour and depth from one framebuffer to the other; `bound` is bound again after.
  bool Copy(QOpenGLContext& context, unsigned from, unsigned to, QSize size, unsigned bound) {
    QOpenGLExtraFunctions* f = context.extraFunctions();
    while (f->glGetError() != GL_NO_ERROR) {
    }
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    f->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(),
                         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    const bool copied = f->glGetError() == GL_NO_ERROR;
    f->glBindFramebuffer(GL_FRAMEBUFFER, bound);
    // A GL that refuses the copy (formats that differ) keeps refusing it.
    if (!copied) usable = false;
    return copied;
  }

  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

CGLViewWidget::CGLViewWidget(QWidget* parent) : QOpenGLWidget(parent) {
  setFormat(RequestedFormat());
  setMouseTracking(false);
  // The next stage of a list build runs once the frame that showed the last one is painted.
  nextStep_.setSingleShot(true);
  nextStep_.setInterval(0);
  connect(&nextStep_, &QTimer::timeout, this, [this] { update(); });
  refineWait_.setSingleShot(true);
  connect(&refineWait_, &QTimer::timeout, this, [this] { update(); });
}

CGLViewWidget::~CGLViewWidget() {
  if (kept_ && context()) {
    makeCurrent();
    kept_->Free();
    quick_->Free();
    doneCurrent();
  }
  // The GL functions belong to the context, which goes with the widget.
  SetGl(nullptr);
}

bool CGLViewWidget::HasKeptPicture() const { return kept_ && kept_->valid; }

void CGLViewWidget::DropKeptPicture() {
  if (kept_) kept_->valid = false;
  if (quick_) quick_->valid = false;
  refine_.active = false;
}

std::vector<double> CGLViewWidget::PictureState() const {
  const QSize device = size() * devicePixelRatio();
  const Vector3D pan = ViewCamera().viewport.GetCentre(), centre = ViewCamera().extent.GetCentre(),
                 vertical = VerticalDirection();
  std::vector<double> state{static_cast<double>(device.width()),
                            static_cast<double>(device.height()),
                            static_cast<double>(viewportWidth),
                            static_cast<double>(viewportHeight),
                            static_cast<double>(ViewBackgroundColour),
                            ViewCamera().viewport.GetZoom(),
                            pan.x,
                            pan.y,
                            pan.z,
                            ViewCamera().orientation.GetElevation(),
                            ViewCamera().orientation.GetRotation(),
                            ViewCamera().extent.GetSize(),
                            centre.x,
                            centre.y,
                            centre.z,
                            vertical.x,
                            vertical.y,
                            vertical.z};
  const std::vector<double> calls = ListsCallState();
  state.insert(state.end(), calls.begin(), calls.end());
  return state;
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
  ForgetBendShapes();
  listsDirty = true;
  // A new context: a picture kept in the old one went with it.
  kept_ = std::make_unique<KeptPicture>();
  kept_->usable = QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() &&
                  QOpenGLFramebufferObject::hasOpenGLFramebufferBlit() && format().samples() <= 0;
  quick_ = std::make_unique<KeptPicture>();
  quick_->usable = kept_->usable;
  InitGL(ViewBackgroundColour, ViewCamera().viewport.GetZoom());
}

void CGLViewWidget::resizeGL(int w, int h) {
  viewportWidth = w;
  viewportHeight = h;
  pixelRatio = devicePixelRatioF();
  DropKeptPicture();
  SetProjection(ViewCamera().viewport.GetZoom());
}

bool CGLViewWidget::HasContext() {
  if (!context() && !noContext_) (void)grabFramebuffer();
  return Gl() != nullptr && context() != nullptr && context()->isValid();
}

void CGLViewWidget::Render(const StagedList::Clock::time_point* deadline) { RenderFrame(deadline, false); }

void CGLViewWidget::RenderFrame(const StagedList::Clock::time_point* deadline, bool onScreen) {
  GlCalls* g = Gl();
  if (!g) return;
  const ColourRef bg = ViewBackgroundColour;
  g->ClearColour((bg & 0xFF) / 255.0f, ((bg >> 8) & 0xFF) / 255.0f, ((bg >> 16) & 0xFF) / 255.0f, 1.0f);
  SetProjection(ViewCamera().viewport.GetZoom());
  const bool wasBuilding = building_;
  building_ = false;
  if (!GfxView().displaySettings || !HasModel()) {
    g->Clear(gl::ColorBufferBit | gl::DepthBufferBit);
    return;
  }
  SetVerticalDirection(GfxView().GetGfxInterface().GetVerticalDirection());
  // A frame that compiles (dirty lists, or a build going on) draws the lists and keeps nothing.
  const bool compiles = listsDirty || wasBuilding;
  const bool keeping = onScreen && kept_ && kept_->usable && context();
  std::vector<double> state;
  if (keeping) state = PictureState();
  const QSize device = size() * devicePixelRatio();
  if (keeping && !compiles && kept_->valid && kept_->state == state &&
      kept_->Restore(*context(), defaultFramebufferObject(), device)) {
    ++keptFrames;
    refine_.active = false;
    SetModelView(ViewCamera().viewport, ViewCamera().orientation, ViewCamera().extent);
  } else if (keeping && !compiles && deadline && quickAboveMs >= 0 && lastReplayMs_ > quickAboveMs &&
             !ListSteps(true).empty() && !ListSteps(false).empty() && RefineFrame(*deadline, state, device)) {
  } else {
    refine_.active = false;
    g->Clear(gl::ColorBufferBit | gl::DepthBufferBit);
    SetModelView(ViewCamera().viewport, ViewCamera().orientation, ViewCamera().extent);
    const auto started = StagedList::Clock::now();
    building_ = !DrawLists(deadline);
    if (compiles) {
      // New lists: what their replay costs is known from the first frame that replays them.
      lastReplayMs_ = std::numeric_limits<double>::infinity();
      // The frame that ends a build of large lists shows their quick stand-in: the next one draws
      // them. The pictures that the frames after a camera change draw into are made now, each
      // copied into and back once (a software renderer makes the copies' code at their first
      // use: 10 to 30 ms in the first turn), and the heap's reserve for the frames' blocks is
      // faulted in.
      if (!building_ && deadline && !ListSteps(true).empty()) {
        nextStep_.start();
        if (keeping) {
          kept_->Prepare(*context(), device, textureFormat(), defaultFramebufferObject());
          quick_->Prepare(*context(), device, textureFormat(), defaultFramebufferObject());
          kept_->Rehearse(*context(), defaultFramebufferObject(), device);
          quick_->Rehearse(*context(), defaultFramebufferObject(), device);
        }
        ReserveFrameMemory();
      }
    } else if (!building_) {
      lastReplayMs_ = std::chrono::duration<double, std::milli>(StagedList::Clock::now() - started).count();
    }
    if (onScreen) ++listFrames;
    if (keeping && !compiles && !building_)
      kept_->Keep(*context(), defaultFramebufferObject(), device, textureFormat(), std::move(state));
    else
      DropKeptPicture();
  }
  // Solids thinner than a pixel keep their pixels through their centre-lines, at this camera.
  DrawThinCentreLines(ViewCamera().viewport, ViewCamera().extent);
  // The lists leave the GL with their own last colour, whatever the view last issued.
  ForgetColour();
  DrawOverLists();
  g->Disable(gl::Lighting);
  g->Disable(gl::DepthTest);
  g->Flush();
  g->Enable(gl::DepthTest);
  g->Enable(gl::Lighting);
}

void CGLViewWidget::BeginCall(ListCall call) {
  GlCalls* g = Gl();
  if (call == ListCall::Blended) {
    g->Enable(gl::Blend);
    g->BlendFunc(gl::SrcAlpha, gl::OneMinusSrcAlpha);
    g->DepthMask(false);
  } else if (call == ListCall::Opaque) {
    g->Disable(gl::Blend);
    g->DepthMask(true);
  }
}

void CGLViewWidget::EndCall(ListCall call) {
  GlCalls* g = Gl();
  if (call == ListCall::Blended) {
    g->DepthMask(true);
    g->Disable(gl::Blend);
  }
}

void CGLViewWidget::CallListSteps(const std::vector<ListStep>& steps) {
  GlCalls* g = Gl();
  if (!g) return;
  for (const ListStep& step : steps) {
    BeginCall(step.call);
    g->CallList(step.list->List());
    EndCall(step.call);
  }
}

bool CGLViewWidget::StartBuilds(StagedList& list, StagedList& quick, const std::vector<double>& costs,
                                double partCost, const StagedList::Compile& compile) {
  auto parts = StagedList::CutIntoParts(costs, partCost);
  const bool withQuick = !offscreen && static_cast<int>(parts.size()) > StagedList::WholeBelow;
  // The quick list, built first, gives the centre-lines of thin solids while the list is built.
  centreLinesFromCoarse = withQuick;
  if (withQuick) {
    // A coarse bend costs about as much as its arc points (a full one its BendArcPoints - 1 bands).
    std::vector<double> quickCosts = costs;
    for (double& c : quickCosts) c = std::min(c, static_cast<double>(QuickBendArcPoints));
    quick.Start(StagedList::CutIntoParts(quickCosts, partCost), [this, compile](int first, int last) {
      coarse = true;
      compile(first, last);
      coarse = false;
    });
  } else {
    quick.Cancel();
  }
  StartList(list, std::move(parts), compile);
  return withQuick;
}

void CGLViewWidget::StartList(StagedList& list, std::vector<std::pair<int, int>> parts,
                              const StagedList::Compile& compile) {
  if (static_cast<int>(parts.size()) <= StagedList::WholeBelow) {
    list.Start(std::move(parts), compile);
    return;
  }
  list.Start(
      std::move(parts),
      [this, compile](int first, int last) {
        shareBends = true;
        compile(first, last);
        shareBends = false;
      },
      [this] { CompileBendShapes(); });
}

bool CGLViewWidget::AdvanceBuilds(StagedList& list, StagedList& quick, bool withQuick,
                                  const StagedList::Clock::time_point* deadline) {
  GlCalls* g = Gl();
  if (withQuick && quick.Building()) {
    quick.Advance(*g, deadline);
    return false;
  }
  return list.Advance(*g, deadline);
}

double CGLViewWidget::BuildsProgress(const StagedList& list, const StagedList& quick, bool withQuick) {
  if (!withQuick || !list.Building()) return list.Progress();
  return static_cast<double>(quick.Done() + list.Done()) / (quick.Parts() + list.Parts());
}

bool CGLViewWidget::RefineFrame(const StagedList::Clock::time_point& deadline, const std::vector<double>& state,
                                QSize device) {
  GlCalls* g = Gl();
  const unsigned screen = defaultFramebufferObject();
  const auto now = StagedList::Clock::now();
  // The lists are drawn only once the camera has rested: turns, zooms and pans in quick
  // succession (a key held down) each get a frame of the quick lists alone.
  const auto waited = std::chrono::duration<double, std::milli>(now - refine_.since).count();
  if (refine_.active && refine_.state == state && waited < refineAfterMs) {
    refineWait_.start(std::max(1, static_cast<int>(refineAfterMs - waited)));
  } else if (refine_.active && refine_.state == state) {
    // The lists' calls in order, each part of a list built in stages on its own.
    std::vector<std::pair<unsigned, ListCall>> calls;
    for (const ListStep& step : ListSteps(false))
      for (unsigned list : step.list->WholeCalls()) calls.emplace_back(list, step.call);
    const auto started = StagedList::Clock::now();
    if (!kept_->BindForDrawing(device, textureFormat())) {
      // No framebuffer to draw into: the lists are replayed whole from now on.
      refine_.active = false;
      lastReplayMs_ = 0.0;
      return false;
    }
    SetModelView(ViewCamera().viewport, ViewCamera().orientation, ViewCamera().extent);
    QOpenGLFunctions* f = context()->functions();
    if (refine_.next == 0) {
      g->Clear(gl::ColorBufferBit | gl::DepthBufferBit);
    } else {
      // The current normal and colour as the last part left them, as in a whole replay.
      g->Normal(refine_.normal[0], refine_.normal[1], refine_.normal[2]);
      g->Colour(refine_.colour[0], refine_.colour[1], refine_.colour[2], refine_.colour[3]);
    }
    if (refine_.next < calls.size()) {
      ListCall call = calls[refine_.next].second;
      BeginCall(call);
      do {
        if (calls[refine_.next].second != call) {
          EndCall(call);
          call = calls[refine_.next].second;
          BeginCall(call);
        }
        g->CallList(calls[refine_.next].first);
        ++refine_.next;
      } while (refine_.next < calls.size() && StagedList::Clock::now() < deadline);
      EndCall(call);
      f->glGetFloatv(kCurrentNormal, refine_.normal);
      f->glGetFloatv(kCurrentColour, refine_.colour);
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, screen);
    refine_.ms += std::chrono::duration<double, std::milli>(StagedList::Clock::now() - started).count();
    if (refine_.next >= calls.size()) {
      kept_->Drawn(state);
      refine_.active = false;
      lastReplayMs_ = refine_.ms;
      if (kept_->Restore(*context(), screen, device)) {
        ++keptFrames;
        return true;
      }
    }
  } else {
    // The first frame of a new camera answers with the quick lists alone.
    refine_ = Refinement{true, state, 0, 0.0, now};
    refineWait_.start(refineAfterMs);
  }
  // The quick lists' picture of this camera, drawn once and copied back in the frames after.
  if (quick_->valid && quick_->state == state && quick_->Restore(*context(), screen, device)) {
    SetModelView(ViewCamera().viewport, ViewCamera().orientation, ViewCamera().extent);
  } else {
    g->Clear(gl::ColorBufferBit | gl::DepthBufferBit);
    SetModelView(ViewCamera().viewport, ViewCamera().orientation, ViewCamera().extent);
    CallListSteps(ListSteps(true));
    quick_->Keep(*context(), screen, device, textureFormat(), state);
  }
  ++quickFrames;
  if (refine_.active && !refineWait_.isActive()) nextStep_.start();
  return true;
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
  using Clock = StagedList::Clock;
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  FrameTimes t;
  t.start = Clock::now();
  GfxView().PrepareCamera();
  FetchSettings();
  if (!Gl()) return;
  viewportWidth = width();
  viewportHeight = height();
  pixelRatio = devicePixelRatioF();
  const auto deadline = StagedList::Clock::now() + std::chrono::milliseconds(buildBudgetMs);
  QPainter painter(this);
  painter.beginNativePainting();
  if (GlCalls* g = Gl()) {
    g->Enable(gl::CullFace);
    g->Enable(gl::Lighting);
    g->Enable(gl::DepthTest);
  }
  const auto camera = Clock::now();
  t.camera = ms(t.start, camera);
  RenderFrame(buildBudgetMs > 0 ? &deadline : nullptr, true);
  EndNativeFrame();
  painter.endNativePainting();
  if (timeFrames) context()->functions()->glFinish();
  const auto lists = Clock::now();
  t.lists = ms(camera, lists);
  if (GfxView().displaySettings) PaintTexts(painter, width(), height());
  if (timeFrames) {
    painter.beginNativePainting();
    context()->functions()->glFinish();
    painter.endNativePainting();
  }
  const auto texts = Clock::now();
  t.texts = ms(lists, texts);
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
  painter.end();
  if (timeFrames) context()->functions()->glFinish();
  t.end = Clock::now();
  t.overlay = ms(texts, t.end);
  t.total = ms(t.start, t.end);
  lastFrame = t;
}

QImage CGLViewWidget::RenderOffscreenImage(QSize size, int quality, ColourRef background) {
  if (quality != 1 && quality != 2 && quality != 4) quality = 1;
  const int w = size.width() / quality, h = size.height() / quality;
  if (!HasContext() || w <= 0 || h <= 0) {
    ReportFailure(Failure::OutOfMemory);
    return {};
  }
  makeCurrent();
  DropKeptPicture();
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  auto fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
  if (!fbo->isValid()) {
    doneCurrent();
    ReportFailure(Failure::OutOfMemory);
    return {};
  }
  const int oldW = viewportWidth, oldH = viewportHeight;
  const double oldRatio = pixelRatio;
  const ColourRef oldBackground = ViewBackgroundColour;
  const Viewport oldViewport = ViewCamera().viewport;
  offscreen = true;
  bitmapDivisor = quality;
  viewportWidth = w;
  viewportHeight = h;
  pixelRatio = 1.0;  // the framebuffer object is w by h pixels
  ViewBackgroundColour = background;
  ViewCamera().viewport.SetSize(w, h);
  QImage image;
  if (fbo->bind()) {
    FetchSettings();
    listsDirty = true;
    ForgetColour();
    InitGL(background, ViewCamera().viewport.GetZoom());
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
  pixelRatio = oldRatio;
  ViewBackgroundColour = oldBackground;
  ViewCamera().viewport = oldViewport;
  ForgetColour();
  InitGL(ViewBackgroundColour, ViewCamera().viewport.GetZoom());
  listsDirty = true;
  fbo.reset();
  doneCurrent();
  if (image.isNull()) ReportFailure(Failure::CannotRender);
  return image;
}

}  // namespace uilib
