#include "variable_load.hpp"

#include <QCloseEvent>
#include <algorithm>
#include <ostream>

#include "add_dialogs.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit {

using libfiles::CVLSManufac;
using libfiles::CVLSSizeCode;
using libfiles::CVLSSupportCode;
using uilib::CTreeCtrl;
using uilib::Kind;

namespace {

const uilib::DialogTemplate kVariableLoadTemplate{
    1074,
    "Variable Load Support Library",
    {
        {-1, Kind::Static, "Manufacturer:"},
        {CVariableLoadDlg::kManufacturerTree, Kind::TreeView},
        {CVariableLoadDlg::kAddManufacturer, Kind::Button, "Add", 0, uilib::kLabelColumn},
        {CVariableLoadDlg::kDeleteManufacturer, Kind::Button, "Delete", 0, uilib::kInline},
        {-1, Kind::Separator},
        {-1, Kind::Static, "Support code:"},
        {CVariableLoadDlg::kSupportCodeTree, Kind::TreeView},
        {CVariableLoadDlg::kAddSupportCode, Kind::Button, "Add", 0, uilib::kLabelColumn},
        {CVariableLoadDlg::kDeleteSupportCode, Kind::Button, "Delete", 0, uilib::kInline},
        {CVariableLoadDlg::kTravelLabel, Kind::Static, "Maximum travel (mm):"},
        {CVariableLoadDlg::kMaximumTravel, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {CVariableLoadDlg::kApplySupportCode, Kind::Button, "Apply"},
        {CVariableLoadDlg::kResetSupportCode, Kind::Button, "Reset", 0, uilib::kInline},
        {-1, Kind::Separator},
        {-1, Kind::Static, "Size code:"},
        {CVariableLoadDlg::kSizeCodeTree, Kind::TreeView},
        {CVariableLoadDlg::kAddSizeCode, Kind::Button, "Add", 0, uilib::kLabelColumn},
        {CVariableLoadDlg::kDeleteSizeCode, Kind::Button, "Delete", 0, uilib::kInline},
        {CVariableLoadDlg::kMinimumLabel, Kind::Static, "Minimum load (N):"},
        {CVariableLoadDlg::kMinimumLoad, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {CVariableLoadDlg::kMaximumLabel, Kind::Static, "Maximum load (N):"},
        {CVariableLoadDlg::kMaximumLoad, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {CVariableLoadDlg::kApplySizeCode, Kind::Button, "Apply"},
        {CVariableLoadDlg::kResetSizeCode, Kind::Button, "Reset", 0, uilib::kInline},
        {-1, Kind::Separator},
        {uilib::kIdClose, Kind::DialogButton, "Close"},
    },
    {{"&File", {{CVariableLoadDlg::kExit, "&Exit"}}},
     {"&Report", {{CVariableLoadDlg::kReportStandard, "&Standard library..."},
                  {CVariableLoadDlg::kReportUser, "&User library..."}}}}};

// Bitmaps of the image list: 0 to 8 from 168 to 176, 9 to 12 from 153 to 156.
const std::vector<int> kVariableLoadBitmaps{168, 169, 170, 171, 172, 173, 174, 175, 176, 153, 154, 155, 156};

std::string SelectedText(const CTreeCtrl* tree) {
  CTreeCtrl::Item item = tree->GetSelectedItem();
  return item ? tree->GetItemText(item) : std::string();
}

}  // namespace

CVariableLoadDlg::CVariableLoadDlg(QWidget* parent) : CLibeditDlg(kVariableLoadTemplate, parent) {
  for (int id : {kManufacturerTree, kSupportCodeTree, kSizeCodeTree}) {
    Tree(id)->setMinimumWidth(300);
    Tree(id)->setFixedHeight(110);
    Tree(id)->setRootIsDecorated(false);
  }
  MapCommand(kAddManufacturer, &CVariableLoadDlg::OnAddManufacturer);
  MapCommand(kDeleteManufacturer, &CVariableLoadDlg::OnDeleteManufacturer);
  MapCommand(kAddSupportCode, &CVariableLoadDlg::OnAddSupportCode);
  MapCommand(kDeleteSupportCode, &CVariableLoadDlg::OnDeleteSupportCode);
  MapCommand(kApplySupportCode, &CVariableLoadDlg::OnApplySupportCode);
  MapCommand(kResetSupportCode, &CVariableLoadDlg::OnResetSupportCode);
  MapCommand(kAddSizeCode, &CVariableLoadDlg::OnAddSizeCode);
  MapCommand(kDeleteSizeCode, &CVariableLoadDlg::OnDeleteSizeCode);
  MapCommand(kApplySizeCode, &CVariableLoadDlg::OnApplySizeCode);
  MapCommand(kResetSizeCode, &CVariableLoadDlg::OnResetSizeCode);
  MapCommand(uilib::kIdClose, &CVariableLoadDlg::OnExit);
  MapCommand(kExit, &CVariableLoadDlg::OnExit);
  MapCommand(kReportStandard, &CVariableLoadDlg::OnReportStandard);
  MapCommand(kReportUser, &CVariableLoadDlg::OnReportUser);
  MapChange(kMinimumLoad, &CVariableLoadDlg::OnChangeLoad);
  MapChange(kMaximumLoad, &CVariableLoadDlg::OnChangeLoad);
  MapChange(kMaximumTravel, &CVariableLoadDlg::OnChangeTravel);

  Tree(kManufacturerTree)->SetSelChangingHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) {
    return QuerySaveSupportCode() != plat::IDCANCEL && QuerySaveSizeCode() != plat::IDCANCEL;
  });
  Tree(kSupportCodeTree)->SetSelChangingHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) {
    return QuerySaveSupportCode() != plat::IDCANCEL;
  });
  Tree(kSizeCodeTree)->SetSelChangingHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) {
    return QuerySaveSizeCode() != plat::IDCANCEL;
  });
  Tree(kManufacturerTree)->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) { ShowManufacturer(); });
  Tree(kSupportCodeTree)->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) { OnSelChangedSupportCode(); });
  Tree(kSizeCodeTree)->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) { OnSelChangedSizeCode(); });
}

CVariableLoadDlg::~CVariableLoadDlg() { OnDestroy(); }

bool CVariableLoadDlg::OnInitDialog() {
  const std::vector<QPixmap> images = TreeBitmaps(kVariableLoadBitmaps);
  for (int id : {kManufacturerTree, kSupportCodeTree, kSizeCodeTree}) Tree(id)->SetImageList(images);
  LoadLibrary(true);
  LoadLibrary(false);
  FillManufacturerTree();
  // Until a manufacturer is chosen the code groups stay out of view.
  ShowManufacturer();
  return true;
}

void CVariableLoadDlg::LoadLibrary(bool user) {
  (user ? user_ : system_) =
      libfiles::ReadVLSFile(user ? UserLibraryPath(libfiles::kUserVLSFile) : LibraryPath(libfiles::kSystemVLSFile));
}

void CVariableLoadDlg::FillManufacturerTree() {
  List all = system_;
  all.insert(all.end(), user_.begin(), user_.end());
  std::sort(all.begin(), all.end());
  CTreeCtrl* tree = Tree(kManufacturerTree);
  for (const CVLSManufac& m : all) {
    const int user = m.user ? 1 : 0;
    tree->InsertItem(m.name.str(), user ? 3 : 1, user ? 4 : 2, nullptr, user);
  }
}

const CVLSManufac* CVariableLoadDlg::EntryOf(const std::string& name, bool user_item) const {
  // A user item shows the user entry of its name, even when the system catalogue has one too.
  if (user_item) return FirstNamed(user_, name);
  return FirstNamedIn(system_, user_, name);
}

void CVariableLoadDlg::FillSupportCodeTree(const std::string& name, bool user_item) {
  CTreeCtrl* tree = Tree(kSupportCodeTree);
  tree->DeleteAllItems();
  const CVLSManufac* m = EntryOf(name, user_item);
  if (!m) return;
  CVLSManufac::SupportCodes codes;
  m->GetSupportCodes(codes);
  for (const CVLSSupportCode& s : codes) {
    const int user = s.user ? 1 : 0;
    tree->InsertItem(s.code.str(), user ? 7 : 5, user ? 8 : 6, nullptr, user);
  }
}

void CVariableLoadDlg::FillSizeCodeTree(const std::string& name, bool user_item) {
  CTreeCtrl* tree = Tree(kSizeCodeTree);
  tree->DeleteAllItems();
  const CVLSManufac* m = EntryOf(name, user_item);
  if (!m) return;
  CVLSManufac::SizeCodes codes;
  m->GetSizeCodes(codes);
  for (const CVLSSizeCode& s : codes) {
    const int user = s.user ? 1 : 0;
    tree->InsertItem(s.code.str(), user ? 11 : 9, user ? 12 : 10, nullptr, user);
  }
}

std::string CVariableLoadDlg::SelectedManufacturer() const { return SelectedText(Tree(kManufacturerTree)); }

bool CVariableLoadDlg::IsUserManufacturer() const {
  const CTreeCtrl* tree = Tree(kManufacturerTree);
  return tree->GetItemData(tree->GetSelectedItem()).toInt() == 1;
}

void CVariableLoadDlg::ShowManufacturer() {
  if (Tree(kManufacturerTree)->GetSelectedItem()) {
    const bool user = IsUserManufacturer();
    const std::string name = SelectedManufacturer();
    Enable(kDeleteManufacturer, user);
    FillSupportCodeTree(name, user);
    Enable(kAddSupportCode, user);
    Enable(kDeleteSupportCode, false);
    Enable(kApplySupportCode, false);
    Enable(kResetSupportCode, false);
    ShowSupportCodeGroup(true);
    FillSizeCodeTree(name, user);
    Enable(kAddSizeCode, user);
    Enable(kDeleteSizeCode, false);
    Enable(kApplySizeCode, false);
    Enable(kResetSizeCode, false);
    ShowSizeCodeGroup(true);
  } else {
    Enable(kAddManufacturer, true);
    Enable(kDeleteManufacturer, false);
    ShowSupportCodeGroup(false);
    ShowSizeCodeGroup(false);
  }
  size_changed_ = false;
}

void CVariableLoadDlg::ShowSupportCodeGroup(bool show) {
  for (int id : {kAddSupportCode, kDeleteSupportCode, kSupportCodeTree}) Show(id, show);
  if (!Tree(kSupportCodeTree)->GetSelectedItem()) show = false;
  for (int id : {kTravelLabel, kMaximumTravel, kApplySupportCode, kResetSupportCode}) Show(id, show);
}

void CVariableLoadDlg::ShowSizeCodeGroup(bool show) {
  for (int id : {kAddSizeCode, kDeleteSizeCode, kSizeCodeTree}) Show(id, show);
  if (!Tree(kSizeCodeTree)->GetSelectedItem()) show = false;
  for (int id : {kMinimumLabel, kMaximumLabel, kMinimumLoad, kMaximumLoad, kApplySizeCode, kResetSizeCode}) {
    Show(id, show);
  }
}

void CVariableLoadDlg::ShowSizeCode(const std::string& manufacturer, const std::string& code, bool user_item) {
  const CVLSManufac* m = EntryOf(manufacturer, user_item);
  CVLSSizeCode s;
  if (!m || !m->GetSizeCode(code, s)) return;
  FloatEdit(kMaximumLoad)->SetValue(s.max_load);
  FloatEdit(kMinimumLoad)->SetValue(s.min_load);
}

void CVariableLoadDlg::ShowSupportCode(const std::string& manufacturer, const std::string& code, bool user_item) {
  const CVLSManufac* m = EntryOf(manufacturer, user_item);
  CVLSSupportCode s;
  if (!m || !m->GetSupportCode(code, s)) return;
  FloatEdit(kMaximumTravel)->SetValue(s.max_travel);
}

void CVariableLoadDlg::OnSelChangedSizeCode() {
  if (!Tree(kManufacturerTree)->GetSelectedItem() || !Tree(kSizeCodeTree)->GetSelectedItem()) return;
  const bool user = IsUserManufacturer();
  ShowSizeCode(SelectedManufacturer(), SelectedText(Tree(kSizeCodeTree)), user);
  size_changed_ = false;
  Enable(kDeleteSizeCode, user);
  Enable(kMinimumLoad, user);
  Enable(kMaximumLoad, user);
  Enable(kApplySizeCode, false);
  Enable(kResetSizeCode, false);
  ShowSizeCodeGroup(true);
}

void CVariableLoadDlg::OnSelChangedSupportCode() {
  if (!Tree(kManufacturerTree)->GetSelectedItem() || !Tree(kSupportCodeTree)->GetSelectedItem()) return;
  const bool user = IsUserManufacturer();
  ShowSupportCode(SelectedManufacturer(), SelectedText(Tree(kSupportCodeTree)), user);
  ShowSupportCodeGroup(true);
  Enable(kDeleteSupportCode, user);
  Enable(kMaximumTravel, user);
  Enable(kApplySupportCode, false);
  Enable(kResetSupportCode, false);
  support_changed_ = false;
}

void CVariableLoadDlg::OnChangeLoad() {
  Enable(kApplySizeCode, true);
  Enable(kResetSizeCode, true);
  size_changed_ = true;
}

void CVariableLoadDlg::OnChangeTravel() {
  Enable(kApplySupportCode, true);
  Enable(kResetSupportCode, true);
  support_changed_ = true;
}

int CVariableLoadDlg::QuerySaveSizeCode() {
  if (!Tree(kSizeCodeTree)->GetSelectedItem() || !size_changed_) return plat::IDYES;
  const int answer = plat::Ui().MessageBox(
      this, "Data for size code " + SelectedText(Tree(kSizeCodeTree)) + " has changed. Save Changes?", kAppTitle,
      plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (answer == plat::IDYES) OnApplySizeCode();
  else if (answer == plat::IDNO) OnResetSizeCode();
  return answer;
}

int CVariableLoadDlg::QuerySaveSupportCode() {
  if (!Tree(kSupportCodeTree)->GetSelectedItem() || !support_changed_) return plat::IDYES;
  const int answer = plat::Ui().MessageBox(
      this, "Data for support code " + SelectedText(Tree(kSupportCodeTree)) + " has changed. Save changes?",
      kAppTitle, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (answer == plat::IDYES) OnApplySupportCode();
  else if (answer == plat::IDNO) OnResetSupportCode();
  return answer;
}

void CVariableLoadDlg::OnApplySizeCode() {
  if (!UnlockSystemLibrary()) return;
  if (!Tree(kManufacturerTree)->GetSelectedItem() || !Tree(kSizeCodeTree)->GetSelectedItem()) return;
  const std::string manufacturer = SelectedManufacturer();
  const std::string code = SelectedText(Tree(kSizeCodeTree));
  CVLSManufac* m = FirstNamed(user_, manufacturer);
  CVLSSizeCode s;
  if (!m || !m->GetSizeCode(code, s)) {
    plat::Ui().MessageBox(this, "Unable to read size code data for " + manufacturer + "\\" + code, "Error",
                          plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  double min_load = libfiles::UnsetValue, max_load = libfiles::UnsetValue;
  if (!FloatEdit(kMinimumLoad)->GetValue(min_load, false)) {
    ShowLibMessage(3);
    FloatEdit(kMinimumLoad)->FocusAndSelect();
    return;
  }
  if (!FloatEdit(kMaximumLoad)->GetValue(max_load, false)) {
    ShowLibMessage(2);
    FloatEdit(kMaximumLoad)->FocusAndSelect();
    return;
  }
  if (min_load != libfiles::UnsetValue) s.min_load = min_load;
  if (max_load != libfiles::UnsetValue) s.max_load = max_load;
  m->AddSizeCode(s);
  ShowSizeCode(manufacturer, code, true);
  Enable(kApplySizeCode, false);
  Enable(kResetSizeCode, false);
  modified_ = true;
  size_changed_ = false;
}

void CVariableLoadDlg::OnApplySupportCode() {
  if (!UnlockSystemLibrary()) return;
  if (!Tree(kManufacturerTree)->GetSelectedItem() || !Tree(kSupportCodeTree)->GetSelectedItem()) return;
  const std::string manufacturer = SelectedManufacturer();
  const std::string code = SelectedText(Tree(kSupportCodeTree));
  CVLSManufac* m = FirstNamed(user_, manufacturer);
  CVLSSupportCode s;
  if (!m || !m->GetSupportCode(code, s)) {
    plat::Ui().MessageBox(this, "Unable to read support code data for " + manufacturer + "\\" + code, "Error",
                          plat::MB_OK);
    return;
  }
  double travel = libfiles::UnsetValue;
  if (!FloatEdit(kMaximumTravel)->GetValue(travel, false)) {
    ShowLibMessage(9);
    FloatEdit(kMaximumTravel)->FocusAndSelect();
    return;
  }
  if (travel != libfiles::UnsetValue) s.max_travel = travel;
  m->AddSupportCode(s);
  ShowSupportCode(manufacturer, code, true);
  Enable(kApplySupportCode, false);
  Enable(kResetSupportCode, false);
  support_changed_ = false;
  modified_ = true;
}

void CVariableLoadDlg::OnResetSizeCode() {
  if (!Tree(kManufacturerTree)->GetSelectedItem() || !Tree(kSizeCodeTree)->GetSelectedItem()) return;
  ShowSizeCode(SelectedManufacturer(), SelectedText(Tree(kSizeCodeTree)), IsUserManufacturer());
  Enable(kApplySizeCode, false);
  Enable(kResetSizeCode, false);
  size_changed_ = false;
}

void CVariableLoadDlg::OnResetSupportCode() {
  if (!Tree(kManufacturerTree)->GetSelectedItem() || !Tree(kSupportCodeTree)->GetSelectedItem()) return;
  ShowSupportCode(SelectedManufacturer(), SelectedText(Tree(kSupportCodeTree)), IsUserManufacturer());
  Enable(kApplySupportCode, false);
  Enable(kResetSupportCode, false);
  support_changed_ = false;
}

void CVariableLoadDlg::OnAddManufacturer() {
  if (!UnlockSystemLibrary()) return;
  CAddVLSManufacDlg dlg(this);
  dlg.DoModal();
}

void CVariableLoadDlg::OnAddSupportCode() {
  if (!UnlockSystemLibrary()) return;
  CAddVLSSupportCodeDlg dlg(this);
  dlg.DoModal();
}

void CVariableLoadDlg::OnAddSizeCode() {
  if (!UnlockSystemLibrary()) return;
  CAddVLSSizeCodeDlg dlg(this);
  dlg.DoModal();
}

void CVariableLoadDlg::OnDeleteManufacturer() {
  CTreeCtrl* tree = Tree(kManufacturerTree);
  CTreeCtrl::Item item = tree->GetSelectedItem();
  if (!item || !UnlockSystemLibrary()) return;
  const std::string name = tree->GetItemText(item);
  if (plat::Ui().MessageBox(this, "This will delete all data for \"" + name + "\".\nContinue?", "WARNING",
                            plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
    return;
  }
  const CVLSManufac* m = FirstNamed(user_, name);
  if (!m) return;
  const auto at = m - user_.data();
  tree->DeleteItem(item);
  user_.erase(user_.begin() + at);
  modified_ = true;
}

void CVariableLoadDlg::OnDeleteSizeCode() {
  CTreeCtrl* codes = Tree(kSizeCodeTree);
  CTreeCtrl::Item item = codes->GetSelectedItem();
  if (!item || !Tree(kManufacturerTree)->GetSelectedItem() || !UnlockSystemLibrary()) return;
  const std::string code = codes->GetItemText(item);
  if (plat::Ui().MessageBox(this, "Delete size code \"" + code + "\"?", "WARNING",
                            plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
    return;
  }
  CVLSManufac* m = FirstNamed(user_, SelectedManufacturer());
  if (!m) return;
  codes->DeleteItem(item);
  m->RemoveSizeCode(code);
  const bool selected = codes->GetSelectedItem() != nullptr;
  Enable(kDeleteSizeCode, selected);
  modified_ = true;
  if (!selected) {
    for (int id : {kMinimumLabel, kMaximumLabel, kMinimumLoad, kMaximumLoad, kApplySizeCode, kResetSizeCode}) {
      Show(id, false);
    }
  }
}

void CVariableLoadDlg::OnDeleteSupportCode() {
  CTreeCtrl* codes = Tree(kSupportCodeTree);
  CTreeCtrl::Item item = codes->GetSelectedItem();
  if (!item || !Tree(kManufacturerTree)->GetSelectedItem() || !UnlockSystemLibrary()) return;
  const std::string code = codes->GetItemText(item);
  if (plat::Ui().MessageBox(this, "Delete support code \"" + code + "\"", "WARNING",
                            plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
    return;
  }
  CVLSManufac* m = FirstNamed(user_, SelectedManufacturer());
  if (!m) return;
  const bool was_enabled = Control(kDeleteSupportCode)->isEnabled();
  codes->DeleteItem(item);
  m->RemoveSupportCode(code);
  const bool selected = codes->GetSelectedItem() != nullptr;
  Enable(kDeleteSupportCode, was_enabled && selected);
  modified_ = true;
  if (!selected) {
    for (int id : {kTravelLabel, kMaximumTravel, kApplySupportCode, kResetSupportCode}) Show(id, false);
  }
}

void CVariableLoadDlg::OnExit() { OnClose(); }

void CVariableLoadDlg::OnClose() {
  if (QuerySaveSupportCode() == plat::IDCANCEL) return;
  if (QuerySaveSizeCode() == plat::IDCANCEL) return;
  EndDialog(plat::IDCANCEL);
}

void CVariableLoadDlg::closeEvent(QCloseEvent* e) {
  e->ignore();
  OnClose();
}

void CVariableLoadDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (!modified_) return;
  SaveUserLibrary(parentWidget(), [this] { libfiles::WriteVLSFile(UserLibraryPathToWrite(libfiles::kUserVLSFile), user_); });
}

bool CVariableLoadDlg::ManufacturerExists(const std::string& name) const {
  return FirstNamed(system_, name) || FirstNamed(user_, name);
}

bool CVariableLoadDlg::SizeCodeExists(const std::string& manufacturer, const std::string& code) const {
  const CVLSManufac* m = FirstNamedIn(system_, user_, manufacturer);
  return m && m->HasSizeCode(code);
}

bool CVariableLoadDlg::SupportCodeExists(const std::string& manufacturer, const std::string& code) const {
  const CVLSManufac* m = FirstNamedIn(system_, user_, manufacturer);
  return m && m->HasSupportCode(code);
}

void CVariableLoadDlg::AddManufacturer(List& list, const CVLSManufac& m) {
  if (!FirstNamed(list, m.name.str())) list.push_back(m);
}

void CVariableLoadDlg::AddSizeCode(List& list, const std::string& manufacturer, const CVLSSizeCode& s) {
  if (CVLSManufac* m = FirstNamed(list, manufacturer)) m->AddSizeCode(s);
}

void CVariableLoadDlg::AddSupportCode(List& list, const std::string& manufacturer, const CVLSSupportCode& s) {
  if (CVLSManufac* m = FirstNamed(list, manufacturer)) m->AddSupportCode(s);
}

// ---- Reports ----

void CVariableLoadDlg::WriteReport(std::ostream& out, bool user) {
  List& list = user ? user_ : system_;
  std::sort(list.begin(), list.end());
  for (const CVLSManufac& m : list) {
    out << "Data for Manufacturer : " << m.name.str() << "\r\n\r\n";
    out << "Support Code Data\r\n";
    // The catalogue holds travels in millimetres and loads in newtons; a line under each heading
    // says so, each unit ending where its column ends.
    out << "    Support Code  Max. Travel\r\n";
    out << "                         (mm)\r\n";
    CVLSManufac::SupportCodes supports;
    m.GetSupportCodes(supports);
    std::sort(supports.begin(), supports.end());
    for (const CVLSSupportCode& s : supports) {
      out << FormatLine("%16s %s", s.code.str().c_str(), ReportValue(s.max_travel, "%12.2lf").c_str()) << "\r\n";
    }
    out << "\r\n";
    out << "Size Code Data\r\n";
    out << "       Size Code    Max. Load    Min. Load \r\n";
    out << "                          (N)          (N)\r\n";
    CVLSManufac::SizeCodes sizes;
    m.GetSizeCodes(sizes);
    std::sort(sizes.begin(), sizes.end());
    // The heading names the maximum load first.
    for (const CVLSSizeCode& s : sizes) {
      out << FormatLine("%16s %s %s", s.code.str().c_str(), ReportValue(s.max_load, "%12.2lf").c_str(),
                        ReportValue(s.min_load, "%12.2lf").c_str())
          << "\r\n";
    }
    out << "\r\n";
  }
}

namespace {
constexpr const char* kVLSReportTitle = "TALV Variable Load Support Library: ";
}  // namespace

void CVariableLoadDlg::OnReportStandard() {
  WriteTitledReport(this, kVLSReportTitle, "Standard Variable Load Supports", true,
                    [this](std::ostream& out) { WriteReport(out, false); });
}

void CVariableLoadDlg::OnReportUser() {
  WriteTitledReport(this, kVLSReportTitle, "User Variable Load Supports", true,
                    [this](std::ostream& out) { WriteReport(out, true); });
}

}  // namespace libedit
