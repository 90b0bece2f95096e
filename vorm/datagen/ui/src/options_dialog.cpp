#include "vormdatagenui/options_dialog.hpp"

#include <QComboBox>

#include "vormdoc/vorm_reg.hpp"

namespace vormdatagenui {

namespace {

using uilib::ControlSpec;
using uilib::Kind;

struct CheckOption {
  int id;
  const char* value;
};
constexpr CheckOption kChecks[] = {{kFailIfWarningsId, "FailIfWarnings"},
                                   {kAutoValidateId, "AutoValidate"},
                                   {kDisplayTl1Id, "DisplayTL1"},
                                   {kAutoAnalyseId, "AutoAnalyse"}};

uilib::DialogTemplate Template() {
  std::vector<ControlSpec> c = {
      {kFailIfWarningsId, Kind::CheckBox, "Fail on warnings in data generation"},
      {kAutoValidateId, Kind::CheckBox, "Proceed to validation automatically"},
      {kDisplayTl1Id, Kind::CheckBox, "Display .TL1 file before analysis"},
      {kAutoAnalyseId, Kind::CheckBox, "Proceed to analysis automatically"},
      {kProcessId, Kind::DropList, "Run processes as:"},
      {-1, Kind::Separator},
  };
  c.push_back({uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault});
  c.push_back({uilib::kIdCancel, Kind::DialogButton, "&Cancel"});
  c.push_back({uilib::kIdHelp, Kind::DialogButton, "&Help"});
  return {32, "Analysis Options", c};
}

}  // namespace

TDatagenOptionsDlg::TDatagenOptionsDlg(QWidget* parent) : TErrDialog(Template(), parent) { SetHelpId(96); }

bool TDatagenOptionsDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  vormdoc::CVormReg reg("Data Generation");
  for (const CheckOption& c : kChecks) SetChecked(c.id, reg.GetInt(c.value, 0) == 1);
  QComboBox* list = Combo(kProcessId);
  list->clear();
  for (const char* text : {"Normal (multi-threaded)", "Simple (single-threaded)", "Popup (console windows)"})
    list->addItem(QString::fromUtf8(text));
  const int process = reg.GetInt("Process", 0);
  list->setCurrentIndex(process >= 0 && process <= 2 ? process : -1);
  return true;
}

void TDatagenOptionsDlg::OnOK() {
  vormdoc::CVormReg reg("Data Generation");
  for (const CheckOption& c : kChecks) reg.SetInt(c.value, IsChecked(c.id) ? 1 : 0);
  reg.SetInt("Process", Combo(kProcessId)->currentIndex());
  EndDialog(uilib::kIdOk);
}

}  // namespace vormdatagenui
