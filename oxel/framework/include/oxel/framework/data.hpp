// The results program's model of the one loaded job: case and combination names per design
// code, listing files, branch and label display state, user and high-table labels, the report
// set-ups and the dynamic results. One model per program: all state is class-wide; the main
// frame holds one Data object, whose destruction resets the model.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/dynamics.hpp"
#include "oxel/framework/report_setups.hpp"
#include "oxel/framework/shapes_params.hpp"
#include "results/results.hpp"
#include "uilib/camera.hpp"

namespace oxfw {

// A dynamic value that cannot be found.
inline constexpr double kDynamicNotFound = -325381818.0;

// A label of the views that is not a results label: user labels and high-table rank labels.
struct ExtraLabel {
  std::string text;
  bool shown = true;
  bool filtered = false;
  int dx = 30, dy = 0;
  int point = -1;
};

struct LabelOffset {
  int dx = 30, dy = 0;
};

// A message box with the text, captioned "OXEL data error:", one OK button, no owner.
void ShowDataError(const std::string& text);

class Data {
 public:
  Data() = default;
  virtual ~Data() { ResetDataModel(); }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  static bool LoadJobResults(const std::string& path);
  static void ResetDataModel();
  static void BuildDataModel();
  static void LoadDynamicResults();

  // Names of cases and combinations.
  static std::vector<std::string> GetLoadcaseNames();
  static std::vector<std::string> GetStaticsCaseNames(bool includeTimeHistory, bool namesByQuantity);
  static std::vector<std::string> GetBS806CaseNames();
  static std::vector<std::string> GetB31CombinationNames();
  static std::vector<std::string> GetClass2CombinationNames();
  static std::vector<std::string> GetEquation9CaseNames() { return LoadSetNames; }
  static std::vector<std::string> GetDynamicEnvelopeNames();

  // Dynamic cases and results (cases counted from 0; out six doubles).
  static std::vector<int> GetDynamicCaseList(bool includeTimeHistory);
  static int GetUncombinedDynamicCaseCount();
  static bool HasDynamicResults();
  static void GetDynamicAnchorForces(int label, int c, double out[6]);
  static void GetDynamicAnchorDeflections(int label, int c, double out[6]);
  static void GetDynamicConstraintForces(int label, int c, double out[6]);
  static void GetDynamicConstraintDeflections(int label, int c, double out[6]);
  static void GetDynamicPipeForces(int branch, int position, bool firstEnd, int c, double out[6]);
  static void GetDynamicPipeDeflections(int branch, int position, bool firstEnd, int c, double out[6]);
  static void GetDynamicTimeHistoryValue(int branch, int position, bool firstEnd, int c, double& out);

  // Locations.
  static void GetLocationDescription(int point, int pipe, int& branch, int& position, int& pointNumber,
                                     bool& atStart, int& pipeType, std::string& labelText, std::string& endText);
  static void GetLocation(int point, int pipe, int& branch, int& position, int& pointNumber, bool& atStart,
                          int& pipeType, std::string& labelText, std::string& endText);
  static double GetMaxStaticDisplacement();

  // Units and axes: kind 0 length, 1 angle, 2 moment, 3 force, 4 stress.
  static std::string GetUnitLabel(int kind);
  static std::string GetVerticalAxisName();

  // True when the job is of this design code and its file holds that code's check results (a
  // job run through the statics solver alone carries the code and its combinations but no
  // code-check section).
  static bool HasCodeResults(int designCode);

  // Appendix H.
  static bool HasAppHResults();
  static std::vector<std::string> GetAppHCaseNames();
  static int FindAppHEntry(int label);
  static bool GetAppendixHResult(int entry, int c, double out[12]);

  static void GetUncombinedLoadcaseFlags(std::array<bool, 100>& flags);

  // Class-wide state.
  // The open job's results file: the windows, families and reports read their results through it.
  static inline results::ResultsJob Job;
  static inline bool Loaded = false;
  static inline bool Class1Present = false;
  static inline std::array<bool, 4> ListingPresent{};
  static inline bool LabelsHidden = false;
  static inline const results::ResultJobParameters* JobParameters = nullptr;
  static inline results::Class1Header AsmeBlock;
  static inline std::array<bool, 102> Bs806CombinationCases{};
  static inline std::unique_ptr<ReportSetup> AnchorReport, ConstraintReport, PointForcesReport;
  static inline std::unique_ptr<LocationsReportSetup> LocationsReport;
  static inline std::unique_ptr<SupportCheckSetup> SupportCheck;
  static inline std::unique_ptr<CShapesParams> ShapesParams;
  static inline std::vector<results::CombinationEntry> Combinations;
  static inline std::vector<std::string> LoadSetNames;
  static inline std::vector<results::ResultCase> Loadcases;
  static inline std::vector<LabelOffset> LabelOffsets;
  static inline Dynamics DynamicResults;
  static inline std::vector<bool> BranchShown, LabelOnHiddenBranch, LabelShown, LabelFiltered;
  // Results label `label` is drawn on the model: shown, on a shown branch, not filtered out (the
  // labels hidden as a whole aside).
  static bool LabelDisplayed(int label);
  static inline std::vector<bool> LabelCategoryShown;
  static inline std::vector<int> HighMarkPoints;
  static inline std::vector<double> HighMarkSizes;
  static inline std::vector<ExtraLabel> HighRankLabels, UserLabels;

  // The open job's camera (orientation with the vertical axis, model extent, viewport): a reset one
  // for each job loaded, none while no job is; the main frame hands it to the views.
  static inline std::shared_ptr<uilib::Camera> JobCamera;

  static inline std::string ResultsPath = "Undefined";
  static inline std::string JobName = "Undefined";

 private:
  static void DynamicSupport(bool constraints, bool deflections, int label, int c, double out[6]);
  static void DynamicPipe(bool deflections, int branch, int position, bool firstEnd, int c, double out[6]);
};

}  // namespace oxfw
