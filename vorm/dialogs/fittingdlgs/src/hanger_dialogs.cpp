#include "fittingdlgs/hanger_dialogs.hpp"

#include <QComboBox>
#include <QListWidget>
#include <cstdio>

#include "editops/editops.hpp"
#include "vormrules/hanger_rules.hpp"
#include "vormrules/vls_catalogue.hpp"
#include "libfiles/common.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormbase/message_catalogue.hpp"
#include "dialog_helpers.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::TSelectionPoint;

namespace {

constexpr const char* kSection = "Selection Points";

const uilib::DialogTemplate& SelectionPointTemplate() {
  using D = TSelectionPointDlg;
  static const uilib::DialogTemplate t{23, "Automatic Hanger Selection Point", {
      {1535, Kind::GroupHeader, "Rigid supports"},
      {D::kRigids, Kind::CheckBox, "Allowed"},
      {D::kLimit, Kind::FloatEdit, "Deflection limit:"},
      {1536, Kind::GroupHeader, "Spring supports"},
      {D::kSprings, Kind::CheckBox, "Allowed"},
      {D::kSpringMan, Kind::DropList, "Manufacturer:"},
      {D::kVariation, Kind::FloatEdit, "Max load variation (%):"},
      {808, Kind::Static, "Multiple springs:"},
      {D::kMultAllowed, Kind::Radio, "Allowed", 0, uilib::kSameRow},
      {D::kMultNotAllowed, Kind::Radio, "Not Allowed", 0, uilib::kSameRow},
      {D::kMultForce, Kind::Radio, "Force", 0, uilib::kSameRow},
      {D::kMaximum, Kind::IntEdit, "Maximum:"},
      {D::kNumber, Kind::IntEdit, "Number:"},
      {1537, Kind::GroupHeader, "Constant effort supports"},
      {D::kConstantMan, Kind::DropList, "Manufacturer:"},
      {D::kSetDefault, Kind::Button, "Set as &default"},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

// "%lf" of a registry text; the field keeps its value when the text is no number.
void ReadNumber(const std::string& text, double& field) {
  double v = 0;
  if (std::sscanf(text.c_str(), "%lf", &v) == 1) field = v;
}

std::string WriteNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lf", v);
  return buf;
}

// The settings keep the deflection limit in millimetres, the unit of the hanger programs; the
// dialog and the job hold it in the job's projection length unit.
double MillimetresToJobLength() {
  return vormdoc::UnitFactor("mm", editops::GetUnitText(vormshell::kProjectionLength));
}

std::string ComboText39(QComboBox* combo) {
  std::string s = combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
  return s.substr(0, 39);
}

}  // namespace

// ---- TSelectionPointDlg

TSelectionPointDlg::TSelectionPointDlg(QWidget* parent) : TErrDialog(SelectionPointTemplate(), parent) {
  MapChange(kRigids, &TSelectionPointDlg::OnRigidAllowed);
  MapChange(kSprings, &TSelectionPointDlg::OnSpringsAllowed);
  MapChange(kMultAllowed, &TSelectionPointDlg::OnMultiples);
  MapChange(kMultNotAllowed, &TSelectionPointDlg::OnMultiples);
  MapChange(kMultForce, &TSelectionPointDlg::OnMultiples);
  MapCommand(kSetDefault, &TSelectionPointDlg::OnSetAsDefault);
}

TSelectionPoint TSelectionPointDlg::LoadDefaults() {
  vormdoc::CVormReg reg(kSection);
  TSelectionPoint s;
  s.rigid_allowed = reg.GetInt("RigidsAllowed", 1) == 1 ? 1 : 0;
  ReadNumber(reg.GetString("RigidLimit", "3.0").substr(0, 40), s.deflection_limit);
  if (!libfiles::IsUnset(s.deflection_limit)) s.deflection_limit *= MillimetresToJobLength();
  s.spring_allowed = reg.GetInt("SpringsAllowed", 1) == 1 ? 1 : 0;
  ReadNumber(reg.GetString("VariationLimit", "25.0").substr(0, 40), s.load_variation);
  s.spring_manufacturer = reg.GetString("SpringMan", "STANDARD SUPPORTS").substr(0, 39);
  s.multiple_springs = reg.GetInt("Multiples", 1);
  s.maximum_number = s.forced_number = 0;
  if (s.multiple_springs == 1) s.maximum_number = reg.GetInt("NumSprings", 2);
  if (s.multiple_springs == 2) s.forced_number = reg.GetInt("NumSprings", 2);
  s.constant_manufacturer = reg.GetString("ConstantMan", "STANDARD SUPPORTS").substr(0, 39);
  return s;
}

void TSelectionPointDlg::SaveDefaults(const TSelectionPoint& s) {
  vormdoc::CVormReg reg(kSection);
  reg.SetInt("RigidsAllowed", s.rigid_allowed ? 1 : 0);
  reg.SetInt("SpringsAllowed", s.spring_allowed ? 1 : 0);
  reg.SetString("RigidLimit", WriteNumber(libfiles::IsUnset(s.deflection_limit)
                                              ? s.deflection_limit
                                              : s.deflection_limit / MillimetresToJobLength()));
  reg.SetString("VariationLimit", WriteNumber(s.load_variation));
  reg.SetString("SpringMan", s.spring_manufacturer.str());
  reg.SetString("ConstantMan", s.constant_manufacturer.str());
  reg.SetInt("Multiples", s.multiple_springs);
  reg.SetInt("NumSprings", s.multiple_springs == 1 ? s.maximum_number : s.multiple_springs == 2 ? s.forced_number : 0);
}

bool TSelectionPointDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  AppendUnitsToLabel(kLimit, vormshell::kProjectionLength);
  std::vector<std::string> names;
  GetManufacturerNames(names);
  for (int id : {kSpringMan, kConstantMan}) {
    QComboBox* c = Combo(id);
    for (const std::string& n : names) c->addItem(QString::fromStdString(n));
    c->model()->sort(0);
    c->setCurrentIndex(-1);
  }
  TSelectionPoint s;
  bool found = false;
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  if (doc) {
    const int label = doc->FindLabelAtPoint(editops::GetCurrentPoint());
    vormdoc::TBranchEndLabel l;
    found = label != -1 && doc->GetLabel(label, l) && doc->GetSelectionPoint(l.selection_point, s);
  }
  if (!found) s = LoadDefaults();
  if (s.rigid_allowed) {
    SetChecked(kRigids, true);
    // The default, kept in millimetres, is shown to three significant digits in the job's unit
    // (3 mm as 0.118 in); the field, left as shown, keeps the value whole.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3g", s.deflection_limit);
    if (found || libfiles::IsUnset(s.deflection_limit))
      FloatEdit(kLimit)->SetValue(s.deflection_limit);
    else
      SetText(kLimit, shown);
    limit_given_ = s.deflection_limit;
    limit_shown_ = GetText(kLimit);
  }
  OnRigidAllowed();
  if (s.spring_allowed) {
    SetChecked(kSprings, true);
    FloatEdit(kVariation)->SetValue(s.load_variation);
    SelectTrimmed(Combo(kSpringMan), s.spring_manufacturer.str());
  }
  if (s.multiple_springs == 0) SetChecked(kMultNotAllowed, true);
  else if (s.multiple_springs == 1) SetChecked(kMultAllowed, true), uilib::SetWindowInt(IntEdit(kMaximum), s.maximum_number, true);
  else if (s.multiple_springs == 2) SetChecked(kMultForce, true), uilib::SetWindowInt(IntEdit(kNumber), s.forced_number, true);
  OnSpringsAllowed();
  SelectTrimmed(Combo(kConstantMan), s.constant_manufacturer.str());
  return true;
}

void TSelectionPointDlg::OnRigidAllowed() {
  const bool on = IsChecked(kRigids);
  Show(kLimit, on);
  Enable(kLimit, on);
}

void TSelectionPointDlg::OnSpringsAllowed() {
  const bool on = IsChecked(kSprings);
  for (int id : {kVariation, kSpringMan, 808, kMultAllowed, kMultNotAllowed, kMultForce}) {
    Show(id, on);
    Enable(id, on);
  }
  if (on) {
    OnMultiples();
  } else {
    for (int id : {kMaximum, kNumber}) Show(id, false), Enable(id, false);
  }
}

void TSelectionPointDlg::OnMultiples() {
  const bool allowed = IsChecked(kMultAllowed), force = IsChecked(kMultForce);
  Show(kMaximum, allowed);
  Enable(kMaximum, allowed);
  Show(kNumber, force);
  Enable(kNumber, force);
}

bool TSelectionPointDlg::Gather(TSelectionPoint& s) {
  s = TSelectionPoint();
  bool shown = false;
  s.rigid_allowed = IsChecked(kRigids) ? 1 : 0;
  if (s.rigid_allowed && !FloatEdit(kLimit)->GetValue(s.deflection_limit, false) && GetText(kLimit).empty()) {
    vormshell::ShowCatalogueMessage(this, 108, "");
    shown = true;
  }
  if (s.rigid_allowed && !limit_shown_.empty() && GetText(kLimit) == limit_shown_) s.deflection_limit = limit_given_;
  if (s.rigid_allowed && !CheckNumberRange(s.deflection_limit, kLimit, vormshell::NumberRange::kNotNegative))
    return false;
  s.spring_allowed = IsChecked(kSprings) ? 1 : 0;
  if (s.spring_allowed) {
    s.spring_manufacturer = ComboText39(Combo(kSpringMan));
    if (s.spring_manufacturer.str().empty()) {
      vormshell::ShowCatalogueMessage(this, 109, "");
      return false;
    }
    if (!FloatEdit(kVariation)->GetValue(s.load_variation, false) && GetText(kVariation).empty()) {
      vormshell::ShowCatalogueMessage(this, 110, "");
      return false;
    }
    if (IsChecked(kMultNotAllowed)) {
      s.multiple_springs = 0;
    } else if (IsChecked(kMultAllowed)) {
      s.multiple_springs = 1;
      int n = 0;
      if (!IntEdit(kMaximum)->GetInt(n)) {
        vormshell::ShowCatalogueMessage(this, 111, "");
        shown = true;
      } else {
        s.maximum_number = n;
      }
    } else if (IsChecked(kMultForce)) {
      s.multiple_springs = 2;
      int n = 0;
      if (!IntEdit(kNumber)->GetInt(n)) {
        vormshell::ShowCatalogueMessage(this, 112, "");
        return false;
      }
      s.forced_number = n;
    }
  }
  if (shown) return false;
  s.constant_manufacturer = ComboText39(Combo(kConstantMan));
  if (s.constant_manufacturer.str().empty()) {
    vormshell::ShowCatalogueMessage(this, 113, "");
    return false;
  }
  return true;
}

void TSelectionPointDlg::OnOK() {
  vormdoc::PushUndo("edit hanger selection point");
  if (editops::GetCurrentLabelName().empty()) {
    modeldlgs::TAddLabelDlg add(this, "SP", 1);
    if (add.DoModal() != uilib::kIdOk) return;
  }
  TSelectionPoint s;
  if (!Gather(s)) return;
  vormdoc::TDoc* doc = editops::CurrentDocument();
  const int label = doc ? doc->FindLabelAtPoint(editops::GetCurrentPoint()) : -1;
  vormdoc::TBranchEndLabel l;
  if (label == -1 || !doc->GetLabel(label, l)) return;
  s.lead = label;
  doc->SetModified();
  l.selection_point = doc->AddSelectionPoint(s);
  doc->SetModified();
  doc->Labels().Set(label, l);
  EndDialog(uilib::kIdOk);
}

void TSelectionPointDlg::OnSetAsDefault() {
  TSelectionPoint s;
  if (Gather(s)) SaveDefaults(s);
}

// ---- CHangerParamsDlg

namespace {

const uilib::DialogTemplate& HangerParamsTemplate() {
  static const uilib::DialogTemplate t{300, "Automatic Hanger Selection Parameters", {
      {-1, Kind::Static, "Loadcase selection:"},
      {CHangerParamsDlg::kGrid, Kind::Placeholder},
      {-1, Kind::Static, "Freed anchors:"},
      {CHangerParamsDlg::kAnchors, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

}  // namespace

CHangerParamsDlg::CHangerParamsDlg(QWidget* parent)
    : TErrDialog(HangerParamsTemplate(), parent), grid_(new vormviews::DefaultingGrid) {
  grid_->setParent(this);
  SetHelpId(61);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [](int, int, int, std::vector<uilib::DropItem>* items) {
                     if (!items) return;
                     for (const std::string& t : HangerRoleTexts()) items->push_back({t, uilib::SysColour::WindowText, 0});
                   });
}

bool CHangerParamsDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  loadcases_ = editops::GetLoadcases();
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  const bool stored = doc && doc->GetHangerLoadcases(block_) != 0;
  if (!stored) {
    block_.roles.fill(0);
    const std::vector<int> roles = ProposeHangerRoles(loadcases_);
    for (std::size_t i = 0; i < roles.size(); ++i) block_.roles[i] = roles[i];
  }
  SetupGrid();
  FillAnchors();
  for (int r = 0; r < grid_->GetRowCount() && r < vormdoc::kMaxLoadcases; ++r)
    grid_->SetCellText(0, r, HangerRoleText(block_.roles[static_cast<std::size_t>(r)]), false);
  return true;
}

void CHangerParamsDlg::SetupGrid() {
  std::vector<std::string> names;
  for (const auto& lc : loadcases_) names.push_back(lc.name.str());
  std::vector<uilib::ColumnDescription> columns(2);
  columns[1].heading = uilib::Utf8ToWide("Status");
  columns[1].drop_down = 1;
  columns[1].kind = uilib::kChoiceOnly;
  columns[1].width = 90;
  columns[1].left_aligned = 1;
  grid_->Setup(1, static_cast<int>(names.size()), 80, 20, names, columns);
  grid_->FitWindow();
}

void CHangerParamsDlg::FillAnchors() {
  QListWidget* list = List(kAnchors);
  list->setSortingEnabled(true);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  for (int i = 0; i < doc->Labels().Count(); ++i) {
    vormdoc::TBranchEndLabel l;
    if (!doc->GetLabel(i, l) || l.nozzle == -1) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(l.name.str()), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(l.freed_anchor != 0 ? Qt::Checked : Qt::Unchecked);
  }
}

void CHangerParamsDlg::OnOK() {
  grid_->CommitEdit();
  vormdoc::PushUndo("edit hanger selection parameters");
  vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  QListWidget* list = List(kAnchors);
  for (int i = 0; i < list->count(); ++i) {
    const int label = doc->FindLabel(list->item(i)->text().toStdString());
    vormdoc::TBranchEndLabel l;
    if (label == -1 || !doc->GetLabel(label, l)) continue;
    l.freed_anchor = list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    doc->SetModified();
    doc->Labels().Set(label, l);
  }
  for (int r = 0; r < grid_->GetRowCount() && r < vormdoc::kMaxLoadcases; ++r)
    block_.roles[static_cast<std::size_t>(r)] = HangerRoleFromText(grid_->GetCellText(0, r));
  doc->SetHangerLoadcaseRoles(block_);
  EndDialog(uilib::kIdOk);
}

bool RunHangerParameters(QWidget* parent) {
  CHangerParamsDlg dlg(parent);
  return dlg.DoModal() == uilib::kIdOk;
}

bool RunSelectionPoint(QWidget* frame) {
  TSelectionPointDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace fittingdlgs
