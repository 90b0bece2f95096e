#include "codedlg/bs7159_dlg.hpp"

#include "editops/editops.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"

namespace codedlg {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& BS7159Template() {
  static const uilib::DialogTemplate t{53, "BS7159 Pressure Effect", {
      {-1, Kind::Static, "Include longitudinal strain due to pressure as a temperature change (BS7159:89 7.2.2) ?"},
      {TBS7159Dlg::kYes, Kind::Radio, "Yes", 0, uilib::kGroupStart},
      {TBS7159Dlg::kNo, Kind::Radio, "No", 0, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

}  // namespace

TBS7159Dlg::TBS7159Dlg(QWidget* parent) : TErrDialog(BS7159Template(), parent) {}

bool TBS7159Dlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  bool yes = true;
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) {
    const auto& p = d->GetAnalysisParams();
    if (d->UsesDesignCode(p.design_code, p.code_year)) {
      unsigned char byte = 1;
      d->GetCodeData(p.design_code, p.code_year, &byte, 1);
      yes = byte != 0;
    }
  }
  SetChecked(yes ? kYes : kNo, true);
  return true;
}

void TBS7159Dlg::OnOK() {
  const unsigned char byte = IsChecked(kYes) ? 1 : 0;
  if (vormdoc::TDoc* d = editops::CurrentDocument()) {
    vormdoc::PushUndo("edit code compliance");
    const auto p = d->GetAnalysisParams();
    d->SetCodeData(p.design_code, p.code_year, &byte, 1, true);
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace codedlg
