#include "vormviews/model_solids.hpp"

#include <algorithm>
#include <cmath>

#include "editops/editops.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormviews {

using uilib::Vector3D;
namespace gl = uilib::gl;

namespace {

Vector3D At(const vormdoc::TVormPoint& p) { return {p.x, p.y, p.z}; }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool Unknown(double v) { return uilib::IsUnset(v) || !std::isfinite(v); }

// A size lookup that found nothing (compared with a relative tolerance).
bool UnsetSize(double v) {
  return !std::isfinite(v) || std::fabs(v - uilib::UnsetValue) <= 1e-6 * std::fabs(uilib::UnsetValue);
}

}  // namespace

ModelSolids::ModelSolids(uilib::CBaseGLView& view, const GfxInterface& gfx,
                         std::function<uilib::ColourRef(int)> colourOf)
    : view_(view),
      gfx_(gfx),
      colourOf_(colourOf ? std::move(colourOf) : [&gfx](int i) { return gfx.GetColour(i); }),
      symbols_(view, [this](int i) { return colourOf_(i); }) {}

void ModelSolids::Colour(int index) { view_.SetColour(colourOf_(view_.currentItem ? HighlightColour : index)); }

uilib::ColourRef ModelSolids::PipeCodingColour(int pipe) const {
  if (pipe < 0 || static_cast<std::size_t>(pipe) >= pipeColours.size()) return uilib::CBaseGLView::NoColour;
  const uilib::ColourRef c = pipeColours[static_cast<std::size_t>(pipe)];
  return c == ColourCodingState::Uncoded ? colourOf_(PipeColour) : c;
}

void ModelSolids::LookUpDimensions(int pipeData) {
  if (pipeData == dimensionsOf_) return;
  double d = uilib::UnsetValue, t = uilib::UnsetValue;
  gfx_.GetPipeDataDimensions(pipeData, d, t);
  dimensionsOf_ = pipeData;
  // A record that cannot be read keeps the previous dimensions.
  if (!Unknown(d)) diameter_ = d;
  if (!Unknown(t)) wall_ = t;
}

bool ModelSolids::GetPipeEnds(const vormdoc::TPipe& pipe, Vector3D& start, Vector3D& end) const {
  vormdoc::TVormPoint a, b;
  if (!gfx_.GetPoint(pipe.start, a) || !gfx_.GetPoint(pipe.end, b)) return false;
  const Vector3D s = At(a), e = At(b);
  const Vector3D u = uilib::Normalised(e - s);
  start = view_.ModelToGL(s + u * gfx_.GetBendLength(pipe.start));
  end = view_.ModelToGL(e - u * gfx_.GetBendLength(pipe.end));
  return true;
}

void ModelSolids::DrawShape(int index, const vormdoc::TPipe& pipe, Vector3D s, Vector3D e, double d, double t,
                            double scale) {
  if (pipe.reducer != -1)
    DrawReducer(s, e, index, scale);
  else if (pipe.fitting != -1)
    DrawFitting(s, e, scale * d, pipe.fitting);
  else if (pipe.rigid != -1)
    DrawRigid(s, e, scale * d);
  else if (pipe.special != -1)
    DrawSpecial(s, e, scale * d);
  else
    DrawPipe(index, s, e, scale * d, t, 0.0);
}

void ModelSolids::BuildDisplayLists() {
  BuildSolidsList();
  BuildInsulationList();
}

ModelSolids::ListSource ModelSolids::BeginLists() {
  ListSource source;
  source.group = editops::IsGroupEditing();
  source.selective = editops::IsSelectiveDisplay();
  source.active = editops::GetActiveBranches();
  gfx_.GetPipeList(source.pipes);
  return source;
}

namespace {

// Costs of the items of a list build, in about the bands they give: a bend is swept in
// BendArcPoints - 1 bands, a straight is one band.
constexpr double kPipeCost = 1.0, kBendCost = uilib::CBaseGLView::BendArcPoints - 1, kOtherPointCost = 0.02,
                 kLabelCost = 20.0;

}  // namespace

void ModelSolids::BeginWork(bool insulationList) {
  editops::FreezeActiveBranches(true);
  work_.source = BeginLists();
  editops::FreezeActiveBranches(false);
  insulation_ = 20.0;
  work_.points = gfx_.GetPointCount();
  work_.labels = insulationList ? 0 : gfx_.GetLabelCount();
  work_.insulation = insulationList;
  // A new list 100: the centre-lines of its pipes and bends are gathered again as it is compiled.
  if (!insulationList) view_.ForgetCentreLines();
}

int ModelSolids::WorkItems() const {
  const int pipes = static_cast<int>(work_.source.pipes.size());
  return work_.insulation ? pipes + work_.points : pipes + work_.points + 2 * work_.labels + 1;
}

std::vector<double> ModelSolids::WorkCosts() const {
  std::vector<double> costs(static_cast<std::size_t>(WorkItems()), kLabelCost);
  const std::size_t pipes = work_.source.pipes.size();
  std::vector<int> at;
  for (std::size_t i = 0; i < pipes; ++i) costs[i] = kPipeCost;
  for (int q = 0; q < work_.points; ++q) {
    at.clear();
    gfx_.GetPipesAtPoint(q, at);
    costs[pipes + static_cast<std::size_t>(q)] = at.size() == 2 ? kBendCost : kOtherPointCost;
  }
  return costs;
}

void ModelSolids::CompileWork(int first, int last) {
  uilib::GlCalls* g = view_.Gl();
  if (!g) return;
  editops::FreezeActiveBranches(true);
  const ListSource& source = work_.source;
  const bool group = source.group, selective = source.selective;
  const int pipes = static_cast<int>(source.pipes.size());
  const int points = work_.points, labels = work_.labels;
  const bool symbols = !work_.insulation && settings && settings->supports;
  // A list (or a part of one) starts with its own colour, whatever was current when it was compiled.
  view_.ForgetColour();
  Colour(PipeColour);
  view_.SetTranslucent(true);
  g->Enable(gl::Lighting);
  dimensionsOf_ = -1;
  // The state each stretch of the work starts from: pipes, bends, support symbols, nozzles, the arrow.
  int phase = 0;
  const auto enter = [&](int next) {
    if (next == phase) return;
    phase = next;
    if (phase == 1) {
      Colour(PipeColour);
    } else {
      view_.SetTranslucent(false);
      if (phase == 2 && symbols) Colour(SupportColour);
      if (phase == 3 && symbols) Colour(NozzleColour);
    }
  };
  std::vector<int> at;
  // The coarse symbols' lines are drawn together at the end of the part.
  std::vector<SupportSymbols::Line3D> lines;
  symbols_.gather = view_.coarse ? &lines : nullptr;
  for (int i = first; i < last; ++i) {
    // The pipes' and bends' centre-lines, not the symbols' or the envelopes'.
    view_.gatherCentreLines = !work_.insulation && i < pipes + points;
    if (i < pipes) {
      const int p = source.pipes[static_cast<std::size_t>(i)];
      vormdoc::TPipe pipe;
      if (!gfx_.GetPipe(p, pipe)) continue;
      LookUpDimensions(pipe.pipe_data);
      if (work_.insulation && pipe.branch != -1) insulation_ = gfx_.GetBranchInsulationThickness(pipe.branch);
      Vector3D s, e;
      if (!GetPipeEnds(pipe, s, e)) continue;
      const bool inActive = Contains(source.active, pipe.branch);
      if (group && inActive) Colour(SubstructureColour);
      if (selective && !inActive) continue;
      if (CodingOn()) view_.SetColour(PipeCodingColour(p));
      if (work_.insulation) {
        DrawPipe(p, s, e, diameter_, wall_, insulation_);
        if (!CodingOn()) Colour(PipeColour);
      } else {
        DrawShape(p, pipe, s, e, diameter_, wall_, 1.0);
        Colour(PipeColour);
      }
    } else if (i < pipes + points) {
      enter(1);
      BendAt(i - pipes, work_.insulation, group, selective, source.active, at);
    } else if (i < pipes + points + 2 * labels) {
      const bool nozzles = i >= pipes + points + labels;
      enter(nozzles ? 3 : 2);
      if (!symbols) continue;
      vormdoc::TBranchEndLabel label;
      if (!gfx_.GetLabel(i - pipes - points - (nozzles ? labels : 0), label)) continue;
      if (selective && !gfx_.IsPointVisible(label.point)) continue;
      if (!nozzles && (label.support != -1 || label.selection_point != -1)) DrawSupportAt(label);
      if (nozzles && label.nozzle != -1) DrawNozzleAt(label);
    } else {
      enter(4);
      if (offsetArrow) offsetArrow();
    }
  }
  view_.gatherCentreLines = false;
  symbols_.gather = nullptr;
  SupportSymbols::DrawGathered(view_, lines);
  if (work_.insulation) view_.SetTranslucent(false);
  editops::FreezeActiveBranches(false);
}

void ModelSolids::BuildSolidsList() {
  uilib::GlCalls* g = view_.Gl();
  view_.listsDirty = false;
  insulationStale_ = true;
  if (!g) return;
  BeginWork(false);
  g->LineWidth(lineThickness);
  g->NewList(SolidsList, gl::Compile);
  CompileWork(0, WorkItems());
  g->EndList();
  Colour(PipeColour);
}

void ModelSolids::BuildInsulationList() {
  uilib::GlCalls* g = view_.Gl();
  if (!g) return;
  insulationStale_ = false;
  BeginWork(true);
  g->NewList(InsulationList, gl::Compile);
  CompileWork(0, WorkItems());
  g->EndList();
  Colour(PipeColour);
}

void ModelSolids::DrawPipe(int pipe, Vector3D s, Vector3D e, double diameter, double wall, double insulation) {
  const double d = diameter + 2.0 * insulation;
  for (int atEnd = 0; atEnd < 2; ++atEnd) {
    double factor = std::nan(""), length = std::nan("");
    gfx_.GetTeeThickening(pipe, atEnd == 1, factor, length);
    if (std::isnan(factor) || std::isnan(length)) continue;
    Vector3D& here = atEnd ? e : s;
    const Vector3D other = atEnd ? s : e;
    const Vector3D u = uilib::Normalised(other - here);
    const double collar = d + (factor - 1.0) * wall;
    view_.DrawTube(here, here + u * length, collar, collar, false);
    here = here + u * length;
  }
  view_.DrawTube(s, e, d, d, false);
}

void ModelSolids::DrawReducer(Vector3D s, Vector3D e, int index, double scale) {
  if (!CodingOn()) Colour(ReducerColour);
  vormdoc::TPipe pipe;
  vormdoc::CReducer reducer;
  if (!gfx_.GetPipe(index, pipe) || !gfx_.GetReducer(pipe.reducer, reducer)) return;
  std::string nominalS, scheduleS, nominalE, scheduleE;
  gfx_.GetOtherPipeSize(pipe.start, index, nominalS, scheduleS);
  gfx_.GetOtherPipeSize(pipe.end, index, nominalE, scheduleE);
  const bool firstAtStart = nominalS == reducer.nominal1.str() || nominalE == reducer.nominal2.str();
  double dS = firstAtStart ? gfx_.GetPipeSizeDiameter(reducer.nominal1.str(), reducer.schedule1.str())
                           : gfx_.GetPipeSizeDiameter(reducer.nominal2.str(), reducer.schedule2.str());
  double dE = firstAtStart ? gfx_.GetPipeSizeDiameter(reducer.nominal2.str(), reducer.schedule2.str())
                           : gfx_.GetPipeSizeDiameter(reducer.nominal1.str(), reducer.schedule1.str());
  // An end whose size is unknown takes the pipe's own diameter, never the unset marker.
  if (UnsetSize(dS)) dS = diameter_;
  if (UnsetSize(dE)) dE = diameter_;
  view_.DrawTube(s, e, scale * dS, scale * dE, false);
}

void ModelSolids::DrawFitting(Vector3D s, Vector3D e, double pipeDiameter, int keyIndex) {
  vormdoc::TFittingKey key;
  if (!gfx_.GetFittingKey(keyIndex, key)) return;
  double w = gfx_.GetPipeSizeDiameter(key.nominal.str(), "");
  if (UnsetSize(w)) w = pipeDiameter;
  if (view_.currentItem) w *= 1.2;
  const std::string kind = key.kind.str();
  if (kind == "F") {
    if (!CodingOn()) Colour(FlangeColour);
    const double d = Fully() ? 1.25 * w : w;
    view_.DrawTube(s, e, d, d, true);
  } else if (kind == "R") {
    DrawRigid(s, e, w);
  } else if (kind == "V") {
    if (!CodingOn()) Colour(ValveColour);
    const std::string type = key.code.str();
    if (type == "GLV") {
      DrawGlobeValve(s, e, w);
    } else if (!Fully()) {
      view_.DrawTube(s, e, w, w, true);
    } else if (type == "CHV") {
      view_.DrawTube(s, e, 1.25 * w, 0.0, true);
    } else {
      const Vector3D m = (s + e) * 0.5, v = e - s;
      view_.DrawTube(s, m + v * 0.1, 1.25 * w, 0.0, true);
      view_.DrawTube(m - v * 0.1, e, 0.0, 1.25 * w, true);
    }
  }
}

void ModelSolids::DrawGlobeValve(Vector3D s, Vector3D e, double w) {
  if (!CodingOn()) Colour(ValveColour);
  if (!Fully()) {
    view_.DrawTube(s, e, w, w, true);
    return;
  }
  const Vector3D m = (s + e) * 0.5;
  view_.DrawTube(s, m, 1.25 * w, 0.0, true);
  view_.DrawTube(m, e, 0.0, 1.25 * w, true);
  view_.DrawBall(m, w / 4.0);
}

void ModelSolids::DrawRigid(Vector3D s, Vector3D e, double d) {
  if (!CodingOn()) Colour(RigidColour);
  view_.DrawTube(s, e, d, d, true);
}

void ModelSolids::DrawSpecial(Vector3D s, Vector3D e, double d) {
  if (!CodingOn()) Colour(SpecialColour);
  if (!Fully()) {
    view_.DrawTube(s, e, d, d, true);
    return;
  }
  const Vector3D step = (e - s) * (1.0 / 6.0);
  for (int k = 1; k <= 6; ++k) {
    const bool odd = k % 2 == 1;
    view_.DrawTube(s + step * (k - 1), s + step * k, odd ? 1.5 * d : d, odd ? d : 1.5 * d, true);
  }
}

void ModelSolids::BendAt(int q, bool insulationList, bool group, bool selective, const std::vector<int>& active,
                         std::vector<int>& pipes) {
  pipes.clear();
  gfx_.GetPipesAtPoint(q, pipes);
  if (pipes.size() != 2) return;
  const int p0 = pipes[0], p1 = pipes[1];
  const bool h0 = selective && !gfx_.IsPipeVisible(p0);
  const bool h1 = selective && !gfx_.IsPipeVisible(p1);
  if (CodingOn()) {
    if (!h0) {
      view_.SetColour(PipeCodingColour(p0));
      DrawPointBend(p0, p1, q, insulationList, insulationList);
    }
    if (!h1) {
      view_.SetColour(PipeCodingColour(p1));
      DrawPointBend(p1, p0, q, insulationList, insulationList);
    }
  } else if (group) {
    for (int p : {p0, p1}) {
      vormdoc::TPipe pipe;
      if (!gfx_.GetPipe(p, pipe)) continue;
      const bool inActive = Contains(active, pipe.branch);
      if (!inActive && selective) continue;
      Colour(!inActive || selective ? PipeColour : SubstructureColour);
      DrawBendFrom(q, p, insulationList);
    }
  } else {
    DrawPointBend(p0, p1, q, false, insulationList);
  }
}

bool ModelSolids::FarEnd(const vormdoc::TPipe& pipe, int q, Vector3D& far) const {
  vormdoc::TVormPoint p;
  if (!gfx_.GetPoint(pipe.start == q ? pipe.end : pipe.start, p)) return false;
  far = At(p);
  return true;
}

void ModelSolids::DrawPointBend(int a, int b, int q, bool half, bool insulation) {
  vormdoc::TPipe A, B;
  if (!gfx_.GetPipe(a, A) || !gfx_.GetPipe(b, B)) return;
  for (const vormdoc::TPipe* p : {&A, &B})
    if (p->fitting != -1 || p->reducer != -1 || p->special != -1 || p->rigid != -1) return;
  vormdoc::TVormPoint point;
  if (!gfx_.GetPoint(q, point)) return;
  const Vector3D Q = At(point);
  double d = uilib::UnsetValue, t = uilib::UnsetValue;
  gfx_.GetPipeDataDimensions(A.pipe_data, d, t);
  if (Unknown(d)) return;
  if (Unknown(t)) t = 0.0;
  if (insulation) d += 2.0 * gfx_.GetBranchInsulationThickness(A.branch);
  Vector3D fa, fb;
  if (!FarEnd(A, q, fa) || !FarEnd(B, q, fb)) return;
  const Vector3D a1 = Q - fa, a2 = fb - Q;
  if (a1.Length() < 0.001 || a2.Length() < 0.001) return;
  const double theta = uilib::AngleBetween(a1, a2);
  if (theta < 0.001 || uilib::RadToDeg(theta) > 179.9) return;
  const Vector3D u1 = uilib::Normalised(a1), u2 = uilib::Normalised(a2);
  const std::string bend = point.bend.str();
  const double r = gfx_.GetBendRadius(bend, A);
  if (!std::isfinite(r) || r < 1e-5) {
    view_.DrawCorner(view_.ModelToGL(Q), view_.ModelToGL(u1), view_.ModelToGL(u2), d);
    return;
  }
  const Vector3D c = uilib::BendCentre(u1, u2, Q, r);
  if (view_.currentItem) d *= 1.2;
  const double n = gfx_.GetBendThickeningFactor(bend);
  view_.DrawBend(view_.ModelToGL(c), view_.ModelToGL(u1), view_.ModelToGL(u2), r, d + (n - 1.0) * t, half);
}

void ModelSolids::DrawBendFrom(int q, int a, bool insulation) {
  vormdoc::TVormPoint point;
  if (!gfx_.GetPoint(q, point)) return;
  for (int k = 3; k >= 0; --k) {
    const int other = point.pipes[static_cast<std::size_t>(k)];
    if (other != -1 && other != a) {
      DrawPointBend(a, other, q, false, insulation);
      return;
    }
  }
}

void ModelSolids::DrawSupportAt(const vormdoc::TBranchEndLabel& label) {
  vormdoc::TVormPoint point;
  if (!gfx_.GetPoint(label.point, point)) return;
  Vector3D p = At(point);
  if (gfx_.IsDirectionChange(label.point)) {
    // At a bend the symbol stands at the middle of the arc.
    std::vector<int> pipes;
    gfx_.GetPipesAtPoint(label.point, pipes);
    vormdoc::TPipe first, second;
    Vector3D f1, f2;
    if (pipes.size() == 2 && gfx_.GetPipe(pipes[0], first) && gfx_.GetPipe(pipes[1], second) &&
        FarEnd(first, label.point, f1) && FarEnd(second, label.point, f2)) {
      Vector3D t1, t2, middle;
      uilib::BendTangentPoints(gfx_.GetBendRadius(point.bend.str(), first), uilib::UnsetValue, f1, f2, p, t1, t2,
                               middle);
      if (std::isfinite(middle.x) && std::isfinite(middle.y) && std::isfinite(middle.z)) p = middle;
    }
  }
  const int firstPipe = gfx_.GetFirstPipeAtPoint(label.point);
  vormdoc::TPipe pipe;
  if (!gfx_.GetPipe(firstPipe, pipe)) return;
  double d = uilib::UnsetValue, t = uilib::UnsetValue;
  gfx_.GetPipeDataDimensions(pipe.pipe_data, d, t);
  if (Unknown(d)) return;
  vormdoc::CSupport support;
  if (label.support != -1 && gfx_.GetSupport(label.support, support)) {
    const Vector3D s = gfx_.GetPipeVector(firstPipe, true, -1);
    symbols_.DrawSupport(talv::word(gfx_.GetDrawnSupportKind(support)), view_.ModelToGL(p), d, view_.ModelToGL(s));
  }
  if (gfx_.IsDrawnAsSelectionPoint(label)) symbols_.DrawSelectionPoint(view_.ModelToGL(p), d);
}

void ModelSolids::DrawNozzleAt(const vormdoc::TBranchEndLabel& label) {
  vormdoc::TVormPoint point;
  if (!gfx_.GetPoint(label.point, point)) return;
  vormdoc::TNozzle nozzle;
  if (!gfx_.GetNozzle(label.nozzle, nozzle)) return;
  const Vector3D given(nozzle.direction[0], nozzle.direction[1], nozzle.direction[2]);
  Vector3D n(1.0, 0.0, 0.0);
  if (std::fabs(given.x) > 1e-5 || std::fabs(given.y) > 1e-5 || std::fabs(given.z) > 1e-5) {
    n = uilib::Normalised(given);
  } else {
    const int pipe = gfx_.GetFirstPipeAtPoint(label.point);
    if (pipe != -1) {
      const Vector3D v = gfx_.GetPipeVector(pipe, true, -1);
      if (v.Length() > 0.0) n = v;
    }
  }
  const double diameter = gfx_.GetPipeSizeDiameter(nozzle.nominal.str(), nozzle.schedule.str());
  if (UnsetSize(diameter)) return;
  symbols_.DrawNozzle(view_.ModelToGL(At(point)), view_.ModelToGL(n), diameter);
}

void ModelSolids::DrawCurrentPosition() {
  uilib::GlCalls* g = view_.Gl();
  vormdoc::TCurrentState state;
  if (!g || !gfx_.GetCurrentState(state)) return;
  view_.currentItem = true;
  Colour(HighlightColour);
  vormdoc::TPipe pipe;
  Vector3D s, e;
  vormdoc::TVormPoint point;
  if (gfx_.GetPipe(state.pipe, pipe) && GetPipeEnds(pipe, s, e)) {
    dimensionsOf_ = -1;
    LookUpDimensions(pipe.pipe_data);
    DrawShape(state.pipe, pipe, s, e, diameter_, wall_, 1.2);
    Colour(HighlightColour);
    if (gfx_.GetPoint(state.point, point)) {
      const Vector3D at = view_.ModelToGL(At(point));
      if (gfx_.IsDirectionChange(state.point)) {
        DrawBendFrom(state.point, state.pipe, false);
        // From the end of the straight part next to the point to the intersection point.
        const Vector3D from = pipe.end == state.point ? e : s;
        g->Disable(gl::Lighting);
        g->Begin(gl::Lines);
        g->Vertex(from.x, from.y, from.z);
        g->Vertex(at.x, at.y, at.z);
        g->End();
        g->Enable(gl::Lighting);
      }
      uilib::CrossSection ring(2.0 * 1.2 * diameter_);
      ring.AlignTo(e - s);
      ring.centre = at;
      g->Disable(gl::Lighting);
      g->Begin(gl::LineStrip);
      for (int k = 0; k <= uilib::CrossSection::PointCount; ++k) {
        const Vector3D v = ring.WorldPoint(k % uilib::CrossSection::PointCount);
        g->Vertex(v.x, v.y, v.z);
      }
      g->End();
      g->Enable(gl::Lighting);
    }
  }
  view_.currentItem = false;
  Colour(PipeColour);
}

}  // namespace vormviews
