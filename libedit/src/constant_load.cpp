#include "constant_load.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <ostream>

#include "add_dialogs.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit {

using libfiles::CCLSManufac;
using libfiles::CCLSSizeCode;
using libfiles::CCLSTravelCode;
using uilib::CTreeCtrl;
using uilib::Kind;

namespace {

const uilib::DialogTemplate kConstantLoadTemplate{
    161,
    "Constant Load Support Library",
    {
        {CConstantLoadDlg::kTree, Kind::TreeView},
        {CConstantLoadDlg::kAdd, Kind::Button, "Add", 0, 0, 22},
        {CConstantLoadDlg::kDelete, Kind::Button, "Delete", 0, uilib::kInline, 22},
        {-1, Kind::NextColumn},
        {CConstantLoadDlg::kTravelHeader, Kind::GroupHeader, "Total travel code data"},
        {CConstantLoadDlg::kTravelLabel, Kind::Static, "Actual travel (mm):"},
        {CConstantLoadDlg::kActualTravel, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {CConstantLoadDlg::kApplyTravel, Kind::Button, "Apply"},
        {CConstantLoadDlg::kResetTravel, Kind::Button, "Reset", 0, uilib::kInline},
        {CConstantLoadDlg::kSizeHeader, Kind::GroupHeader, "Size code data"},
        {CConstantLoadDlg::kSizeLabel, Kind::Static, "Maximum load (N):"},
        {CConstantLoadDlg::kMaximumLoad, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {CConstantLoadDlg::kApplySize, Kind::Button, "Apply"},
        {CConstantLoadDlg::kResetSize, Kind::Button, "Reset", 0, uilib::kInline},
        {uilib::kIdClose, Kind::DialogButton, "Close"},
    },
    {{"&File", {{CConstantLoadDlg::kExit, "&Exit"}}},
     {"&Report", {{CConstantLoadDlg::kReportStandard, "Standard library..."},
                  {CConstantLoadDlg::kReportUser, "User library..."}}}}};

// Bitmaps of the image list in the order of the image numbers.
const std::vector<int> kConstantLoadBitmaps{168, 169, 170, 177, 178, 153, 154, 171, 172, 179, 180, 155, 156};

}  // namespace

int CLSImage(int kind, bool selected) {
  static const int kNormal[] = {0, 1, 7, 3, 9, 5, 11};
  if (kind < 0 || kind > 6) return 0;
  return kind == 0 ? 0 : kNormal[kind] + (selected ? 1 : 0);
}

CConstantLoadDlg::CConstantLoadDlg(QWidget* parent) : CLibeditDlg(kConstantLoadTemplate, parent) {
  TreeCtrl()->setMinimumSize(260, 330);
  MapCommand(kAdd, &CConstantLoadDlg::OnAdd);
  MapCommand(kDelete, &CConstantLoadDlg::OnDelete);
  MapCommand(kApplyTravel, &CConstantLoadDlg::OnApplyTravelCode);
  MapCommand(kApplySize, &CConstantLoadDlg::OnApplySizeCode);
  MapCommand(kResetTravel, &CConstantLoadDlg::OnReset);
  MapCommand(kResetSize, &CConstantLoadDlg::OnReset);
  MapCommand(uilib::kIdClose, &CConstantLoadDlg::OnExit);
  MapCommand(kExit, &CConstantLoadDlg::OnExit);
  MapCommand(kReportStandard, &CConstantLoadDlg::OnReportStandard);
  MapCommand(kReportUser, &CConstantLoadDlg::OnReportUser);
  MapChange(kActualTravel, &CConstantLoadDlg::OnChangeActualTravel);
  MapChange(kMaximumLoad, &CConstantLoadDlg::OnChangeMaximumLoad);
  TreeCtrl()->SetSelChangingHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) {
    return QuerySaveChanges() != plat::IDCANCEL;
  });
  TreeCtrl()->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item now) {
    if (now) ShowItem(now);
  });
}

CConstantLoadDlg::~CConstantLoadDlg() { OnDestroy(); }

bool CConstantLoadDlg::OnInitDialog() {
  TreeCtrl()->SetImageList(TreeBitmaps(kConstantLoadBitmaps));
  LoadLibrary(true);
  LoadLibrary(false);
  FillTree();
  TreeCtrl()->setFocus(Qt::OtherFocusReason);
  TreeCtrl()->SelectItem(root_);
  return false;
}

void CConstantLoadDlg::LoadLibrary(bool user) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  (user ? user_ : system_) =
      libfiles::ReadCLSFile(user ? UserLibraryPath(libfiles::kUserCLSFile) : LibraryPath(libfiles::kSystemCLSFile));
  QApplication::restoreOverrideCursor();
}

CLSTreeItem CConstantLoadDlg::Record(CTreeCtrl::Item item) {
  if (!item) return {};
  const QVariant v = item->data(0, Qt::UserRole);
  return v.canConvert<CLSTreeItem>() ? v.value<CLSTreeItem>() : CLSTreeItem{};
}

bool CConstantLoadDlg::SelectedRecord(CLSTreeItem& out) const {
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  if (!item) return false;
  out = Record(item);
  return true;
}

CTreeCtrl::Item CConstantLoadDlg::InsertItem(const CLSTreeItem& r, CTreeCtrl::Item parent) {
  return TreeCtrl()->InsertItem(r.name, CLSImage(r.kind, false), CLSImage(r.kind, true), parent,
                                QVariant::fromValue(r));
}

void CConstantLoadDlg::ClearTree() {
  TreeCtrl()->DeleteAllItems();
  root_ = nullptr;
}

void CConstantLoadDlg::FillTree() {
  ClearTree();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List all = system_;
  all.insert(all.end(), user_.begin(), user_.end());
  std::sort(all.begin(), all.end());
  root_ = TreeCtrl()->InsertItem("Constant Load Supports", 0, 0, nullptr,
                                 QVariant::fromValue(CLSTreeItem{"ROOT", Root, "Error", Root, "Error", Root}));
  for (const CCLSManufac& m : all) {
    const int mkind = m.user ? UserManufacturer : SystemManufacturer;
    const std::string mname = m.name.str();
    CTreeCtrl::Item mitem = InsertItem({mname, mkind, "ROOT", Root, "Error", Root}, root_);
    CCLSManufac::TravelCodes travels;
    m.GetTravelCodes(travels);
    std::sort(travels.begin(), travels.end());
    for (const CCLSTravelCode& t : travels) {
      const int tkind = t.user ? UserTravelCode : SystemTravelCode;
      const std::string tcode = t.code.str();
      CTreeCtrl::Item titem = InsertItem({tcode, tkind, mname, mkind, "ROOT", Root}, mitem);
      CCLSTravelCode::SizeCodes sizes;
      t.GetSizeCodes(sizes);
      std::sort(sizes.begin(), sizes.end());
      for (const CCLSSizeCode& s : sizes) {
        InsertItem({s.code.str(), s.user ? UserSizeCode : SystemSizeCode, tcode, tkind, mname, mkind}, titem);
      }
    }
  }
  QApplication::restoreOverrideCursor();
}

void CConstantLoadDlg::ShowTravelCodeGroup(bool show) {
  for (int id : {kTravelHeader, kTravelLabel, kActualTravel, kApplyTravel, kResetTravel}) Show(id, show);
}

void CConstantLoadDlg::ShowSizeCodeGroup(bool show) {
  for (int id : {kSizeHeader, kSizeLabel, kMaximumLoad, kApplySize, kResetSize}) Show(id, show);
}

void CConstantLoadDlg::EnableTravelCodeEdit(bool enable) {
  Enable(kActualTravel, enable);
  Enable(kApplyTravel, false);
  Enable(kResetTravel, false);
}

void CConstantLoadDlg::EnableSizeCodeEdit(bool enable) {
  Enable(kMaximumLoad, enable);
  Enable(kApplySize, false);
  Enable(kResetSize, false);
}

void CConstantLoadDlg::SetHeaderColour(int id, QColor text) {
  auto* header = Item<uilib::CColouredStatic>(id);
  if (!header) return;
  header->SetColours(text, palette().color(QPalette::Button));
  header->repaint();
}

bool CConstantLoadDlg::FindTravelCode(const std::string& manufacturer, const std::string& travel, bool user,
                                      CCLSTravelCode& out) const {
  const CCLSManufac* m = FirstNamed(user ? user_ : system_, manufacturer);
  return m && m->GetTravelCode(travel, out);
}

bool CConstantLoadDlg::FindSizeCode(const std::string& manufacturer, const std::string& travel,
                                    const std::string& size, bool user, CCLSSizeCode& out) const {
  const CCLSManufac* m = FirstNamed(user ? user_ : system_, manufacturer);
  return m && m->GetSizeCode(travel, size, out);
}

void CConstantLoadDlg::ShowTravelCode(const CLSTreeItem& r) {
  const bool size_item = r.kind == SystemSizeCode || r.kind == UserSizeCode;
  const std::string& manufacturer = size_item ? r.grandparent_name : r.parent_name;
  const std::string& travel = size_item ? r.parent_name : r.name;
  CCLSTravelCode t;
  if (FindTravelCode(manufacturer, travel, r.kind % 2 == 0, t)) FloatEdit(kActualTravel)->SetValue(t.travel);
}

void CConstantLoadDlg::ShowSizeCode(const CLSTreeItem& r) {
  CCLSSizeCode s;
  if (FindSizeCode(r.grandparent_name, r.parent_name, r.name, r.kind % 2 == 0, s)) {
    FloatEdit(kMaximumLoad)->SetValue(s.max_load);
  }
}

void CConstantLoadDlg::ShowItem(CTreeCtrl::Item item) {
  const CLSTreeItem r = Record(item);
  switch (r.kind) {
    case Root:
      SetText(kAdd, "Add manufacturer");
      Enable(kAdd, true);
      SetText(kDelete, "Delete");
      Enable(kDelete, false);
      ShowTravelCodeGroup(false);
      ShowSizeCodeGroup(false);
      break;
    case SystemManufacturer:
    case UserManufacturer:
      SetText(kAdd, "Add total travel code");
      Enable(kAdd, r.kind == UserManufacturer);
      SetText(kDelete, "Delete manufacturer");
      Enable(kDelete, r.kind == UserManufacturer);
      ShowTravelCodeGroup(false);
      ShowSizeCodeGroup(false);
      break;
    case SystemTravelCode:
    case UserTravelCode:
      SetText(kAdd, "Add size code");
      Enable(kAdd, r.kind == UserTravelCode);
      SetText(kDelete, "Delete total travel code");
      Enable(kDelete, r.kind == UserTravelCode);
      ShowTravelCodeGroup(true);
      ShowSizeCodeGroup(false);
      if (r.kind == UserTravelCode) SetHeaderColour(kTravelHeader, QColor(0, 160, 0));
      ShowTravelCode(r);
      EnableTravelCodeEdit(r.kind == UserTravelCode);
      break;
    case SystemSizeCode:
    case UserSizeCode:
      SetText(kAdd, "Add");
      Enable(kAdd, false);
      SetText(kDelete, "Delete size code");
      Enable(kDelete, r.kind == UserSizeCode);
      ShowTravelCodeGroup(true);
      ShowSizeCodeGroup(true);
      if (r.kind == UserSizeCode) {
        SetHeaderColour(kTravelHeader, QColor(0, 80, 0));
        SetHeaderColour(kSizeHeader, QColor(0, 160, 0));
      } else {
        SetHeaderColour(kTravelHeader, QColor(80, 0, 0));
        SetHeaderColour(kSizeHeader, QColor(255, 0, 0));
      }
      ShowTravelCode(r);
      ShowSizeCode(r);
      EnableTravelCodeEdit(false);
      EnableSizeCodeEdit(r.kind == UserSizeCode);
      break;
    default:
      ShowLibMessage(13);
      return;
  }
  edit_changed_ = false;
}

void CConstantLoadDlg::OnChangeActualTravel() {
  edit_changed_ = true;
  Enable(kApplyTravel, true);
  Enable(kResetTravel, true);
}

void CConstantLoadDlg::OnChangeMaximumLoad() {
  edit_changed_ = true;
  Enable(kApplySize, true);
  Enable(kResetSize, true);
}

int CConstantLoadDlg::QuerySaveChanges() {
  if (!edit_changed_) return plat::IDOK;
  CLSTreeItem r;
  if (!SelectedRecord(r)) return plat::IDOK;
  std::string text;
  if (r.kind == UserTravelCode) {
    text = "You have changed the data for total travel code " + r.parent_name + "/" + r.name +
           ". Do you want to save these changes?";
  } else if (r.kind == UserSizeCode) {
    text = "You have changed the data for size code " + r.grandparent_name + "/" + r.parent_name + "/" + r.name +
           ". Do you want to save these changes?";
  } else {
    return plat::IDOK;
  }
  const int answer = plat::Ui().MessageBox(this, text, "Constant Load Support",
                                           plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (answer == plat::IDYES) {
    if (r.kind == UserTravelCode) OnApplyTravelCode(); else OnApplySizeCode();
  } else if (answer == plat::IDNO) {
    OnReset();
  }
  return answer;
}

void CConstantLoadDlg::OnApplyTravelCode() {
  if (!UnlockSystemLibrary()) return;
  CLSTreeItem r;
  if (!SelectedRecord(r)) return;
  const std::string& manufacturer = r.parent_name;
  CCLSTravelCode t;
  if (!FindTravelCode(manufacturer, r.name, true, t)) {
    plat::Ui().MessageBox(this, "Constant load support " + manufacturer + "/" + r.name + " not found in user system library",
                          kAppTitle, plat::MB_OK);
    return;
  }
  double value = libfiles::UnsetValue;
  if (!FloatEdit(kActualTravel)->GetValue(value, false)) {
    ShowLibMessage(6);
    FloatEdit(kActualTravel)->FocusAndSelect();
    return;
  }
  if (value != libfiles::UnsetValue) t.travel = value;
  if (CCLSManufac* m = FirstNamed(user_, manufacturer)) m->AddTravelCode(t);
  modified_ = true;
  ShowItem(TreeCtrl()->GetSelectedItem());
}

void CConstantLoadDlg::OnApplySizeCode() {
  if (!UnlockSystemLibrary()) return;
  CLSTreeItem r;
  if (!SelectedRecord(r)) return;
  const std::string& manufacturer = r.grandparent_name;
  const std::string& travel = r.parent_name;
  CCLSSizeCode s;
  if (!FindSizeCode(manufacturer, travel, r.name, true, s)) {
    plat::Ui().MessageBox(this, " Constant Load Support " + manufacturer + "/" + travel + "/" + r.name +
                                    " not found in user system library!",
                          kAppTitle, plat::MB_OK);
    return;
  }
  double value = libfiles::UnsetValue;
  if (!FloatEdit(kMaximumLoad)->GetValue(value, false)) {
    ShowLibMessage(2);
    FloatEdit(kMaximumLoad)->FocusAndSelect();
    return;
  }
  if (value != libfiles::UnsetValue) s.max_load = value;
  if (CCLSManufac* m = FirstNamed(user_, manufacturer)) m->AddSizeCode(travel, s);
  modified_ = true;
  ShowItem(TreeCtrl()->GetSelectedItem());
}

void CConstantLoadDlg::OnReset() { ShowItem(TreeCtrl()->GetSelectedItem()); }

void CConstantLoadDlg::OnAdd() {
  if (!UnlockSystemLibrary()) return;
  CLSTreeItem r;
  if (!SelectedRecord(r)) return;
  if (r.kind == Root) {
    CAddCLSManufacDlg dlg(this);
    dlg.DoModal();
  } else if (r.kind == UserManufacturer) {
    CAddCLSTravelCodeDlg dlg(this);
    dlg.DoModal();
  } else if (r.kind == UserTravelCode) {
    CAddCLSSizeCodeDlg dlg(this);
    dlg.DoModal();
  }
}

void CConstantLoadDlg::OnDelete() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  if (!item) return;
  const CLSTreeItem r = Record(item);
  auto ask = [this](const std::string& text) {
    return plat::Ui().MessageBox(this, text, "WARNING", plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
  };
  if (r.kind == UserManufacturer) {
    if (ask("This will delete all supports under this manufacturer. Proceed?")) DeleteManufacturer(item, r.name);
  } else if (r.kind == UserTravelCode) {
    if (ask("This will delete all size codes under this manufacturer. Proceed?")) {
      DeleteTravelCode(item, r.parent_name, r.name);
    }
  } else if (r.kind == UserSizeCode) {
    if (ask("Are You sure?")) DeleteSizeCode(item, r.grandparent_name, r.parent_name, r.name);
  }
}

void CConstantLoadDlg::DeleteManufacturer(CTreeCtrl::Item item, const std::string& name) {
  const CCLSManufac* m = FirstNamed(user_, name);
  if (!m) return;
  user_.erase(user_.begin() + (m - user_.data()));
  modified_ = true;
  TreeCtrl()->DeleteItem(item);
}

void CConstantLoadDlg::DeleteTravelCode(CTreeCtrl::Item item, const std::string& manufacturer,
                                        const std::string& travel) {
  CCLSManufac* m = FirstNamed(user_, manufacturer);
  if (!m || !m->HasTravelCode(travel)) return;
  m->RemoveTravelCode(travel);
  modified_ = true;
  TreeCtrl()->DeleteItem(item);
}

void CConstantLoadDlg::DeleteSizeCode(CTreeCtrl::Item item, const std::string& manufacturer,
                                      const std::string& travel, const std::string& size) {
  CCLSManufac* m = FirstNamed(user_, manufacturer);
  if (!m || !m->HasSizeCode(travel, size)) return;
  m->RemoveSizeCode(travel, size);
  modified_ = true;
  TreeCtrl()->DeleteItem(item);
}

void CConstantLoadDlg::OnExit() { OnClose(); }

void CConstantLoadDlg::OnClose() {
  if (QuerySaveChanges() != plat::IDCANCEL) EndDialog(plat::IDCANCEL);
}

void CConstantLoadDlg::closeEvent(QCloseEvent* e) {
  // The close box asks like the Close button; the dialog ends through EndDialog or not at all.
  e->ignore();
  OnClose();
}

void CConstantLoadDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ClearTree();
  if (!modified_) return;
  SaveUserLibrary(parentWidget(), [this] { libfiles::WriteCLSFile(UserLibraryPathToWrite(libfiles::kUserCLSFile), user_); });
}

bool CConstantLoadDlg::ManufacturerExists(const std::string& name) const {
  return FirstNamed(user_, name) || FirstNamed(system_, name);
}

bool CConstantLoadDlg::TravelCodeExists(const std::string& manufacturer, const std::string& travel) const {
  const CCLSManufac* m = FirstNamedIn(user_, system_, manufacturer);
  return m && m->HasTravelCode(travel);
}

bool CConstantLoadDlg::SizeCodeExists(const std::string& manufacturer, const std::string& travel,
                                      const std::string& size) const {
  const CCLSManufac* m = FirstNamedIn(user_, system_, manufacturer);
  return m && m->HasSizeCode(travel, size);
}

void CConstantLoadDlg::AddManufacturer(List& list, const CCLSManufac& m) {
  if (!FirstNamed(list, m.name.str())) list.push_back(m);
}

void CConstantLoadDlg::AddTravelCode(List& list, const std::string& manufacturer, const CCLSTravelCode& t) {
  if (CCLSManufac* m = FirstNamed(list, manufacturer)) m->AddTravelCode(t);
}

void CConstantLoadDlg::AddSizeCode(List& list, const std::string& manufacturer, const std::string& travel,
                                   const CCLSSizeCode& s) {
  if (CCLSManufac* m = FirstNamed(list, manufacturer)) m->AddSizeCode(travel, s);
}

// ---- Reports ----

void CConstantLoadDlg::WriteReport(std::ostream& out, bool user) {
  List& list = user ? user_ : system_;
  std::sort(list.begin(), list.end());
  for (const CCLSManufac& m : list) {
    out << m.name.str() << "\r\n";
    out << "Total Travel Code     Actual Travel   SizeCode                Max.Load\r\n";
    CCLSManufac::TravelCodes travels;
    m.GetTravelCodes(travels);
    std::sort(travels.begin(), travels.end());
    for (const CCLSTravelCode& t : travels) {
      CCLSTravelCode::SizeCodes sizes;
      t.GetSizeCodes(sizes);
      bool first = true;
      for (const CCLSSizeCode& s : sizes) {
        out << FormatLine("%-16s %-15s      %-16s  %-15s", first ? t.code.str().c_str() : "",
                          ReportValue(t.travel, "%12.2lf", "mm").c_str(), s.code.str().c_str(),
                          ReportValue(s.max_load, "%12.2lf", "N").c_str())
            << "\r\n";
        first = false;
      }
      out << "\r\n";
    }
  }
}

namespace {
constexpr const char* kCLSReportTitle = "TALV Constant Load Support Library: ";
}  // namespace

void CConstantLoadDlg::OnReportStandard() {
  WriteTitledReport(this, kCLSReportTitle, "Standard Constant Load Supports", true,
                    [this](std::ostream& out) { WriteReport(out, false); });
}

void CConstantLoadDlg::OnReportUser() {
  WriteTitledReport(this, kCLSReportTitle, "User Constant Load Supports", false,
                    [this](std::ostream& out) { WriteReport(out, true); });
}

}  // namespace libedit
