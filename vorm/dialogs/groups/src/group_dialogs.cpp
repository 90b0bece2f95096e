#include "vormgroups/group_dialogs.hpp"

#include <QListWidget>

#include "codedlg/code_dlg.hpp"
#include "editops/editops.hpp"
#include "editops/group_ops.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormgroups/orientation.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormgroups {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& TransferTemplate() {
  using D = TGroupTransferDlg;
  static const uilib::DialogTemplate t{27, "Transfer Group", {
      {-1, Kind::Static, "Offset from current position:"},
      {D::kUnit, Kind::Static, "(mm)", 0, uilib::kSameRow},
      {D::kX, Kind::FloatEdit, "X"}, {D::kY, Kind::FloatEdit, "Y"}, {D::kZ, Kind::FloatEdit, "Z"},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

const uilib::DialogTemplate& RotateTemplate() {
  using D = CRotateGroupDlg;
  static const uilib::DialogTemplate t{257, "Rotate Group", {
      {D::kDirections, Kind::ListBox},
      {D::kX, Kind::FloatEdit, "X"}, {D::kY, Kind::FloatEdit, "Y"}, {D::kZ, Kind::FloatEdit, "Z"},
      {D::kAngle, Kind::FloatEdit, "Rotation angle (anti-clockwise positive looking along axis):"},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

bool HasNozzles() {
  const vormdoc::TDoc* d = editops::CurrentDocument();
  return d && d->HasNozzleInVisibleBranches();
}

}  // namespace

// ---- TGroupTransferDlg

TGroupTransferDlg::TGroupTransferDlg(QWidget* parent) : TErrDialog(TransferTemplate(), parent) { SetHelpId(78); }

bool TGroupTransferDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  SetUnitsText(kUnit, vormshell::kProjectionLength);
  setWindowTitle(QString::fromStdString("Transfer Group (" + editops::GetSubstructureName() + ")"));
  return true;
}

void TGroupTransferDlg::OnOK() {
  move_nozzles = false;
  if (HasNozzles() &&
      uilib::AskYesNo("This group contains nozzles. Do you wish to move them ?", this, "Substructure Transfer") == 6)
    move_nozzles = true;
  bool any = false;
  const int ids[] = {kX, kY, kZ};
  for (int i = 0; i < 3; ++i) {
    if (FloatEdit(ids[i])->GetValue(offset[i], false)) any = true;
    else offset[i] = 0.0;
  }
  if (!any) return vormshell::ShowCatalogueMessage(this, 130, "");
  EndDialog(uilib::kIdOk);
}

// ---- CRotateGroupDlg

CRotateGroupDlg::CRotateGroupDlg(QWidget* parent, int centre_label)
    : TErrDialog(RotateTemplate(), parent), centre_(centre_label) {
  SetHelpId(79);
}

bool CRotateGroupDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString("Rotate Group (" + editops::GetSubstructureName() + ")"));
  QListWidget* list = List(kDirections);
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(64, 64));
  const auto& entries = PickerEntries(PickerKind::Nozzle);
  for (std::size_t i = 0; i < entries.size(); ++i)
    list->addItem(new QListWidgetItem(DirectionPicture(entries[i].ratios, editops::GetVerticalAxis(), 64),
                                      QString::fromStdString(entries[i].text)));
  // A row chosen by the user; the current row that the list takes with the focus is no choice.
  connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnDirection(); });
  return true;
}

void CRotateGroupDlg::OnDirection() {
  const QList<QListWidgetItem*> chosen = List(kDirections)->selectedItems();
  const int row = chosen.isEmpty() ? -1 : List(kDirections)->row(chosen.front());
  const auto& entries = PickerEntries(PickerKind::Nozzle);
  if (row < 0 || row >= static_cast<int>(entries.size())) return;
  const int ids[] = {kX, kY, kZ};
  for (int i = 0; i < 3; ++i) SetText(ids[i], codedlg::NumberText(entries[static_cast<std::size_t>(row)].ratios[i]));
}

void CRotateGroupDlg::OnOK() {
  std::array<double, 3> axis{};
  const int ids[] = {kX, kY, kZ};
  for (int i = 0; i < 3; ++i)
    if (!FloatEdit(ids[i])->GetValue(axis[i], false)) return vormshell::ShowCatalogueMessage(this, 165, "");
  double angle = 0.0;
  if (!FloatEdit(kAngle)->GetValue(angle, false)) {
    vormshell::ShowCatalogueMessage(this, 166, "");
    Control(kAngle)->setFocus();
    return;
  }
  bool nozzles = true;
  if (HasNozzles())
    nozzles = uilib::AskYesNo("This substructure contains nozzles. Do you want to move them?", this, "Warning") == 6;
  vormdoc::PushUndo("rotate substructure");
  editops::RotateGroup(angle, nozzles, centre_, axis, true);
  EndDialog(uilib::kIdOk);
}

}  // namespace vormgroups
