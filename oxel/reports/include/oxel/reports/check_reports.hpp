// The reports of the results program that need no report lines: the active high table, the
// check of upward loads on vertical supports, the Appendix H check, the dynamic analysis summary
// and the locations of the significant labels.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "oxel/framework/oxel_report.hpp"
#include "oxel/framework/report_setups.hpp"
#include "results/results.hpp"

namespace oxfw {
class CHighManager;
}

namespace oxrep {

// The open high-table window printed as a numbered table (columns 1.2 times their width on the
// screen).
class HiTableReport : public oxfw::OxelReport {
 public:
  HiTableReport(const std::string& jobName, const std::string& jobPath, oxfw::CHighManager* manager,
                rep::Backend& backend = rep::CurrentBackend())
      : OxelReport(jobName, jobPath, backend), manager_(manager) {}
  void Build() override { BuildReport(); }
  // True when a report was shown: without an open window the user chooses a table first.
  bool BuildReport();

 private:
  oxfw::CHighManager* manager_;
};

// "Supports Check": upward loads on vertical anchors and constraints by the views' vertical
// axis, then the total vertical load of each examined loadcase.
class SupportCheck : public oxfw::OxelReport {
 public:
  using oxfw::OxelReport::OxelReport;
  void Build() override { BuildReport(); }
  bool BuildReport();
  // What runs the set-up dialog (the real dialog by default); false for Cancel.
  static void SetDialogRunner(std::function<bool(oxfw::SupportCheckSetup&)> runner);
};

// "Appendix H Report": every label with Appendix H results, each case with PASS, **FAIL** or
// the two TO CHECK rows.
class AppHReport : public oxfw::OxelReport {
 public:
  using oxfw::OxelReport::OxelReport;
  void Build() override;
};

// "Dynamic Analysis Summary".
class DynamicReport : public oxfw::OxelReport {
 public:
  using oxfw::OxelReport::OxelReport;
  void Build() override;
};

// "Location of Significant Points": the labels in five categories, shifted so that the first
// label stands at the start co-ordinates, along the user axes.
class LocationsReport : public oxfw::OxelReport {
 public:
  using oxfw::OxelReport::OxelReport;
  void Build() override { BuildReport(); }
  bool BuildReport();
  // What runs the set-up dialog (the real dialog by default); false for anything but OK.
  static void SetDialogRunner(std::function<bool(oxfw::LocationsReportSetup&)> runner);
};

// One row of a category of the locations report, ordered by text (byte by byte), then x.
struct LocationEntry {
  std::string text;
  double x = 0, y = 0, z = 0;
};
// The five categories (Anchors, Constraints, Junctions, System End Points, Other Labels) of the
// labels at their points (a label whose point is not in the list is left out). An entry is left
// out only when an entry of the same text at the same point (all three co-ordinates) is there
// already, so the two ends of a riser both stay.
std::vector<std::vector<LocationEntry>> LocationCategories(const std::vector<results::ResultLabel>& labels,
                                                           const std::vector<results::ResultPoint>& points);

// The names joined by ", " into lines, each line ending once it passes 70 characters.
std::vector<std::string> JoinIntoLines(const std::vector<std::string>& names);

}  // namespace oxrep
