#include "vormgroups/first_nozzle_dlg.hpp"

#include <QListWidget>

#include "editops/editops.hpp"
#include "vormdoc/document.hpp"

namespace vormgroups {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& FirstNozzleTemplate() {
  static const uilib::DialogTemplate t{19, "Select Initial Nozzle", {
      {TFirstNozzleDlg::kList, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

// The row at which a sorted list box puts the text: after every entry that does not sort after
// it, capitals ignored.
int SortedRow(const QListWidget* list, const QString& text) {
  int row = 0;
  while (row < list->count() && QString::compare(list->item(row)->text(), text, Qt::CaseInsensitive) <= 0) ++row;
  return row;
}

}  // namespace

TFirstNozzleDlg::TFirstNozzleDlg(QWidget* parent, std::string name)
    : TErrDialog(FirstNozzleTemplate(), parent), name_(std::move(name)) {
  SetHelpId(18);
}

bool TFirstNozzleDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  QListWidget* list = List(kList);
  list->clear();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) {
    for (int i = 0; i < d->Labels().Count(); ++i) {
      vormdoc::TBranchEndLabel l;
      // A label that names a nozzle is listed even when that nozzle record is no longer used.
      if (!d->GetLabel(i, l) || l.nozzle == -1) continue;
      const QString text = QString::fromStdString(l.name.str());
      list->insertItem(SortedRow(list, text), text);
    }
  }
  const QString wanted = QString::fromStdString(name_);
  for (int row = 0; row < list->count(); ++row)
    if (!wanted.isEmpty() && QString::compare(list->item(row)->text(), wanted, Qt::CaseInsensitive) == 0) {
      list->setCurrentRow(row);
      break;
    }
  return true;
}

void TFirstNozzleDlg::OnOK() {
  QListWidget* list = List(kList);
  const QListWidgetItem* item = list->currentRow() >= 0 && list->currentItem()->isSelected() ? list->currentItem() : nullptr;
  if (!item || item->text().isEmpty()) return;
  name_ = item->text().toStdString();
  EndDialog(uilib::kIdOk);
}

bool RunFirstNozzle(QWidget* parent, std::string& name) {
  TFirstNozzleDlg dlg(parent, name);
  if (dlg.DoModal() != uilib::kIdOk) return false;
  name = dlg.Name();
  return true;
}

}  // namespace vormgroups
