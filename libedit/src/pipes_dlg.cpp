#include "pipes_dlg.hpp"

#include <QCloseEvent>
#include <algorithm>
#include <ostream>

#include "old_import.hpp"
#include "pipe_report.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit {

using libfiles::CPipeSize;
using uilib::CTreeCtrl;
using uilib::Kind;
using D = CPipesDlg;

namespace {

const uilib::DialogTemplate kTemplate{
    139,
    "Pipe Geometry Library",
    {
        {D::kTree, Kind::TreeView},
        {D::kAdd, Kind::Button, "Add", 0, 0, 16},
        {D::kDelete, Kind::Button, "Delete", 0, uilib::kInline, 16},
        {-1, Kind::NextColumn},
        {D::kNominalHeader, Kind::GroupHeader, "Nominal data"},
        {D::kMillimetres, Kind::Radio, "Millimetres"},
        {D::kInches, Kind::Radio, "Inches", 0, uilib::kInline},
        {D::kInnerDiameter, Kind::CheckBox, "Specify inner diameter"},
        {D::kDiameterLabel, Kind::Static, "Outer diameter:"},
        {D::kDiameter, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {D::kLongLabel, Kind::Static, "Long radius:"},
        {D::kLongRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {D::kShortLabel, Kind::Static, "Short radius:"},
        {D::kShortRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {D::kApplyNominal, Kind::Button, "Apply"},
        {D::kResetNominal, Kind::Button, "Reset", 0, uilib::kInline},
        {D::kScheduleHeader, Kind::GroupHeader, "Nominal/schedule data"},
        {D::kWallLabel, Kind::Static, "Wall thickness:"},
        {D::kWall, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {D::kApplySchedule, Kind::Button, "Apply"},
        {D::kResetSchedule, Kind::Button, "Reset", 0, uilib::kInline},
        {D::kClose, Kind::DialogButton, "Close", 0, uilib::kDefault},
    },
    {{"&File", {{D::kImport, "&Import..."}, {D::kExit, "&Exit"}}},
     {"&Report", {{D::kReportStandard, "&Standard pipes..."}, {D::kReportUser, "&User pipes..."}}}}};

using N = CNewNominalDlg;
const uilib::DialogTemplate kNominalTemplate{
    150,
    "New Nominal Size",
    {
        {-1, Kind::Static, "Nominal size:"},
        {N::kNominal, Kind::Edit, "", 8, uilib::kSameRow | uilib::kUpperCase, 12},
        {-1, Kind::Static, "Units:"},
        {N::kMillimetres, Kind::Radio, "Millimetres", 0, uilib::kSameRow},
        {N::kInches, Kind::Radio, "Inches", 0, uilib::kInline},
        {N::kInnerDiameter, Kind::CheckBox, "Specify inner diameter"},
        {N::kDiameterLabel, Kind::Static, "Diameter:"},
        {N::kDiameter, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {N::kLongLabel, Kind::Static, "Long radius:"},
        {N::kLongRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {N::kShortLabel, Kind::Static, "Short radius:"},
        {N::kShortRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
        {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
    }};

using S = CNewScheduleDlg;
const uilib::DialogTemplate kScheduleTemplate{
    151,
    "New Schedule",
    {
        {-1, Kind::Static, "Nominal:"},
        {S::kNominal, Kind::Static, "Static", 0, uilib::kSameRow},
        {-1, Kind::Static, "Schedule:"},
        {S::kSchedule, Kind::Edit, "", 8, uilib::kSameRow | uilib::kUpperCase, 12},
        {S::kWallLabel, Kind::Static, "Wall thickness:"},
        {S::kWall, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
        {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
    }};

std::string UnitText(bool millimetres) { return millimetres ? " (mm):" : " (in):"; }

// A number box that must hold a value greater than 0; false (with the message) otherwise.
bool ReadPositive(CLibeditDlg& dlg, int id, int message, double& out) {
  if (dlg.FloatEdit(id)->GetValue(out, false) && out > 0) return true;
  dlg.ShowLibMessage(message);
  return false;
}

// Diameter, long and short radius of the three boxes, in this order of checking.
bool ReadNominalNumbers(CLibeditDlg& dlg, int diameter, int long_radius, int short_radius, CPipeSize& p) {
  return ReadPositive(dlg, diameter, 27, p.diameter) && ReadPositive(dlg, long_radius, 28, p.long_radius) &&
         ReadPositive(dlg, short_radius, 29, p.short_radius);
}

}  // namespace

int PipeImage(int kind, bool selected) {
  static const int kNormal[] = {0, 1, 5, 3, 7};
  if (kind <= PipeRoot || kind > UserSchedule) return 0;
  return kNormal[kind] + (selected ? 1 : 0);
}

CPipesDlg::CPipesDlg(QWidget* parent) : CLibeditDlg(kTemplate, parent) {
  TreeCtrl()->setMinimumSize(240, 330);
  MapCommand(kAdd, &D::OnAdd);
  MapCommand(kDelete, &D::OnDelete);
  MapCommand(kApplyNominal, &D::OnApplyNominal);
  MapCommand(kApplySchedule, &D::OnApplySchedule);
  MapCommand(kResetNominal, &D::OnReset);
  MapCommand(kResetSchedule, &D::OnReset);
  MapCommand(kClose, &D::OnCloseButton);
  MapCommand(kExit, &D::OnClose);
  MapCommand(kImport, &D::OnImport);
  MapCommand(kReportStandard, [this] { Report(kStandard); });
  MapCommand(kReportUser, [this] { Report(kUser); });
  for (int id : {kMillimetres, kInches, kInnerDiameter}) MapChange(id, &D::OnNominalOptionChanged);
  for (int id : {kDiameter, kLongRadius, kShortRadius}) MapChange(id, &D::OnChangeNominalData);
  MapChange(kWall, &D::OnChangeWallThickness);
  TreeCtrl()->SetSelChangingHandler([this](CTreeCtrl::Item from, CTreeCtrl::Item) {
    return !from || QuerySaveChanges() != plat::IDCANCEL;
  });
  TreeCtrl()->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item now) {
    if (now) ShowItem(now);
  });
}

CPipesDlg::~CPipesDlg() {
  SaveUserLibrary();
  DeleteTreeItems();
}

bool CPipesDlg::OnInitDialog() {
  TreeCtrl()->SetImageList(TreeBitmaps({148, 141, 142, 143, 144, 149, 150, 151, 152}));
  LoadLibrary(kUser);
  LoadLibrary(kStandard);
  FillTree();
  ShowNominalGroup(false);
  ShowScheduleGroup(false);
  TreeCtrl()->setFocus(Qt::OtherFocusReason);
  TreeCtrl()->SelectItem(root_);
  return false;
}

void CPipesDlg::LoadLibrary(int which) {
  libfiles::LoadPipeTable(LibraryPath(which == kUser ? libfiles::kUserPipeFile : libfiles::kSystemPipeFile),
                          TableOf(which));
}

PipeTreeItem CPipesDlg::Record(CTreeCtrl::Item item) {
  if (!item) return {};
  const QVariant v = item->data(0, Qt::UserRole);
  return v.canConvert<PipeTreeItem>() ? v.value<PipeTreeItem>() : PipeTreeItem{};
}

CTreeCtrl::Item CPipesDlg::InsertItem(const PipeTreeItem& r, CTreeCtrl::Item parent) {
  return TreeCtrl()->InsertItem(r.name, PipeImage(r.kind, false), PipeImage(r.kind, true), parent,
                                QVariant::fromValue(r));
}

void CPipesDlg::DeleteTreeItems() {
  // The pending-edit question is not asked for an item that goes away with the tree.
  edit_changed_ = false;
  TreeCtrl()->DeleteAllItems();
  root_ = nullptr;
}

void CPipesDlg::FillTree() {
  DeleteTreeItems();
  std::vector<CPipeSize> all = libfiles::FlattenPipeTable(standard_);
  const auto user = libfiles::FlattenPipeTable(user_);
  all.insert(all.end(), user.begin(), user.end());
  std::stable_sort(all.begin(), all.end(), libfiles::PipeSizeLess);
  root_ = TreeCtrl()->InsertItem("Pipe Sizes", 0, 0, nullptr, QVariant::fromValue(PipeTreeItem{"ROOT", PipeRoot}));
  CTreeCtrl::Item nominal_item = nullptr;
  std::string previous;
  for (const CPipeSize& p : all) {
    const std::string nominal = p.nominal.str();
    const int nominal_kind = p.nominal_user != 0 ? UserNominal : SystemNominal;
    if (!nominal_item || nominal != previous) {
      nominal_item = InsertItem({nominal, nominal_kind, "ROOT", PipeRoot}, root_);
      previous = nominal;
    }
    InsertItem({p.schedule.str(), p.schedule_user != 0 ? UserSchedule : SystemSchedule, nominal, nominal_kind},
               nominal_item);
  }
}

bool CPipesDlg::NominalExists(const std::string& nominal) const {
  return libfiles::NominalExists(standard_, user_, nominal);
}

bool CPipesDlg::ScheduleExists(const std::string& nominal, const std::string& schedule) const {
  return libfiles::ScheduleExists(standard_, user_, nominal, schedule);
}

// ---- Showing an item ----

void CPipesDlg::ShowNominalGroup(bool show) {
  for (int id : {kNominalHeader, kMillimetres, kInches, kInnerDiameter, kDiameterLabel, kDiameter, kLongLabel,
                 kLongRadius, kShortLabel, kShortRadius, kApplyNominal, kResetNominal}) {
    Show(id, show);
  }
}

void CPipesDlg::ShowScheduleGroup(bool show) {
  for (int id : {kScheduleHeader, kWallLabel, kWall, kApplySchedule, kResetSchedule}) Show(id, show);
}

void CPipesDlg::EnableNominalEdit(bool editable) {
  for (int id : {kMillimetres, kInches, kInnerDiameter}) {
    Enable(id, editable);
    Show(id, editable);
  }
  for (int id : {kDiameter, kLongRadius, kShortRadius}) FloatEdit(id)->SetReadOnly(!editable);
  for (int id : {kApplyNominal, kResetNominal}) {
    Enable(id, false);
    Show(id, false);
  }
}

void CPipesDlg::EnableScheduleEdit(bool editable) {
  FloatEdit(kWall)->SetReadOnly(!editable);
  for (int id : {kApplySchedule, kResetSchedule}) {
    Enable(id, false);
    Show(id, false);
  }
}

void CPipesDlg::SetHeaderColour(int id, QColor text) {
  auto* header = Item<uilib::CColouredStatic>(id);
  if (!header) return;
  header->SetColours(text, palette().color(QPalette::Button));
  header->repaint();
}

void CPipesDlg::SetUnitLabels(bool millimetres, bool outside_diameter) {
  const std::string unit = UnitText(millimetres);
  SetText(kDiameterLabel, (outside_diameter ? "Outer diameter" : "Inner diameter") + unit);
  SetText(kLongLabel, "Long radius" + unit);
  SetText(kShortLabel, "Short radius" + unit);
  SetText(kWallLabel, "Wall thickness" + unit);
}

void CPipesDlg::ShowNominal(const std::string& nominal, int which) {
  CPipeSize p;
  if (!libfiles::GetNominal(TableOf(which), nominal, p)) return;
  SetChecked(kMillimetres, p.units != 0);
  SetChecked(kInches, p.units == 0);
  SetChecked(kInnerDiameter, p.od_flag == 0);
  SetUnitLabels(p.units != 0, p.od_flag != 0);
  FloatEdit(kDiameter)->SetValue(p.diameter);
  FloatEdit(kLongRadius)->SetValue(p.long_radius);
  FloatEdit(kShortRadius)->SetValue(p.short_radius);
}

void CPipesDlg::ShowSchedule(const std::string& nominal, const std::string& schedule, int which) {
  CPipeSize p;
  if (!libfiles::GetPipeSize(TableOf(which), nominal, schedule, p)) return;
  SetChecked(p.units != 0 ? kMillimetres : kInches, true);
  OnNominalOptionChanged();
  FloatEdit(kWall)->SetValue(p.wall);
}

void CPipesDlg::ShowItem(CTreeCtrl::Item item) {
  const PipeTreeItem r = Record(item);
  const auto buttons = [this](const char* add, bool add_on, const char* del, bool del_on) {
    SetText(kAdd, add);
    Enable(kAdd, add_on);
    SetText(kDelete, del);
    Enable(kDelete, del_on);
  };
  switch (r.kind) {
    case PipeRoot:
      buttons("Add Nominal", true, "Delete", false);
      ShowNominalGroup(false);
      ShowScheduleGroup(false);
      break;
    case SystemNominal:
    case UserNominal: {
      const bool user = r.kind == UserNominal;
      buttons("Add Schedule", true, user ? "Delete Nominal" : "Delete", user);
      SetHeaderColour(kNominalHeader, user ? QColor(0, 160, 0) : QColor(255, 0, 0));
      ShowScheduleGroup(false);
      ShowNominalGroup(true);
      ShowNominal(r.name, user ? kUser : kStandard);
      EnableNominalEdit(user);
      break;
    }
    case SystemSchedule:
    case UserSchedule: {
      const bool user = r.kind == UserSchedule;
      buttons("Add", false, user ? "Delete Schedule" : "Delete", user);
      ShowNominalGroup(true);
      ShowScheduleGroup(true);
      SetHeaderColour(kNominalHeader, user && r.parent_kind == UserNominal ? QColor(0, 80, 0) : QColor(80, 0, 0));
      SetHeaderColour(kScheduleHeader, user ? QColor(0, 160, 0) : QColor(255, 0, 0));
      ShowNominal(r.parent_name, r.parent_kind == UserNominal ? kUser : kStandard);
      ShowSchedule(r.parent_name, r.name, user ? kUser : kStandard);
      EnableScheduleEdit(user);
      EnableNominalEdit(false);
      break;
    }
    default:
      break;
  }
  edit_changed_ = false;
}

// ---- Edits ----

void CPipesDlg::OnNominalOptionChanged() {
  SetUnitLabels(IsChecked(kMillimetres), !IsChecked(kInnerDiameter));
  for (int id : {kApplyNominal, kResetNominal}) {
    Enable(id, true);
    Show(id, true);
  }
  edit_changed_ = true;
}

void CPipesDlg::OnChangeNominalData() {
  for (int id : {kApplyNominal, kResetNominal}) {
    Enable(id, true);
    Show(id, true);
  }
  edit_changed_ = true;
}

void CPipesDlg::OnChangeWallThickness() {
  for (int id : {kApplySchedule, kResetSchedule}) {
    Enable(id, true);
    Show(id, true);
  }
  edit_changed_ = true;
}

int CPipesDlg::QuerySaveChanges() {
  if (!edit_changed_) return plat::IDOK;
  const PipeTreeItem r = Record(TreeCtrl()->GetSelectedItem());
  std::string text;
  if (r.kind == UserNominal) {
    text = "You have changed data for nominal size " + r.name + ". Do you wish to save these changes?";
  } else if (r.kind == UserSchedule) {
    text = "You have changed data for pipes size " + r.parent_name + "/" + r.name +
           ". Do you wish to save these changes?";
  } else {
    return plat::IDOK;
  }
  const int answer = plat::Ui().MessageBox(this, text, "Pipe Geometry", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (answer == plat::IDYES) {
    if (r.kind == UserNominal) OnApplyNominal(); else OnApplySchedule();
  } else if (answer == plat::IDNO) {
    OnReset();
  }
  return answer;
}

void CPipesDlg::OnApplyNominal() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  const PipeTreeItem r = Record(item);
  CPipeSize p;
  if (!libfiles::GetNominal(user_, r.name, p)) {
    plat::Ui().MessageBox(this, "Pipe nominal size " + r.name + "not found in library!", kAppTitle, plat::MB_OK);
    return;
  }
  p.units = IsChecked(kMillimetres) ? 1 : 0;
  p.od_flag = IsChecked(kInnerDiameter) ? 0 : 1;
  if (!ReadNominalNumbers(*this, kDiameter, kLongRadius, kShortRadius, p)) return;
  libfiles::SetNominal(user_, p);
  modified_ = true;
  ShowItem(item);
}

void CPipesDlg::OnApplySchedule() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  const PipeTreeItem r = Record(item);
  CPipeSize p;
  if (!libfiles::GetPipeSize(user_, r.parent_name, r.name, p)) {
    plat::Ui().MessageBox(this, "Pipe size " + r.parent_name + "/" + r.name + "not found in user system library!",
                          kAppTitle, plat::MB_OK);
    return;
  }
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) return ShowLibMessage(33);
  libfiles::AddPipeSize(user_, p);
  modified_ = true;
  ShowItem(item);
}

void CPipesDlg::OnReset() { ShowItem(TreeCtrl()->GetSelectedItem()); }

// ---- Add and delete ----

void CPipesDlg::OnAdd() {
  if (!UnlockSystemLibrary()) return;
  const PipeTreeItem r = Record(TreeCtrl()->GetSelectedItem());
  if (r.kind == PipeRoot) {
    CNewNominalDlg dlg(this);
    dlg.DoModal();
  } else if (r.kind == SystemNominal || r.kind == UserNominal) {
    CNewScheduleDlg dlg(this, r.name, r.kind == UserNominal);
    dlg.DoModal();
  }
}

void CPipesDlg::OnDelete() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  if (!item) return;
  const PipeTreeItem r = Record(item);
  if (r.kind == UserNominal) {
    if (plat::Ui().MessageBox(this, "Warning: This will delete all user pipe geometry for this nominal size.",
                              "Delete Nominal", plat::MB_OKCANCEL | plat::MB_ICONWARNING) != plat::IDOK) {
      return;
    }
    user_.erase(r.name);
  } else if (r.kind == UserSchedule) {
    if (plat::Ui().MessageBox(this, "Are you sure?", "Delete Schedule", plat::MB_YESNO | plat::MB_ICONWARNING) !=
        plat::IDYES) {
      return;
    }
    auto n = user_.find(r.parent_name);
    if (n != user_.end()) n->second.schedules.erase(r.name);
  } else {
    return;
  }
  edit_changed_ = false;  // the edits of the deleted entry go with it
  TreeCtrl()->DeleteItem(item);
  modified_ = true;
}

// ---- Closing ----

void CPipesDlg::OnCloseButton() {
  QuerySaveChanges();
  if (!edit_changed_) EndDialog(kClose);
}

void CPipesDlg::OnClose() {
  if (QuerySaveChanges() != plat::IDCANCEL) EndDialog(plat::IDCANCEL);
}

void CPipesDlg::closeEvent(QCloseEvent* e) {
  e->ignore();
  OnClose();
}

void CPipesDlg::SaveUserLibrary() {
  if (saved_ || !modified_) return;
  saved_ = true;
  libedit::SaveUserLibrary(parentWidget(),
                           [this] { libfiles::SavePipeTable(LibraryPath(libfiles::kUserPipeFile), user_); });
}

// ---- Import and reports ----

void CPipesDlg::OnImport() {
  RunOldImport(*this, kOldPipeImport, [this](libfiles::OldLibReader& r) {
    std::string first;
    r.Rewind();
    if (r.Child(first) != libfiles::OldLibReader::kOk) return;  // an empty file: nothing happens
    ImportOldPipeSizes(libfiles::CollectOldPipeSizes(r));
  });
}

void CPipesDlg::ImportOldPipeSizes(const std::vector<CPipeSize>& found) {
  if (found.empty()) {
    ShowLibMessage(38);
  } else {
    for (const CPipeSize& p : found) {
      libfiles::AddPipeSize(user_, p);
      plat::Ui().MessageBox(this, "Imported pipe size " + p.nominal.str() + "/" + p.schedule.str(), kImportCaption,
                            plat::MB_OK);
      modified_ = true;
    }
  }
  TreeCtrl()->setEnabled(false);
  FillTree();
  TreeCtrl()->setEnabled(true);
}

void CPipesDlg::Report(int which) {
  WriteTitledReport(this, kPipeReportTitle, PipeTableName(which == kUser), true,
                    [this, which](std::ostream& out) { WritePipeReportBody(out, TableOf(which)); });
}

// ---- New nominal size ----

CNewNominalDlg::CNewNominalDlg(QWidget* parent) : CLibeditDlg(kNominalTemplate, parent) {
  for (int id : {kMillimetres, kInches, kInnerDiameter}) MapChange(id, &CNewNominalDlg::UpdateLabels);
}

bool CNewNominalDlg::OnInitDialog() {
  SetChecked(kMillimetres, true);
  UpdateLabels();
  return true;
}

void CNewNominalDlg::UpdateLabels() {
  const std::string unit = IsChecked(kMillimetres) ? "(mm):" : "(in):";
  SetText(kDiameterLabel, (IsChecked(kInnerDiameter) ? "Inner diameter " : "Outer diameter ") + unit);
  SetText(kLongLabel, "Long radius " + unit);
  SetText(kShortLabel, "Short radius " + unit);
}

void CNewNominalDlg::OnOK() {
  CPipeSize p;
  p.nominal = GetText(kNominal);
  if (p.nominal.empty()) return ShowLibMessage(25);
  p.units = IsChecked(kMillimetres) ? 1 : 0;
  p.od_flag = IsChecked(kInnerDiameter) ? 0 : 1;
  if (!ReadNominalNumbers(*this, kDiameter, kLongRadius, kShortRadius, p)) return;
  auto* parent = dynamic_cast<CPipesDlg*>(parentWidget());
  if (!parent) return EndDialog(plat::IDOK);
  const std::string name = p.nominal.str();
  if (parent->NominalExists(name)) return ShowLibMessage(26);
  p.nominal_user = 1;
  p.schedule_user = 1;
  libfiles::SetNominal(parent->TableOf(CPipesDlg::kUser), p);
  parent->SetModified();
  auto item = parent->InsertItem({name, UserNominal, "ROOT", PipeRoot}, parent->RootItem());
  parent->TreeCtrl()->SelectItem(item);
  EndDialog(plat::IDOK);
}

// ---- New schedule ----

CNewScheduleDlg::CNewScheduleDlg(QWidget* parent, std::string nominal, bool parent_is_user)
    : CLibeditDlg(kScheduleTemplate, parent), nominal_(std::move(nominal)), parent_is_user_(parent_is_user) {}

CPipesDlg* CNewScheduleDlg::Parent() const { return dynamic_cast<CPipesDlg*>(parentWidget()); }

CPipeSize CNewScheduleDlg::NominalRecord() const {
  CPipeSize p;
  if (const CPipesDlg* parent = Parent()) {
    libfiles::GetNominal(parent->TableOf(parent_is_user_ ? CPipesDlg::kUser : CPipesDlg::kStandard), nominal_, p);
  }
  return p;
}

bool CNewScheduleDlg::OnInitDialog() {
  if (!Parent()) return true;
  const CPipeSize p = NominalRecord();
  SetText(kNominal, nominal_);
  SetText(kWallLabel, std::string("Wall thickness ") + (p.units != 0 ? "(mm):" : "(in):"));
  return true;
}

void CNewScheduleDlg::OnOK() {
  CPipesDlg* parent = Parent();
  if (!parent) return EndDialog(plat::IDOK);
  CPipeSize p = NominalRecord();
  p.schedule = GetText(kSchedule);
  if (p.schedule.empty()) return ShowLibMessage(32);
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) return ShowLibMessage(33);
  if (parent->ScheduleExists(p.nominal.str(), p.schedule.str())) return ShowLibMessage(34);
  p.schedule_user = 1;
  libfiles::AddPipeSize(parent->TableOf(CPipesDlg::kUser), p);
  parent->SetModified();
  auto* tree = parent->TreeCtrl();
  auto item = parent->InsertItem({p.schedule.str(), UserSchedule, p.nominal.str(), parent_is_user_ ? UserNominal
                                                                                                   : SystemNominal},
                                 tree->GetSelectedItem());
  tree->SelectItem(item);
  EndDialog(plat::IDOK);
}

}  // namespace libedit
