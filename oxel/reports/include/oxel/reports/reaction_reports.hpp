// The anchor, constraint and point-force reports: for every displayed label of their kind two
// tables of the selected report lines (forces and moments, deflections and rotations), with
// Maximum, Minimum and Range, the contributing lines and the user axes.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "oxel/framework/oxel_report.hpp"
#include "oxel/reports/axes.hpp"
#include "oxel/reports/report_lines.hpp"
#include "results/results.hpp"

namespace oxrep {

// A value that is not defined: UnsetValue, the results file's 2e27 or the dynamic getters'
// not-found value.
bool IsUnsetValue(double v);
bool IsUndefinedValue(double v);

// What the reports run first: the set-up dialog on the report's set-up; false (no report) for
// anything but OK. The dialogs library installs it; without one no report is built.
using SetupRunner = std::function<bool(AncConRepParams& setup)>;
void SetSetupRunner(SetupRunner runner);

class ReactionReport : public oxfw::OxelReport {
 public:
  using oxfw::OxelReport::OxelReport;
  void Build() override { BuildReport(); }
  // The set-up dialog, then the report; true when the report was shown.
  bool BuildReport();
  // Appends six values per entry of the dynamic case list (time-history switch on) to each list:
  // the forces and moments of entry p at 6p to 6p+5 of `forces`, the deflections and rotations
  // at the same places of `deflections`.
  virtual void GetDynamicValues(std::vector<double>& forces, std::vector<double>& deflections, int label) = 0;

  // The twelve values of one line at one label (six forces and moments, six deflections and
  // rotations), each line's in list order: for the tests of the line rules.
  std::vector<std::array<double, 12>> LineValues(int label);

 protected:
  virtual AncConRepParams* Setup() const = 0;
  virtual int LabelKind() const = 0;
  // The static forces and moments of the label for loadcase c.
  virtual void StaticForces(int label, const results::ResultLabel& l, int c, double out[6]) = 0;
  // Anchor tables hold forces with moments, then deflections with rotations; the others forces
  // with deflections, then moments with rotations.
  virtual bool GroupsByQuantity() const { return false; }

 private:
  void WriteTables(const AncConRepParams& s, const std::vector<std::string>& names, const std::vector<int>& order);
  void AddHeadings(const std::string& first, const std::string& second, bool identity);
  void AddRow(const std::string& label, bool& firstRow, const std::string& name, const std::array<double, 6>& values,
              int table);
  // Index into the twelve values of the table's value i.
  std::size_t Slot(int table, int i) const;
  int Decimals(int table, int i) const;
};

class AnchorReport : public ReactionReport {
 public:
  using ReactionReport::ReactionReport;
  void GetDynamicValues(std::vector<double>& forces, std::vector<double>& deflections, int label) override;

 protected:
  AncConRepParams* Setup() const override;
  int LabelKind() const override { return 1; }
  void StaticForces(int label, const results::ResultLabel& l, int c, double out[6]) override;
  bool GroupsByQuantity() const override { return true; }
};

class ConstraintReport : public ReactionReport {
 public:
  using ReactionReport::ReactionReport;
  void GetDynamicValues(std::vector<double>& forces, std::vector<double>& deflections, int label) override;

 protected:
  AncConRepParams* Setup() const override;
  int LabelKind() const override { return 2; }
  void StaticForces(int label, const results::ResultLabel& l, int c, double out[6]) override;
};

class PointForceReport : public ConstraintReport {
 public:
  using ConstraintReport::ConstraintReport;

 protected:
  AncConRepParams* Setup() const override;
  int LabelKind() const override { return 3; }
  void StaticForces(int label, const results::ResultLabel& l, int c, double out[6]) override;
};

// The position of the dynamic case number in the dynamic case list (time-history switch on), or
// -1.
int FindDynamicCase(int number);
// Whether the views show the label: shown, not on a hidden branch, not switched off.
bool IsLabelDisplayed(int label);

}  // namespace oxrep
