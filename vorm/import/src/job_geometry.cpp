// Job data keywords (calculation, titles, design code, switches, units, loadcases and their
// data) and geometry keywords (labelled points, projections, branches, pipe and branch data).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <type_traits>

#include "vormdoc/design_codes.hpp"
#include "text_fields.hpp"
#include "textconv/keyword_file.hpp"
#include "vormimport/importer.hpp"

namespace vormimport {

using namespace vormdoc;
using uilib::IsUnset;


// ---------------------------------------------------------------- job data

bool TCnvImporter::Calc(const std::string& v) {
  TAnalysisParams a = doc_.GetAnalysisParams();
  a.calculation_id.assign(Cut(v, 31));
  doc_.SetAnalysisParams(a);
  return true;
}

bool TCnvImporter::Title(const std::string& v) {
  if (merge_) return true;
  TAnalysisParams a = doc_.GetAnalysisParams();
  for (auto& line : a.comments)
    if (line.empty()) {
      line.assign(Cut(v, cnv::kTitleLength));
      doc_.SetAnalysisParams(a);
      return true;
    }
  return Error(17);
}

bool TCnvImporter::DesignCode(const Fields& f) {
  if (f[1].empty()) return Error(1);
  const int code = FindDesignCode(f[0]);
  if (code == 0) return Error(2);
  const int year = ReadInt(f[1]);
  const std::vector<std::string> editions = CDesignCode(code).GetEditions();
  for (std::size_t i = 0; i < editions.size(); ++i) {
    if (editions[i].empty()) continue;
    int edition_year = 0;
    if (std::sscanf(editions[i].c_str(), "%d", &edition_year) == 1 && edition_year == year) {
      TAnalysisParams a = doc_.GetAnalysisParams();
      a.design_code = code;
      a.code_year = static_cast<std::int32_t>(i);
      doc_.SetAnalysisParams(a);
      return true;
    }
  }
  return Error(3);
}

bool TCnvImporter::Statics(const Fields& f) {
  const int yes = ReadYesNo(f[0]);
  if (yes < 0) return Error(4);
  TAnalysisParams a = doc_.GetAnalysisParams();
  a.statics = yes;
  doc_.SetAnalysisParams(a);
  return true;
}

bool TCnvImporter::Dynamics(const Fields& f) {
  const int yes = ReadYesNo(f[0]);
  if (yes < 0) return Error(5);
  TDynamicsParams d;
  doc_.GetDynamicsParams(d);
  if (!f[1].empty()) {
    d.masters_given = 1;
    d.masters = ReadInt(f[1]);
  } else {
    d.masters_given = 0;
  }
  if (f[2].empty()) {
    d.frequency_limit = 0;
    d.frequency_value = -1;
  } else {
    int n = ReadInt(f[2]);
    d.modal_output = 0;
    if (n > 1000) {
      d.modal_output = 1;
      n -= 1000;
    }
    if (n > 100) {
      d.frequency_limit = 2;
      n -= 100;
    } else {
      d.frequency_limit = 1;
    }
    d.frequency_value = n;
  }
  d.type = f[3] == "SRS" ? 1 : f[3] == "MRS" ? 2 : f[3] == "TH" ? 3 : 0;
  d.mode_combination = 2;
  d.directional_combination = 1;
  if (f[4] == "TEN%") d.mode_combination = 0;
  if (f[4] == "GROUP") d.mode_combination = 1;
  if (f[4] == "ABS") d.directional_combination = 0;
  if (f[4] == "ABSTEN") d.mode_combination = 0, d.directional_combination = 0;
  if (f[4] == "ABSGROUP") d.mode_combination = 1, d.directional_combination = 0;
  d.zpa_cutoff = ReadReal(f[5]);
  doc_.SetDynamicsParams(d);
  TAnalysisParams a = doc_.GetAnalysisParams();
  a.dynamics = yes;
  doc_.SetAnalysisParams(a);
  return true;
}

bool TCnvImporter::Vertical(const std::string& v) {
  if (v != "X" && v != "Y" && v != "Z") return Error(6);
  vertical_ = v;
  return true;
}

bool TCnvImporter::Output(const std::string& v) {
  const int units = v == "KGM" ? 0 : v == "NM" ? 1 : v == "LBFT" ? 2 : -1;
  if (units < 0) return Error(7);
  TAnalysisParams a = doc_.GetAnalysisParams();
  a.output_units = units;
  doc_.SetAnalysisParams(a);
  return true;
}

bool TCnvImporter::Ambient(const std::string& v) {
  TAnalysisParams a = doc_.GetAnalysisParams();
  a.ambient = ReadReal(WithoutSpaces(v));
  doc_.SetAnalysisParams(a);
  return true;
}

bool TCnvImporter::InputUnit(const Fields& f) {
  static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(cnv::InputUnitQuantities())>> == kInputQuantities);
  for (int q = 0; q < kInputQuantities; ++q)
    if (f[0] == cnv::InputUnitQuantities()[static_cast<std::size_t>(q)]) {
      TCurrentState s = State();
      std::string unit = f[1];
      // Keyword files of earlier converters name a stress by force and length alone ("N/mm"):
      // for pressure, Young's modulus and allowable stress that is force per area.
      const bool stress = q == kUnitPressure || q == kUnitYoungsModulus || q == kUnitAllowableStress;
      if (stress && unit.find('/') != std::string::npos && !std::isdigit(static_cast<unsigned char>(unit.back())))
        unit += '2';
      // The keyword file names a special part's unit as a stiffness, force per length ("N/mm");
      // the editor holds the flexibility, length per force ("mm/N"), as its input writer's
      // "2,UNITS" card gives it.
      if (q == kUnitSpecialFlexibility)
        if (const std::size_t slash = unit.find('/'); slash != std::string::npos) {
          const std::string first = unit.substr(0, slash);
          if (first == "N" || first == "kg" || first == "lb") unit = unit.substr(slash + 1) + "/" + first;
        }
      s.units[static_cast<std::size_t>(q)].assign(Cut(unit, 11));
      doc_.SetCurrentState(s);
      return true;
    }
  return Error(15);
}

bool TCnvImporter::Loadcase(const Fields& f) {
  if (f[0].empty() || f[0].size() > 8) return Error(11);
  CLoadcase lc(f[0], 8, 0, merge_ ? 0 : 2);
  const std::string directions = "NXYZ-X-Y-Z";
  const std::size_t at = directions.find(f[1]);
  if (at == std::string::npos) {
    lc.live.override_ = 1;
    lc.live.axis.assign("");
    lc.live.x = ReadReal(f[2]);
    lc.live.y = ReadReal(f[3]);
    lc.live.z = ReadReal(f[4]);
  } else if (at > 0) {
    lc.live.override_ = 1;
    lc.live.axis.assign(Cut(f[1], 7));
  }
  // The direction is the case's weight direction: the pipe's own weight takes it as well as the
  // contents, so the whole dead weight of a seismic case acts along it.
  lc.dead = lc.live;
  std::vector<std::string> names;
  if (doc_.GetLoadcaseNames(names) == 0) {
    TDynamicsParams d;
    doc_.GetDynamicsParams(d);
    d.loadcase.assign(f[0]);
    doc_.SetDynamicsParams(d);
  }
  if (doc_.GetLoadcaseCount() >= kMaxLoadcases)
    return Error("A job holds at most " + std::to_string(kMaxLoadcases) + " loadcases");
  doc_.AddLoadcase(lc);
  return true;
}

bool TCnvImporter::LcData(const Fields& f) {
  const int i = LoadcasePosition(f[0]);
  if (i < 0) return Error(12);
  TCurrentState s = State();
  CLoadcaseData data;
  doc_.GetLoadcaseData(s.loadcase_data, data);
  const auto put = [&](int item, const std::string& field) {
    data.items[static_cast<std::size_t>(item)][static_cast<std::size_t>(i)] = static_cast<float>(ReadReal(field));
  };
  put(0, f[1]);
  put(2, f[2]);
  put(3, f[3]);
  put(4, f[4]);
  put(5, f[5]);
  put(6, f[9]);
  put(1, f[10]);
  const auto k = static_cast<std::size_t>(i);
  pending_cold_pull_.dx[k] = ReadReal(f[6]);
  pending_cold_pull_.dy[k] = ReadReal(f[7]);
  pending_cold_pull_.dz[k] = ReadReal(f[8]);
  s.loadcase_data = doc_.AddLoadcaseData(data);
  doc_.SetCurrentState(s);
  return true;
}

// ---------------------------------------------------------------- geometry

bool TCnvImporter::Label(const Fields& f) {
  ResetPendingLoads();
  const double x = ReadReal(f[1]), y = ReadReal(f[2]), z = ReadReal(f[3]);
  if (f[0].empty() || IsUnset(x) || IsUnset(y) || IsUnset(z)) return Error(8);
  const int point = doc_.AddPoint(TVormPoint(x, y, z));
  TCurrentState s = State();
  s.point = point;
  doc_.SetCurrentState(s);
  TBranchEndLabel label;
  label.point = point;
  label.name.assign(Cut(f[0], 8));
  doc_.AddLabel(label);
  return true;
}

bool TCnvImporter::StartLabel(const std::string& v) {
  TBranchEndLabel label;
  TVormPoint p;
  if (!doc_.GetLabel(doc_.FindLabel(v), label) || !doc_.GetPoint(label.point, p)) return Error(10);
  TCurrentState s = State();
  s.point = label.point;
  s.current = {p.x, p.y, p.z};
  doc_.SetCurrentState(s);
  branch_start_ = label.point;
  return true;
}

bool TCnvImporter::ParseProjection(const std::string& v, double& dx, double& dy, double& dz) const {
  const std::string text = WithoutSpaces(v);
  // A projection that is no finite number cannot be drawn: it counts as missing.
  return std::sscanf(text.c_str(), "%lf,%lf,%lf", &dx, &dy, &dz) == 3 && std::isfinite(dx) && std::isfinite(dy) &&
         std::isfinite(dz);
}

bool TCnvImporter::Reachable(double dx, double dy, double dz) const {
  const auto c = State().current;
  return std::isfinite(c[0] + dx) && std::isfinite(c[1] + dy) && std::isfinite(c[2] + dz);
}

bool TCnvImporter::Proj(const std::string& v) {
  double dx = 0, dy = 0, dz = 0;
  if (!ParseProjection(v, dx, dy, dz) || !Reachable(dx, dy, dz)) return Error(9);
  TCurrentState s = State();
  const int start = s.point;
  const int branch = doc_.GetBranchCount();
  const int point = doc_.AddPoint(TVormPoint(s.current[0] + dx, s.current[1] + dy, s.current[2] + dz));
  TPipe pipe(start, point);
  pipe.pipe_data = s.pipe_data;
  pipe.branch = branch;
  const int index = doc_.AddPipe(pipe);
  s = State();
  s.branch = branch;
  s.previous = s.current;
  s.pipe = index;
  s.point = point;
  s.current = {s.current[0] + dx, s.current[1] + dy, s.current[2] + dz};
  doc_.SetCurrentState(s);
  PlaceWaitingFittings(start, point, index);
  return true;
}

void TCnvImporter::EndBranchAt(int label_point, int fitting_key) {
  TCurrentState s = State();
  const int start = s.point;
  const int b = doc_.GetBranchCount();
  TPipe pipe(start, label_point);
  pipe.pipe_data = s.pipe_data;
  pipe.branch = b;
  pipe.fitting = fitting_key;
  const int index = doc_.AddPipe(pipe);
  TVormPoint p;
  doc_.GetPoint(label_point, p);
  CBranch branch;
  branch.start = branch_start_;
  branch.end = label_point;
  branch.branch_data = s.branch_data;
  branch.loadcase_data = s.loadcase_data;
  const int bi = doc_.AddBranch(branch);
  s = State();
  s.pipe = index;
  s.current = {p.x, p.y, p.z};
  s.point = label_point;
  s.branch = bi;
  doc_.SetCurrentState(s);
  branch_start_ = label_point;
  doc_.SetCurrentPoint(label_point, index);
}

bool TCnvImporter::EndLabel(const std::string& v) {
  TBranchEndLabel label;
  if (!doc_.GetLabel(doc_.FindLabel(v), label) || !doc_.Points().InUse(label.point)) return Error(10);
  const int start = State().point;
  EndBranchAt(label.point, -1);
  PlaceWaitingFittings(start, label.point, State().pipe);
  return true;
}

bool TCnvImporter::MakeFittingKey(const std::string& code, const std::string& nominal, const std::string& rating,
                                  const std::string& name, int& key) {
  CFitting f;
  f.code.assign(Cut(code, 8));
  f.nominal.assign(nominal);
  f.rating.assign(rating);
  if (!doc_.FindFitting(f, true)) return Error("Unable to find fitting");
  TFittingKey k;
  k.code.assign(Cut(code, 8));
  k.kind.assign(Cut(f.kind.str(), 2));
  k.nominal.assign(nominal);
  k.nominal2.assign(name);
  k.rating.assign(rating);
  k.rating2.assign(rating);
  key = doc_.AddFittingKey(k);
  return true;
}

bool TCnvImporter::FitProj(const std::string& v) {
  double dx = 0, dy = 0, dz = 0;
  if (!ParseProjection(v, dx, dy, dz) || !Reachable(dx, dy, dz)) return Error(9);
  const Fields f = SplitFields(v, 7);
  int key = -1;
  if (!MakeFittingKey(f[3], f[4], f[5], f[6], key)) return false;
  TCurrentState s = State();
  const int branch = doc_.GetBranchCount();
  const int point = doc_.AddPoint(TVormPoint(s.current[0] + dx, s.current[1] + dy, s.current[2] + dz));
  TPipe pipe(s.point, point);
  pipe.pipe_data = s.pipe_data;
  pipe.branch = branch;
  pipe.fitting = key;
  const int index = doc_.AddPipe(pipe);
  s = State();
  s.branch = branch;
  s.previous = s.current;
  s.point = point;
  s.pipe = index;
  s.current = {s.current[0] + dx, s.current[1] + dy, s.current[2] + dz};
  doc_.SetCurrentState(s);
  return true;
}

bool TCnvImporter::FitEndLabel(const Fields& f) {
  TBranchEndLabel label;
  if (!doc_.GetLabel(doc_.FindLabel(f[0]), label) || !doc_.Points().InUse(label.point)) return Error(10);
  int key = -1;
  if (!MakeFittingKey(f[1], f[2], f[3], f[4], key)) return false;
  EndBranchAt(label.point, key);
  return true;
}

bool TCnvImporter::PipeData(const Fields& f) {
  CPipeData d;
  d.nominal.assign(f[0]);
  d.schedule.assign(f[1]);
  d.rating.assign(f[2]);
  d.corrosion = ReadReal(f[3]);
  d.tolerance = ReadReal(f[4]);
  TCurrentState s = State();
  s.pipe_data = doc_.AddPipeData(d);
  doc_.SetCurrentState(s);
  return true;
}

bool TCnvImporter::BranchData(const Fields& f) {
  CBranchData d;
  d.material.assign(f[0]);
  double* reals[7] = {&d.contents_density,     &d.cladding_thickness, &d.cladding_density, &d.insulation_thickness,
                      &d.insulation_density,   &d.liner_thickness,    &d.liner_density};
  for (int k = 0; k < 7; ++k) *reals[k] = ReadReal(f[static_cast<std::size_t>(k + 1)]);
  d.asme3_class = ReadInt(f[8]);
  TCurrentState s = State();
  s.branch_data = doc_.AddBranchData(d);
  doc_.SetCurrentState(s);
  return true;
}

bool TCnvImporter::ColdPull() {
  const int point = State().point;
  TVormPoint p;
  if (!doc_.GetPoint(point, p)) return true;
  p.cold_pull = doc_.AddColdPull(pending_cold_pull_);
  doc_.SetPoint(point, p);
  return true;
}

}  // namespace vormimport
