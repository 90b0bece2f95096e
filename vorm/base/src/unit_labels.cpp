// The labels that show the job's input units.
#include <QLabel>

#include "editops/editops.hpp"
#include "uiwidgets/controls.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormshell {

namespace {

// The label the dialog's table gave a field, else the control itself.
QWidget* LabelWidget(const TErrDialog& dlg, int control) {
  if (QLabel* l = dlg.LabelOf(control)) return l;
  return dlg.Control(control);
}

}  // namespace

void TErrDialog::AppendUnitsToLabel(int control, int quantity) {
  QWidget* w = LabelWidget(*this, control);
  if (!w) return;
  // As much of the text as the label's buffer holds.
  const std::string text = uilib::GetWindowString(w).substr(0, 1023);
  if (text.empty() || text.back() != ':') return;
  uilib::SetWindowString(w, text.substr(0, text.size() - 1) + " (" + editops::GetUnitText(quantity) + "):");
}

void TErrDialog::SetUnitsText(int control, int quantity) { SetText(control, editops::GetUnitText(quantity)); }

}  // namespace vormshell
