#include "modeldlgs/label_dialogs.hpp"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& AddLabelTemplate() {
  static const uilib::DialogTemplate t{40, "Label", {
      {-1, Kind::Static, "Branch end label:"},
      {TAddLabelDlg::kName, Kind::LabelEdit, "", 8, uilib::kSameRow | uilib::kUpperCase},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

const uilib::DialogTemplate& ExistingLabelTemplate() {
  static const uilib::DialogTemplate t{41, "Label", {
      {TExistingLabelDlg::kList, Kind::ComboEdit, "", 0, uilib::kUpperCase},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

// ---- TAddLabelDlg

TAddLabelDlg::TAddLabelDlg(QWidget* parent, std::string prefix, int numbering)
    : CVormDialog(AddLabelTemplate(), parent), prefix_(std::move(prefix)), numbering_(numbering) {
  SetHelpId(24);
}

bool TAddLabelDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  current_ = editops::GetCurrentLabelName();
  if (!current_.empty()) SetText(kName, current_);
  else if (!prefix_.empty()) SetText(kName, editops::SuggestLabelName(prefix_, numbering_ == 1));
  return true;
}

void TAddLabelDlg::OnOK() {
  const std::string text = GetText(kName);
  if (text.empty()) {
    vormshell::ShowCatalogueMessage(this, 64, "");
    return;
  }
  if (!current_.empty()) {
    if (text == current_) {
      vormshell::ShowCatalogueMessage(this, 66, "");
      return;
    }
    if (editops::LabelNameExists(text)) {
      vormshell::ShowCatalogueMessage(this, 65, "");
      return;
    }
    vormdoc::PushUndo("edit label name");
    editops::EditCurrentLabel(text);
    EndDialog(uilib::kIdOk);
    return;
  }
  if (editops::LabelNameExists(text)) {
    vormshell::ShowCatalogueMessage(this, 65, "");
    return;
  }
  vormdoc::PushUndo("add label");
  bool cold_pull_removed = false;
  editops::AddLabelAtCurrentPoint(text, cold_pull_removed);
  if (cold_pull_removed) vormshell::ShowCatalogueMessage(this, 67, "");
  EndDialog(uilib::kIdOk);
}

// ---- TExistingLabelDlg

TExistingLabelDlg::TExistingLabelDlg(QWidget* parent, std::string caption, int kind)
    : TErrDialog(ExistingLabelTemplate(), parent), caption_(std::move(caption)) {
  SetHelpId(HelpIdForKind(kind));
}

int TExistingLabelDlg::HelpIdForKind(int kind) {
  static const int kIds[] = {19, 20, 21, 22, 23, 104};
  return kind >= 0 && kind < 6 ? kIds[kind] : 0;
}

bool TExistingLabelDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(caption_));
  QComboBox* list = Combo(kList);
  list->clear();
  // The list shows the names in capitals, sorted; each entry keeps the stored name.
  std::vector<std::string> names = editops::GetLabelNames();
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  for (const std::string& n : names)
    list->addItem(QString::fromStdString(Upper(n)), QString::fromStdString(n));
  list->setCurrentIndex(-1);
  list->setEditText(QString());
  list->setFocus();
  return false;
}

void TExistingLabelDlg::OnOK() {
  QComboBox* list = Combo(kList);
  const QString text = list->currentText();
  if (text.isEmpty()) return;
  int found = list->findText(text, Qt::MatchFixedString);
  if (found < 0) found = list->findText(text, Qt::MatchStartsWith);
  if (found < 0) return;
  chosen_ = list->itemData(found).toString().toStdString();
  EndDialog(uilib::kIdOk);
}

}  // namespace modeldlgs
