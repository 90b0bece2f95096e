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
using PipesD = CPipesDlg;

namespace {

uilib::DialogTemplate PipesTemplate() {
  uilib::DialogTemplate t{139,
                          "Pipe Geometry Library",
                          {
                              {PipesD::kTree, Kind::TreeView},
                              {PipesD::kAdd, Kind::Button, "Add", 0, 0, 16},
                              {PipesD::kDelete, Kind::Button, "Delete", 0, uilib::kInline, 16},
                              {-1, Kind::NextColumn},
                          },
                          {{"&File", {{PipesD::kImport, "&Import..."}, {PipesD::kExit, "&Exit"}}},
                           {"&Report", {{PipesD::kReportStandard, "&Standard pipes..."}, {PipesD::kReportUser, "&User pipes..."}}}}};
  for (auto& c : PipesD::DataControls()) t.controls.push_back(c);
  t.controls.push_back({PipesD::kClose, Kind::DialogButton, "Close", 0, uilib::kDefault});
  return t;
}

const uilib::DialogTemplate kPipesTemplate = PipesTemplate();

}  // namespace

int PipeImage(int kind, bool selected) {
  // Root, standard nominal size and schedule, user nominal size and schedule.
  static const int kNormal[] = {0, 1, 5, 0, 3, 7};
  if (kind <= PipeRoot || kind > UserSchedule || kind == uilibdlg::LocalNominal) return 0;
  return kNormal[kind] + (selected ? 1 : 0);
}

CPipesDlg::CPipesDlg(QWidget* parent) : CPipesDlgBase(kPipesTemplate, parent, Placement::kBesideOwner, Lock::kOwnersOnly) {
  TreeCtrl()->setMinimumSize(240, 330);
  MapCommand(kAdd, &PipesD::OnAdd);
  MapCommand(kDelete, &PipesD::OnDelete);
  MapCommand(kApplyNominal, &PipesD::OnApplyNominal);
  MapCommand(kApplySchedule, &PipesD::OnApplySchedule);
  MapCommand(kClose, &PipesD::OnCloseButton);
  MapCommand(kExit, &PipesD::OnClose);
  MapCommand(kImport, &PipesD::OnImport);
  MapCommand(kReportStandard, [this] { Report(kStandard); });
  MapCommand(kReportUser, [this] { Report(kUser); });
  ConnectTree();
}

std::pair<int, int> CPipesDlg::ImagesOf(const PipeTreeItem& r) const {
  return {PipeImage(r.kind, false), PipeImage(r.kind, true)};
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
  TreeCtrl()->SelectItem(RootItem());
  return false;
}

void CPipesDlg::LoadLibrary(int which) {
  libfiles::LoadPipeTable(
      which == kUser ? UserLibraryPath(libfiles::kUserPipeFile) : LibraryPath(libfiles::kSystemPipeFile), TableOf(which));
}

void CPipesDlg::FillTree() {
  DeleteTreeItems();
  std::vector<CPipeSize> all = libfiles::FlattenPipeTable(standard_);
  const auto user = libfiles::FlattenPipeTable(user_);
  all.insert(all.end(), user.begin(), user.end());
  std::stable_sort(all.begin(), all.end(), libfiles::PipeSizeLess);
  SetRoot(InsertItem(PipeTreeItem{}, nullptr));
  CTreeCtrl::Item nominal_item = nullptr;
  std::string previous;
  for (const CPipeSize& p : all) {
    const std::string nominal = p.nominal.str();
    const int nominal_kind = p.nominal_user != 0 ? UserNominal : SystemNominal;
    if (!nominal_item || nominal != previous) {
      nominal_item = InsertItem({nominal, nominal_kind, "ROOT", PipeRoot}, RootItem());
      previous = nominal;
    }
    InsertItem({p.schedule.str(), p.schedule_user != 0 ? UserSchedule : SystemSchedule, nominal, nominal_kind},
               nominal_item);
  }
}

// ---- Showing an item ----

void CPipesDlg::ShowNominal(const std::string& nominal, int which) {
  CPipeSize p;
  if (libfiles::GetNominal(TableOf(which), nominal, p)) ShowNominalRecord(p);
}

void CPipesDlg::ShowSchedule(const std::string& nominal, const std::string& schedule, int which) {
  CPipeSize p;
  if (libfiles::GetPipeSize(TableOf(which), nominal, schedule, p)) ShowScheduleRecord(p);
}

void CPipesDlg::ShowItem(const PipeTreeItem& r) {
  BeginShowing();
  const auto buttons = [this](const char* add, bool add_on, const char* del, bool del_on) {
    SetButtons(add, add_on, del, del_on);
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
      SetHeaderColour(*this, kNominalHeader, user ? QColor(0, 160, 0) : QColor(255, 0, 0));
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
      SetHeaderColour(*this, kNominalHeader,
                      user && r.parent_kind == UserNominal ? QColor(0, 80, 0) : QColor(80, 0, 0));
      SetHeaderColour(*this, kScheduleHeader, user ? QColor(0, 160, 0) : QColor(255, 0, 0));
      ShowNominal(r.parent, r.parent_kind == UserNominal ? kUser : kStandard);
      ShowSchedule(r.parent, r.name, user ? kUser : kStandard);
      EnableScheduleEdit(user);
      EnableNominalEdit(false);
      break;
    }
    default:
      break;
  }
  EndShowing();
}

// ---- Edits ----

int CPipesDlg::QuerySaveChanges() {
  if (!EditChanged()) return plat::IDOK;
  const PipeTreeItem r = Record(TreeCtrl()->GetSelectedItem());
  std::string text;
  if (r.kind == UserNominal) {
    text = "You have changed data for nominal size " + r.name + ". Do you wish to save these changes?";
  } else if (r.kind == UserSchedule) {
    text = "You have changed data for pipes size " + r.parent + "/" + r.name +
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
  if (const int bad = uilibdlg::ReadNominalData(*this, p); bad >= 0) return ShowLibMessage(27 + bad);
  libfiles::SetNominal(user_, p);
  modified_ = true;
  ShowItem(Record(item));
}

void CPipesDlg::OnApplySchedule() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  const PipeTreeItem r = Record(item);
  CPipeSize p;
  if (!libfiles::GetPipeSize(user_, r.parent, r.name, p)) {
    plat::Ui().MessageBox(this, "Pipe size " + r.parent + "/" + r.name + "not found in user system library!",
                          kAppTitle, plat::MB_OK);
    return;
  }
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) return ShowLibMessage(33);
  libfiles::AddPipeSize(user_, p);
  modified_ = true;
  ShowItem(Record(item));
}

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
    auto n = user_.find(r.parent);
    if (n != user_.end()) n->second.schedules.erase(r.name);
  } else {
    return;
  }
  SetEditChanged(false);  // the edits of the deleted entry go with it
  TreeCtrl()->DeleteItem(item);
  modified_ = true;
}

// ---- Closing ----

void CPipesDlg::OnCloseButton() {
  QuerySaveChanges();
  if (!EditChanged()) EndDialog(kClose);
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
                           [this] { libfiles::SavePipeTable(UserLibraryPathToWrite(libfiles::kUserPipeFile), user_); });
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

// ---- What the new-entry dialogs use ----

const uilibdlg::PipeEntryOwner::Messages& CPipesDlg::EntryMessages() const {
  static const Messages kMessages{25, 26, 27, 28, 29, 32, 33, 34, false, false};
  return kMessages;
}

bool CPipesDlg::NominalExists(const std::string& nominal) const {
  return libfiles::NominalExists(standard_, user_, nominal);
}

bool CPipesDlg::ScheduleExists(const std::string& nominal, const std::string& schedule) const {
  return libfiles::ScheduleExists(standard_, user_, nominal, schedule);
}

CPipeSize CPipesDlg::NominalRecord(const std::string& nominal, bool user) const {
  CPipeSize p;
  libfiles::GetNominal(TableOf(user ? kUser : kStandard), nominal, p);
  return p;
}

void CPipesDlg::AddNominal(CPipeSize p) {
  p.nominal_user = 1;
  p.schedule_user = 1;
  libfiles::SetNominal(user_, p);
  modified_ = true;
  TreeCtrl()->SelectItem(InsertItem({p.nominal.str(), UserNominal, "ROOT", PipeRoot}, RootItem()));
}

void CPipesDlg::AddSchedule(CPipeSize p, bool user_nominal) {
  libfiles::AddPipeSize(user_, p);
  modified_ = true;
  const PipeTreeItem r{p.schedule.str(), UserSchedule, p.nominal.str(), user_nominal ? UserNominal : SystemNominal};
  TreeCtrl()->SelectItem(InsertItem(r, SelectedItem()));
}

}  // namespace libedit
