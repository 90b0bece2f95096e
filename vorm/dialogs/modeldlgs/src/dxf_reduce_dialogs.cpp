#include "modeldlgs/dxf_reduce_dialogs.hpp"

#include <QApplication>
#include <QPalette>
#include <array>

#include "uiwidgets/controls.hpp"

namespace modeldlgs {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& DxfTemplate() {
  static const uilib::DialogTemplate t{224, "DXF Options", {
      {-1, Kind::Static, "Draw model elements:"},
      {TDXFOptionsDlg::kSupports, Kind::CheckBox, "Supports"},
      {TDXFOptionsDlg::kFittings, Kind::CheckBox, "Fittings and reducers"},
      {-1, Kind::Static, "Include text for:"},
      {301, Kind::CheckBox, "Fitting/reducer codes"},
      {302, Kind::CheckBox, "Local labels"},
      {303, Kind::CheckBox, "Support labels"},
      {304, Kind::CheckBox, "Point force/free end labels"},
      {305, Kind::CheckBox, "Nozzle labels"},
      {306, Kind::CheckBox, "Tee labels"},
      {307, Kind::CheckBox, "Bend codes"},
      {308, Kind::CheckBox, "Stress intensification factors and markers"},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

const uilib::DialogTemplate& ReduceTemplate() {
  static const uilib::DialogTemplate t{277, "Reduce Flexibilities", {
      {-1, Kind::Static,
       "The calculation does not necessarily take into account local stiffening effects such as the proximity of "
       "other nozzles or saddles, or toroids on a dished end.",
       0, uilib::kWrap, 60},
      {-1, Kind::Static,
       "Consequently the calculated flexibilities may be too large and a reduction factor should be applied to "
       "compensate, based on the judgment of the design engineer. If in doubt, make the nozzle rigid.",
       0, uilib::kWrap, 60},
      {TReduceFlexDlg::kWarning, Kind::Static,
       "In this case the nozzle is definitely too close to the stiffeners and a reduction factor MUST be applied if "
       "the nozzle is not made rigid.",
       0, uilib::kWrap, 60},
      {TReduceFlexDlg::kUseCalculated, Kind::Radio, "Use calculated flexibilities", 0, uilib::kLabelColumn},
      {TReduceFlexDlg::kRigid, Kind::Radio, "Make nozzle rigid", 0, uilib::kLabelColumn},
      {TReduceFlexDlg::kReduce, Kind::Radio, "Reduce flexibilities by (%)", 0, uilib::kLabelColumn},
      {TReduceFlexDlg::kPercent, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault}}};
  return t;
}

// The text flags of the record in the order of boxes 301 to 308.
std::array<bool TDXFOptions::*, 8> TextFlags() {
  return {&TDXFOptions::fitting_codes, &TDXFOptions::local_labels, &TDXFOptions::support_labels,
          &TDXFOptions::point_force_labels, &TDXFOptions::nozzle_labels, &TDXFOptions::tee_labels,
          &TDXFOptions::bend_codes, &TDXFOptions::sifs};
}

}  // namespace

// ---- TDXFOptionsDlg

TDXFOptionsDlg::TDXFOptionsDlg(QWidget* parent) : TErrDialog(DxfTemplate(), parent) {}

bool TDXFOptionsDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  const TDXFOptions shown = Frame().display_settings();
  SetChecked(kFittings, shown.fittings);
  SetChecked(kSupports, shown.supports);
  const auto flags = TextFlags();
  for (int i = 0; i < 8; ++i) SetChecked(kFirstText + i, shown.*flags[static_cast<std::size_t>(i)]);
  return true;
}

TDXFOptions TDXFOptionsDlg::OptionsFromBoxes() const {
  // The view's other settings (pan, dots, insulation) go to the export as they are.
  TDXFOptions o = Frame().display_settings();
  o.fittings = IsChecked(kFittings);
  o.supports = IsChecked(kSupports);
  const auto flags = TextFlags();
  for (int i = 0; i < 8; ++i) o.*flags[static_cast<std::size_t>(i)] = IsChecked(kFirstText + i);
  o.label_face_name.clear();
  o.label_size = 90;
  o.label_weight = 400;
  o.label_italics = false;
  return o;
}

void TDXFOptionsDlg::OnOK() {
  Frame().export_view_to_dxf(OptionsFromBoxes());
  EndDialog(uilib::kIdOk);
}

// ---- TReduceFlexDlg

TReduceFlexDlg::TReduceFlexDlg(QWidget* parent, bool reduce, double percent, bool must_reduce)
    : TErrDialog(ReduceTemplate(), parent), reduce_(reduce), percent_(percent), must_reduce_(must_reduce) {
  MapChange(kUseCalculated, &TReduceFlexDlg::OnChoice);
  MapChange(kRigid, &TReduceFlexDlg::OnChoice);
  MapChange(kReduce, &TReduceFlexDlg::OnChoice);
}

bool TReduceFlexDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  if (must_reduce_) {
    auto* warning = Item<QLabel>(kWarning);
    QPalette p = warning->palette();
    p.setColor(QPalette::WindowText, QColor(180, 0, 0));
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    warning->setPalette(p);
    warning->setAutoFillBackground(true);
    Enable(kUseCalculated, false);
  } else {
    Show(kWarning, false);
  }
  if (percent_ <= 0.0) {
    SetChecked(kUseCalculated, true);
  } else {
    SetChecked(kReduce, true);
    FloatEdit(kPercent)->SetValue(percent_);
  }
  OnChoice();
  return true;
}

void TReduceFlexDlg::OnChoice() { Enable(kPercent, IsChecked(kReduce)); }

void TReduceFlexDlg::OnOK() {
  rigid_ = IsChecked(kRigid);
  reduce_ = IsChecked(kReduce);
  if (IsChecked(kUseCalculated)) {
    percent_ = 0.0;
    EndDialog(uilib::kIdOk);
    return;
  }
  if (reduce_) {
    double v = 0.0;
    if (FloatEdit(kPercent)->GetValue(v, false) && v >= 0.0 && v <= 100.0) {
      percent_ = v;
      EndDialog(uilib::kIdOk);
    } else {
      ShowMessage("You have not entered a valid percentage flexibility reduction.");
    }
    return;
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace modeldlgs
