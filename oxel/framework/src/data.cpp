#include "oxel/framework/data.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"

namespace oxfw {

void ShowDataError(const std::string& text) { plat::Ui().MessageBox(nullptr, text, "OXEL data error:", plat::MB_OK); }

namespace {

// The largest static displacement of the job of the data model, once found (negative: not yet).
// The shapes' settings ask for it when the model is built and again when the view is fitted; each
// answer reads the deflections of every piece end.
double maxStaticDisplacement = -1.0;

}  // namespace

bool Data::LoadJobResults(const std::string& path) {
  ResetDataModel();
  ResultsPath = path;
  if (!oxfw::Data::Job.InitialiseJob(path, true)) {
    ShowDataError("Unable to open file " + path);
    return false;
  }
  Loaded = true;
  JobCamera = std::make_shared<uilib::Camera>();
  JobCamera->Reset();
  BuildDataModel();
  uilib::FileName name(ResultsPath);
  JobName = name.GetName();
  const char* const listings[4] = {".TL1", ".TL2", ".TL3", ".TL4"};
  for (int i = 0; i < 4; ++i) {
    uilib::FileName listing(name.GetFolder() + name.GetName() + listings[i]);
    ListingPresent[i] = uilib::FileExists(listing.GetFullName());
  }
  return true;
}

void Data::BuildDataModel() {
  maxStaticDisplacement = -1.0;
  JobParameters = oxfw::Data::Job.GetJobParameters();
  const int code = JobParameters ? JobParameters->design_code : 0;
  if (code == results::kASME3) AsmeBlock = oxfw::Data::Job.GetClass1Header();
  oxfw::Data::Job.BuildCombinationList(Combinations);
  if (code == results::kBS806) {
    bool flags[102] = {};
    oxfw::Data::Job.GetBS806CombinationCases(flags);
    std::copy(std::begin(flags), std::end(flags), Bs806CombinationCases.begin());
  }
  if (code == results::kASME3) oxfw::Data::Job.BuildLoadSetList(LoadSetNames);
  const results::ResultModel& model = oxfw::Data::Job.GetResultModel();
  BranchShown.assign(model.branches.size(), true);
  for (std::size_t i = 0; i < model.labels.size(); ++i) {
    LabelOffsets.push_back(LabelOffset{30, 0});
    LabelShown.push_back(true);
    LabelOnHiddenBranch.push_back(false);
    LabelFiltered.push_back(false);
  }
  LabelCategoryShown.assign(7, true);
  oxfw::Data::Job.ReadCaseNames(Loadcases);
  if (code == results::kASME3)
    Class1Present = std::any_of(model.branches.begin(), model.branches.end(),
                                [](const results::ResultBranch& b) { return b.pclass == 1; });
  AnchorReport = std::make_unique<ReportSetup>("Anchor Report");
  ConstraintReport = std::make_unique<ReportSetup>("Constraint Report");
  PointForcesReport = std::make_unique<ReportSetup>("Point Forces Report");
  LocationsReport = std::make_unique<LocationsReportSetup>();
  if (!model.branches.empty()) LocationsReport->start = model.branches.front().g1;
  SupportCheck = std::make_unique<SupportCheckSetup>();
  ShapesParams = std::make_unique<CShapesParams>();
}

bool Data::LabelDisplayed(int label) {
  const auto flag = [label](const std::vector<bool>& v) {
    return label >= 0 && static_cast<std::size_t>(label) < v.size() && v[static_cast<std::size_t>(label)];
  };
  return flag(LabelShown) && !flag(LabelOnHiddenBranch) && !flag(LabelFiltered);
}

void Data::ResetDataModel() {
  maxStaticDisplacement = -1.0;
  if (!Loaded) return;
  oxfw::Data::Job.CloseJob();
  JobCamera.reset();
  BranchShown.clear();
  LabelOnHiddenBranch.clear();
  LabelShown.clear();
  LabelFiltered.clear();
  LabelOffsets.clear();
  LabelCategoryShown.clear();
  HighMarkPoints.clear();
  HighMarkSizes.clear();
  HighRankLabels.clear();
  UserLabels.clear();
  AnchorReport.reset();
  ConstraintReport.reset();
  PointForcesReport.reset();
  LocationsReport.reset();
  SupportCheck.reset();
  ShapesParams.reset();
  DynamicResults.Clear();
  Combinations.clear();
  LoadSetNames.clear();
  Loadcases.clear();
  AsmeBlock = {};
  Bs806CombinationCases = {};
  JobParameters = nullptr;
  Loaded = Class1Present = LabelsHidden = false;
  ListingPresent = {};
}

void Data::LoadDynamicResults() {
  const std::string path = ResultsPath.size() < 5 ? std::string(".JNK") : ResultsPath;
  const std::string base = path.substr(0, path.size() - 4);
  DynamicResults.Load(base, JobParameters ? JobParameters->units : 0);
}

// ---------------------------------------------------------------------------------------------
// Names

std::vector<std::string> Data::GetLoadcaseNames() {
  std::vector<std::string> names;
  const int n = JobParameters ? JobParameters->nrhv : 0;
  for (int i = 0; i < n && i < static_cast<int>(Loadcases.size()); ++i) names.push_back(Loadcases[i].name);
  return names;
}

std::vector<std::string> Data::GetStaticsCaseNames(bool includeTimeHistory, bool namesByQuantity) {
  std::vector<std::string> names = GetLoadcaseNames();
  const std::vector<int> dyn = GetDynamicCaseList(true);
  if (dyn.empty()) return names;
  if (DynamicResults.type == 3) {
    if (dyn.size() == 2 && includeTimeHistory) {
      names.push_back(namesByQuantity ? "TH MxMomt" : "TH Ext1");
      names.push_back(namesByQuantity ? "TH MxDefl" : "TH Ext2");
    }
    return names;
  }
  const int uncombined = GetUncombinedDynamicCaseCount();
  for (std::size_t i = 0; i < dyn.size(); ++i)
    names.push_back("Dyn " + std::to_string(dyn[i]) + (static_cast<int>(i) >= uncombined ? " (Comb)" : ""));
  return names;
}

std::vector<std::string> Data::GetBS806CaseNames() {
  std::vector<std::string> names = GetLoadcaseNames();
  if (!JobParameters) return names;
  const auto& head = JobParameters->bs806_head;
  const int n = static_cast<int>(names.size());
  if (head[2] > 0 && head[2] <= n) names[head[2] - 1] = "*NIDWSJ*";
  if (head[3] > 0 && head[3] <= n) names[head[3] - 1] = "%NULL%";
  if (head[0] > 0 || head[1] > 0) {
    names.push_back("SECT.MSR");
    names.push_back("SECT.MHS");
  }
  return names;
}

namespace {
std::vector<std::string> FirstCombinationTexts(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n && i < static_cast<int>(Data::Combinations.size()); ++i) names.push_back(Data::Combinations[i].text);
  return names;
}
}  // namespace

std::vector<std::string> Data::GetB31CombinationNames() {
  if (!JobParameters || JobParameters->design_code == results::kASME3 || JobParameters->ncomb < 1) return {};
  return FirstCombinationTexts(JobParameters->ncomb);
}

std::vector<std::string> Data::GetClass2CombinationNames() { return FirstCombinationTexts(AsmeBlock.combinations); }

std::vector<std::string> Data::GetDynamicEnvelopeNames() {
  std::vector<std::string> names;
  const std::vector<int> dyn = GetDynamicCaseList(false);
  const int uncombined = GetUncombinedDynamicCaseCount();
  for (std::size_t i = 0; i < dyn.size(); ++i)
    names.push_back("+/- Dyn" + std::to_string(dyn[i]) + (static_cast<int>(i) >= uncombined ? " (Comb)" : ""));
  return names;
}

// ---------------------------------------------------------------------------------------------
// Dynamic results

std::vector<int> Data::GetDynamicCaseList(bool includeTimeHistory) {
  const int type = DynamicResults.type;
  if (type == 1 || type == 2) return {DynamicResults.caseNumbers.begin(), DynamicResults.caseNumbers.end()};
  if (type == 3 && includeTimeHistory) return {1, 2};
  return {};
}

int Data::GetUncombinedDynamicCaseCount() {
  return static_cast<int>(DynamicResults.caseNumbers.size()) - DynamicResults.combinedCaseCount;
}

bool Data::HasDynamicResults() { return !DynamicResults.pipeResults.empty(); }

void Data::DynamicSupport(bool constraints, bool deflections, int label, int c, double out[6]) {
  std::fill(out, out + 6, kDynamicNotFound);
  const auto& labels = oxfw::Data::Job.GetResultModel().labels;
  if (label < 0 || label >= static_cast<int>(labels.size())) return;
  float v[12];
  try {
    if (!DynamicResults.GetSupportValues(constraints, labels[label].text, c, v)) return;
  } catch (const std::out_of_range&) {
    return;
  }
  for (int k = 0; k < 6; ++k) out[k] = v[(deflections ? 6 : 0) + k];
}

void Data::GetDynamicAnchorForces(int l, int c, double out[6]) { DynamicSupport(false, false, l, c, out); }
void Data::GetDynamicAnchorDeflections(int l, int c, double out[6]) { DynamicSupport(false, true, l, c, out); }
void Data::GetDynamicConstraintForces(int l, int c, double out[6]) { DynamicSupport(true, false, l, c, out); }
void Data::GetDynamicConstraintDeflections(int l, int c, double out[6]) { DynamicSupport(true, true, l, c, out); }

void Data::DynamicPipe(bool deflections, int branch, int position, bool firstEnd, int c, double out[6]) {
  std::fill(out, out + 6, kDynamicNotFound);
  float v[12];
  try {
    DynamicResults.GetPipeValues(branch, position, firstEnd, c, v);
  } catch (const std::out_of_range&) {
    return;
  }
  for (int k = 0; k < 6; ++k) out[k] = v[(deflections ? 6 : 0) + k];
}

void Data::GetDynamicPipeForces(int b, int p, bool f, int c, double out[6]) { DynamicPipe(false, b, p, f, c, out); }
void Data::GetDynamicPipeDeflections(int b, int p, bool f, int c, double out[6]) { DynamicPipe(true, b, p, f, c, out); }

void Data::GetDynamicTimeHistoryValue(int branch, int position, bool firstEnd, int c, double& out) {
  out = results::kUndefined;
  if (DynamicResults.type != 3) return;
  try {
    out = DynamicResults.GetTimeHistoryValue(branch, position, firstEnd, c);
  } catch (const std::out_of_range&) {
    out = results::kUndefined;
  }
}

// ---------------------------------------------------------------------------------------------
// Locations

namespace {

std::string FirstLabelAt(int point) {
  for (const auto& l : oxfw::Data::Job.GetResultModel().labels)
    if (l.point == point) return l.text;
  return "";
}

// Steps 3 to 5 of a location: the pipe `pipe` at slot `slot` of branch `b`.
void Describe(int point, int pipe, int b, int slot, int& branch, int& position, int& pointNumber, bool& atStart,
              int& pipeType, std::string& endText) {
  const auto& model = oxfw::Data::Job.GetResultModel();
  const results::ResultPipe& p = model.pipes[static_cast<std::size_t>(pipe)];
  const results::ResultBranch& br = model.branches[static_cast<std::size_t>(b)];
  branch = b;
  position = slot;
  atStart = point == p.point1;
  pipeType = p.type;
  endText = results::IsBendType(p.type) ? "Bend" : atStart ? "Initial" : "Final";
  if (!atStart) {
    pointNumber = p.number;
    return;
  }
  pointNumber = 0;
  for (int s = slot - 1; s >= 0; --s) {
    const int prev = br.slots[static_cast<std::size_t>(s)];
    if (prev >= 0 && prev < static_cast<int>(model.pipes.size())) {
      pointNumber = model.pipes[static_cast<std::size_t>(prev)].number;
      break;
    }
  }
}

int SlotOf(const results::ResultBranch& br, int pipe) {
  const auto it = std::find(br.slots.begin(), br.slots.end(), pipe);
  return it == br.slots.end() ? -1 : static_cast<int>(it - br.slots.begin());
}

// A location but its label: the pipe in the slots of its own branch (branch -1 when none holds it).
void DescribeInItsBranch(int point, int pipe, int& branch, int& position, int& pointNumber, bool& atStart,
                         int& pipeType, std::string& endText) {
  branch = position = pointNumber = -1;
  atStart = false;
  endText.clear();
  const auto& model = oxfw::Data::Job.GetResultModel();
  if (pipe < 0 || pipe >= static_cast<int>(model.pipes.size())) return;
  const int b = model.pipes[static_cast<std::size_t>(pipe)].branch;
  if (b < 0 || b >= static_cast<int>(model.branches.size())) return;
  const int slot = SlotOf(model.branches[static_cast<std::size_t>(b)], pipe);
  if (slot < 0) return;
  Describe(point, pipe, b, slot, branch, position, pointNumber, atStart, pipeType, endText);
}

}  // namespace

void Data::GetLocationDescription(int point, int pipe, int& branch, int& position, int& pointNumber, bool& atStart,
                                  int& pipeType, std::string& labelText, std::string& endText) {
  labelText = FirstLabelAt(point);
  DescribeInItsBranch(point, pipe, branch, position, pointNumber, atStart, pipeType, endText);
}

void Data::GetLocation(int point, int pipe, int& branch, int& position, int& pointNumber, bool& atStart,
                       int& pipeType, std::string& labelText, std::string& endText) {
  branch = position = pointNumber = -1;
  atStart = false;
  endText.clear();
  labelText = FirstLabelAt(point);
  const auto& model = oxfw::Data::Job.GetResultModel();
  if (pipe < 0 || pipe >= static_cast<int>(model.pipes.size())) return;
  for (std::size_t b = 0; b < model.branches.size(); ++b) {
    const int slot = SlotOf(model.branches[b], pipe);
    if (slot >= 0) {
      Describe(point, pipe, static_cast<int>(b), slot, branch, position, pointNumber, atStart, pipeType, endText);
      return;
    }
  }
}

double Data::GetMaxStaticDisplacement() {
  if (maxStaticDisplacement >= 0.0) return maxStaticDisplacement;
  double most = 1e-5;
  const int cases = JobParameters ? JobParameters->nrhv : 0;
  const auto& model = oxfw::Data::Job.GetResultModel();
  // Piece by piece, every case of a piece end at once: the cases' deflections lie together in
  // the piece's record, so the results file is read through once, not once a case (the largest
  // value does not depend on the order).
  for (std::size_t i = 0; i < model.pipes.size(); ++i) {
    for (int point : {model.pipes[i].point1, model.pipes[i].point2}) {
      int branch, position, number, type = 0;
      bool atStart;
      std::string end;
      // The label is not needed: looking it up for every pipe end scans all labels each time.
      DescribeInItsBranch(point, static_cast<int>(i), branch, position, number, atStart, type, end);
      if (branch < 0) continue;
      for (int c = 0; c < cases; ++c) {
        double d[6];
        oxfw::Data::Job.GetDeflections(branch, position, atStart, c, d);
        if (results::IsUndefined(d[0]) || results::IsUndefined(d[1]) || results::IsUndefined(d[2])) continue;
        most = std::max(most, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
      }
    }
  }
  maxStaticDisplacement = most;
  return most;
}

// ---------------------------------------------------------------------------------------------
// Units, axes, Appendix H, support check

std::string Data::GetUnitLabel(int kind) {
  static const char* const kTable[5][3] = {{"in", "mm", "mm"},
                                           {"deg", "deg", "deg"},
                                           {"lb.ft", "Nm", "kgm"},
                                           {"lbf", "N", "kgf"},
                                           {"psi", "kN/m2", "kg/m2"}};
  const int units = JobParameters ? JobParameters->units : 0;
  if (kind < 0 || kind > 4 || units < 1 || units > 3) return "(Error)";
  return std::string("(") + kTable[kind][units - 1] + ")";
}

std::string Data::GetVerticalAxisName() {
  return std::string(1, talv::letter(JobParameters ? JobParameters->vertical : talv::VerticalAxis::Y));
}

bool Data::HasAppHResults() { return oxfw::Data::Job.GetAppHCaseCount() != 0; }

bool Data::HasCodeResults(int designCode) {
  return JobParameters && JobParameters->design_code == designCode &&
         oxfw::Data::Job.GetAddressDirectory().cc.last_group > 0;
}

namespace {
std::string Name16(const char buffer[16]) { return std::string(buffer, strnlen(buffer, 16)); }
}  // namespace

std::vector<std::string> Data::GetAppHCaseNames() {
  std::vector<std::string> names;
  for (int i = 0; i < oxfw::Data::Job.GetAppHCaseCount(); ++i) {
    char buf[16];
    names.push_back(oxfw::Data::Job.GetAppHCaseName(i, buf) ? Name16(buf) : "*ERROR*");
  }
  return names;
}

int Data::FindAppHEntry(int label) {
  const auto& labels = oxfw::Data::Job.GetResultModel().labels;
  if (label < 0 || label >= static_cast<int>(labels.size())) return -1;
  for (int i = 0; i < oxfw::Data::Job.GetAppHLabelCount(); ++i) {
    char buf[16];
    if (oxfw::Data::Job.GetAppHLabelName(i, buf) && Name16(buf) == labels[label].text) return i;
  }
  return -1;
}

bool Data::GetAppendixHResult(int entry, int c, double out[12]) { return oxfw::Data::Job.getAppHResults(entry, c, out); }

void Data::GetUncombinedLoadcaseFlags(std::array<bool, 100>& flags) {
  bool f[100] = {};
  oxfw::Data::Job.GetCaseSelectionDefaults(f);
  std::copy(std::begin(f), std::end(f), flags.begin());
}

}  // namespace oxfw
