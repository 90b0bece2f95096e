// The drawing code's queries of the current job.
#include <algorithm>
#include <cmath>
#include <memory>

#include "editops/editops.hpp"
#include "libfiles/pipe.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormrules/support_rules.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormviews/view_host.hpp"

namespace vormviews {

using vormdoc::UnsetValue;

namespace {

const vormdoc::TDoc* QueriedDoc() { return editops::CurrentDocument(); }

template <class T, class Get>
bool Read(Get get, T& out) {
  const vormdoc::TDoc* d = QueriedDoc();
  return d && get(*d, out);
}

double SizeFactor(const vormdoc::TDoc& d, const libfiles::CPipeSize& s) {
  vormdoc::TCurrentState st;
  d.GetCurrentState(st);
  return vormdoc::UnitFactor(s.units != 0 ? "mm" : "in", st.units[vormdoc::kUnitProjectionLength].str());
}

double Given(double v) { return v == UnsetValue ? 0.0 : v; }

}  // namespace

bool GfxInterface::GetCurrentState(vormdoc::TCurrentState& out) const {
  return Read([](const vormdoc::TDoc& d, vormdoc::TCurrentState& o) { return d.GetCurrentState(o); }, out);
}

bool GfxInterface::GetPoint(int i, vormdoc::TVormPoint& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::TVormPoint& o) { return d.GetPoint(i, o); }, out);
}

bool GfxInterface::GetPipe(int i, vormdoc::TPipe& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::TPipe& o) { return d.GetPipe(i, o); }, out);
}

int GfxInterface::GetPipeCount() const { return QueriedDoc() ? QueriedDoc()->GetPipeCount() : 0; }

void GfxInterface::GetPipeList(std::vector<int>& pipes) const {
  const vormdoc::TDoc* d = QueriedDoc();
  if (!d) return;
  for (int i = 0; i < d->GetPipeCount(); ++i)
    if (d->Pipes().InUse(i)) pipes.push_back(i);
}

void GfxInterface::GetPipesAtPoint(int point, std::vector<int>& pipes) const {
  if (const vormdoc::TDoc* d = QueriedDoc()) d->GetPipesAtPoint(point, pipes);
}

int GfxInterface::GetFirstPipeAtPoint(int point) const { return QueriedDoc() ? QueriedDoc()->GetFirstPipeAtPoint(point) : -1; }

uilib::Vector3D GfxInterface::GetPipeVector(int pipe, bool normalise, int fromPoint) const {
  uilib::Vector3D v;
  if (const vormdoc::TDoc* d = QueriedDoc()) d->GetPipeVector(pipe, v.x, v.y, v.z, normalise, fromPoint);
  return v;
}

double GfxInterface::GetBendLength(int point) const { return QueriedDoc() ? QueriedDoc()->GetBendLength(point) : 0.0; }

double GfxInterface::GetBendRadius(const std::string& bend, const vormdoc::TPipe& pipe) const {
  return QueriedDoc() ? QueriedDoc()->GetBendRadius(bend, pipe) : 0.0;
}

bool GfxInterface::IsDirectionChange(int point) const { return QueriedDoc() && QueriedDoc()->IsDirectionChange(point); }

bool GfxInterface::GetFittingKey(int i, vormdoc::TFittingKey& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::TFittingKey& o) { return d.GetFittingKey(i, o); }, out);
}

bool GfxInterface::GetReducer(int i, vormdoc::CReducer& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CReducer& o) { return d.GetReducer(i, o); }, out);
}

bool GfxInterface::GetSupport(int i, vormdoc::CSupport& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CSupport& o) { return d.GetSupport(i, o); }, out);
}

talv::SupportKind GfxInterface::GetDrawnSupportKind(const vormdoc::CSupport& support) const {
  const vormdoc::TDoc* d = QueriedDoc();
  return d ? fittingdlgs::DrawnSupportKind(*d, support, editops::GetVerticalAxis()) : support.kind();
}

bool GfxInterface::IsDrawnAsSelectionPoint(const vormdoc::TBranchEndLabel& label) const {
  if (label.selection_point == -1) return false;
  vormdoc::CSupport support;
  return !GetSupport(label.support, support) || support.kind() == talv::SupportKind::NoSupport;
}

bool GfxInterface::GetNozzle(int i, vormdoc::TNozzle& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::TNozzle& o) { return d.GetNozzle(i, o); }, out);
}

bool GfxInterface::GetTee(int i, vormdoc::CTee& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CTee& o) { return d.GetTee(i, o); }, out);
}

bool GfxInterface::GetSIFMarker(int i, vormdoc::CSIFMarker& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CSIFMarker& o) { return d.GetSIFMarker(i, o); }, out);
}

bool GfxInterface::GetBend(const std::string& name, vormdoc::CBend& out) const {
  return Read([&name](const vormdoc::TDoc& d, vormdoc::CBend& o) { return d.FindBend(name, o); }, out);
}

bool GfxInterface::GetBranch(int i, vormdoc::CBranch& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CBranch& o) { return d.GetBranch(i, o); }, out);
}

bool GfxInterface::GetPipeData(int i, vormdoc::CPipeData& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CPipeData& o) { return d.GetPipeData(i, o); }, out);
}

std::string GfxInterface::GetNote(int i) const {
  vormdoc::CNote note;
  Read([i](const vormdoc::TDoc& d, vormdoc::CNote& o) { return d.Notes().Get(i, o); }, note);
  return note.text;
}

bool GfxInterface::GetLabel(int i, vormdoc::TBranchEndLabel& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::TBranchEndLabel& o) { return d.GetLabel(i, o); }, out);
}

int GfxInterface::GetLabelCount() const { return QueriedDoc() ? QueriedDoc()->Labels().Count() : 0; }

int GfxInterface::FindLabelAtPoint(int point) const { return QueriedDoc() ? QueriedDoc()->FindLabelAtPoint(point) : -1; }

bool GfxInterface::IsPointVisible(int point) const { return QueriedDoc() && QueriedDoc()->IsPointInVisibleBranches(point); }

bool GfxInterface::IsPipeVisible(int pipe) const { return QueriedDoc() && QueriedDoc()->IsPipeInVisibleBranches(pipe); }

std::vector<char> GfxInterface::GetVisibleBranchFlags() const {
  const vormdoc::TDoc* d = QueriedDoc();
  if (!d) return {};
  std::vector<char> flags(static_cast<std::size_t>(d->GetBranchCount()), 0);
  for (int b : d->GetVisibleBranches())
    if (b >= 0 && b < d->GetBranchCount()) flags[static_cast<std::size_t>(b)] = 1;
  return flags;
}

QWidget* GfxInterface::GetMainFrame() const {
  ViewHost* host = GetViewHost();
  return host ? host->MainWindow() : nullptr;
}

bool GfxInterface::HasJobDocument() const {
  ViewHost* host = GetViewHost();
  return QueriedDoc() && host && host->HasJob();
}

int GfxInterface::GetDesignCode() const { return QueriedDoc() ? editops::GetDesignCode() : 0; }

int GfxInterface::GetDesignCodeEdition() const { return QueriedDoc() ? editops::GetDesignCodeEdition() : -1; }

bool GfxInterface::IsDesignCode6() const { return GetDesignCode() == 6; }

std::string GfxInterface::GetLengthUnit() const {
  vormdoc::TCurrentState st;
  return GetCurrentState(st) ? st.units[vormdoc::kUnitProjectionLength].str() : std::string();
}

bool GfxInterface::GetReducerEnds(const vormdoc::CReducer& reducer, int pipe, int start, int end,
                                  bool& reversed) const {
  reversed = false;
  ViewHost* host = GetViewHost();
  return host && host->GetReducerEnds(reducer, pipe, start, end, reversed);
}

bool GfxInterface::GetRigid(int i, vormdoc::CRigid& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CRigid& o) { return d.Rigids().Get(i, o); }, out);
}

bool GfxInterface::GetSpecialData(int i, vormdoc::CSpecialData& out) const {
  return Read([i](const vormdoc::TDoc& d, vormdoc::CSpecialData& o) { return d.SpecialDataRecords().Get(i, o); }, out);
}

bool GfxInterface::FindSpecial(const std::string& drawingCode, vormdoc::TSpecial& out) const {
  const vormdoc::TDoc* d = QueriedDoc();
  return d && d->GetSpecial(d->FindSpecial(drawingCode), out);
}

bool GfxInterface::FindFitting(libfiles::CFitting& f) const { return QueriedDoc() && QueriedDoc()->FindFitting(f, false); }

double GfxInterface::GetBendAngle(int point) const { return QueriedDoc() ? QueriedDoc()->GetBendAngle(point) : 0.0; }

bool GfxInterface::IsJunction(int point) const { return QueriedDoc() && QueriedDoc()->IsJunction(point); }

bool GfxInterface::IsVerticalPipe(int pipe) const { return QueriedDoc() && QueriedDoc()->IsVerticalPipe(pipe); }

int GfxInterface::GetBranchOfPipe(int pipe) const { return QueriedDoc() ? QueriedDoc()->GetBranchOfPipe(pipe) : -1; }

uilib::Vector3D GfxInterface::PerpendicularHorizontal(const uilib::Vector3D& v) const {
  uilib::Vector3D h;
  if (const vormdoc::TDoc* d = QueriedDoc()) d->PerpendicularHorizontal(v.x, v.y, v.z, h.x, h.y, h.z);
  return h;
}

std::string GfxInterface::GetUnit(int quantity) const {
  vormdoc::TCurrentState st;
  if (quantity < 0 || quantity >= vormdoc::kInputQuantities || !GetCurrentState(st)) return "";
  return st.units[static_cast<std::size_t>(quantity)].str();
}

double GfxInterface::GetPipeSizeDiameter(const std::string& nominal, const std::string& schedule) const {
  const vormdoc::TDoc* d = QueriedDoc();
  if (!d) return UnsetValue;
  libfiles::CPipeSize size;
  if (!schedule.empty()) {
    if (!d->FindPipeSize(size, nominal, schedule)) return UnsetValue;
  } else if (!d->FindNominalSize(size, nominal, true) && !d->FindNominalSize(size, nominal, false)) {
    return UnsetValue;
  }
  return libfiles::OutsideDiameter(size) * SizeFactor(*d, size);
}

void GfxInterface::GetPipeDataDimensions(int pipeData, double& diameter, double& wall) const {
  diameter = wall = UnsetValue;
  const vormdoc::TDoc* d = QueriedDoc();
  vormdoc::CPipeData data;
  libfiles::CPipeSize size;
  if (!d || !d->GetPipeData(pipeData, data) || !d->FindPipeSize(size, data.nominal.str(), data.schedule.str()))
    return;
  const double k = SizeFactor(*d, size);
  diameter = libfiles::OutsideDiameter(size) * k;
  wall = size.wall * k;
}

double GfxInterface::GetBranchInsulationThickness(int branch) const {
  const vormdoc::TDoc* d = QueriedDoc();
  vormdoc::CBranch b;
  if (!d || !d->GetBranch(branch, b)) return 0.0;
  vormdoc::CBranchData data;
  d->GetBranchData(b.branch_data, data);
  vormdoc::TCurrentState st;
  d->GetCurrentState(st);
  const double k = vormdoc::UnitFactor(st.units[vormdoc::kUnitDiameterThickness].str(),
                                       st.units[vormdoc::kUnitProjectionLength].str());
  return (Given(data.insulation_thickness) + Given(data.cladding_thickness)) * k;
}

void GfxInterface::GetOtherPipeSize(int point, int excludedPipe, std::string& nominal, std::string& schedule) const {
  nominal.clear();
  schedule.clear();
  const vormdoc::TDoc* d = QueriedDoc();
  vormdoc::TVormPoint p;
  if (!d || !d->GetPoint(point, p)) return;
  for (std::int32_t s : p.pipes) {
    vormdoc::TPipe pipe;
    vormdoc::CPipeData data;
    if (s == -1 || s == excludedPipe || !d->GetPipe(s, pipe) || !d->GetPipeData(pipe.pipe_data, data)) continue;
    nominal = data.nominal.str();
    schedule = data.schedule.str();
  }
}

double GfxInterface::GetBendThickeningFactor(const std::string& bend) const {
  if (!IsDesignCode6()) return 1.0;
  vormdoc::CBend b;
  return GetBend(bend, b) ? b.thickening : 1.0;
}

void GfxInterface::GetTeeThickening(int pipe, bool atEnd, double& factor, double& length) const {
  const vormdoc::TDoc* d = QueriedDoc();
  if (!d || !IsDesignCode6()) return;
  vormdoc::TPipe p;
  if (!d->GetPipe(pipe, p)) return;
  const int point = atEnd ? p.end : p.start;
  vormdoc::TBranchEndLabel label;
  vormdoc::CTee tee;
  if (!d->GetLabel(d->FindLabelAtPoint(point), label) || !d->GetTee(label.tee, tee)) return;
  if (!(tee.thickening > 1.0)) return;
  const uilib::Vector3D own = GetPipeVector(pipe, true, point);
  bool onRun = false;
  std::vector<int> pipes;
  d->GetPipesAtPoint(point, pipes);
  for (int other : pipes) {
    if (other == pipe) continue;
    const uilib::Vector3D v = GetPipeVector(other, true, point);
    const double c = std::clamp(own.x * v.x + own.y * v.y + own.z * v.z, -1.0, 1.0);
    if (std::fabs(std::acos(c) - M_PI) < 0.001) {
      onRun = true;
      break;
    }
  }
  factor = tee.thickening;
  length = onRun ? tee.thickened_main : tee.thickened_branch;
}

bool GfxInterface::GetLabelColours(const vormdoc::TBranchEndLabel& label, const uilib::DisplaySettings& settings,
                                   uilib::ColourRef& first, uilib::ColourRef& second) const {
  bool shown;
  if (label.nozzle != -1)
    shown = settings.nozzle_labels;
  else if (label.support != -1)
    shown = settings.support_labels;
  else if (label.point_force != -1)
    shown = settings.point_force_labels;
  else if (label.tee != -1)
    shown = settings.tee_labels;
  else
    shown = settings.local_labels;
  if (!shown) return false;
  const uilib::ColourRef local = GetColour(1);
  first = second = local;
  if (label.point_force != -1) first = second = GetColour(3);
  if (label.support != -1) {
    first = GetColour(2);
    if (second == local) second = GetColour(2);
  }
  if (label.anchor_disp != -1) second = GetColour(5);
  if (label.nozzle != -1) {
    first = GetColour(0);
    if (second == local) second = GetColour(0);
  }
  if (IsDrawnAsSelectionPoint(label)) {
    first = GetColour(6);
    if (second == local) second = GetColour(6);
  }
  return true;
}

std::string GfxInterface::GetPrintTitle() const { return "VORM: " + GetModelName(); }

void GfxInterface::UpdatePanes() const {
  ViewHost* host = GetViewHost();
  if (!host || !host->RefreshModelDataPane()) return;
  if (host->HasJob()) host->RefreshModelessDialogs();
}

}  // namespace vormviews
