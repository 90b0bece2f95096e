#include "libdlg/pipes_dlg.hpp"

#include <QAbstractButton>
#include <QCloseEvent>
#include <set>

#include "editops/editops.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/pipe_sizes.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace libdlg {

using libfiles::CPipeSize;
using uilib::Kind;
using TreeItem = uilib::CTreeCtrl::Item;

namespace {

vormdoc::TDoc* JobDoc() { return editops::CurrentDocument(); }

// A library size as the job shows its sizes: in millimetres in a job whose diameters are metric,
// in inches in one whose diameters are in inches (the library keeps its own); the job's own
// sizes, which the dialog edits, stay in the unit they were given in.
CPipeSize InJobUnits(CPipeSize p) {
  vormdoc::TCurrentState st;
  if (!JobDoc() || !JobDoc()->GetCurrentState(st)) return p;
  const std::string unit = st.units[vormdoc::kUnitDiameterThickness].str();
  const bool metric = unit == "mm" || unit == "cm" || unit == "m";
  if ((!metric && unit != "in") || metric == (p.units != 0)) return p;
  const double factor = metric ? 25.4 : 1.0 / 25.4;
  for (double* v : {&p.diameter, &p.short_radius, &p.long_radius, &p.wall})
    if (!libfiles::IsUnset(*v)) *v *= factor;
  p.units = metric ? 1 : 0;
  return p;
}

uilib::DialogTemplate MakePipesTemplate() {
  using D = CPipesDlg;
  uilib::DialogTemplate t{190, "Pipe Geometry Library", {
      {D::kTree, Kind::TreeView, "", 0, 0, 36},
      {D::kAdd, Kind::Button, "Add"},
      {D::kDelete, Kind::Button, "Delete", 0, uilib::kSameRow},
      {D::kSystem, Kind::Button, "System", 0, uilib::kSameRow},
      {D::kToFile, Kind::Button, "To File...", 0, uilib::kSameRow},
      {-1, Kind::NextColumn}}};
  for (auto& c : D::DataControls()) t.controls.push_back(c);
  t.controls.push_back({D::kClose, Kind::DialogButton, "Close", 0, uilib::kDefault});
  return t;
}

const uilib::DialogTemplate kPipesTemplate = MakePipesTemplate();

}  // namespace

CPipeSize FreshPipeSize() {
  CPipeSize p;
  p.units = p.nominal_user = p.schedule_user = p.od_flag = 1;
  return p;
}

CPipesDlg::CPipesDlg(QWidget* parent, std::string nominal, std::string schedule, bool show_local)
    : CPipesDlgBase(kPipesTemplate, parent, Placement::kWindowSystem, Lock::kOwnPassword), nominal_(std::move(nominal)),
      schedule_(std::move(schedule)), show_local_(show_local || editops::IsJobOpen()) {
  MapCommand(kApplyNominal, &CPipesDlg::OnApplyNominal);
  MapCommand(kApplySchedule, &CPipesDlg::OnApplySchedule);
  MapCommand(kAdd, &CPipesDlg::OnAdd);
  MapCommand(kDelete, &CPipesDlg::OnDelete);
  MapCommand(kSystem, &CPipesDlg::OnSystem);
  MapCommand(kToFile, &CPipesDlg::ExportText);
  MapCommand(kClose, &CPipesDlg::OnCloseButton);
}

CPipesDlg::~CPipesDlg() { DetachControls(this); }

bool CPipesDlg::OnInitDialog() {
  TreeCtrl()->SetImageList(TreeImages({QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0), QColor(0, 160, 0),
                                       QColor(0, 160, 0), QColor(0, 0, 255), QColor(0, 0, 255), QColor(160, 0, 0),
                                       QColor(160, 0, 0), QColor(0, 100, 0), QColor(0, 100, 0), QColor(0, 0, 160),
                                       QColor(0, 0, 160)}));
  ConnectTree();
  FillTree();
  Enable(kToFile, editops::IsJobOpen());
  TreeCtrl()->SelectItem(RootItem());
  ShowItem(Record(RootItem()));
  if (!nominal_.empty()) {
    TreeItem item = schedule_.empty() ? FindNominalItem(nominal_) : FindScheduleItem(nominal_, schedule_);
    if (item) {
      TreeCtrl()->SelectItem(item);
      TreeCtrl()->scrollToItem(item);
    }
  }
  return true;
}

std::pair<int, int> CPipesDlg::ImagesOf(const CPipeTreeItem& r) const {
  const int image = r.kind == 0 ? 0 : (r.kind <= 3 ? 1 + 4 * (r.kind - 1) : 3 + 4 * (r.kind - 4));
  return {image, image + 1};
}

TreeItem CPipesDlg::InsertItem(const CPipeTreeItem& r, TreeItem parent, TreeItem after) {
  TreeItem item = CPipesDlgBase::InsertItem(r, parent);
  if (after && parent) {
    parent->removeChild(item);
    parent->insertChild(parent->indexOfChild(after) + 1, item);
  }
  return item;
}

void CPipesDlg::FillTree() {
  TreeCtrl()->DeleteAllItems();
  SetRoot(InsertItem(CPipeTreeItem(), nullptr));
  std::set<vormdoc::CTaggedPipeSize> sizes;
  if (JobDoc()) JobDoc()->GetTaggedPipeSizes(sizes, show_local_);
  std::string previous;
  bool previous_local = false, first = true;
  TreeItem nominal_item = nullptr;
  int nominal_kind = 0;
  for (const auto& t : sizes) {
    const bool local = t.tag != vormdoc::CTaggedPipeSize::Library;
    const std::string nominal = t.size.nominal.str();
    if (first || nominal != previous || local != previous_local) {
      first = false;
      nominal_kind = local ? 3 : (t.size.nominal_user ? 2 : 1);
      nominal_item = InsertItem({nominal, nominal_kind, "ROOT", 0}, RootItem());
      previous = nominal;
      previous_local = local;
    }
    const int kind = local ? 6 : (t.size.schedule_user ? 5 : 4);
    InsertItem({t.size.schedule.str(), kind, nominal, nominal_kind}, nominal_item);
  }
}

void CPipesDlg::LoadNominalData(const std::string& nominal, bool from_job) {
  CPipeSize p = FreshPipeSize();
  if (JobDoc() && JobDoc()->FindNominalSize(p, nominal, from_job)) ShowNominalRecord(from_job ? p : InJobUnits(p));
}

void CPipesDlg::LoadScheduleData(const std::string& nominal, const std::string& schedule, bool from_job) {
  CPipeSize p = FreshPipeSize();
  if (!JobDoc()) return;
  if (from_job ? JobDoc()->FindJobPipeSize(p, nominal, schedule) : JobDoc()->FindLibraryPipeSize(p, nominal, schedule))
    ShowScheduleRecord(from_job ? p : InJobUnits(p));
}

void CPipesDlg::ShowItem(const CPipeTreeItem& r) {
  BeginShowing();
  Enable(kSystem, false);
  auto buttons = [this](const char* add, bool add_on, const char* del, bool del_on) {
    SetButtons(add, add_on, del, del_on);
  };
  switch (r.kind) {
    case 0:
      if (show_local_) buttons("Add Local Nominal", true, "Delete", false);
      else buttons("Add", false, "Delete", false);
      ShowNominalGroup(false);
      ShowScheduleGroup(false);
      break;
    case 1: case 2: case 3: {
      const bool local = r.kind == 3;
      if (local) buttons("Add Local Schedule", true, "Delete Local Nominal", true);
      else buttons("Add", false, "Delete", false);
      ShowNominalGroup(true);
      ShowScheduleGroup(false);
      SetHeaderColour(*this, kNominalHeader, r.kind == 1 ? QColor(255, 0, 0) : (r.kind == 2 ? QColor(0, 160, 0) : QColor(0, 0, 255)));
      LoadNominalData(r.name, local);
      EnableNominalEdit(local);
      break;
    }
    case 4: case 5: case 6: {
      const bool local = r.kind == 6;
      if (local) buttons("Add", false, "Delete Local Schedule", true);
      else buttons("Add", false, "Delete", false);
      ShowNominalGroup(true);
      ShowScheduleGroup(true);
      if (local) {
        SetHeaderColour(*this, kNominalHeader, QColor(0, 0, 120));
        SetHeaderColour(*this, kScheduleHeader, QColor(0, 0, 255));
      } else {
        SetHeaderColour(*this, kNominalHeader, r.parent_kind == 2 ? QColor(0, 80, 0) : QColor(80, 0, 0));
        SetHeaderColour(*this, kScheduleHeader, r.kind == 5 ? QColor(0, 160, 0) : QColor(255, 0, 0));
      }
      LoadNominalData(r.parent, local);
      LoadScheduleData(r.parent, r.name, local);
      EnableNominalEdit(false);
      EnableScheduleEdit(local);
      Enable(kSystem, local);
      break;
    }
    default: break;
  }
  EndShowing();
}

int CPipesDlg::AskSaveChanges() {
  if (!EditChanged()) return 1;
  const CPipeTreeItem r = Record(SelectedItem());
  std::string text;
  if (r.kind == 3) text = "You have changed data for nominal size " + r.name + ".";
  else if (r.kind == 6) text = "You have changed data for pipes size " + r.parent + "/" + r.name + ".";
  else return 1;
  const int answer = uilib::AskQuestion(text, this, {{6, "&Save changes"}, {7, "&Discard changes"}, {2, "&Cancel"}},
                                        "", "Pipe Geometry", false);
  if (answer == 6) {
    if (r.kind == 3) OnApplyNominal();
    else OnApplySchedule();
  } else if (answer == 7) {
    OnReset();
  }
  return answer;
}

void CPipesDlg::OnApplyNominal() {
  const CPipeTreeItem r = Record(SelectedItem());
  CPipeSize p = FreshPipeSize();
  if (!JobDoc() || !JobDoc()->FindNominalSize(p, r.name, true)) {
    uilib::ShowMessageBox("Pipe nominal size " + r.name + "not found in library!", this, "", "Error");
    return;
  }
  if (const int bad = ReadNominalData(*this, p); bad >= 0) {
    vormshell::ShowCatalogueMessage(this, 194 + bad, "");
    return;
  }
  vormdoc::PushUndo("edit pipe size");
  JobDoc()->SetJobPipeSize(p);
  ShowItem(r);
}

void CPipesDlg::OnApplySchedule() {
  const CPipeTreeItem r = Record(SelectedItem());
  CPipeSize p = FreshPipeSize();
  if (!JobDoc() || !JobDoc()->FindJobPipeSize(p, r.parent, r.name)) {
    uilib::ShowMessageBox("Pipe size " + r.parent + "/" + r.name + "not found in user system library!", this, "",
                          "Error");
    return;
  }
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) {
    vormshell::ShowCatalogueMessage(this, 205, "");
    return;
  }
  vormdoc::PushUndo("edit pipe size");
  JobDoc()->AddJobPipeSize(p, true);
  ShowItem(r);
}

void CPipesDlg::OnAdd() {
  const CPipeTreeItem r = Record(SelectedItem());
  if (r.kind == 0 && show_local_) {
    CNewNominalDlg dlg(this);
    dlg.DoModal();
  } else if (r.kind == 3) {
    CNewScheduleDlg dlg(this, r.name, true);
    dlg.DoModal();
  }
}

void CPipesDlg::OnDelete() {
  vormdoc::PushUndo("delete pipe size");
  TreeItem item = SelectedItem();
  const CPipeTreeItem r = Record(item);
  const char* text = r.kind == 3 ? "This will delete all local pipe geometry for this nominal size. Do you want to proceed?"
                     : r.kind == 6 ? "Please confirm you wish to delete this schedule."
                                   : nullptr;
  if (!text || !JobDoc()) return;
  if (uilib::AskQuestion(text, this, {{6, "&Delete"}, {2, "&Cancel"}}, "", "Warning!", false) != 6) return;
  if (r.kind == 3) JobDoc()->RemoveJobNominalSize(r.name);
  else JobDoc()->RemoveJobSchedule(r.parent, r.name);
  JobDoc()->SetModified(true);
  TreeCtrl()->DeleteItem(item);
}

void CPipesDlg::OnSystem() {
  if (!UnlockSystemLibrary()) return;
  const CPipeTreeItem r = Record(SelectedItem());
  CPipeSize p = FreshPipeSize();
  if (!JobDoc() || !JobDoc()->FindJobPipeSize(p, r.parent, r.name)) {
    uilib::ShowMessageBox("Pipe size " + r.parent + "/" + r.name + "not found in local library!", this, "", "Error");
    return;
  }
  std::string note;
  switch (JobDoc()->CopyPipeSizeToUserLibrary(r.parent, r.name, &note)) {
    case 0: break;
    case 1: vormshell::ShowCatalogueMessage(this, 177, ""); break;
    case 2: vormshell::ShowCatalogueMessage(this, 178, ""); break;
    case 4: vormshell::ShowCatalogueMessage(this, 201, ""); break;
    default: vormshell::ShowCatalogueMessage(this, 179, ""); break;
  }
  FillTree();
  TreeCtrl()->SelectItem(RootItem());
  ShowItem(Record(RootItem()));
}

void CPipesDlg::ExportText() {
  if (!show_local_ || !JobDoc()) return;
  const auto path = ChooseListingFile(this, "VORM Pipe Geometry Library.TXT");
  if (path) JobDoc()->WritePipeGeometryReport(*path);
}

bool CPipesDlg::OnClose() {
  if (AskSaveChanges() == 2) return false;
  const CPipeTreeItem r = Record(SelectedItem());
  nominal_ = r.parent;
  schedule_ = r.name;
  if (JobDoc()) JobDoc()->PurgeEmptyNominalSizes();
  return true;
}

void CPipesDlg::OnCloseButton() {
  if (!OnClose()) return;
  if (!EditChanged()) EndDialog(kClose);
}

void CPipesDlg::reject() { EndDialog(uilib::kIdCancel); }

void CPipesDlg::closeEvent(QCloseEvent* e) {
  if (!OnClose()) {
    e->ignore();
    return;
  }
  EndDialog(uilib::kIdCancel);
  e->accept();
}

// ---------------------------------------------------------------- new-entry dialogs

const PipeEntryOwner::Messages& CPipesDlg::EntryMessages() const {
  static const Messages kMessages{192, 193, 194, 195, 196, 210, 205, 211, true, true};
  return kMessages;
}

void CPipesDlg::ShowEntryMessage(uilib::CTableDialog& over, int number) {
  vormshell::ShowCatalogueMessage(&over, number, "");
}

bool CPipesDlg::NominalExists(const std::string& nominal) const {
  CPipeSize held = FreshPipeSize();
  return JobDoc() && JobDoc()->FindNominalSize(held, nominal, true);
}

bool CPipesDlg::ScheduleExists(const std::string& nominal, const std::string& schedule) const {
  CPipeSize held = FreshPipeSize();
  return JobDoc() && JobDoc()->FindJobPipeSize(held, nominal, schedule);
}

CPipeSize CPipesDlg::NominalRecord(const std::string& nominal, bool from_job) const {
  CPipeSize p = FreshPipeSize();
  if (JobDoc()) JobDoc()->FindNominalSize(p, nominal, from_job);
  return p;
}

void CPipesDlg::AddNominal(CPipeSize p) {
  vormdoc::TDoc* d = JobDoc();
  if (!d) return;
  // A local nominal size stands right after its library namesake.
  CPipeSize held = FreshPipeSize();
  const bool in_library = d->FindNominalSize(held, p.nominal.str(), false);
  vormdoc::PushUndo("edit pipe size");
  d->SetJobPipeSize(p);
  TreeItem after = in_library ? FindNominalItem(p.nominal.str()) : nullptr;
  TreeCtrl()->SelectItem(InsertItem({p.nominal.str(), 3, "ROOT", 0}, RootItem(), after));
}

void CPipesDlg::AddSchedule(CPipeSize p, bool) {
  if (!JobDoc()) return;
  vormdoc::PushUndo("edit pipe size");
  JobDoc()->AddJobPipeSize(p, false);
  TreeCtrl()->SelectItem(InsertItem({p.schedule.str(), 6, p.nominal.str(), 3}, SelectedItem()));
}

}  // namespace libdlg
