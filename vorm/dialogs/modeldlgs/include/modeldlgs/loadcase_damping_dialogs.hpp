// "Copy Loadcase" (which static loadcase to copy and the copy's name) and the time-history
// damping function, element 0 of the job's point tables.
#pragma once
#include <string>

#include "modeldlgs/point_data_dlg.hpp"
#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace modeldlgs {

class CCopyLoadcaseDlg : public vormshell::TErrDialog {
 public:
  enum : int { kList = 1149, kName = 1006 };
  explicit CCopyLoadcaseDlg(QWidget* parent);
  int Chosen() const { return chosen_; }  // position in the list of loadcases in use; -1
  const std::string& NewName() const { return name_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int chosen_ = -1;
  std::string name_;
};

// The damping function's record when the job has none: the point-table defaults.
vormdoc::TResponseSpectra DefaultDampingRecord();

class CDampingDlg : public CPointDataDlg {
 public:
  enum : int {
    kFrequency = 1317, kPeriod = 1318, kDampingLinear = 1311, kDampingLog = 1312, kAxisText = 1461,
    kAxisLinear = 1313, kAxisLog = 1314, kGraph = 1212
  };
  explicit CDampingDlg(QWidget* parent);
  // The record OK stores (also what the graph shows).
  vormdoc::TResponseSpectra RecordFromControls();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  virtual void SetHeadings();
  void OnAxisKind();
  void ShowGraph();
};

}  // namespace modeldlgs
