#include "modeldlgs/input_units_dlg.hpp"

#include <QComboBox>

#include "uiwidgets/one_call.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

using uilib::Kind;

const std::vector<UnitEntry>& UnitTable() {
  static const std::vector<UnitEntry> t{
      {"m", 2},       {"mm", 2},     {"in", 2},      {"N", 1},       {"kg", 1},      {"lb", 1},     {"deg.C", 4},
      {"deg.F", 4},   {"bar", 8},    {"N/mm2", 24},  {"N/m2", 24},   {"kg/mm2", 24}, {"kg/m2", 24}, {"lb/in2", 24},
      {"N/mm", 32},   {"N/m", 32},   {"kg/mm", 32},  {"kg/m", 32},   {"lb/in", 32},  {"N/mm3", 64}, {"N/m3", 64},
      {"kg/mm3", 64}, {"kg/m3", 64}, {"lb/in3", 64}, {"Nm", 128},    {"Nmm", 128},   {"kgm", 128},  {"kgmm", 128},
      {"lbin", 128},  {"mm/N", 256}, {"m/N", 256},   {"mm/kg", 256}, {"m/kg", 256},  {"in/lb", 256}};
  return t;
}

const std::vector<unsigned>& UnitListMasks() {
  static const std::vector<unsigned> m{4, 256, 2, 2, 2, 1, 16, 16, 2, 1, 32, 2, 8, 64, 1, 128, 2, 2};
  return m;
}

const std::vector<std::string>& UnitQuantityNames() {
  static const std::vector<std::string> n{
      "Temperature",         "Special Flexibility", "Projection Length",  "Bend radius",
      "Diameter / Thickness", "Weight",             "Young's Modulus",    "Allowable Stress",
      "Anchor Displacement", "Point Force",         "Support Stiffness",  "Support Displacement",
      "Pressure",            "Density",             "Time History Force", "Time History Moment",
      "Raft Movement",       "Response Spectra"};
  return n;
}

std::vector<std::string> UnitsForMask(unsigned mask) {
  std::vector<std::string> out;
  for (const UnitEntry& u : UnitTable())
    if (u.mask & mask) out.emplace_back(u.text);
  return out;
}

editops::InputUnitSlots UnitSet(bool metric) {
  editops::InputUnitSlots units{};
  for (std::size_t i = 0; i < units.size() && i < UnitListMasks().size(); ++i) {
    // Metric: the units of a new job without saved defaults. Imperial: the last unit of each
    // list, which is the inch, pound and Fahrenheit one of its kind.
    if (metric)
      units[i].assign(editops::kInputUnitDefaults[i].default_text);
    else
      units[i].assign(UnitsForMask(UnitListMasks()[i]).back());
  }
  return units;
}

std::string UnitsChangedNotice(const editops::InputUnitSlots& before, const editops::InputUnitSlots& after) {
  std::string changed;
  for (std::size_t i = 0; i < before.size() && i < UnitQuantityNames().size(); ++i)
    if (before[i].str() != after[i].str()) changed += UnitQuantityNames()[i] + "\n";
  if (changed.empty()) return {};
  return "Units have changed for the following values.\nExisting values will NOT be changed.\n\n" + changed;
}

namespace {

const uilib::DialogTemplate& InputUnitsTemplate() {
  static const uilib::DialogTemplate t = [] {
    static const char* labels[18] = {"Temperature:",          "Special flexibility:", "Projection length:",
                                     "Bend radius:",          "Diameter/thickness:",  "Weight:",
                                     "Young's modulus:",      "Allowable stress:",    "Anchor displacement:",
                                     "Point force:",          "Support spring rate:", "Support displacement:",
                                     "Pressure (gauge):",     "Density:",             "Time history force:",
                                     "Time history moment:",  "Seismic raft movement:", "Response spectra:"};
    uilib::DialogTemplate d{20, "Input Units", {{1497, Kind::MainInstruction, "Model Input Units"}}};
    for (int i = 0; i < 18; ++i) {
      if (i == 9) d.controls.push_back({-1, Kind::NextColumn});
      d.controls.push_back({TInputUnitsDlg::kFirstList + i, Kind::DropList, labels[i]});
    }
    d.controls.push_back({TInputUnitsDlg::kSetAsDefaults, Kind::Button, "&Set As Defaults"});
    d.controls.push_back({TInputUnitsDlg::kMetricSet, Kind::Button, "&Metric"});
    d.controls.push_back({TInputUnitsDlg::kImperialSet, Kind::Button, "&Imperial"});
    for (auto& b : vormshell::WizardPageButtons()) d.controls.push_back(b);
    return d;
  }();
  return t;
}

}  // namespace

TInputUnitsDlg::TInputUnitsDlg(QWidget* parent, bool wizard) : TNewJobDialog(InputUnitsTemplate(), parent, wizard, wizard) {
  SetHelpId(3);
  MapCommand(vormshell::kIdBack, [this] { OnBackPressed(); });
  MapCommand(kSetAsDefaults, [this] { OnSetAsDefaults(); });
  MapCommand(kMetricSet, [this] { SelectUnits(UnitSet(true)); });
  MapCommand(kImperialSet, [this] { SelectUnits(UnitSet(false)); });
}

bool TInputUnitsDlg::OnInitDialog() {
  TNewJobDialog::OnInitDialog();
  for (int i = 0; i < kLists; ++i) {
    QComboBox* box = Combo(kFirstList + i);
    for (const auto& u : UnitsForMask(UnitListMasks()[static_cast<std::size_t>(i)]))
      box->addItem(QString::fromStdString(u));
  }
  vormdoc::TCurrentState s;
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->GetCurrentState(s);
  editops::InputUnitSlots units{};
  for (int i = 0; i < kLists; ++i) units[static_cast<std::size_t>(i)] = s.units[static_cast<std::size_t>(i)];
  SelectUnits(units);
  return true;
}

void TInputUnitsDlg::SelectUnits(const editops::InputUnitSlots& units) {
  for (int i = 0; i < kLists; ++i) {
    QComboBox* box = Combo(kFirstList + i);
    box->setCurrentIndex(box->findText(QString::fromStdString(units[static_cast<std::size_t>(i)].str()),
                                       Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

bool TInputUnitsDlg::ReadUnits(editops::InputUnitSlots& units) const {
  bool all = true;
  for (int i = 0; i < kLists; ++i) {
    QComboBox* box = Combo(kFirstList + i);
    if (box->currentIndex() < 0) all = false;
    units[static_cast<std::size_t>(i)].assign(box->currentIndex() < 0 ? std::string() : box->currentText().toStdString());
  }
  return all;
}

namespace {

void CopyUnits(const editops::InputUnitSlots& from, vormdoc::TCurrentState& s) {
  for (std::size_t i = 0; i < from.size() && i < s.units.size(); ++i) s.units[i] = from[i];
}

}  // namespace

void TInputUnitsDlg::OnBackPressed() {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (d) {
    vormdoc::TCurrentState s;
    d->GetCurrentState(s);
    editops::InputUnitSlots units{};
    ReadUnits(units);
    CopyUnits(units, s);
    d->SetCurrentState(s);
  }
  OnBack();
}

void TInputUnitsDlg::OnSetAsDefaults() {
  editops::InputUnitSlots units{};
  ReadUnits(units);
  editops::SaveInputUnitDefaults(units);
}

void TInputUnitsDlg::OnOK() {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  vormdoc::TCurrentState now, old;
  d->GetCurrentState(now);
  d->GetCurrentState(old);
  editops::InputUnitSlots units{}, before{};
  if (!ReadUnits(units)) {
    vormshell::ShowCatalogueMessage(this, 47, "");
    return;
  }
  for (int i = 0; i < kLists; ++i) before[static_cast<std::size_t>(i)] = old.units[static_cast<std::size_t>(i)];
  CopyUnits(units, now);
  vormdoc::PushUndo("edit input units");
  if (now.value != 0) {
    // The first confirmation of a new job's units: the ambient temperature's default in the
    // chosen unit (a default, not a conversion).
    vormdoc::TAnalysisParams p = d->GetAnalysisParams();
    p.ambient = units[0].str() == "deg.C" ? 20.0 : 70.0;
    d->SetAnalysisParams(p);
    d->SetModified();
  } else if (!IsWizardMode()) {
    const std::string notice = UnitsChangedNotice(before, units);
    if (!notice.empty()) uilib::ShowMessageBox(notice, this, "", "Units have changed");
  }
  now.value = 0;
  d->SetCurrentState(now);
  EndDialog(uilib::kIdOk);
}

}  // namespace modeldlgs
