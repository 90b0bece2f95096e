#include "add_dialogs.hpp"

#include "constant_load.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"
#include "variable_load.hpp"

namespace libedit {

using libfiles::CodeText;
using libfiles::NameText;
using uilib::ControlSpec;
using uilib::Kind;

namespace {

constexpr int kCodeLimit = 15;
constexpr int kNameLimit = 63;

// A dialog of label and box rows over the OK and Cancel buttons.
uilib::DialogTemplate AddTemplate(int id, const char* caption, std::vector<ControlSpec> rows) {
  rows.push_back({-1, Kind::Separator});
  rows.push_back({uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault});
  rows.push_back({uilib::kIdCancel, Kind::DialogButton, "Cancel"});
  return {id, caption, std::move(rows)};
}

const uilib::DialogTemplate kManufacturerTemplate = AddTemplate(167, "New Manufacturer", {
    {-1, Kind::Static, "Manufacturer name:"},
    {CAddManufacDlg::kName, Kind::Edit, "", 0, uilib::kSameRow, 40}});

const uilib::DialogTemplate kTravelCodeTemplate = AddTemplate(172, "NewTotal Travel Code", {
    {-1, Kind::Static, "New total travel code:"},
    {CAddCLSTravelCodeDlg::kCode, Kind::Edit, "", kCodeLimit, uilib::kSameRow, 18},
    {-1, Kind::Static, "Actual travel (mm):"},
    {CAddCLSTravelCodeDlg::kActualTravel, Kind::FloatEdit, "", 0, uilib::kSameRow}});

const uilib::DialogTemplate kCLSSizeCodeTemplate = AddTemplate(173, "New Size Code", {
    {-1, Kind::Static, "New size code:"},
    {CAddCLSSizeCodeDlg::kCode, Kind::Edit, "", kCodeLimit, uilib::kSameRow, 18},
    {CAddCLSSizeCodeDlg::kLabel, Kind::Static, "Maximum load:"},
    {CAddCLSSizeCodeDlg::kMaximumLoad, Kind::FloatEdit, "", 0, uilib::kSameRow}});

const uilib::DialogTemplate kSupportCodeTemplate = AddTemplate(168, "New Support Code", {
    {-1, Kind::Static, "New support code:"},
    {CAddVLSSupportCodeDlg::kCode, Kind::Edit, "", kCodeLimit, uilib::kSameRow, 18},
    {-1, Kind::Static, "Maximum travel (mm):"},
    {CAddVLSSupportCodeDlg::kMaximumTravel, Kind::FloatEdit, "", 0, uilib::kSameRow}});

const uilib::DialogTemplate kVLSSizeCodeTemplate = AddTemplate(170, "New Size Code", {
    {-1, Kind::Static, "New size code:"},
    {CAddVLSSizeCodeDlg::kCode, Kind::Edit, "", kCodeLimit, uilib::kSameRow, 18},
    {801, Kind::Static, "Minimum load (N):"},
    {CAddVLSSizeCodeDlg::kMinimumLoad, Kind::FloatEdit, "", 0, uilib::kSameRow},
    {802, Kind::Static, "Maximum load (N):"},
    {CAddVLSSizeCodeDlg::kMaximumLoad, Kind::FloatEdit, "", 0, uilib::kSameRow}});

// The typed code or name as the catalogue stores it (cut to its field at a character boundary).
std::string StoredCode(const std::string& s) { return CodeText(s).str(); }
std::string StoredName(const std::string& s) { return NameText(s).str(); }

// Reads a text box; an empty one is refused with the library message and gets the focus.
bool ReadText(CLibeditDlg& dlg, int id, int message, std::string& out) {
  out = dlg.GetText(id);
  if (!out.empty()) return true;
  dlg.ShowLibMessage(message);
  dlg.Edit(id)->FocusAndSelect();
  return false;
}

// Reads a number box; an empty one is refused likewise.
bool ReadNumber(CLibeditDlg& dlg, int id, int message, double& out) {
  if (dlg.FloatEdit(id)->GetValue(out, false)) return true;
  dlg.ShowLibMessage(message);
  dlg.FloatEdit(id)->FocusAndSelect();
  return false;
}

// The catalogue dialog that opened the add dialog; without one the add dialog closes and adds
// nothing. With one, its modified flag is set (also when the entry is then refused).
template <class Parent>
Parent* CatalogueOf(CLibeditDlg& dlg) {
  auto* parent = dynamic_cast<Parent*>(dlg.parentWidget());
  if (!parent) {
    dlg.EndDialog(plat::IDOK);
    return nullptr;
  }
  parent->SetModified();
  return parent;
}

// An entry that exists already: its message and the focus to the code box; true when refused.
bool RefuseExisting(CLibeditDlg& dlg, bool exists, int message, int code_box) {
  if (!exists) return false;
  dlg.ShowLibMessage(message);
  dlg.Edit(code_box)->FocusAndSelect();
  return true;
}

}  // namespace

// ---- Manufacturers ----

CAddManufacDlg::CAddManufacDlg(QWidget* parent) : CLibeditDlg(kManufacturerTemplate, parent) {}

bool CAddManufacDlg::OnInitDialog() {
  LimitNameLength();
  return true;
}

void CAddManufacDlg::LimitNameLength() { Edit(kName)->setMaxLength(kNameLimit); }

void CAddManufacDlg::OnOK() {
  if (AddManufacturer()) EndDialog(plat::IDOK);
}

bool CAddCLSManufacDlg::AddManufacturer() {
  std::string typed;
  if (!ReadText(*this, kName, 11, typed)) return false;
  auto* parent = dynamic_cast<CConstantLoadDlg*>(parentWidget());
  if (!parent) return true;
  const std::string name = StoredName(typed);
  if (parent->ManufacturerExists(name)) {
    ShowLibMessage(12);
    return false;
  }
  CConstantLoadDlg::AddManufacturer(parent->UserList(), libfiles::CCLSManufac(name, 1));
  parent->SetModified();
  auto item = parent->InsertItem({name, UserManufacturer, "ROOT", Root, "Error", Root}, parent->RootItem());
  parent->TreeCtrl()->SelectItem(item);
  return true;
}

bool CAddVLSManufacDlg::AddManufacturer() {
  std::string typed;
  if (!ReadText(*this, kName, 11, typed)) return false;
  auto* parent = dynamic_cast<CVariableLoadDlg*>(parentWidget());
  if (!parent) return true;
  const std::string name = StoredName(typed);
  if (parent->ManufacturerExists(name)) {
    ShowLibMessage(12);
    return false;
  }
  CVariableLoadDlg::AddManufacturer(parent->UserList(), libfiles::CVLSManufac(name, 1));
  parent->SetModified();
  auto* tree = parent->Tree(CVariableLoadDlg::kManufacturerTree);
  tree->SelectItem(tree->InsertItem(name, 3, 4, nullptr, 1));
  return true;
}

// ---- Constant-load codes ----

CAddCLSTravelCodeDlg::CAddCLSTravelCodeDlg(QWidget* parent) : CLibeditDlg(kTravelCodeTemplate, parent) {}

void CAddCLSTravelCodeDlg::OnOK() {
  std::string typed;
  double travel = libfiles::UnsetValue;
  if (!ReadText(*this, kCode, 5, typed) || !ReadNumber(*this, kActualTravel, 6, travel)) return;
  auto* parent = CatalogueOf<CConstantLoadDlg>(*this);
  CLSTreeItem place;
  if (!parent) return;
  if (!parent->SelectedRecord(place)) return EndDialog(plat::IDOK);
  const std::string code = StoredCode(typed);
  const std::string& manufacturer = place.name;
  if (RefuseExisting(*this, parent->TravelCodeExists(manufacturer, code), 7, kCode)) return;
  CConstantLoadDlg::AddTravelCode(parent->UserList(), manufacturer, libfiles::CCLSTravelCode(code, 1, travel));
  auto* tree = parent->TreeCtrl();
  auto item = parent->InsertItem({code, UserTravelCode, manufacturer, place.kind, place.parent_name, place.parent_kind},
                                 tree->GetSelectedItem());
  tree->SelectItem(item);
  EndDialog(plat::IDOK);
}

CAddCLSSizeCodeDlg::CAddCLSSizeCodeDlg(QWidget* parent) : CLibeditDlg(kCLSSizeCodeTemplate, parent) {}

bool CAddCLSSizeCodeDlg::OnInitDialog() {
  SetText(kLabel, std::string("Maximum load ") + "(N):");
  return true;
}

void CAddCLSSizeCodeDlg::OnOK() {
  std::string typed;
  double load = libfiles::UnsetValue;
  if (!ReadText(*this, kCode, 1, typed) || !ReadNumber(*this, kMaximumLoad, 2, load)) return;
  auto* parent = CatalogueOf<CConstantLoadDlg>(*this);
  CLSTreeItem place;
  if (!parent) return;
  if (!parent->SelectedRecord(place)) return EndDialog(plat::IDOK);
  const std::string code = StoredCode(typed);
  const std::string& travel = place.name;
  const std::string& manufacturer = place.parent_name;
  if (RefuseExisting(*this, parent->SizeCodeExists(manufacturer, travel, code), 4, kCode)) return;
  CConstantLoadDlg::AddSizeCode(parent->UserList(), manufacturer, travel, libfiles::CCLSSizeCode(code, 1, load));
  auto* tree = parent->TreeCtrl();
  auto item = parent->InsertItem({code, UserSizeCode, travel, place.kind, manufacturer, place.parent_kind},
                                 tree->GetSelectedItem());
  tree->SelectItem(item);
  EndDialog(plat::IDOK);
}

// ---- Variable-load codes ----

CAddVLSSupportCodeDlg::CAddVLSSupportCodeDlg(QWidget* parent) : CLibeditDlg(kSupportCodeTemplate, parent) {}

void CAddVLSSupportCodeDlg::OnOK() {
  std::string typed;
  double travel = libfiles::UnsetValue;
  if (!ReadText(*this, kCode, 8, typed) || !ReadNumber(*this, kMaximumTravel, 9, travel)) return;
  auto* parent = CatalogueOf<CVariableLoadDlg>(*this);
  if (!parent) return;
  const std::string manufacturer = parent->SelectedManufacturer();
  const std::string code = StoredCode(typed);
  if (RefuseExisting(*this, parent->SupportCodeExists(manufacturer, code), 10, kCode)) return;
  CVariableLoadDlg::AddSupportCode(parent->UserList(), manufacturer, libfiles::CVLSSupportCode(code, 1, travel));
  auto* tree = parent->Tree(CVariableLoadDlg::kSupportCodeTree);
  tree->SelectItem(tree->InsertItem(code, 7, 8, nullptr, 1));
  EndDialog(plat::IDOK);
}

CAddVLSSizeCodeDlg::CAddVLSSizeCodeDlg(QWidget* parent) : CLibeditDlg(kVLSSizeCodeTemplate, parent) {}

void CAddVLSSizeCodeDlg::OnOK() {
  std::string typed;
  double min_load = libfiles::UnsetValue, max_load = libfiles::UnsetValue;
  if (!ReadText(*this, kCode, 1, typed) || !ReadNumber(*this, kMinimumLoad, 3, min_load) ||
      !ReadNumber(*this, kMaximumLoad, 2, max_load)) {
    return;
  }
  auto* parent = CatalogueOf<CVariableLoadDlg>(*this);
  if (!parent) return;
  const std::string manufacturer = parent->SelectedManufacturer();
  const std::string code = StoredCode(typed);
  if (RefuseExisting(*this, parent->SizeCodeExists(manufacturer, code), 4, kCode)) return;
  CVariableLoadDlg::AddSizeCode(parent->UserList(), manufacturer,
                                libfiles::CVLSSizeCode(code, 1, min_load, max_load));
  auto* tree = parent->Tree(CVariableLoadDlg::kSizeCodeTree);
  tree->SelectItem(tree->InsertItem(code, 11, 12, nullptr, 1));
  EndDialog(plat::IDOK);
}

}  // namespace libedit
