#include "vormbase/undo_options.hpp"

#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormshell {

namespace {

const char* const kSection = "Undo";

const uilib::DialogTemplate& UndoTemplate() {
  using uilib::Kind;
  static const uilib::DialogTemplate t{365, "Undo Options", {
      {CUndoOptionsDlg::kInstruction, Kind::MainInstruction, "Undo Options"},
      {CUndoOptionsDlg::kBeyond, Kind::CheckBox, "Allow undo beyond last save"},
      {-1, Kind::Static, "Maximum undo commands (5-100):"},
      {CUndoOptionsDlg::kMax, Kind::IntEdit, "", 3, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

bool InRange(int v) { return v >= kUndoMin && v <= kUndoMax; }

}  // namespace

void LoadUndoLimit() {
  vormdoc::CVormReg reg(kSection);
  const int max = reg.GetInt("Max", vormdoc::kDefaultUndoLimit);
  vormdoc::SetUndoLimit(InRange(max) ? max : vormdoc::kDefaultUndoLimit);
}

CUndoOptionsDlg::CUndoOptionsDlg(QWidget* parent) : TErrDialog(UndoTemplate(), parent) {}

bool CUndoOptionsDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  vormdoc::CVormReg reg(kSection);
  SetChecked(kBeyond, reg.GetInt("Beyond", 1) == 1);
  uilib::SetWindowInt(IntEdit(kMax), reg.GetInt("Max", vormdoc::kDefaultUndoLimit), true);
  return true;
}

void CUndoOptionsDlg::OnOK() {
  int max = 0;
  if (!IntEdit(kMax)->GetInt(max) || !InRange(max)) {
    ShowCatalogueMessage(this, 246, "VORM");
    IntEdit(kMax)->FocusAndSelect();
    return;
  }
  {
    vormdoc::CVormReg reg(kSection);
    reg.SetInt("Beyond", IsChecked(kBeyond) ? 1 : 0);
    reg.SetInt("Max", max);
  }
  LoadUndoLimit();
  EndDialog(uilib::kIdOk);
}

}  // namespace vormshell
