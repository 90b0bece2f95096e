// Branch, pipe and loadcase data edits of the dialogs and the Model Data pane. Records are shared
// by index, so an edit never changes one in place: it adds a changed copy and points the edited
// branches or pipes at it (the loadcase data of a branch that shares it with nobody excepted).
#include <sstream>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "vormdoc/undo.hpp"

namespace editops {

using namespace vormdoc;

namespace {

// Item i of the branch data, in the order of the varying flags.
void TakeBranchItem(CBranchData& out, const CBranchData& c, int i) {
  switch (i) {
    case 0: out.material = c.material.view(); break;
    case 1: out.contents_density = c.contents_density; break;
    case 2: out.cladding_density = c.cladding_density; break;
    case 3: out.cladding_thickness = c.cladding_thickness; break;
    case 4: out.insulation_density = c.insulation_density; break;
    case 5: out.insulation_thickness = c.insulation_thickness; break;
    case 6: out.liner_density = c.liner_density; break;
    case 7: out.liner_thickness = c.liner_thickness; break;
    case 8: out.asme3_class = c.asme3_class; break;
    case 9: out.ovality = c.ovality; break;
    case 10: out.yield_stress = c.yield_stress; break;
    case 11: out.tensile_strength = c.tensile_strength; break;
    case 12: out.allowable_intensity = c.allowable_intensity; break;
    default: break;
  }
}

void TakePipeItem(CPipeData& out, const CPipeData& c, int i) {
  switch (i) {
    case 0: out.nominal = c.nominal.view(); break;
    case 1: out.schedule = c.schedule.view(); break;
    case 2: out.rating = c.rating.view(); break;
    case 3: out.corrosion = c.corrosion; break;
    case 4: out.tolerance = c.tolerance; break;
    case 5: out.out_of_round = c.out_of_round; break;
    default: break;
  }
}

// Every pipe of the branch in chain order, however long the branch.
std::vector<int> ChainPipes(const TDoc& d, int branch) { return d.GetBranchPipeIndices(branch, true); }

bool ReadNumber(std::string text, bool cut_at_blank, double& out) {
  if (cut_at_blank) text = text.substr(0, text.find(' '));
  if (text.empty()) return false;
  std::istringstream in(text);
  double v;
  if (!(in >> v)) return false;
  out = v;
  return true;
}

bool ReadClass(const std::string& text, int& out) {
  std::istringstream in(text);
  int v;
  if (!(in >> v) || v < 1 || v > 3) return false;
  out = v;
  return true;
}

}  // namespace

void GetBranchDataForDialog(bool new_branch, int branch, std::string& title, std::string& heading, int& number,
                            CBranchData& data, std::array<bool, 13>& varies, std::string& material_description) {
  material_description.clear();
  TDoc* d = CurrentDocument();
  if (!d) return;
  if (IsGroupEditing()) {
    title = "Branch Data (Substructure)";
    std::uint8_t flags[13] = {};
    CMaterial material;
    data = CBranchData{};
    d->GetCommonBranchData(data, material, flags);
    for (std::size_t k = 0; k < varies.size(); ++k) varies[k] = flags[k] != 0;
  } else {
    TCurrentState s;
    d->GetCurrentState(s);
    if (!d->GetBranchData(s.branch_data, data)) data = CBranchData{};
    if (new_branch) number = 1;
    CBranch b;
    if (d->GetBranch(branch, b)) {
      std::string start, end;
      d->GetBranchEndLabelNames(start, end, branch);
      heading = "Branch from " + start + " to " + end;
      number = b.number;
    } else {
      TBranchEndLabel label;
      const int point = GetCurrentPoint();
      std::string name;
      if (point != -1 && d->GetLabel(d->FindLabelAtPoint(point), label)) name = label.name.str();
      heading = "New branch starting from " + name;
    }
  }
  if (varies[0]) {
    material_description = "Varying";
  } else {
    CMaterial material;
    if (d->FindMaterial(material, data.material.str())) material_description = material.description.str();
  }
}

void StoreBranchData(int branch, int number, const CBranchData& data, bool reverse) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  TCurrentState s;
  d->GetCurrentState(s);
  s.branch_data = d->AddBranchData(data);
  d->SetCurrentState(s);
  CBranch b;
  if (!d->GetBranch(branch, b)) return;
  b.branch_data = s.branch_data;
  b.number = number;
  if (reverse) {
    std::swap(b.start, b.end);
    d->ReverseBranchColdPulls(branch);
  }
  d->SetBranch(branch, b);
}

void ApplyBranchDataToActiveBranches(const CBranchData& common, const std::array<bool, 13>& varies) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  int last = -1, made = -1;
  for (int i : GetActiveBranches()) {
    CBranch b;
    if (!d->GetBranch(i, b)) continue;
    if (b.branch_data != last) {
      CBranchData rec;
      d->GetBranchData(b.branch_data, rec);
      for (int item = 0; item < 13; ++item)
        if (!varies[static_cast<std::size_t>(item)]) TakeBranchItem(rec, common, item);
      made = d->AddBranchData(rec);
      last = b.branch_data;
    }
    b.branch_data = made;
    d->SetBranch(i, b);
  }
  d->RemoveUnusedBranchData();
}

void ApplyPipeDataToActiveBranches(const CPipeData& common, const std::array<bool, 6>& varies) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  int last = -1, made = -1;
  for (int b : GetActiveBranches()) {
    for (int i : ChainPipes(*d, b)) {
      TPipe p;
      if (!d->GetPipe(i, p)) continue;
      if (p.pipe_data != last) {
        CPipeData rec;
        d->GetPipeData(p.pipe_data, rec);
        for (int item = 0; item < 6; ++item)
          if (!varies[static_cast<std::size_t>(item)]) TakePipeItem(rec, common, item);
        made = d->AddPipeData(rec);
        last = p.pipe_data;
      }
      p.pipe_data = made;
      d->SetPipe(i, p);
    }
  }
  d->RemoveUnusedPipeData();
}

void GetCommonLoadcaseData(CLoadcaseData& common, LoadcaseFlags& flags) {
  const TDoc* d = CurrentDocument();
  if (!d) return;
  std::vector<CLoadcase> lcs;
  const int n = std::min(d->GetLoadcases(lcs), kMaxLoadcases);
  static constexpr int kItemOfColumn[9] = {0, 1, 2, 3, 7, 8, 4, 5, 6};
  int k = 0;
  for (int i : GetActiveBranches()) {
    CBranch b;
    if (d->GetBranch(i, b)) {
      CLoadcaseData rec;
      d->GetLoadcaseData(b.loadcase_data, rec);
      if (k == 0) {
        common = rec;
      } else {
        for (int lc = 0; lc < n; ++lc)
          for (int col = 0; col < 9; ++col) {
            const auto item = static_cast<std::size_t>(kItemOfColumn[col]);
            const auto pos = static_cast<std::size_t>(lc);
            if (std::abs(static_cast<double>(rec.items[item][pos]) - common.items[item][pos]) > 1e-10)
              flags[pos][static_cast<std::size_t>(col)] = true;
          }
      }
    }
    ++k;
  }
}

void StoreLoadcaseData(const CLoadcaseData& data) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  TCurrentState s;
  d->GetCurrentState(s);
  const int b = s.branch, x = s.loadcase_data;
  bool shared = false;
  for (int i = 0; i < d->GetBranchCount() && !shared; ++i) {
    CBranch other;
    shared = i != b && d->GetBranch(i, other) && other.loadcase_data == x;
  }
  if (shared || x == -1) {
    s.loadcase_data = d->AddLoadcaseData(data);
    d->SetCurrentState(s);
    CBranch own;
    if (shared && b >= 0 && d->GetBranch(b, own)) {
      own.loadcase_data = s.loadcase_data;
      d->SetBranch(b, own);
    }
    return;
  }
  d->SetLoadcaseData(x, data);
}

// ---------------------------------------------------------------- Model Data pane

namespace {

struct PaneKey {
  const char* key;
  const char* description;
};

constexpr PaneKey kBranchKeys[] = {
    {"MATERIAL", "material"},
    {"CONTENTS DENSITY", "contents density"},
    {"CLADDING DENSITY", "cladding density"},
    {"CLADDING THICKNESS", "cladding thickness"},
    {"INSULATION DENSITY", "insulation density"},
    {"INSULATION THICKNESS", "insulation thickness"},
    {"LINER DENSITY", "liner density"},
    {"LINER THICKNESS", "liner thickness"},
    {"ASME CLASS", "ASME III class"},
};

constexpr PaneKey kPipeKeys[] = {
    {"NOMINAL", "nominal size"},         {"SCHEDULE", "schedule"},
    {"RATING", "rating"},                {"CORROSION", "corrosion allowance"},
    {"TOLERANCE", "manufacturer's tolerance"},
};

template <std::size_t N>
int FindKey(const PaneKey (&keys)[N], const std::string& key) {
  for (std::size_t i = 0; i < N; ++i)
    if (key == keys[i].key) return static_cast<int>(i);
  return -1;
}

// Changes the field of key k; false when the value cannot be read.
bool ChangeBranchField(CBranchData& r, int k, const std::string& value, const std::string& code, bool single) {
  double* numbers[] = {nullptr, &r.contents_density, &r.cladding_density, &r.cladding_thickness,
                       &r.insulation_density, &r.insulation_thickness, &r.liner_density, &r.liner_thickness};
  if (k == 0) {
    r.material = code;  // cut to 11 characters
    return true;
  }
  if (k == 8) return ReadClass(value, r.asme3_class);
  const bool density = k == 1 || k == 2 || k == 4;
  double v = UnsetValue;
  if (!ReadNumber(value, single && density, v)) return false;
  *numbers[k] = v;
  return true;
}

bool ChangePipeField(CPipeData& r, int k, const std::string& value) {
  // Names keep at most 8 characters, cut at a character boundary.
  const std::string name = libfiles::CText<9>(value).str();
  switch (k) {
    case 0: r.nominal = name; return true;
    case 1: r.schedule = name; return true;
    case 2: r.rating = name; return true;
    case 3: return ReadNumber(value, false, r.corrosion);
    case 4: return ReadNumber(value, false, r.tolerance);
    default: return false;
  }
}

}  // namespace

void ApplyBranchDataProperty(const std::string& value, const std::string& key) {
  TDoc* d = CurrentDocument();
  const int k = FindKey(kBranchKeys, key);
  if (!d || k == -1) return;
  std::string code;
  if (k == 0 && !d->FindMaterialCode(value, code)) return;
  const std::string description = kBranchKeys[k].description;
  TCurrentState s;
  d->GetCurrentState(s);
  if (IsGroupEditing()) {
    const std::vector<int> scope = GetActiveBranches();
    PushUndo("edit group " + description);
    // The value is read once before anything changes, so a bad value changes no branch.
    CBranchData probe;
    if (!ChangeBranchField(probe, k, value, code, false)) return;
    int former = -1, made = -1;
    for (int i : scope) {
      CBranch b;
      if (!d->GetBranch(i, b)) continue;
      if (made == -1 || b.branch_data != former) {
        CBranchData rec;
        d->GetBranchData(b.branch_data, rec);
        ChangeBranchField(rec, k, value, code, false);
        former = b.branch_data;
        made = d->AddBranchData(rec);
      }
      b.branch_data = made;
      d->SetBranch(i, b);
    }
    d->RemoveUnusedBranchData();
    d->SetCurrentPoint(s.point, s.pipe);
    return;
  }
  CBranchData rec;
  d->GetBranchData(CurrentBranchDataIndex(*d), rec);
  if (!ChangeBranchField(rec, k, value, code, true)) return;
  PushUndo("edit " + description);
  s.branch_data = d->AddBranchData(rec);
  CBranch b;
  if (d->GetBranch(s.branch, b)) {
    b.branch_data = s.branch_data;
    d->SetBranch(s.branch, b);
  }
  d->SetCurrentState(s);
}

int CurrentPipeDataIndex(const TDoc& d) {
  TCurrentState s;
  d.GetCurrentState(s);
  TPipe p;
  return d.GetPipe(s.pipe, p) ? p.pipe_data : s.pipe_data;
}

int CurrentBranchDataIndex(const TDoc& d) {
  TCurrentState s;
  d.GetCurrentState(s);
  CBranch b;
  return d.GetBranch(s.branch, b) ? b.branch_data : s.branch_data;
}

void ApplyPipeDataProperty(const std::string& value, const std::string& key) {
  TDoc* d = CurrentDocument();
  const int k = FindKey(kPipeKeys, key);
  if (!d || k == -1) return;
  const std::string description = kPipeKeys[k].description;
  TCurrentState s;
  d->GetCurrentState(s);
  if (IsGroupEditing()) {
    PushUndo("edit group " + description);
    CPipeData probe;
    if (!ChangePipeField(probe, k, value)) return;
    int former = -1, made = -1;
    for (int b : GetActiveBranches()) {
      for (int i : ChainPipes(*d, b)) {
        TPipe p;
        if (!d->GetPipe(i, p)) continue;
        if (made == -1 || p.pipe_data != former) {
          CPipeData rec;
          d->GetPipeData(p.pipe_data, rec);
          ChangePipeField(rec, k, value);
          former = p.pipe_data;
          made = d->AddPipeData(rec);
        }
        p.pipe_data = made;
        d->SetPipe(i, p);
      }
    }
    d->RemoveUnusedPipeData();
    d->SetCurrentPoint(s.point, s.pipe);
    return;
  }
  CPipeData rec;
  d->GetPipeData(CurrentPipeDataIndex(*d), rec);
  if (!ChangePipeField(rec, k, value)) return;
  PushUndo("edit " + description);
  s.pipe_data = d->AddPipeData(rec);
  TPipe p;
  if (d->GetPipe(s.pipe, p)) {
    p.pipe_data = s.pipe_data;
    d->SetPipe(s.pipe, p);
  }
  d->SetCurrentState(s);
}

}  // namespace editops
