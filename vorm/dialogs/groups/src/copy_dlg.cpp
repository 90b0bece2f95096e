#include "vormgroups/copy_dlg.hpp"

#include <algorithm>

#include "editops/editops.hpp"
#include "grid/sgrid.hpp"
#include "uilib/text.hpp"
#include "vormdoc/document.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormgroups {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& CopyTemplate() {
  using D = TSubstructureCopyDlg;
  static const uilib::DialogTemplate t{61, "Substructure Copy", {
      {-1, Kind::Static,
       "Attach at least one of the potential attachment points on the copy of the substructure, to an existing "
       "point on the model.", 0, uilib::kWrap, 50},
      {D::kGrid, Kind::Placeholder},
      {D::kPrefix, Kind::LabelEdit, "Prefix:", 5},
      {-1, Kind::Static,
       "New branch end labels created by the copy will be named X1, X2, X3... where X is the label prefix.", 0,
       uilib::kWrap, 50},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

}  // namespace

TSubstructureCopyDlg::TSubstructureCopyDlg(QWidget* parent)
    : TErrDialog(CopyTemplate(), parent), grid_(new uilib::SGrid) {
  SetHelpId(21);
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int, int, int, std::vector<uilib::DropItem>* items) {
                     if (!items) return;
                     for (const std::string& n : names_) items->push_back({n, uilib::SysColour::WindowText, 0});
                   });
}

bool TSubstructureCopyDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  names_.clear();
  for (int i = 0; d && i < d->Labels().Count(); ++i)
    if (vormdoc::TBranchEndLabel l; d->GetLabel(i, l)) names_.push_back(l.name.str());
  std::sort(names_.begin(), names_.end());
  std::vector<std::string> ends;
  if (d)
    for (int l : d->GetOpenEndLabels())
      if (vormdoc::TBranchEndLabel label; d->GetLabel(l, label)) ends.push_back(label.name.str());
  // No row headings: the first description is column 0's, the copy's open ends.
  std::vector<uilib::ColumnDescription> columns(2);
  columns[0].heading = uilib::Utf8ToWide("Attachment point\n(on copy)");
  columns[1].heading = uilib::Utf8ToWide("Attach to\n(on existing model)");
  grid_->Setup(2, static_cast<int>(ends.size()), 0, 45, {}, columns);
  grid_->SetColumn(0, 0, 3, 120, 0);
  grid_->SetColumn(1, 1, 0, 120, 0);
  for (std::size_t r = 0; r < ends.size(); ++r) grid_->SetCellText(0, static_cast<int>(r), ends[r], false);
  if (!ends.empty()) grid_->SelectCell(1, 0, true);
  grid_->FitWindow();
  return true;
}

void TSubstructureCopyDlg::OnOK() {
  attachments.clear();
  for (int r = 0; r < grid_->GetRowCount(); ++r) {
    const std::string target = uilib::Trimmed(grid_->GetCellText(1, r));
    if (!target.empty()) attachments.emplace_back(grid_->GetCellText(0, r), target);
  }
  if (attachments.empty()) return vormshell::ShowCatalogueMessage(this, 121, "");
  prefix = GetText(kPrefix).substr(0, 5);
  if (prefix.empty()) return vormshell::ShowCatalogueMessage(this, 122, "");
  EndDialog(uilib::kIdOk);
}

}  // namespace vormgroups
