#include "vormgroups/move_to_branch_dlg.hpp"

#include <QTreeWidget>
#include <map>

#include "editops/editops.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/document.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormgroups {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& MoveToBranchTemplate() {
  using D = CMoveToBranchDlg;
  static const uilib::DialogTemplate t{187, "Move To Branch", {
      {D::kNumber, Kind::IntEdit, "Branch number:"},
      {-1, Kind::Static, "Branch details:"},
      {D::kList, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

QTreeWidget* Rows(const uilib::CTableDialog& dlg) { return dlg.Item<QTreeWidget>(CMoveToBranchDlg::kList); }

// The text as an integer; -1 when empty or unreadable.
int ReadNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    return used == text.size() ? n : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

CMoveToBranchDlg::CMoveToBranchDlg(QWidget* parent) : TErrDialog(MoveToBranchTemplate(), parent) {
  auto* list = new QTreeWidget(this);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHeaderLabels({"Number", "Start Label", "End Label"});
  Attach(kList, list);
  MapChange(kNumber, &CMoveToBranchDlg::OnNumberChange);
  connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    SetText(kNumber, item->text(0).toStdString());
    Enable(uilib::kIdOk, true);
  });
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem* item) {
    list->setCurrentItem(item);
    SendCommand(uilib::kIdOk);
  });
}

bool CMoveToBranchDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  Enable(uilib::kIdOk, false);
  QTreeWidget* list = Rows(*this);
  list->setColumnWidth(0, 50);
  list->setColumnWidth(1, 80);
  list->setColumnWidth(2, 80);
  std::map<int, std::pair<std::string, std::string>> rows;
  if (const vormdoc::TDoc* d = editops::CurrentDocument())
    for (int i = 0; i < d->GetBranchCount(); ++i) {
      vormdoc::CBranch b;
      if (!d->GetBranch(i, b)) continue;
      auto name = [d](int point) {
        vormdoc::TBranchEndLabel l;
        return d->GetLabel(d->FindLabelAtPoint(point), l) ? l.name.str() : std::string("Undefined");
      };
      rows.emplace(b.number, std::make_pair(name(b.start), name(b.end)));  // the first of a number stays
    }
  for (const auto& [number, labels] : rows)
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(number), QString::fromStdString(labels.first),
                                                          QString::fromStdString(labels.second)}));
  Control(kNumber)->setFocus();
  return false;
}

void CMoveToBranchDlg::OnNumberChange() {
  const int number = ReadNumber(GetText(kNumber));
  QTreeWidget* list = Rows(*this);
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    if (item->text(0).toInt() != number) continue;
    list->setCurrentItem(item);
    list->scrollToItem(item);
    Enable(uilib::kIdOk, true);
    return;
  }
  Enable(uilib::kIdOk, false);
}

void CMoveToBranchDlg::OnOK() {
  const auto selected = Rows(*this)->selectedItems();
  if (selected.isEmpty()) return;
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  const int branch = d->FindBranchByNumber(selected.front()->text(0).toInt());
  vormdoc::CBranch b;
  if (!d->GetBranch(branch, b)) return vormshell::ShowCatalogueMessage(this, 157, "");
  std::vector<int> pipes;
  d->GetBranchPipes(branch, pipes, 100, true);
  d->SetCurrentPoint(b.start, pipes.empty() ? -1 : pipes.front());
  EndDialog(uilib::kIdOk);
}

}  // namespace vormgroups
