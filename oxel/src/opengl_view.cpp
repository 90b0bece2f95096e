#include "opengl_view.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "frame_logic.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table.hpp"
#include "plat/ui_services.hpp"

namespace oxel {

namespace gl = uilib::gl;
using uilib::Vector3D;

namespace {

constexpr int kNoPixelFormat = 16;
constexpr int kCannotRender = 17;
constexpr int kOutOfMemory = 18;
constexpr int kUserLabelColour = 8;
constexpr uilib::ColourRef kSolidOnLight = 0x808080;

Vector3D V(const std::array<double, 3>& a) { return {a[0], a[1], a[2]}; }

bool IsBend(int type) { return type == 2 || type == 6; }

// The element colour a piece of the type is drawn in, solid or as a centre line.
int ElementColourOf(int type) { return type == 3 ? 5 : type == 4 ? 4 : 0; }

void ShowCatalogue(QWidget* parent, int key) { plat::Ui().MessageBox(parent, GetMessageText(key), "", plat::MB_OK); }

// A band's colour as drawn on the background in force (BandColourOnView).
uilib::ColourRef ColourRefOf(const oxfw::PipeColour& band) {
  const QColor c = BandColourOnView(band);
  return uilib::MakeRgb(c.red(), c.green(), c.blue());
}

}  // namespace

COpenGLView::COpenGLView(QWidget* parent) : uilib::CGLViewWidget(parent) {}

void COpenGLView::Rebuild() {
  listsDirty = true;
  texts_.Clear();
  SetVerticalDirection(oxfw::GetGfxInterface().GetVerticalDirection());
  Redraw(true);
}

void COpenGLView::ShowError(const std::string& text) { plat::Ui().MessageBox(this, text, "Error", plat::MB_OK); }

void COpenGLView::ReportFailure(Failure failure) {
  ShowCatalogue(this, failure == Failure::NoContext     ? kNoPixelFormat
                      : failure == Failure::OutOfMemory ? kOutOfMemory
                                                        : kCannotRender);
}

void COpenGLView::FetchSettings() {
  displaySettings = &oxfw::GetGfxInterface().GetDisplaySettings();
  // New colours of the high table (or their switch) are new content: the lists are recorded
  // again, and the frame does not put back the picture kept of the old ones.
  if (colourGeneration_ != oxfw::HighColoursGeneration) {
    colourGeneration_ = oxfw::HighColoursGeneration;
    listsDirty = true;
  }
}

bool COpenGLView::HasModel() const { return oxfw::GetGfxInterface().IsJobLoaded(); }

int COpenGLView::ElementColourIndex(int kind, bool highlight) {
  if (highlight) return 13;
  switch (kind) {
    case 0: return 12;
    case 1: return 14;
    case 2: return 15;
    case 3: return 18;
    case 4: return 16;
    case 5: return 17;
    case 6: return 20;
    case 7: return 19;
    default: return -1;
  }
}

void COpenGLView::SetElementColour(int kind) {
  // Over the high table's colours the current pipe takes a colour of none of the bands.
  if (currentItem && oxfw::HighColoursDrawn(static_cast<std::size_t>(oxfw::GetGfxInterface().GetPipeCount()))) {
    const QColor c = ModelColoursHighlight();
    SetColour(static_cast<uilib::ColourRef>(c.red() | (c.green() << 8) | (c.blue() << 16)));
    return;
  }
  const int index = ElementColourIndex(kind, currentItem);
  uilib::ColourRef colour = index < 0 ? 0 : oxfw::GetGfxInterface().GetColour(index);
  // A lit solid in black shows no shape, and the black labels over it vanish: on a light
  // background a solid that is black (a colour turned black to read there) is drawn mid grey,
  // which shades and under which black texts read.
  if (index >= 0 && colour == 0 && uilib::TextColourOnViewBackground() == QColor(Qt::black)) colour = kSolidOnLight;
  SetColour(colour);
}

bool COpenGLView::PipeEnds(const results::ResultPipe& pipe, Vector3D& a, Vector3D& b) {
  auto& gfx = oxfw::GetGfxInterface();
  try {
    a = ModelToGL(gfx.GetPointCoordinates(pipe.point1));
    b = ModelToGL(gfx.GetPointCoordinates(pipe.point2));
  } catch (const uilib::Base_Gfx::InvalidIndex&) {
    return false;
  }
  return true;
}

void COpenGLView::DrawBendSolid(const results::ResultPipe& pipe, double diameter) {
  results::BendArcRecord arc;
  if (pipe.arc < 0 || !oxfw::GetGfxInterface().GetBend(pipe.arc, arc)) return;
  const double d = diameter > 0.0 ? diameter : currentItem ? 1.2 * pipe.diameter : pipe.diameter;
  DrawBend(ModelToGL(V(arc.centre)), ModelToGL(V(arc.a)), ModelToGL(V(arc.b)), arc.radius, d, false);
}

void COpenGLView::DrawPipeSolid(const results::ResultPipe& pipe, Vector3D a, Vector3D b) {
  const double d = pipe.diameter;
  if (IsBend(pipe.type)) {
    DrawBendSolid(pipe);
  } else if (pipe.type == 3) {
    SetElementColour(ElementColourOf(pipe.type));
    if (!displaySettings || !displaySettings->fittings) {
      DrawTube(a, b, 1.1 * d, 1.1 * d, false);
    } else {
      // Six sections, 1.5 d wide at both ends of the part and d at its sixths in between.
      for (int k = 1; k <= 6; ++k) {
        const Vector3D s = a + (b - a) * ((k - 1) / 6.0), e = a + (b - a) * (k / 6.0);
        if (k % 2 == 1)
          DrawTube(s, e, 1.5 * d, d, true);
        else
          DrawTube(s, e, d, 1.5 * d, true);
      }
    }
  } else if (pipe.type == 4) {
    SetElementColour(ElementColourOf(pipe.type));
    DrawTube(a, b, 1.1 * d, 1.1 * d, true);
  } else {
    DrawTube(a, b, d, d, true);
  }
}

bool COpenGLView::DrawLists(const uilib::StagedList::Clock::time_point* deadline) {
  uilib::GlCalls* g = Gl();
  if (listsDirty) {
    listsDirty = false;
    ++recordings;
    g->LineWidth(static_cast<float>(lineThickness));
    auto& gfx = oxfw::GetGfxInterface();
    pipes_ = gfx.GetPipeList();
    // The solids' centre-lines are gathered again as the new list is compiled.
    ForgetCentreLines();
    std::vector<double> costs(pipes_.size(), 1.0);
    widest_ = 0.0;
    for (std::size_t i = 0; i < pipes_.size(); ++i) {
      results::ResultPipe pipe;
      if (!gfx.GetPipe(pipes_[i], pipe)) continue;
      if (IsBend(pipe.type)) costs[i] = BendArcPoints - 1;
      // A fitting's ends are 1.5 diameters wide.
      if (std::isfinite(pipe.diameter)) widest_ = std::max(widest_, 1.5 * std::fabs(pipe.diameter));
    }
    quick_ = StartBuilds(solidsList_, quickList_, costs, partCost, [this](int first, int last) { CompilePipes(first, last); });
    if (quick_) {
      // One vertex pair a pipe: compiled whole, straight away.
      linesList_.Start({{0, static_cast<int>(pipes_.size())}}, [this](int first, int last) { CompileCentreLines(first, last); });
      linesList_.Advance(*g);
    } else {
      linesList_.Cancel();
    }
  }
  const bool compiling = quickList_.Building() || solidsList_.Building();
  const bool done = AdvanceBuilds(solidsList_, quickList_, quick_, deadline);
  const std::vector<ListStep> quick = ListSteps(true);
  if (compiling && !quick.empty())
    CallListSteps(quick);
  else if (solidsList_.Whole())
    g->CallList(SolidsList);
  return done;
}

bool COpenGLView::QuickLinesSuffice() const {
  return linesList_.Whole() &&
         widest_ * PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent) < QuickLinesBelowPixels;
}

std::vector<uilib::CGLViewWidget::ListStep> COpenGLView::ListSteps(bool quick) const {
  const uilib::StagedList& list = !quick ? solidsList_ : QuickLinesSuffice() ? linesList_ : quickList_;
  if ((quick && (!quick_ || !quickList_.Whole())) || !list.Whole() || solidsList_.Building()) return {};
  return {{&list, ListCall::Plain}};
}

double COpenGLView::BuildProgress() const { return BuildsProgress(solidsList_, quickList_, quick_); }

void COpenGLView::DrawOverLists() {
  if (currentMarker) DrawCurrentPosition();
}

void COpenGLView::CompilePipes(int first, int last) {
  uilib::GlCalls* g = Gl();
  if (!g) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  g->Enable(gl::Lighting);
  ForgetColour();
  SetElementColour(0);
  const bool shaded = oxfw::HighColoursDrawn(static_cast<std::size_t>(oxfw::GetGfxInterface().GetPipeCount()));
  gatherCentreLines = true;
  ForEachShownPipe(first, last, [this, shaded](int index, const results::ResultPipe& pipe, Vector3D a, Vector3D b) {
    if (shaded)
      DrawShadedSolid(index, pipe, a, b);
    else
      DrawPipeSolid(pipe, a, b);
    SetElementColour(0);
  });
  gatherCentreLines = false;
  // With the last pipes, the supports.
  if (last >= static_cast<int>(pipes_.size())) DrawSupports();
  QGuiApplication::restoreOverrideCursor();
}

void COpenGLView::DrawSupports() {
  uilib::GlCalls* g = Gl();
  auto& gfx = oxfw::GetGfxInterface();
  if (!g) return;
  // The first shown pipe at each point gives the size and direction of its symbol.
  std::map<int, int> pipeAt;
  for (int index : pipes_) {
    results::ResultPipe pipe;
    if (!gfx.GetShownPipe(index, pipe)) continue;
    pipeAt.emplace(pipe.point1, index);
    pipeAt.emplace(pipe.point2, index);
  }
  const Vector3D up(0.0, 1.0, 0.0);  // the vertical in the view's axes
  const auto& hidden = oxfw::Data::LabelOnHiddenBranch;
  for (int i = 0; i < gfx.GetLabelCount(); ++i) {
    results::ResultLabel label;
    if (!gfx.GetLabel(i, label) || (label.support != 1 && label.support != 2)) continue;
    if (i < static_cast<int>(hidden.size()) && hidden[static_cast<std::size_t>(i)]) continue;
    const auto at = pipeAt.find(label.point);
    results::ResultPipe pipe;
    Vector3D a, b;
    if (at == pipeAt.end() || !gfx.GetPipe(at->second, pipe) || !PipeEnds(pipe, a, b)) continue;
    const double d = pipe.diameter;
    if (!std::isfinite(d) || d <= 0.0) continue;
    Vector3D p;
    try {
      p = ModelToGL(gfx.GetPointCoordinates(label.point));
    } catch (const uilib::Base_Gfx::InvalidIndex&) {
      continue;
    }
    SetElementColour(6);
    if (label.support == 1) {
      const Vector3D s = uilib::Normalised(b - a) * (0.1 * d);
      DrawBlock(p + s, p - s, 2.0 * d, up);
      continue;
    }
    g->Disable(gl::Lighting);
    g->Begin(gl::Lines);
    for (const auto& [e0, e1] : CubeEdges(p, 0.7 * d, Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), up)) {
      g->Vertex(e0.x, e0.y, e0.z);
      g->Vertex(e1.x, e1.y, e1.z);
    }
    g->End();
    g->Enable(gl::Lighting);
  }
  SetElementColour(0);
}

void COpenGLView::DrawShadedSolid(int index, const results::ResultPipe& pipe, Vector3D a, Vector3D b) {
  const auto i = static_cast<std::size_t>(index);
  const oxfw::PipeColour& c0 = oxfw::HighPipeStartColours[i];
  const oxfw::PipeColour& c1 = oxfw::HighPipeEndColours[i];
  const double d = pipe.type == 3 || pipe.type == 4 ? 1.1 * pipe.diameter : pipe.diameter;
  if (IsBend(pipe.type)) {
    results::BendArcRecord r;
    if (pipe.arc >= 0 && oxfw::GetGfxInterface().GetBend(pipe.arc, r))
      DrawBendInTwoColours(ModelToGL(V(r.centre)), ModelToGL(V(r.a)), ModelToGL(V(r.b)), r.radius, d, ColourRefOf(c0),
                           ColourRefOf(c1));
    return;
  }
  // Each half of a tube in the colour of its end's band.
  const Vector3D m = (a + b) * 0.5;
  SetColour(ColourRefOf(c0));
  DrawTube(a, m, d, d, false);
  SetColour(ColourRefOf(c1));
  DrawTube(m, b, d, d, false);
}

void COpenGLView::ForEachShownPipe(int first, int last,
                                   const std::function<void(int, const results::ResultPipe&, Vector3D, Vector3D)>& fn) {
  auto& gfx = oxfw::GetGfxInterface();
  for (int i = first; i < last && i < static_cast<int>(pipes_.size()); ++i) {
    results::ResultPipe pipe;
    if (!gfx.GetShownPipe(pipes_[static_cast<std::size_t>(i)], pipe)) continue;
    Vector3D a, b;
    if (PipeEnds(pipe, a, b)) fn(pipes_[static_cast<std::size_t>(i)], pipe, a, b);
  }
}

void COpenGLView::CompileCentreLines(int first, int last) {
  uilib::GlCalls* g = Gl();
  if (!g) return;
  auto& gfx = oxfw::GetGfxInterface();
  const auto vertex = [g](Vector3D p) { g->Vertex(p.x, p.y, p.z); };
  std::vector<Vector3D> arc;
  g->Disable(gl::Lighting);
  ForgetColour();
  g->Begin(gl::Lines);
  ForEachShownPipe(first, last, [&](int, const results::ResultPipe& pipe, Vector3D a, Vector3D b) {
    SetElementColour(ElementColourOf(pipe.type));
    if (!IsBend(pipe.type)) {
      vertex(a);
      vertex(b);
      return;
    }
    results::BendArcRecord r;
    if (pipe.arc < 0 || !gfx.GetBend(pipe.arc, r) ||
        !BendArc(ModelToGL(V(r.centre)), ModelToGL(V(r.a)), ModelToGL(V(r.b)), r.radius, QuickBendArcPoints, arc))
      return;
    for (std::size_t k = 1; k < arc.size(); ++k) {
      vertex(arc[k - 1]);
      vertex(arc[k]);
    }
  });
  g->End();
  g->Enable(gl::Lighting);
  ForgetColour();
}

void COpenGLView::DrawCurrentPosition() {
  uilib::GlCalls* g = Gl();
  if (!g) return;
  auto& gfx = oxfw::GetGfxInterface();
  int point = -1, pipeIndex = -1;
  gfx.GetCurrentPosition(point, pipeIndex);
  results::ResultPipe pipe;
  if (!gfx.GetPipe(pipeIndex, pipe)) return;
  currentItem = true;
  Vector3D a, b;
  if (!PipeEnds(pipe, a, b)) {
    currentItem = false;
    return;
  }
  SetElementColour(0);
  if (oxfw::HighColoursDrawn(static_cast<std::size_t>(gfx.GetPipeCount()))) {
    // Over the high table's colours an outline keeps the pipe's own bands in sight: the inner
    // faces of a sleeve a little wider than the pipe, unlit, which show only along its edges
    // (the pipe's nearer faces hide the rest); at least 2.5 pixels of it each side.
    const double drawn = pipe.type == 3 || pipe.type == 4 ? 1.1 * pipe.diameter : pipe.diameter;
    const double pixels = PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent);
    const double d = drawn + 2.0 * std::max(0.15 * drawn, pixels > 0.0 ? 2.5 / pixels : 0.0);
    g->Disable(gl::Lighting);
    g->CullFace(gl::Front);
    if (IsBend(pipe.type))
      DrawBendSolid(pipe, d);
    else
      DrawTube(a, b, d, d, false);
    g->CullFace(gl::Back);
    g->Enable(gl::Lighting);
  } else if (IsBend(pipe.type)) {
    DrawBendSolid(pipe);
  } else {
    DrawTube(a, b, 1.2 * pipe.diameter, 1.2 * pipe.diameter, false);
  }
  Vector3D c;
  try {
    c = ModelToGL(gfx.GetPointCoordinates(point));
  } catch (const uilib::Base_Gfx::InvalidIndex&) {
    c = a;
  }
  uilib::CrossSection ring(2 * 1.2 * pipe.diameter);
  ring.AlignTo(b - a);
  ring.centre = c;
  g->Disable(gl::Lighting);
  g->Begin(gl::LineStrip);
  for (int k = 0; k < uilib::CrossSection::PointCount; ++k) {
    const Vector3D p = ring.WorldPoint(k);
    g->Vertex(p.x, p.y, p.z);
  }
  const Vector3D p0 = ring.WorldPoint(0);
  g->Vertex(p0.x, p0.y, p0.z);
  g->End();
  g->Enable(gl::Lighting);
  currentItem = false;
  SetElementColour(0);
}

void COpenGLView::PaintOverlay(QPainter& painter, int width, int height) {
  auto& gfx = oxfw::GetGfxInterface();
  if (!gfx.IsJobLoaded()) return;
  painter.save();
  painter.setFont(LabelFont(textScale / std::max(1, bitmapDivisor)));
  const QColor extra = ToQColor(gfx.GetColour(kUserLabelColour));
  DrawLabels(painter, symbolScale / std::max(1, bitmapDivisor), extra);
  DrawAxesIndicator(painter, height, extra, OutputPenWidth(1));
  DrawColourLegend(painter, QSize(width, height));
  painter.restore();
}

QImage COpenGLView::RenderScaled(QSize size, int quality) {
  if (quality != 1 && quality != 2 && quality != 4) quality = 1;
  const QImage image = RenderOffscreenImage(size, quality, uilib::ViewBackgroundColour);
  if (image.isNull() || quality == 1) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage COpenGLView::RenderImage(QSize size) { return RenderScaled(size.expandedTo(QSize(1, 1)), 1); }

void COpenGLView::DrawForOutput(QPainter& painter) {
  if (!printLayout) return;
  const uilib::PrintLayout& l = *printLayout;
  // The painter's origin is the view area's corner on the page (PrepareOutput).
  const QRect area(0, 0, l.printable_width, l.printable_height);
  // The solids at 1/Quality of the page's resolution, and at most kOutputPixels on the longer
  // side (a printer's page would ask for a picture of a hundred million pixels); the labels,
  // the indicator and the legend are written on the page at its own resolution.
  constexpr int kOutputPixels = 4096;
  const int quality = std::max(1, l.settings.quality);
  const double shrink = std::max(static_cast<double>(quality),
                                 std::max(area.width(), area.height()) / static_cast<double>(kOutputPixels));
  const QSize rendered(std::max(1, static_cast<int>(area.width() / shrink)),
                       std::max(1, static_cast<int>(area.height() / shrink)));
  textsOnPage_ = true;
  const QImage image = RenderScaled(rendered, 1);
  textsOnPage_ = false;
  if (image.isNull()) return;
  painter.drawImage(area, image);
  PaintOverlay(painter, area.width(), area.height());
}

}  // namespace oxel
