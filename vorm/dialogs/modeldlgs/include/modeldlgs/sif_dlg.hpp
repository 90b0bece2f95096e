// "SIF/Marker" (dialog 70): places, changes or removes the weld or joint mark at the current point
// and the values its mark asks for.
#pragma once
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "modeldlgs/sif_marks.hpp"
#include "vormbase/err_dialog.hpp"

namespace modeldlgs {

class TSIFDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kMarks = 501, kGrid = 1101, kRemove = 751;
  explicit TSIFDlg(QWidget* parent);
  uilib::SGrid* Grid() const { return grid_; }
  const std::vector<std::string>& Rows() const { return rows_; }
  // Selects a list item as the engineer would (-1: none) and shows its rows.
  void ChooseMark(int index);
  void SendCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnMarkChanged();
  void ShowValueRows();

  SifMarkJob job_;
  std::vector<std::string> rows_;
  // A choice in the list or the remove command was made; until then OK keeps a stored mark that
  // the list does not offer.
  bool chosen_ = false;
  uilib::SGrid* grid_;
};

bool RunSifMarker(QWidget* frame);

}  // namespace modeldlgs
