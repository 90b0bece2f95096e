#include "textconv/match_materials_dialog.hpp"

#include "grid/sgrid.hpp"
#include "uilib/text.hpp"

namespace textconv {

using uilib::ControlSpec;
using uilib::Kind;

namespace {
const uilib::DialogTemplate& Template() {
  static const uilib::DialogTemplate t{132, "Match Materials", {
      {1015, Kind::GroupHeader, "Match materials to pipe densities"},
      {1014, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}
}  // namespace

CMatchMaterialsDlg::CMatchMaterialsDlg(QWidget* parent, const CFreeFormatConverter& converter)
    : CTableDialog(Template(), parent), converter_(converter), grid_(new uilib::SGrid) {
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int, int row, int, std::vector<uilib::DropItem>* items) {
                     // The row arrives whole, so more than 256 rows stay apart.
                     *items = DropDownItems(row);
                   });
}

std::vector<uilib::DropItem> CMatchMaterialsDlg::DropDownItems(int row) const {
  std::vector<uilib::DropItem> items{{kNotAssignedText, uilib::SysColour::WindowText, -1}};
  if (row < 0 || row >= static_cast<int>(row_densities_.size())) return items;
  auto it = converter_.Candidates().find(row_densities_[static_cast<std::size_t>(row)]);
  // The candidates come closest first; their place is their value, by which the grid sorts them.
  if (it != converter_.Candidates().end())
    for (std::size_t k = 0; k < it->second.size(); ++k)
      items.push_back({it->second[k], uilib::SysColour::WindowText, static_cast<int>(k)});
  return items;
}

bool CMatchMaterialsDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  const auto& candidates = converter_.Candidates();
  grid_->SetColumnCount(2);
  grid_->SetRowCount(static_cast<int>(candidates.size()));
  grid_->SetHeadingHeight(45);
  grid_->SetRowHeadingWidth(0);
  grid_->SetColumnHeading(0, "Density");
  grid_->SetColumnHeading(1, "Matching materials");
  grid_->SetColumn(0, 0, uilib::kChoiceOnly, 80, 0);
  grid_->SetColumn(1, 1, uilib::kChoiceOnly, 200, 0);
  grid_->FitWindow();
  int r = 0;
  for (const auto& [density, codes] : candidates) {
    grid_->SetCellText(0, r, uilib::NumberToString(density), false);
    grid_->SetCellText(1, r, kNotAssignedText, false);
    row_densities_.push_back(density);
    ++r;
  }
  if (r > 0) grid_->SelectCell(1, 0, false);
  grid_->setFocus();
  return false;
}

void CMatchMaterialsDlg::OnOK() {
  // Each row keeps its own density, also when two print alike.
  for (int r = 0; r < grid_->GetRowCount() && r < static_cast<int>(row_densities_.size()); ++r) {
    std::string code = grid_->GetCellText(1, r);
    if (code == kNotAssignedText) code.clear();
    result[row_densities_[static_cast<std::size_t>(r)]] = code;
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace textconv
