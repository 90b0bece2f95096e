#include "vormbase/err_dialog.hpp"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "uilib/help.hpp"
#include "uiwidgets/one_call.hpp"

namespace vormshell {

namespace {

// The box layout below `layout` that holds the widget directly, with its index there.
QBoxLayout* HoldingLayout(QLayout* layout, QWidget* w, int& index) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) {
      index = i;
      return qobject_cast<QBoxLayout*>(layout);
    }
    if (QBoxLayout* found = HoldingLayout(item->layout(), w, index)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- TErrDialog

TErrDialog::TErrDialog(const uilib::DialogTemplate& t, QWidget* parent, int placement)
    : CBaseDialog(t, parent), placement_(placement) {}

void TErrDialog::OnHelp() { uilib::ShowHelpForId(this, help_id_); }

void TErrDialog::PlaceWindow() {
  if (placement_ == 0 || placement_ == 1) CBaseDialog::PlaceWindow();
}

void TErrDialog::SetControlText(int control, const std::string& text) {
  SetText(control, text);
  if (QWidget* w = Control(control)) {
    if (QWidget* p = w->parentWidget()) p->update(w->geometry());
    w->update();
  }
}

// ---- TNewJobDialog

std::vector<uilib::ControlSpec> WizardPageButtons() {
  using uilib::Kind;
  return {{kIdBack, Kind::DialogButton, "< &Back"},
          {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
          {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
          {uilib::kIdHelp, Kind::DialogButton, "&Help"}};
}

TNewJobDialog::TNewJobDialog(const uilib::DialogTemplate& t, QWidget* parent, bool wizard_mode, bool has_back)
    : TErrDialog(t, parent, kPlaceNextToParent), wizard_mode_(wizard_mode), has_back_(has_back) {
  MapCommand(kIdBack, &TNewJobDialog::OnBack);
}

bool TNewJobDialog::OnInitDialog() {
  TErrDialog::OnInitDialog();
  auto* ok = Item<QAbstractButton>(uilib::kIdOk);
  if (wizard_mode_ && ok) ok->setText(QStringLiteral("&Next"));
  if (!has_back_) HideBackButton();
  return true;
}

void TNewJobDialog::HideBackButton() {
  QWidget* back = Control(kIdBack);
  if (!back) return;
  back->hide();
  // OK takes Back's place in the button row, keeping its size.
  auto* ok = Item<QAbstractButton>(uilib::kIdOk);
  int back_at = -1, ok_at = -1;
  QBoxLayout* row = HoldingLayout(layout(), back, back_at);
  if (ok && row && HoldingLayout(row, ok, ok_at) == row && ok_at != back_at) {
    row->removeWidget(ok);
    row->insertWidget(back_at, ok);
  }
}

void TNewJobDialog::OnBack() {
  going_forward_ = false;
  going_back_ = true;
  EndDialog(kIdBack);
}

bool ConfirmGiveUpNewJob(QWidget* owner) {
  return uilib::AskYesNo("This will cancel the entire new job. Are you sure ?", owner, "Warning") == 6;
}

int RunWizardPage(TNewJobDialog& page) {
  for (;;) {
    const int result = page.DoModal();
    if (result != uilib::kIdCancel || !page.IsShown(kIdBack)) return result;  // the first page
    // The same window again, its controls as they were left.
    if (ConfirmGiveUpNewJob(page.parentWidget())) return kIdNewJobGivenUp;
  }
}

// ---- list and message helpers

void MoveAllListItems(QListWidget* source, QListWidget* target) {
  while (source->count() > 0) {
    target->addItem(source->item(0)->text());
    delete source->takeItem(0);
  }
}

void MoveSelectedListItems(QListWidget* source, QListWidget* target) {
  for (int i = source->count() - 1; i >= 0; --i) {
    if (!source->item(i)->isSelected()) continue;
    target->addItem(source->item(i)->text());
    delete source->takeItem(i);
  }
}

void ShowQuestionBox(QWidget* owner, const std::string& text, const std::string& instruction) {
  uilib::ShowMessageBox(text, owner, instruction, "");
}

}  // namespace vormshell
