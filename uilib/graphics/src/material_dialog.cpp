#include "uigraphics/material_dialog.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "grid/sgrid.hpp"
#include "uigraphics/graph_dialogs.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {

namespace {

const DialogTemplate& MaterialTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d{2005, "Material Data", {
        {-1, Kind::Group, "Description"},
        {1310, Kind::Edit, "", 40, 0, 40},
        {-1, Kind::EndGroup},
        {-1, Kind::Group, "Material Code"},
        {1032, Kind::Edit, "", 12, kUpperCase, 14},
        {-1, Kind::EndGroup},
        {-1, Kind::Group, "Units"},
        {1330, Kind::Radio, "Metric", 0, kLabelColumn},
        {1331, Kind::Radio, "Imperial", 0, kLabelColumn},
        {-1, Kind::EndGroup},
        {-1, Kind::Group, "General Data"},
        {1332, Kind::FloatEdit, "Density:"},
        {1334, Kind::FloatEdit, "Base temperature:"},
        {1338, Kind::FloatEdit, "Circ. Poisson:"},
        {3038, Kind::DropList, "Type (ASME III):"},
        {-1, Kind::EndGroup},
        {-1, Kind::NextColumn},
        {-1, Kind::Group, "Tabular Data"},
        {1208, Kind::DropList, "", 0, 0, 36},
        {1265, Kind::Placeholder},
        {3009, Kind::Button, "Graph"},
        {-1, Kind::EndGroup}}};
    for (auto& b : StandardButtons(true)) d.controls.push_back(b);
    return d;
  }();
  return t;
}

const char* const kIsotropicEntries[] = {"Young's Modulus", "Mean Coefficient of Linear Expansion"};
const char* const kLaminateEntries[] = {"Longitudinal Young's Modulus", "Circumferential Young's Modulus",
                                        "Shear Modulus", "Mean Coefficient of Linear Expansion"};
const char* const kAsmeTypes[] = {"Not Applicable",        "1: Carbon Steel",
                                  "2: Low Alloy Steel",    "3: Austenitic",
                                  "4: Ni Cu (wrought)",    "5: Hi Strength Steel Bolting",
                                  "6: Ni-Cr-Mo-Fe Alloys", "7: Grade 9 Titanium"};

struct Units {
  const char* modulus;
  const char* expansion;
  const char* temperature;
  const char* density;
  const char* base;
};
const Units kMetric{"(kN/mm2)", "(\u00b5m/m/\u00b0C)", "(\u00b0C)", "kg/m3):", "\u00b0C):"};
const Units kImperial{"(millions of PSI)", "(\u00b5inch/inch/\u00b0F)", "(\u00b0F)", "lb/ft3):", "\u00b0F):"};

}  // namespace

CMaterialDlg::CMaterialDlg(QWidget* parent, libfiles::CMaterial* material)
    : CBaseDialog(MaterialTemplate(), parent), material_(material), grid_(new SGrid) {
  MapCommand(3009, &CMaterialDlg::OnGraph);
  MapChange(1208, &CMaterialDlg::OnSelChange);
  MapChange(1330, &CMaterialDlg::OnUnits);
  MapChange(1331, &CMaterialDlg::OnUnits);
}

SBaseGrid& CMaterialDlg::GetGrid() { return *grid_; }

bool CMaterialDlg::Metric() const { return IsChecked(1330); }

CMaterialDlg::Table CMaterialDlg::CurrentTable() {
  libfiles::CMaterial& m = *material_;
  const int expansion_index = Isotropic() ? 1 : 3;
  if (table_ == expansion_index) return {m.expansion_temps.data(), m.expansion.data(), 100};
  switch (table_) {
    case 0: return {m.modulus_temps.data(), m.modulus.data(), 30};
    case 1: return {m.circ_modulus_temps.data(), m.circ_modulus.data(), 30};
    case 2: return {m.shear_modulus_temps.data(), m.shear_modulus.data(), 30};
    default: return {nullptr, nullptr, 0};
  }
}

bool CMaterialDlg::OnInitDialog() {
  grid_->SubclassDlgItem(1265, this);
  SetupGrid();
  grid_->SetHeadingTips(false);
  grid_->SetHeadingHeight(35);

  SetText(1310, std::string(material_->description.view()));
  SetText(1032, std::string(material_->code.view()));
  QComboBox* list = Combo(1208);
  if (Isotropic()) {
    for (const char* e : kIsotropicEntries) list->addItem(QString::fromUtf8(e));
    Enable(1338, false);
    Show(1338, false);
  } else {
    for (const char* e : kLaminateEntries) list->addItem(QString::fromUtf8(e));
    FloatEdit(1338)->SetValue(material_->circ_poisson);
  }
  list->setCurrentIndex(0);
  table_ = 0;
  SetChecked(material_->units == 1 ? 1330 : 1331, true);
  UnitsStep();
  LoadTable();
  FloatEdit(1332)->SetValue(material_->density);
  FloatEdit(1334)->SetValue(material_->base_temperature);
  QComboBox* types = Combo(3038);
  for (const char* t : kAsmeTypes) types->addItem(QString::fromUtf8(t));
  types->setCurrentIndex(material_->asme3_type >= 0 && material_->asme3_type < types->count()
                             ? material_->asme3_type
                             : -1);

  if (material_->editable == 0) {
    Edit(1310)->SetReadOnly(true);
    Edit(1032)->SetReadOnly(true);
    FloatEdit(1332)->SetReadOnly(true);
    FloatEdit(1334)->SetReadOnly(true);
    FloatEdit(1338)->SetReadOnly(true);
    grid_->SetReadOnly(true);
    Enable(1330, false);
    Enable(1331, false);
    Enable(3038, false);
    Enable(kIdOk, false);
    Show(kIdOk, false);
    Button(kIdCancel)->setText(QStringLiteral("Close"));
  }
  return true;
}

void CMaterialDlg::UnitsStep() {
  const Units& u = Metric() ? kMetric : kImperial;
  if (QLabel* l = LabelOf(1332)) l->setText(QString::fromUtf8("Density (") + QString::fromUtf8(u.density));
  if (QLabel* l = LabelOf(1334))
    l->setText(QString::fromUtf8("Base temperature (") + QString::fromUtf8(u.base));
  SetHeadings();
}

void CMaterialDlg::SetHeadings() {
  const Units& u = Metric() ? kMetric : kImperial;
  const int expansion_index = Isotropic() ? 1 : 3;
  static const char* const kShort[] = {"L. Young's Mod", "C. Young's Mod", "Shear Mod"};
  std::string name, unit = u.modulus;
  if (table_ == expansion_index) {
    name = "Exp Coeff";
    unit = u.expansion;
  } else if (Isotropic()) {
    name = "Young's Mod";
  } else if (table_ >= 0 && table_ < 3) {
    name = kShort[table_];
  }
  grid_->SetHeadingText(0, Utf8ToWide(std::string("Temperature\n") + u.temperature));
  grid_->SetHeadingText(1, Utf8ToWide(name + "\n" + unit));
  grid_->update();
}

void CMaterialDlg::LoadTable() {
  const Table t = CurrentTable();
  grid_->SetRowCount(t.rows);
  for (int i = 0; i < t.rows; ++i) {
    const double temp = t.temps[i], value = t.values[i];
    grid_->SetCellText(0, i, IsUnset(temp) ? std::string() : DoubleToString(temp), true);
    grid_->SetCellText(1, i, IsUnset(value) ? std::string() : DoubleToString(value), true);
  }
  grid_->update();
}

void CMaterialDlg::StoreTable() {
  const Table t = CurrentTable();
  if (t.rows == 0) return;
  int count = 0;
  GetPointsToFloatArrays(t.temps, t.values, count, t.rows);
  for (int i = count; i < t.rows; ++i) t.temps[i] = t.values[i] = static_cast<float>(UnsetValue);
}

void CMaterialDlg::OnSelChange() {
  StoreTable();
  table_ = Combo(1208)->currentIndex();
  SetHeadings();
  LoadTable();
}

void CMaterialDlg::OnUnits() { UnitsStep(); }

void CMaterialDlg::OnGraph() {
  const Units& u = Metric() ? kMetric : kImperial;
  const int sel = Combo(1208)->currentIndex();
  std::string vertical = "Error";
  if (Isotropic()) {
    if (sel == 0) vertical = std::string("Young's Modulus ") + u.modulus;
    if (sel == 1) vertical = std::string("Mean Coefficient of Linear Expansion ") + u.expansion;
  } else {
    if (sel == 0) vertical = std::string("Longitudinal Young's Modulus ") + u.modulus;
    if (sel == 1) vertical = std::string("Circumferential Young's Modulus") + u.modulus;
    if (sel == 2) vertical = std::string("Shear Modulus ") + u.modulus;
    if (sel == 3) vertical = std::string("Mean Coefficient of Linear Expansion ") + u.expansion;
  }
  graph_data_ = GraphData{};
  GetPoints(graph_data_.points);
  graph_settings_ = std::make_unique<GraphSettings>();
  graph_settings_->title = Utf8ToWide(GetText(1310));
  graph_settings_->vertical_title = Utf8ToWide(vertical);
  graph_settings_->horizontal_title = Utf8ToWide(std::string("Temperature ") + u.temperature);
  if (show_graph_) {
    show_graph_(graph_data_, *graph_settings_);
  } else {
    CGraphDlg dlg(MainWindow(), &graph_data_, graph_settings_.get());
    dlg.DoModal();
  }
}

void CMaterialDlg::OnOK() {
  StoreTable();
  libfiles::CMaterial& m = *material_;
  const std::string description = Trimmed(GetText(1310));
  if (description.empty()) return Refuse(1310, "Material description required.");
  if (description.size() > m.description.capacity())
    return Refuse(1310, "The material description is longer than 40 characters.");
  m.description.assign_field(description);
  const std::string code = Trimmed(GetText(1032));
  if (code.empty()) return Refuse(1032, "Material code required.");
  if (code.size() > m.code.capacity()) return Refuse(1032, "The material code is longer than 12 characters.");
  m.code.assign_field(code);
  m.units = Metric() ? 1 : 0;
  if (!FloatEdit(1332)->GetValue(m.density, false) || m.density <= 0.0)
    return Refuse(1332, "Density required.");
  if (!FloatEdit(1334)->GetValue(m.base_temperature, false) || m.base_temperature <= 0.0)
    return Refuse(1334, "Base temperature required.");
  if (!Isotropic()) {
    double poisson = m.circ_poisson;
    if (!FloatEdit(1338)->GetValue(poisson, false) || poisson <= 0.0)
      return Refuse(1338, "Circumferential Poisson's ratio required.");
    m.circ_poisson = static_cast<float>(poisson);
  }
  m.editable = 1;
  m.asme3_type = Combo(3038)->currentIndex();
  EndDialog(kIdOk);
}

void CMaterialDlg::OnHelp() {
  ShowHelpTopicOf(this, "vorm", "material_screen");
}

int ShowMaterialDialog(QWidget* parent, libfiles::CMaterial& material) {
  CMaterialDlg dlg(parent, &material);
  return dlg.DoModal();
}

}  // namespace uilib
