#include "vormviews/opengl_view.hpp"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <functional>

#include "editops/editops.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormviews/gfx_interface.hpp"

namespace vormviews {

namespace gl = uilib::gl;

namespace {

constexpr int kNoPixelFormat = 208;
constexpr int kOutOfMemory = 207;
constexpr int kCannotRender = 206;

}  // namespace

COpenGLView::COpenGLView(QWidget* parent)
    : uilib::CGLViewWidget(parent),
      solids_(*this, vormviews::GetGfxInterface(), [this](int i) { return GetColourPen(i); }) {
  // A click gives the view the keyboard, for the keys that turn and pan it.
  setFocusPolicy(Qt::ClickFocus);
}

COpenGLView::~COpenGLView() = default;

void COpenGLView::Rebuild() {
  listsDirty = true;
  Redraw(true);
}

void COpenGLView::RepaintNow() { repaint(); }

QSize COpenGLView::ClientSize() const { return size(); }

void COpenGLView::InvalidateWindow() { update(); }

void COpenGLView::RenderOffscreen() {
  if (!outputDC || !printLayout) return;
  const uilib::PrintLayout& l = *printLayout;
  RenderInto(*outputDC, QRect(l.left_offset, l.top_offset, l.printable_width, l.printable_height),
             l.settings.quality, uilib::ViewBackgroundColour);
}

void COpenGLView::ShowError(const std::string& text) { uilib::ShowMessageBox(text, this, "", "Error"); }

void COpenGLView::ReportFailure(Failure failure) {
  const int message = failure == Failure::NoContext ? kNoPixelFormat
                      : failure == Failure::OutOfMemory ? kOutOfMemory
                                                        : kCannotRender;
  vormshell::ShowCatalogueMessage(this, message, "");
}

void COpenGLView::FetchSettings() { displaySettings = &vormviews::GetGfxInterface().GetDisplaySettings(); }

void COpenGLView::ForgetLists() {
  solidsList_.Forget();
  insulationList_.Forget();
  quickList_.Forget();
  solids_.MarkInsulationStale(true);
}

double COpenGLView::BuildProgress() const {
  if (solidsList_.Building()) return BuildsProgress(solidsList_, quickList_, quick_);
  return insulationList_.Progress();
}

bool COpenGLView::DrawLists(const uilib::StagedList::Clock::time_point* deadline) {
  uilib::GlCalls* g = Gl();
  const auto compile = [this](int first, int last) { solids_.CompileWork(first, last); };
  if (listsDirty) {
    listsDirty = false;
    solids_.settings = displaySettings;
    solids_.pipeColours = ColourCoding().pipe_colours;
    solids_.lineThickness = static_cast<float>(lineThickness);
    solids_.offsetArrow = vectorShown ? std::function<void()>([this] { DrawOffsetArrow(); }) : nullptr;
    // A build of the envelopes in progress reads the work of list 100 no more: it starts again after.
    insulationList_.Cancel();
    solids_.MarkInsulationStale(true);
    g->LineWidth(solids_.lineThickness);
    solids_.BeginWork(false);
    quick_ = StartBuilds(solidsList_, quickList_, solids_.WorkCosts(), partCost, compile);
    ++compilations;
  }
  const bool compiling = quickList_.Building() || solidsList_.Building() || insulationList_.Building();
  bool done = AdvanceBuilds(solidsList_, quickList_, quick_, deadline);
  // The envelopes are compiled when a frame first shows them, after list 100.
  if (done && displaySettings->insulation != 0 && solids_.InsulationStale() && !insulationList_.Building()) {
    solids_.MarkInsulationStale(false);
    solids_.BeginWork(true);
    StartList(insulationList_, uilib::StagedList::CutIntoParts(solids_.WorkCosts(), partCost), compile);
  }
  if (done && insulationList_.Building()) done = insulationList_.Advance(*g, deadline);
  // A frame that compiles shows the quick stand-in when there is one: replaying the lists of a
  // large job would hold it for seconds.
  const std::vector<ListStep> quick = ListSteps(true);
  CallListSteps(compiling && !quick.empty() ? quick : WholeSteps());
  return done;
}

std::vector<uilib::CGLViewWidget::ListStep> COpenGLView::WholeSteps() const {
  std::vector<ListStep> steps;
  if (solidsList_.Whole()) steps.push_back({&solidsList_, ListCall::Blended});
  const int insulation = displaySettings ? displaySettings->insulation : 0;
  if (insulationList_.Whole() && (insulation == 1 || insulation == 2))
    steps.push_back({&insulationList_, insulation == 1 ? ListCall::Blended : ListCall::Opaque});
  return steps;
}

std::vector<uilib::CGLViewWidget::ListStep> COpenGLView::ListSteps(bool quick) const {
  if (quick) {
    if (!quick_ || !quickList_.Whole()) return {};
    return {{&quickList_, ListCall::Blended}};
  }
  // Only lists that are whole and up to date, with none being built.
  const int insulation = displaySettings ? displaySettings->insulation : 0;
  if (!solidsList_.Whole() || solidsList_.Building() || insulationList_.Building()) return {};
  if (insulation != 0 && (solids_.InsulationStale() || !insulationList_.Whole())) return {};
  return WholeSteps();
}

void COpenGLView::DrawOverLists() {
  if (ColourCoding().show_selection_highlight) solids_.DrawCurrentPosition();
}

std::vector<double> COpenGLView::ListsCallState() const {
  return {static_cast<double>(displaySettings ? displaySettings->insulation : 0),
          solidsList_.Whole() ? 1.0 : 0.0, insulationList_.Whole() ? 1.0 : 0.0};
}

void COpenGLView::DrawOffsetArrow() {
  uilib::GlCalls* g = Gl();
  if (!g) return;
  uilib::Vector3D from, to;
  try {
    from = GetGfxInterface().GetPointCoordinates(vectorFrom);
    to = GetGfxInterface().GetPointCoordinates(vectorTo);
  } catch (const uilib::Base_Gfx::InvalidIndex&) {
    return;
  }
  SetColour(GetColourPen(currentItem ? 13 : 19));
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9.0 * uilib::EffectiveViewFontScale());
  const double l = QFontMetricsF(font).horizontalAdvance(QStringLiteral("AAAA"));
  const uilib::ScreenPoint a = uilib::WorldToScreen(from), b = uilib::WorldToScreen(to);
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  if (length == 0.0) return;
  const double ux = dx / length, uy = dy / length;
  const double nx = uy, ny = -ux;  // u x (0, 0, 1)
  auto vertex = [&](double x, double y) {
    const uilib::Vector3D p = ModelToGL(ScreenPointToWorld(x, y));
    g->Vertex(p.x, p.y, p.z);
  };
  g->Disable(gl::Lighting);
  g->Begin(gl::Lines);
  vertex(a.x, a.y);
  vertex(b.x, b.y);
  for (double side : {1.0, -1.0}) {
    vertex(b.x, b.y);
    vertex(b.x - l * ux + side * 0.3 * l * nx, b.y - l * uy + side * 0.3 * l * ny);
  }
  g->End();
  g->Enable(gl::Lighting);
}

QFont COpenGLView::LabelFont() const {
  QFont font;
  if (!displaySettings) return font;
  if (!displaySettings->label_face_name.empty()) font.setFamily(QString::fromStdString(displaySettings->label_face_name));
  const double tenths = static_cast<int>(displaySettings->label_size * textScale);
  font.setPointSizeF(std::max(1.0, tenths / 10.0 / std::max(1, bitmapDivisor)));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(displaySettings->label_weight, 100, 900)));
  font.setItalic(displaySettings->label_italics);
  return font;
}

TextMeasure COpenGLView::Measure(const QFont& font) const {
  const QFontMetricsF metrics(font);
  TextMeasure m;
  // A job's labels are measured and laid out once per font, not in every frame.
  m.width = [this, font](const std::string& text) {
    return texts_.ExactAdvance(font, nullptr, QString::fromUtf8(text.c_str()));
  };
  m.height = metrics.height();
  m.externalLeading = metrics.leading();
  m.heightOfA = metrics.boundingRect(QStringLiteral("A")).height();
  return m;
}

Overlay COpenGLView::BuildOverlay() const {
  OverlayInput in;
  in.settings = displaySettings;
  in.font = Measure(LabelFont());
  in.width = viewportWidth;
  in.height = viewportHeight;
  // Off-screen the overlay is painted on the bitmap before it is scaled by the divisor, with the
  // font made smaller by it: sizes measured there need no multiplying, offsets are divided.
  in.divisor = 1;
  in.symbolScale = symbolScale / std::max(1, bitmapDivisor);
  in.selective = editops::IsSelectiveDisplay();
  const ColourCodingState& coding = ColourCoding();
  in.legendTitle = coding.title;
  in.background = uilib::ViewBackgroundColour;
  for (const uilib::ColourEntry& e : coding.legend) in.legend.emplace_back(e.name, e.colour);
  in.selectionCaption = editops::GetSubstructureStatusText();
  in.pointColours = coding.point_colours;
  in.colourOf = [this](int i) { return const_cast<COpenGLView*>(this)->GetColourPen(i); };
  const View3DOverlay overlay(vormviews::GetGfxInterface(), uilib::ViewCamera().viewport, uilib::ViewCamera().extent,
                              uilib::ViewCamera().orientation);
  return overlay.Build(in);
}

void COpenGLView::PaintOverlay(QPainter& painter, const Overlay& overlay) const {
  painter.save();
  // Lines in a row with the same pen go to the painter together: one stroke for each sixteen of
  // them instead of one each, the same pixels (a dashed line still goes alone, its pattern
  // starting at its own end).
  std::vector<QLineF> run;
  for (std::size_t i = 0; i < overlay.lines.size();) {
    const OverlayLine& l = overlay.lines[i];
    QPen pen(ToQColor(l.colour));
    pen.setWidthF(l.width);
    if (l.dashed) pen.setDashPattern({4.0, 4.0});
    painter.setPen(pen);
    run.clear();
    do {
      const OverlayLine& m = overlay.lines[i];
      run.emplace_back(m.x1, m.y1, m.x2, m.y2);
      ++i;
    } while (!l.dashed && i < overlay.lines.size() && overlay.lines[i].colour == l.colour &&
             overlay.lines[i].width == l.width && !overlay.lines[i].dashed);
    painter.drawLines(run.data(), static_cast<int>(run.size()));
  }
  const QFont font = LabelFont();
  painter.setFont(font);
  for (const OverlayText& t : overlay.texts) {
    painter.setPen(ToQColor(t.colour));
    texts_.DrawText(painter, nullptr, QPointF(t.x, t.y), QString::fromUtf8(t.text.c_str()));
  }
  painter.restore();
}

void COpenGLView::PaintTexts(QPainter& painter, int, int) {
  PaintOverlay(painter, BuildOverlay());
}

bool COpenGLView::RenderInto(QPainter& target, const QRect& area, int quality, uilib::ColourRef background) {
  const QImage image = RenderOffscreenImage(area.size(), quality, background);
  if (image.isNull()) return false;
  target.drawImage(area, image);
  return true;
}

}  // namespace vormviews
