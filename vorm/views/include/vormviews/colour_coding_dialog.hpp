// "Colour coding": the choice of the data item whose values colour the model, the loadcase of
// loadcase items and the legend's colours. OK hands them to the view's colour coding.
#pragma once
#include <vector>

#include "uigraphics/colour_map_dialogs.hpp"
#include "vormbase/err_dialog.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormviews {

// The choice that the next opening of the dialog starts from (for the program's run).
inline int ColourCodingItem = 18;      // "Nominal size"; -1 none
inline int ColourCodingLoadcase = 0;   // -1 none

// Entry i's default colour (i modulo 8).
uilib::ColourRef DefaultColourCodingColour(int index);
// The legend of an item: the job's distinct values (numbers ascending) with their colours; the
// two temperatures take the job's remembered colours first. Loadcase items without a loadcase
// (loadcase -1) give an empty legend.
std::vector<uilib::ColourEntry> ColourCodingLegend(int item, int loadcase);

class TColourCodingDlg : public vormshell::TErrDialog {
 public:
  TColourCodingDlg(QWidget* parent, CVormView& view);
  uilib::TColourList& ColourList() { return *colours_; }
  // The legend for item k as the list shows it.
  void FillColourList(int item);

  static constexpr int kPointCombo = 1152, kPipeCombo = 1462, kBranchCombo = 1072, kLoadcaseDataCombo = 1073,
                       kLoadcaseCombo = 502, kList = 201, kNoHighlight = 301;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnItemChanged(int combo);
  void OnPointChanged() { OnItemChanged(kPointCombo); }
  void OnPipeChanged() { OnItemChanged(kPipeCombo); }
  void OnBranchChanged() { OnItemChanged(kBranchCombo); }
  void OnLoadcaseDataChanged() { OnItemChanged(kLoadcaseDataCombo); }
  void OnLoadcaseChanged();

  CVormView& view_;
  uilib::TColourList* colours_;
  bool filling_ = false;
};

}  // namespace vormviews
