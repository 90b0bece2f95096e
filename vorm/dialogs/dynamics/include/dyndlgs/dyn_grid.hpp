// The base of the dynamics dialogs around one grid (control 1101): it owns the grid, answers
// its drop-down requests and cell changes through virtual operations, and gives the steps of
// reading cells and refusing a row with the cell selected.
#pragma once
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "modeldlgs/vorm_dialog.hpp"

namespace dyndlgs {

class CDynGridDlg : public modeldlgs::CVormDialog {
 public:
  static constexpr int kGrid = 1101;
  CDynGridDlg(const uilib::DialogTemplate& t, QWidget* parent);
  uilib::SGrid& Grid() { return *grid_; }

 protected:
  // Attaches the grid, then the base's opening; subclasses call it first.
  bool OnInitDialog() override;
  virtual void OnDropList(int /*column*/, int /*row*/, std::vector<uilib::DropItem>& /*items*/) {}
  virtual void OnCellChanged(int /*column*/, int /*row*/) {}

  std::string Cell(int column, int row) const { return grid_->GetCellText(column, row); }
  void Put(int column, int row, const std::string& text) { grid_->SetCellText(column, row, text, true); }
  bool RowEmpty(int row) const;
  // Empty: not given; else the text's leading number.
  double CellReal(int column, int row) const;
  // Empty or no leading integer: `none`.
  int CellInt(int column, int row, int none) const;
  // A cell holding "<number>: <text>" keeps the number only.
  void KeepNumberOnly(int column, int row);
  // Shows the catalogue message and selects the cell; false.
  bool Fail(int message, int column, int row);
  void SelectCell(int column, int row) { grid_->SelectCell(column, row, false); }

 private:
  uilib::SGrid* grid_;
};

// A drop-down item in the window text colour; the lists sort by `order`, then text.
uilib::DropItem DropEntry(const std::string& text, int order = 0);

}  // namespace dyndlgs
