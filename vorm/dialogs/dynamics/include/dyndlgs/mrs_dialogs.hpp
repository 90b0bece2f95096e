// The earthquakes of a multiple response spectra analysis: the list "M.R.S Loadcases
// (Earthquakes)" and the dialog of one earthquake, a grid of raft lines.
#pragma once
#include <utility>
#include <vector>

#include "dyndlgs/dyn_grid.hpp"
#include "vormdoc/document.hpp"

namespace dyndlgs {

class TMRSCaseDlg : public modeldlgs::CVormDialog {
 public:
  enum : int { kList = 201, kNew = 701, kEdit = 702, kRenumber = 1069, kRenumberAll = 1038, kDelete = 703 };
  explicit TMRSCaseDlg(QWidget* parent);
  // The slot of the selected earthquake; -1.
  int Selected() const;

 protected:
  bool OnInitDialog() override;

 private:
  void FillList();
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnRenumber();
  void OnRenumberAll();
};

class CMRSCasesDlg : public CDynGridDlg {
 public:
  static constexpr int kLines = 30;
  enum : int { kTitle = 1497, kDescription = 1310 };
  // `slot` -1 for a new earthquake.
  CMRSCasesDlg(QWidget* parent, int slot);
  const vormdoc::CMRSCase& Record() const { return record_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& items) override;
  void OnCellChanged(int column, int row) override;

 private:
  int slot_;
  vormdoc::CMRSCase record_;
  std::vector<std::pair<int, std::string>> spectra_, rafts_;
};

}  // namespace dyndlgs
