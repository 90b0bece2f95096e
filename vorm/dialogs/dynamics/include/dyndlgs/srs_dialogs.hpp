// The earthquakes of a single response spectra analysis and their combinations, one grid row
// per record; OK replaces the job's records by the non-empty rows.
#pragma once
#include <vector>

#include "dyndlgs/dyn_grid.hpp"
#include "vormdoc/document.hpp"

namespace dyndlgs {

class CSRSCasesDlg : public CDynGridDlg {
 public:
  static constexpr int kRows = 100;
  explicit CSRSCasesDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& items) override;
  void OnCellChanged(int column, int row) override;

 private:
  bool RowToRecord(int row, vormdoc::TSRSCase& out);
  std::vector<std::pair<int, std::string>> spectra_;  // number, description
};

class CSRSCombsDlg : public CDynGridDlg {
 public:
  static constexpr int kRows = 100;
  explicit CSRSCombsDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& items) override;

 private:
  int earthquakes_ = 0;
};

// The spectra in use from slot 1: number and description, in slot order.
std::vector<std::pair<int, std::string>> SpectraInUse(const vormdoc::TDoc& doc);

}  // namespace dyndlgs
