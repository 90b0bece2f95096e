#include "dyndlgs/params_dlg.hpp"

#include <QComboBox>
#include <cstring>

#include "dyndlgs/dynamics_rules.hpp"
#include "editops/editops.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace dyndlgs {

using D = TDynamicsParamsDlg;
using uilib::Kind;

namespace {

const uilib::DialogTemplate& ParamsTemplate() {
  static const uilib::DialogTemplate t{66, "Dynamic Analysis Parameters", {
      {D::kType, Kind::DropList, "Type of analysis: "},
      {D::kLoadcase, Kind::DropList, "Pressure/modulus/constraints from:"},
      {D::kCombineRigids, Kind::CheckBox, "Combine consecutive rigid parts"},
      {D::kLiveMass, Kind::CheckBox, "Include live mass in analysis"},
      {D::kMastersGiven, Kind::CheckBox, "Specify number of masters:"},
      {D::kMasters, Kind::IntEdit, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Frequencies shown in output:"},
      {D::kByNumber, Kind::Radio, "Number of frequencies:"},
      {D::kNumber, Kind::IntEdit, "", 0, uilib::kSameRow},
      {D::kByLimit, Kind::Radio, "Upper limit (Hz):"},
      {D::kLimit, Kind::IntEdit, "", 0, uilib::kSameRow},
      {D::kAnchorSpectra, Kind::Separator},
      {D::kSpectraHeader, Kind::GroupHeader, "Response Spectra Parameters:"},
      {D::kModalOutput, Kind::CheckBox, "Show modal responses in the output (verbose, not recommended)"},
      {D::kMethodLabel, Kind::Static, "Closely-spaced modes method:"},
      {D::kTenPercent, Kind::Radio, "Ten%", 0, uilib::kGroupStart},
      {D::kGrouping, Kind::Radio, "Grouping"},
      {D::kSrss, Kind::Radio, "Square root sum of squares"},
      {D::kCutoffLabel, Kind::Static, "Zero period acceleration cut-off (Hz):"},
      {D::kCutoff, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kRaftLabel, Kind::Static, "Combine raft contributions by:"},
      {D::kAbsSum, Kind::Radio, "Absolute sum", 0, uilib::kGroupStart},
      {D::kRaftSrss, Kind::Radio, "Square root sum of squares"},
      {D::kAnchorTime, Kind::Separator},
      {D::kTimeHeader, Kind::GroupHeader, "Time History Parameters:"},
      {D::kStart, Kind::FloatEdit, "Start time (s):"},
      {D::kStop, Kind::FloatEdit, "Stop time (s):"},
      {D::kStep, Kind::FloatEdit, "Time step (s):"},
      {D::kBeta, Kind::FloatEdit, "Newmark Beta:"},
      {D::kSummary, Kind::CheckBox, "Summary output only (recommended)"},
      {D::kAnchorButtons, Kind::Separator},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

void PutReal(uilib::CFloatEdit* e, double v) {
  if (IsGiven(v)) e->SetValue(v);
  else e->clear();
}

// An empty edit reads as not given.
double ReadReal(uilib::CFloatEdit* e) {
  double v = vormdoc::UnsetValue;
  e->GetValue(v, false);
  return v;
}

}  // namespace

TDynamicsParamsDlg::TDynamicsParamsDlg(QWidget* parent) : CVormDialog(ParamsTemplate(), parent) {
  SetHelpId(32);
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) d->GetDynamicsParams(params_);
  for (int id : {kSpectraHeader, kModalOutput, kMethodLabel, kTenPercent, kGrouping, kSrss}) groups_[id] = 1;
  for (int id : {kCutoffLabel, kCutoff}) groups_[id] = 2;
  for (int id : {kRaftLabel, kAbsSum, kRaftSrss}) groups_[id] = 3;
  for (int id : {kTimeHeader, kStart, kStop, kStep, kBeta, kSummary}) groups_[id] = 4;
  for (int id : {uilib::kIdOk, uilib::kIdCancel, uilib::kIdHelp}) groups_[id] = 5;
  MapChange(kType, &D::ApplyType);
  MapChange(kMastersGiven, &D::ApplyMasters);
  // The two kinds are one choice, though their edits stand between them in the layout.
  MapChange(kByNumber, &D::OnByNumber);
  MapChange(kByLimit, &D::OnByLimit);
}

int TDynamicsParamsDlg::GroupOf(int control) const {
  const auto it = groups_.find(control);
  return it == groups_.end() ? 0 : it->second;
}

void TDynamicsParamsDlg::ShowGroup(int group, bool show) {
  if (group == 5) return;  // the buttons only move
  for (const auto& [id, g] : groups_)
    if (g == group) {
      Show(id, show);
      Enable(id, show);
    }
}

bool TDynamicsParamsDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  QComboBox* type = Combo(kType);
  for (const char* t : {"Natural frequency only", "Single response spectra (uniform support motion)",
                        "Multiple response spectra (independent support motion)", "Force-time history"})
    type->addItem(t);
  type->setCurrentIndex(params_.type >= 0 && params_.type <= 3 ? params_.type : -1);
  ApplyType();
  QComboBox* lc = Combo(kLoadcase);
  std::vector<std::string> names;
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) d->GetLoadcaseNames(names);
  for (const std::string& n : names) lc->addItem(QString::fromStdString(n));
  lc->setCurrentIndex(lc->findText(QString::fromStdString(params_.loadcase.str()), Qt::MatchFixedString));
  SetChecked(kMastersGiven, params_.masters_given != 0);
  ApplyMasters();
  if (params_.frequency_limit == 0) {
    SetChecked(kByNumber, true);
    params_.frequency_value = 1;
  } else {
    SetChecked(kByLimit, params_.frequency_limit == 2);
    SetChecked(kByNumber, params_.frequency_limit != 2);
  }
  ApplyFrequency();
  SetChecked(kCombineRigids, params_.combine_rigids != 0);
  SetChecked(kLiveMass, params_.live_mass != 0);
  return true;
}

void TDynamicsParamsDlg::ApplyType() {
  const int type = Combo(kType)->currentIndex();
  ShowGroup(4, type == 3);
  if (type == 1 || type == 2) {
    ShowGroup(1, true);
    SetChecked(kModalOutput, params_.modal_output != 0);
    const int method = params_.mode_combination;
    SetChecked(method == 0 ? kTenPercent : method == 1 ? kGrouping : kSrss, true);
    ShowGroup(2, type == 1);
    if (type == 1) {
      // The stored cut-off the first time; later the text entered stays.
      if (!cutoff_shown_) PutReal(FloatEdit(kCutoff), params_.zpa_cutoff);
      cutoff_shown_ = true;
      ShowGroup(3, false);
    } else {
      ShowGroup(3, true);
      SetChecked(params_.directional_combination == 0 ? kAbsSum : kRaftSrss, true);
    }
  } else {
    if (type == 3) {
      PutReal(FloatEdit(kStart), params_.start_time);
      PutReal(FloatEdit(kStop), params_.stop_time);
      PutReal(FloatEdit(kStep), params_.time_step);
      PutReal(FloatEdit(kBeta), params_.newmark_beta);
      SetChecked(kSummary, params_.summary_only != 0);
    }
    for (int g : {1, 2, 3}) ShowGroup(g, false);
  }
  // The sections take their places in the layout; the dialog follows the shown controls.
  adjustSize();
}

void TDynamicsParamsDlg::OnByNumber() {
  SetChecked(kByLimit, !IsChecked(kByNumber));
  ApplyFrequency();
}

void TDynamicsParamsDlg::OnByLimit() {
  SetChecked(kByNumber, !IsChecked(kByLimit));
  ApplyFrequency();
}

void TDynamicsParamsDlg::ApplyMasters() {
  uilib::CIntEdit* e = IntEdit(kMasters);
  if (IsChecked(kMastersGiven)) {
    Enable(kMasters, true);
    uilib::SetWindowInt(e, params_.masters, true);
  } else {
    e->clear();
    Enable(kMasters, false);
  }
}

void TDynamicsParamsDlg::ApplyFrequency() {
  const bool by_number = IsChecked(kByNumber);
  uilib::CIntEdit* number = IntEdit(kNumber);
  uilib::CIntEdit* limit = IntEdit(kLimit);
  if (by_number) {
    limit->clear();
    Enable(kLimit, false);
    Enable(kNumber, true);
    uilib::SetWindowInt(number, params_.frequency_value, true);
  } else {
    Enable(kLimit, true);
    uilib::SetWindowInt(limit, params_.frequency_value, true);
    number->clear();
    Enable(kNumber, false);
  }
}

bool TDynamicsParamsDlg::ReadInput() {
  auto fail = [this](int code) {
    vormshell::ShowCatalogueMessage(this, code, "");
    return false;
  };
  params_.type = Combo(kType)->currentIndex();
  const std::string name = Combo(kLoadcase)->currentText().toStdString();
  if (name.empty()) return fail(93);
  params_.loadcase.assign(name.substr(0, 8));
  params_.masters_given = IsChecked(kMastersGiven) ? 1 : 0;
  if (params_.masters_given != 0) {
    int n = 0;
    if (!IntEdit(kMasters)->GetInt(n)) return fail(94);
    params_.masters = n;
  }
  int n = 0;
  if (IsChecked(kByNumber)) {
    params_.frequency_limit = 1;
    if (!IntEdit(kNumber)->GetInt(n) || n < 1 || n > 100) return fail(95);
  } else {
    params_.frequency_limit = 2;
    if (!IntEdit(kLimit)->GetInt(n) || n < 1 || n > 899) return fail(96);
  }
  params_.frequency_value = n;
  const int type = params_.type;
  if (type == 2) params_.directional_combination = IsChecked(kAbsSum) ? 0 : 1;
  if (type == 1 || type == 2) {
    params_.modal_output = IsChecked(kModalOutput) ? 1 : 0;
    params_.mode_combination = IsChecked(kTenPercent) ? 0 : IsChecked(kGrouping) ? 1 : 2;
    params_.zpa_cutoff = ReadReal(FloatEdit(kCutoff));
  } else if (type == 3) {
    const double start = ReadReal(FloatEdit(kStart));
    const double stop = ReadReal(FloatEdit(kStop));
    if (!IsGiven(stop) || (IsGiven(start) ? start : 0.0) > stop) return fail(97);
    const double step = ReadReal(FloatEdit(kStep));
    const double beta = ReadReal(FloatEdit(kBeta));
    if (IsGiven(beta) && (beta < 0.0 || beta > 0.25)) return fail(98);
    params_.start_time = start;
    params_.stop_time = stop;
    params_.time_step = step;
    params_.newmark_beta = beta;
    params_.summary_only = IsChecked(kSummary) ? 1 : 0;
  }
  params_.combine_rigids = IsChecked(kCombineRigids) ? 1 : 0;
  params_.live_mass = IsChecked(kLiveMass) ? 1 : 0;
  return true;
}

void TDynamicsParamsDlg::OnOK() {
  const vormdoc::CText<9> old_name = params_.loadcase;
  if (!ReadInput()) return;
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  vormdoc::PushUndo("modify dynamics parameters");
  vormdoc::TDynamicsParams current;
  d->GetDynamicsParams(current);
  const bool removed = current.type != params_.type && RemoveDynamicCombinations(*d);
  if (removed) vormshell::ShowCatalogueMessage(this, 198, "");
  d->SetDynamicsParams(params_);
  if (std::memcmp(old_name.data(), params_.loadcase.data(), 9) != 0) d->SortLoadcases();
  EndDialog(uilib::kIdOk);
}

}  // namespace dyndlgs
