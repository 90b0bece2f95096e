#include "codedlg/loadcase_map_dlg.hpp"

#include <algorithm>

#include "editops/editops.hpp"

namespace codedlg {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& LoadcaseMapTemplate() {
  static const uilib::DialogTemplate t{372, "Loadcase Mapping", {
      {CLoadcaseMapDlg::kHeader, Kind::MainInstruction, "Loadcase mapping"},
      {-1, Kind::Static,
       "Please specify how loadcases in the imported geometry map to those in the existing model. Where possible, "
       "loadcase-dependent data from the geometry will be imported.",
       0, uilib::kWrap, 48},
      {CLoadcaseMapDlg::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

constexpr int kMaxRowsShown = 20;

}  // namespace

CLoadcaseMapDlg::CLoadcaseMapDlg(QWidget* parent, const std::vector<std::string>& existing,
                                 const std::vector<std::string>& imported, std::map<int, int>& mapping)
    : TErrDialog(LoadcaseMapTemplate(), parent), existing_(existing), imported_(imported), mapping_(mapping), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int column, int, int, std::vector<uilib::DropItem>* items) {
                     if (items) *items = Choices(column);
                   });
}

bool CLoadcaseMapDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  SetUpGrid();
  FillGrid();
  return true;
}

void CLoadcaseMapDlg::SetUpGrid() {
  const int rows = static_cast<int>(existing_.size());
  uilib::ColumnDescription name{u"Existing Loadcase", 0, uilib::kChoiceOnly, 140, 1};
  uilib::ColumnDescription choice{u"Imported Loadcase", 1, uilib::kChoiceOnly, 140, 1};
  grid_->Setup(2, rows, 0, 45, {}, {name, choice});
  grid_->SetScrollBars(rows > kMaxRowsShown, false);
  grid_->FitToRows(std::min(rows, kMaxRowsShown));
}

void CLoadcaseMapDlg::FillGrid() {
  for (int row = 0; row < static_cast<int>(existing_.size()); ++row) {
    const std::string& name = existing_[static_cast<std::size_t>(row)];
    grid_->SetCellText(0, row, name, false);
    const bool found = std::find(imported_.begin(), imported_.end(), name) != imported_.end();
    grid_->SetCellText(1, row, found ? name : kNoMatchingLoadcase, false);
  }
}

std::vector<uilib::DropItem> CLoadcaseMapDlg::Choices(int column) const {
  std::vector<uilib::DropItem> items;
  if (column != 1) return items;
  items.push_back({kNoMatchingLoadcase, uilib::SysColour::WindowText, 0});
  for (const std::string& name : imported_) items.push_back({name, uilib::SysColour::WindowText, 0});
  return items;
}

void CLoadcaseMapDlg::OnOK() {
  grid_->CommitEdit();
  for (int row = 0; row < static_cast<int>(existing_.size()); ++row) {
    const std::string text = grid_->GetCellText(1, row);
    const auto it = std::find(imported_.begin(), imported_.end(), text);
    mapping_[row] = it == imported_.end() ? -1 : static_cast<int>(it - imported_.begin());
  }
  EndDialog(uilib::kIdOk);
}

bool ChooseLoadcaseMap(const std::vector<std::string>& existing, const std::vector<std::string>& imported,
                       std::map<int, int>& mapping) {
  CLoadcaseMapDlg dlg(editops::MainWindow(), existing, imported, mapping);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace codedlg
