// Combining the records of two branches or two pipes that become one: differing values are put
// to the user through the Merge Data dialog, whose choice is left in the caller's records.
#include <functional>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "uilib/text.hpp"

namespace editops {

using namespace vormdoc;

namespace {

MergeDataChooser& Chooser() {
  static MergeDataChooser c;
  return c;
}

void AddNumber(TMergeData& r, const char* name, double a, double b) {
  if (a != b && !(libfiles::IsUnset(a) && libfiles::IsUnset(b))) r.items.emplace_back(name, a, b);
}

void AddText(TMergeData& r, const char* name, const std::string& a, const std::string& b) {
  if (a != b) r.items.emplace_back(name, a, b);
}

std::string MaterialDescription(const TDoc& d, const std::string& code) {
  CMaterial m;
  return d.FindMaterial(m, code) ? m.description.str() : std::string();
}

const char* OvalityName(int i) {
  static const char* const names[] = {"None", "A", "B"};
  return names[i];
}

// The choice of a request with rows: 1 or 2, or 0 when cancelled. The set chosen is applied to
// the indices by the caller.
int Ask(const TMergeData& r) { return ChooseMergeData(r); }

// One dialog per item of 100 values, as loadcase and thermal data hold them.
struct ItemRow {
  const char* name;
  int item;
  bool temperature;
};

template <class Record, class Values>
int CombinePerLoadcase(const TDoc& d, const std::vector<ItemRow>& rows, const CBranch& b1, const CBranch& b2,
                       const Record& r1, const Record& r2, Record& combined, Values values) {
  std::vector<std::string> names;
  const int n = std::min(d.GetLoadcaseNames(names), kMaxLoadcases);
  int asked = 0;
  for (const ItemRow& row : rows) {
    TMergeData request;
    request.caption = "Combine Branches";
    request.prompt = std::string("Select ") + row.name + " for the combined branch";
    SetMergeBranchHeadings(request, b1, b2);
    const auto& v1 = values(r1)[static_cast<std::size_t>(row.item)];
    const auto& v2 = values(r2)[static_cast<std::size_t>(row.item)];
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (v1[k] == v2[k]) continue;
      std::string a = FormatMergeValue(v1[k]), b = FormatMergeValue(v2[k]);
      if (row.temperature) {
        if (a.empty()) a = "Ambient";
        if (b.empty()) b = "Ambient";
      }
      request.items.emplace_back(names[k], a, b);
    }
    if (request.items.empty()) continue;
    ++asked;
    const int choice = Ask(request);
    if (choice == 0) return -1;
    if (choice == 2) values(combined)[static_cast<std::size_t>(row.item)] = v2;
  }
  return asked;
}

}  // namespace

TMergeItem::TMergeItem(std::string n, double v1, double v2)
    : name(std::move(n)), value1(FormatMergeValue(v1)), value2(FormatMergeValue(v2)) {}

int ChooseMergeData(const TMergeData& request) {
  const MergeDataChooser& c = Chooser();
  return c ? c(request) : 0;
}

void SetMergeDataChooser(MergeDataChooser chooser) { Chooser() = std::move(chooser); }

std::string FormatMergeValue(double v) {
  return libfiles::IsUnset(v) ? std::string() : uilib::DoubleToString(v);
}

void SetMergeBranchHeadings(TMergeData& request, const CBranch& b1, const CBranch& b2) {
  const TDoc* d = CurrentDocument();
  auto label = [&](int point) {
    TBranchEndLabel l;
    if (d) d->GetLabel(d->FindLabelAtPoint(point), l);
    return l.name.str();
  };
  auto heading = [&](const CBranch& b) {
    return "Branch " + uilib::DoubleToString(b.number) + " (" + label(b.start) + " to " + label(b.end) + ")";
  };
  request.heading1 = heading(b1);
  request.heading2 = heading(b2);
  request.title1 = "Branch " + uilib::DoubleToString(b1.number);
  request.title2 = "Branch " + uilib::DoubleToString(b2.number);
}

bool CombineBranchData(CBranch& b1, CBranch& b2) {
  const TDoc* d = CurrentDocument();
  if (!d) return true;
  CBranchData s1, s2;
  d->GetBranchData(b1.branch_data, s1);
  d->GetBranchData(b2.branch_data, s2);
  TMergeData r;
  r.caption = "Combine Branches";
  r.prompt = "Select branch data for the combined branch";
  SetMergeBranchHeadings(r, b1, b2);
  if (s1.material.view() != s2.material.view())
    r.items.emplace_back("Material", MaterialDescription(*d, s1.material.str()),
                         MaterialDescription(*d, s2.material.str()));
  AddNumber(r, "Contents density", s1.contents_density, s2.contents_density);
  AddNumber(r, "Cladding density", s1.cladding_density, s2.cladding_density);
  AddNumber(r, "Cladding thickness", s1.cladding_thickness, s2.cladding_thickness);
  AddNumber(r, "Insulation density", s1.insulation_density, s2.insulation_density);
  AddNumber(r, "Insulation thickness", s1.insulation_thickness, s2.insulation_thickness);
  if (d->UsesLiner()) {
    AddNumber(r, "Liner density", s1.liner_density, s2.liner_density);
    AddNumber(r, "Liner thickness", s1.liner_thickness, s2.liner_thickness);
  }
  if (GetDesignCode() == 4) {
    AddNumber(r, "Branch class", s1.asme3_class, s2.asme3_class);
    AddNumber(r, "Yield stress", s1.yield_stress, s2.yield_stress);
    AddNumber(r, "Ultimate tensile strength", s1.tensile_strength, s2.tensile_strength);
    AddNumber(r, "Allowable stress intensity", s1.allowable_intensity, s2.allowable_intensity);
    const bool known = s1.ovality >= 0 && s1.ovality <= 2 && s2.ovality >= 0 && s2.ovality <= 2;
    if (known) AddText(r, "Ovality criterion", OvalityName(s1.ovality), OvalityName(s2.ovality));
  }
  if (r.items.empty()) return true;
  switch (Ask(r)) {
    case 1:
      b2.branch_data = b1.branch_data;
      return true;
    case 2:
      b1.branch_data = b2.branch_data;
      return true;
    default:
      return false;
  }
}

bool CombineLoadcaseData(CBranch& b1, CBranch& b2) {
  TDoc* d = CurrentDocument();
  if (!d) return true;
  CLoadcaseData r1, r2;
  d->GetLoadcaseData(b1.loadcase_data, r1);
  d->GetLoadcaseData(b2.loadcase_data, r2);
  std::vector<ItemRow> rows = {{"Temp (Expansion)", 0, true}, {"Temp (Modulus)", 1, true}, {"Pressure", 2, false},
                               {"Allowable", 3, false},       {"Weight Factor", 4, false}, {"Contents Factor", 5, false}};
  if (GetDesignCode() == 6) rows.push_back({"Design Strain", 6, false});
  CLoadcaseData combined = r1;
  const int asked = CombinePerLoadcase(*d, rows, b1, b2, r1, r2, combined,
                                       [](auto& rec) -> auto& { return rec.items; });
  if (asked < 0) return false;
  if (asked > 0) b1.loadcase_data = b2.loadcase_data = d->AddLoadcaseData(combined);
  return true;
}

bool CombineThermalData(CBranch& b1, CBranch& b2) {
  TDoc* d = CurrentDocument();
  if (!d) return true;
  CThermalData r1, r2;
  d->ThermalData().Get(b1.thermal_data, r1);
  d->ThermalData().Get(b2.thermal_data, r2);
  const std::vector<ItemRow> rows = {{"Delta T1", 0, false},
                                     {"Delta T2", 1, false},
                                     {"Discontinuity stress 1", 2, false},
                                     {"Discontinuity stress 2", 3, false},
                                     {"Thermal tield strength", 4, false}};
  CThermalData combined = r1;
  const int asked = CombinePerLoadcase(*d, rows, b1, b2, r1, r2, combined,
                                       [](auto& rec) -> auto& { return rec.tables; });
  if (asked < 0) return false;
  if (asked > 0) b1.thermal_data = b2.thermal_data = d->AddThermalData(combined);
  return true;
}

bool CheckColdPullForMerge(int branch1, int branch2) {
  const TDoc* d = CurrentDocument();
  if (!d) return true;
  // Whether cold pull lies on a branch does not depend on the order its pipes are visited in,
  // so every pipe of the branch is looked at, however long the branch.
  auto carries = [&](int branch) {
    for (int i : detail::PipesOfBranch(*d, branch)) {
      TPipe p;
      d->GetPipe(i, p);
      for (int point : {p.start, p.end}) {
        TVormPoint pt;
        if (d->GetPoint(point, pt) && pt.cold_pull != -1) return true;
      }
    }
    return false;
  };
  if (carries(branch1) && carries(branch2)) {
    detail::ShowMessage("Both branches to be merged have cold pull applied.\nPlease resolve this before merging branches.",
                        "Merge branches");
    return false;
  }
  return true;
}

bool CombinePipeData(TPipe& p1, TPipe& p2) {
  const TDoc* d = CurrentDocument();
  if (!d) return true;
  CPipeData s1, s2;
  d->GetPipeData(p1.pipe_data, s1);
  d->GetPipeData(p2.pipe_data, s2);
  TMergeData r;
  r.caption = "Combine Pipes";
  r.prompt = "Select pipe data for the combined pipe";
  auto point = [&](int i) {
    TVormPoint p;
    d->GetPoint(i, p);
    return "(" + uilib::DoubleToString(p.x) + "," + uilib::DoubleToString(p.y) + "," + uilib::DoubleToString(p.z) + ")";
  };
  r.heading1 = "Pipe 1 " + point(p1.start) + " to " + point(p1.end);
  r.heading2 = "Pipe 2 " + point(p2.start) + " to " + point(p2.end);
  r.title1 = "Pipe 1";
  r.title2 = "Pipe 2";
  AddText(r, "Nominal", s1.nominal.str(), s2.nominal.str());
  AddText(r, "Schedule", s1.schedule.str(), s2.schedule.str());
  AddText(r, "Rating", s1.rating.str(), s2.rating.str());
  const int code = GetDesignCode();
  if (code == 2 || code == 9) {
    AddNumber(r, "Inner corrosion allowance", s1.corrosion, s2.corrosion);
    AddNumber(r, "Manufacturer's tolerance", s1.tolerance, s2.tolerance);
  }
  if (code == 4) AddNumber(r, "Out of round", s1.out_of_round, s2.out_of_round);
  if (r.items.empty()) return true;
  switch (Ask(r)) {
    case 1:
      p2.pipe_data = p1.pipe_data;
      return true;
    case 2:
      p1.pipe_data = p2.pipe_data;
      return true;
    default:
      return false;
  }
}

}  // namespace editops
