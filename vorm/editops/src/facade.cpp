// The current document, the editing modes and the read-only queries of the current position,
// the job parameters, records and labels.
#include <cctype>
#include <climits>
#include <string_view>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "uilib/view.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/varying_data.hpp"

namespace editops {

using namespace vormdoc;

namespace {

struct FacadeState {
  TDoc* doc = nullptr;
  bool visual_active = false;
  VisualGroup visual;
  bool frozen_active = false;
  std::vector<int> frozen;
  std::function<bool()> job_open;
  TAutosaveSettings autosave;
};

FacadeState& State() {
  static FacadeState s;
  return s;
}

bool SelectionExists(const TDoc& d) {
  return d.CurrentGroup() != -1 || d.CurrentSubstructure() != -1 || d.WholeModel();
}

const TAnalysisParams& Params(const TDoc& d) { return d.GetAnalysisParams(); }

// The label name at a point, empty when none stands there.
std::string LabelNameAtPoint(const TDoc& d, int point) {
  TBranchEndLabel label;
  if (point == -1 || !d.Labels().Get(d.FindLabelAtPoint(point), label)) return "";
  return label.name.str();
}

}  // namespace

namespace detail {

TAutosaveSettings& Autosave() { return State().autosave; }

}  // namespace detail

void SetCurrentDocument(TDoc* doc) {
  State().doc = doc;
  // The views draw with the current job's camera; the document is asked at each use, so a job
  // read into the same document brings its camera along.
  if (doc)
    uilib::ShowCamera([doc] { return &doc->GetCamera(); });
  else
    uilib::ShowCamera({});
}
TDoc* CurrentDocument() { return State().doc; }

// ---------------------------------------------------------------- modes

bool IsVisualGroupActive() { return State().visual_active; }
void SetVisualGroupActive(bool on) { State().visual_active = on; }
VisualGroup& VisualGroupRecord() { return State().visual; }

std::vector<int> GetActiveBranches() {
  FacadeState& s = State();
  if (s.visual_active) return {s.visual.record.members.begin(), s.visual.record.members.end()};
  if (s.frozen_active) return s.frozen;
  const TDoc* d = s.doc;
  if (!d) return {};
  return d->GetVisibleBranches();
}

void FreezeActiveBranches(bool on) {
  FacadeState& s = State();
  if (on) {
    s.frozen = GetActiveBranches();
    s.frozen_active = true;
  } else {
    s.frozen_active = false;
  }
}

bool IsGroupEditing() {
  if (State().visual_active) return true;
  const TDoc* d = State().doc;
  return d && !d->VisiblePartOnly() && SelectionExists(*d);
}

bool IsSelectiveDisplay() {
  const TDoc* d = State().doc;
  return d && d->VisiblePartOnly() && SelectionExists(*d);
}

void ClearSubstructureSelection() {
  TDoc* d = State().doc;
  if (!d) return;
  d->SetCurrentGroup(-1);
  d->SetCurrentSubstructure(-1);
  d->SetWholeModel(false);
}

std::string GetSubstructureName() {
  const TDoc* d = State().doc;
  if (!d) return "";
  if (d->WholeModel()) return "Entire system";
  TGroup g;
  if (d->CurrentGroup() != -1 && d->GetGroup(d->CurrentGroup(), g) && !g.deleted) return g.name.str();
  AdaptingGroup a;
  if (d->Substructures().Get(d->CurrentSubstructure(), a)) return a.name.str();
  return "";
}

std::string GetAdaptingGroupDescription() {
  const TDoc* d = State().doc;
  AdaptingGroup a;
  if (!d || !d->Substructures().Get(d->CurrentSubstructure(), a)) return "";
  if (a.item < 0 || a.item >= kVaryingDataItems) return "";
  const VaryingDataItem& item = VaryingDataItems[static_cast<std::size_t>(a.item)];
  std::string text;
  if (item.kind == VaryingKind::PipeData)
    text = a.any_pipe != 0 ? "ANY " : "ALL ";
  else if (item.kind == VaryingKind::LoadcaseData)
    text = a.loadcase.str() + " ";
  return text + item.name + " = " + a.text.str();
}

std::string GetSubstructureStatusText() {
  std::string name = GetSubstructureName();
  if (name.empty()) return "";
  const std::string description = GetAdaptingGroupDescription();
  if (!description.empty()) name += " (" + description + ")";
  return (IsSelectiveDisplay() ? "Selective Branches: " : "Editing Group: ") + name;
}

// ---------------------------------------------------------------- current position

namespace {

TCurrentState CurrentState() {
  TCurrentState s;
  if (const TDoc* d = State().doc) d->GetCurrentState(s);
  return s;
}

}  // namespace

int GetCurrentPoint() { return CurrentState().point; }
int GetCurrentPipe() { return CurrentState().pipe; }
int GetCurrentBranch() { return CurrentState().branch; }

std::string GetCurrentLabelName() {
  const TDoc* d = State().doc;
  return d ? LabelNameAtPoint(*d, CurrentState().point) : "";
}

void GetBranchLabelNames(int branch, std::string& start, std::string& end) {
  start.clear();
  end.clear();
  const TDoc* d = State().doc;
  CBranch b;
  if (!d || !d->GetBranch(branch, b)) return;
  start = LabelNameAtPoint(*d, b.start);
  end = LabelNameAtPoint(*d, b.end);
}

void GetCurrentBranchLabels(std::string& start, std::string& end) {
  const TCurrentState s = CurrentState();
  GetBranchLabelNames(s.branch, start, end);
  if (start.empty() && State().doc) start = LabelNameAtPoint(*State().doc, detail::BranchStartPoint(s));
}

int GetCurrentBranchClass() {
  const TDoc* d = State().doc;
  CBranchData data;
  if (!d || !d->GetBranchData(CurrentState().branch_data, data)) return 0;
  return data.asme3_class;
}

CLoadcaseData GetCurrentLoadcaseData() {
  CLoadcaseData data;
  if (const TDoc* d = State().doc) d->GetLoadcaseData(CurrentState().loadcase_data, data);
  return data;
}

std::string GetUnitText(int quantity) {
  if (!State().doc || quantity < 0 || quantity >= kInputQuantities) return "Error";
  return CurrentState().units[static_cast<std::size_t>(quantity)].str();
}

// ---------------------------------------------------------------- job parameters

namespace {

TAnalysisParams ParamsCopy() {
  const TDoc* d = State().doc;
  return d ? Params(*d) : TAnalysisParams{};
}

// The number at the start of a text as a string-to-integer conversion reads it (white space
// skipped, an optional sign, digits); nothing when the text does not begin with a number or it
// lies outside the int range.
bool LeadingInt(std::string_view text, int& out) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  std::size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    v = v * 10 + (text[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (digits == 0) return false;
  v = negative ? -v : v;
  if (v > INT_MAX || v < INT_MIN) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool IsStaticsAnalysis() { return ParamsCopy().statics == 1; }
bool IsDynamicsAnalysis() { return ParamsCopy().dynamics == 1; }
bool IsBS806AppendixHAtTees() { return ParamsCopy().appendix_h == 1; }
bool GetContentsForFittings() { return ParamsCopy().contents_for_fittings == 1; }
int GetDesignCode() { return ParamsCopy().design_code; }
int GetDesignCodeEdition() { return ParamsCopy().code_year; }

int GetDesignCodeYear() {
  const TAnalysisParams p = ParamsCopy();
  if (p.design_code == 0 || p.code_year == -1) return -1;
  if (p.design_code < 0 || p.design_code >= kDesignCodes) return -1;
  int year = -1;
  return LeadingInt(CDesignCode(p.design_code).GetEditionYearText(p.code_year), year) ? year : -1;
}

std::string GetModelName() { return ParamsCopy().model_name.str(); }
std::string GetCalculationId() { return ParamsCopy().calculation_id.str(); }

std::vector<std::string> GetComments() {
  const TAnalysisParams p = ParamsCopy();
  std::vector<std::string> lines;
  for (const auto& c : p.comments) lines.push_back(c.str());
  return lines;
}

int GetOutputUnits() { return ParamsCopy().output_units; }
double GetPoissonsRatio() { return ParamsCopy().poisson; }

bool CodeUsesLiner() {
  const TDoc* d = State().doc;
  return d && d->UsesLiner();
}

int GetDynamicsAnalysisType() {
  const TDoc* d = State().doc;
  if (!d || Params(*d).dynamics != 1) return 0;
  TDynamicsParams dyn;
  d->GetDynamicsParams(dyn);
  return dyn.type;
}

bool HasDynamicCases() {
  const TDoc* d = State().doc;
  if (!d || Params(*d).dynamics != 1) return false;
  switch (GetDynamicsAnalysisType()) {
    case 1:
      return d->SpectrumCases().Count() > 0 || d->SpectrumCombinations().Count() > 0;
    case 2:
      return d->EarthquakeCases().Count() > 0;
    case 3:
      return true;
    default:
      return false;
  }
}

namespace {

template <class Pred>
bool AnyBranchClass(Pred pred) {
  const TDoc* d = State().doc;
  if (!d) return false;
  for (int i = 0; i < d->GetBranchCount(); ++i) {
    CBranch b;
    if (!d->GetBranch(i, b)) continue;
    CBranchData data;
    d->GetBranchData(b.branch_data, data);
    if (pred(data.asme3_class)) return true;
  }
  return false;
}

}  // namespace

bool AnyClass1Branch() {
  return AnyBranchClass([](int c) { return c == 1; });
}
bool AnyClass2Or3Branch() {
  return AnyBranchClass([](int c) { return c == 2 || c == 3; });
}

std::string GetVerticalAxis() { return detail::VerticalAxisText().substr(0, 1); }

bool IsJobOpen() {
  const auto& q = State().job_open;
  return q ? q() : false;
}
void SetJobOpenQuery(std::function<bool()> query) { State().job_open = std::move(query); }

TAutosaveSettings GetAutosaveSettings() { return State().autosave; }

// ---------------------------------------------------------------- record access and lists

int AddGroup(const TGroup& g) {
  TDoc* d = State().doc;
  return d ? d->AddGroup(g) : -1;
}

int AddAdaptingGroup(const AdaptingGroup& g) {
  TDoc* d = State().doc;
  if (!d) return -1;
  d->SetModified();
  return d->Substructures().Add(g);
}

int AddAnchorDisp(const CAnchorDisp& r) {
  TDoc* d = State().doc;
  return d ? d->AddAnchorDisp(r) : -1;
}

int AddPointForce(const CPointForce& r) {
  TDoc* d = State().doc;
  return d ? d->AddPointForce(r) : -1;
}

bool GetAnchorDisp(CAnchorDisp& out, int i) {
  const TDoc* d = State().doc;
  return d && d->GetAnchorDisp(i, out);
}

bool GetPointForce(CPointForce& out, int i) {
  const TDoc* d = State().doc;
  return d && d->GetPointForce(i, out);
}

TVormPoint GetPointRecord(int point) {
  TVormPoint p;
  if (const TDoc* d = State().doc) d->GetPoint(point, p);
  return p;
}

CBranch GetBranchRecord(int branch) {
  CBranch b;
  b.reserved.fill(-1);
  if (const TDoc* d = State().doc) d->GetBranch(branch, b);
  return b;
}

std::string GetNoteText(int note) {
  CNote n;
  if (const TDoc* d = State().doc) d->Notes().Get(note, n);
  return n.text;
}

std::vector<std::string> GetStaticLoadcaseNames() {
  std::vector<std::string> names;
  if (const TDoc* d = State().doc) d->GetLoadcaseNames(names);
  return names;
}

std::vector<CLoadcase> GetLoadcases() {
  std::vector<CLoadcase> list;
  if (const TDoc* d = State().doc) d->GetLoadcases(list);
  return list;
}

namespace {

template <class T>
std::vector<T> InUse(const CCArr<T>& arr) {
  std::vector<T> list;
  for (int i = 0; i < arr.Count(); ++i)
    if (arr.InUse(i)) list.push_back(arr.Slot(i));
  return list;
}

}  // namespace

std::vector<CMRSCase> GetMrsCases() {
  const TDoc* d = State().doc;
  return d ? InUse(d->EarthquakeCases()) : std::vector<CMRSCase>{};
}

std::vector<TSRSCase> GetSrsCases() {
  const TDoc* d = State().doc;
  return d ? InUse(d->SpectrumCases()) : std::vector<TSRSCase>{};
}

std::vector<TSRSComb> GetSrsCombinations() {
  const TDoc* d = State().doc;
  return d ? InUse(d->SpectrumCombinations()) : std::vector<TSRSComb>{};
}

std::vector<std::string> GetMaterialNames() {
  std::vector<std::string> list;
  if (const TDoc* d = State().doc) d->ListMaterials(list);
  return list;
}

bool FindMaterialCode(const std::string& description, std::string& code) {
  const TDoc* d = State().doc;
  return d && d->FindMaterialCode(description, code);
}

namespace {

// The first special part definition in use whose text field equals the text exactly; -1 none.
template <class Field>
int FindSpecialBy(const std::string& text, Field field) {
  const TDoc* d = State().doc;
  if (!d) return -1;
  for (int i = 0; i < d->Specials().Count(); ++i)
    if (d->Specials().InUse(i) && field(d->Specials().Slot(i)).view() == text) return i;
  return -1;
}

}  // namespace

int FindSpecialByName(const std::string& name) {
  return FindSpecialBy(name, [](const TSpecial& s) -> const auto& { return s.name; });
}

int FindSpecialByDrawingCode(const std::string& code) {
  return FindSpecialBy(code, [](const TSpecial& s) -> const auto& { return s.drawing_code; });
}

libfiles::FittingCatalogue GetJobFittingsOfCode(const std::string& code) {
  const TDoc* d = State().doc;
  return d ? d->CollectFittingsOfCode(code, true) : libfiles::FittingCatalogue{};
}

libfiles::FittingCatalogue GetLibraryFittingsOfCode(const std::string& code) {
  const TDoc* d = State().doc;
  return d ? d->CollectFittingsOfCode(code, false) : libfiles::FittingCatalogue{};
}

void SortLoadcases() {
  if (TDoc* d = State().doc) d->SortLoadcases();
}

bool IsBranchNumberUnused(int number) {
  const TDoc* d = State().doc;
  if (!d) return true;
  for (int i = 0; i < d->GetBranchCount(); ++i) {
    CBranch b;
    if (d->GetBranch(i, b) && b.number == number) return false;
  }
  return true;
}

// ---------------------------------------------------------------- labels

bool LabelNameExists(const std::string& name) {
  const TDoc* d = State().doc;
  return d && d->FindLabel(name) != -1;
}

TBranchEndLabel GetLabelByName(const std::string& name) {
  TBranchEndLabel label;
  if (const TDoc* d = State().doc) d->Labels().Get(d->FindLabel(name), label);
  return label;
}

std::vector<std::string> GetLabelNames() {
  std::vector<std::string> names;
  if (const TDoc* d = State().doc)
    for (int i = 0; i < d->Labels().Count(); ++i)
      if (d->Labels().InUse(i)) names.push_back(d->Labels().Slot(i).name.str());
  return names;
}

bool IsNozzleOrAnchorLabel(int label) {
  const TDoc* d = State().doc;
  TBranchEndLabel l;
  if (!d || !d->Labels().Get(label, l)) return false;
  if (l.nozzle != -1) return true;
  CSupport s;
  return d->Supports().Get(l.support, s) && s.kind() == talv::SupportKind::Anchor;
}

std::string SuggestLabelName(const std::string& prefix, bool support) {
  const TDoc* d = State().doc;
  int n = 1;
  if (support && d) n = d->Supports().Count() + d->SelectionPoints().Count() + 1;
  // A label holds at most 8 bytes: the prefix gives way to the number, so that the proposal is
  // the name that is stored and no existing label's.
  constexpr std::size_t kLabelBytes = 8;
  for (; n < 99999999; ++n) {
    const std::string number = std::to_string(n);
    const std::string candidate = prefix.substr(0, kLabelBytes - number.size()) + number;
    if (!d || d->FindLabel(candidate) == -1) return candidate;
  }
  return "";
}

std::string MakeUniqueLabelName(const std::string& given) {
  const TDoc* d = State().doc;
  // A label holds at most 8 bytes; a longer name is first cut as the record would cut it.
  const std::string name = libfiles::CText<9>(given).str();
  if (!d || d->FindLabel(name) == -1) return name;
  std::string stub;
  if (name.size() <= 6)
    stub = name + "_";
  else if (name.size() == 7)
    stub = name;
  if (!stub.empty()) {
    for (int digit = 1; digit <= 9; ++digit) {
      std::string candidate = stub + static_cast<char>('0' + digit);
      if (d->FindLabel(candidate) == -1) return candidate;
    }
  }
  for (int k = 0; k <= 999999; ++k) {
    std::string candidate = "X_" + std::to_string(k);
    if (d->FindLabel(candidate) == -1) return candidate;
  }
  return name;
}

}  // namespace editops
