#include "modeldlgs/point_data_dlg.hpp"

#include "grid/sgrid.hpp"

namespace modeldlgs {

CPointDataDlg::CPointDataDlg(const uilib::DialogTemplate& t, QWidget* parent, int max_points)
    : TErrDialog(t, parent), grid_(new uilib::SGrid), max_points_(max_points) {
  // A line of a point file is a point only when it holds two numbers.
  SetWholeNumbersOnly(true);
  MapCommand(kLoadFile, [this] { OnLoadFile(); });
  MapCommand(kSaveFile, [this] { SaveToFile(); });
}

uilib::SBaseGrid& CPointDataDlg::GetGrid() { return *grid_; }

bool CPointDataDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  return TErrDialog::OnInitDialog();
}

void CPointDataDlg::OnLoadFile() { LoadFromFile(); }

}  // namespace modeldlgs
