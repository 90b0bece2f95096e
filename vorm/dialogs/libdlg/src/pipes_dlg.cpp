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

vormdoc::TDoc* Doc() { return editops::CurrentDocument(); }

const uilib::DialogTemplate& PipesTemplate() {
  using D = CPipesDlg;
  static const uilib::DialogTemplate t{190, "Pipe Geometry Library", {
      {D::kTree, Kind::TreeView, "", 0, 0, 36},
      {D::kAdd, Kind::Button, "Add"},
      {D::kDelete, Kind::Button, "Delete", 0, uilib::kSameRow},
      {D::kSystem, Kind::Button, "System", 0, uilib::kSameRow},
      {D::kToFile, Kind::Button, "To File...", 0, uilib::kSameRow},
      {-1, Kind::NextColumn},
      {D::kNominalHeader, Kind::GroupHeader, "Nominal data"},
      {D::kMillimetres, Kind::Radio, "Millimetres", 0, uilib::kGroupStart},
      {D::kInches, Kind::Radio, "Inches", 0, uilib::kSameRow},
      {D::kInner, Kind::CheckBox, "Specify inner diameter"},
      {D::kDiameterLabel, Kind::Static, "Outer diameter:"},
      {D::kDiameter, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kLongLabel, Kind::Static, "Long radius:"},
      {D::kLongRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kShortLabel, Kind::Static, "Short radius:"},
      {D::kShortRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kApplyNominal, Kind::Button, "Apply"},
      {D::kResetNominal, Kind::Button, "Reset", 0, uilib::kSameRow},
      {D::kScheduleHeader, Kind::GroupHeader, "Nominal/schedule data"},
      {D::kWallLabel, Kind::Static, "Wall thickness:"},
      {D::kWall, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kApplySchedule, Kind::Button, "Apply"},
      {D::kResetSchedule, Kind::Button, "Reset", 0, uilib::kSameRow},
      {D::kClose, Kind::DialogButton, "Close", 0, uilib::kDefault}}};
  return t;
}

std::string Label(const char* name, bool mm) { return std::string(name) + " (" + (mm ? "mm" : "in") + "):"; }

}  // namespace

CPipeSize FreshPipeSize() {
  CPipeSize p;
  p.units = p.nominal_user = p.schedule_user = p.od_flag = 1;
  return p;
}

CPipesDlg::CPipesDlg(QWidget* parent, std::string nominal, std::string schedule, bool show_local)
    : CLibraryDlg(PipesTemplate(), parent), nominal_(std::move(nominal)), schedule_(std::move(schedule)),
      show_local_(show_local || editops::IsJobOpen()) {
  MapCommand(kApplyNominal, &CPipesDlg::OnApplyNominal);
  MapCommand(kApplySchedule, &CPipesDlg::OnApplySchedule);
  MapCommand(kResetNominal, &CPipesDlg::OnReset);
  MapCommand(kResetSchedule, &CPipesDlg::OnReset);
  MapCommand(kAdd, &CPipesDlg::OnAdd);
  MapCommand(kDelete, &CPipesDlg::OnDelete);
  MapCommand(kSystem, &CPipesDlg::OnSystem);
  MapCommand(kToFile, &CPipesDlg::ExportText);
  MapCommand(kClose, &CPipesDlg::OnCloseButton);
  for (int id : {kDiameter, kLongRadius, kShortRadius}) MapChange(id, &CPipesDlg::OnNominalEdited);
  MapChange(kWall, &CPipesDlg::OnScheduleEdited);
  for (int id : {kMillimetres, kInches, kInner}) MapChange(id, &CPipesDlg::OnUnitsChanged);
}

CPipesDlg::~CPipesDlg() { DetachControls(this); }

bool CPipesDlg::OnInitDialog() {
  TreeCtrl()->SetImageList(TreeImages({QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0), QColor(0, 160, 0),
                                       QColor(0, 160, 0), QColor(0, 0, 255), QColor(0, 0, 255), QColor(160, 0, 0),
                                       QColor(160, 0, 0), QColor(0, 100, 0), QColor(0, 100, 0), QColor(0, 0, 160),
                                       QColor(0, 0, 160)}));
  TreeCtrl()->SetSelChangingHandler([this](TreeItem, TreeItem) { return AskSaveChanges() != 2; });
  TreeCtrl()->SetSelChangedHandler([this](TreeItem, TreeItem to) {
    if (to) ShowItem(Record(to));
  });
  FillTree();
  Enable(kToFile, editops::IsJobOpen());
  TreeCtrl()->SelectItem(root_);
  ShowItem(Record(root_));
  if (!nominal_.empty()) {
    TreeItem item = schedule_.empty() ? FindNominalItem(nominal_) : FindScheduleItem(nominal_, schedule_);
    if (item) {
      TreeCtrl()->SelectItem(item);
      TreeCtrl()->scrollToItem(item);
    }
  }
  return true;
}

CPipeTreeItem CPipesDlg::Record(TreeItem item) {
  return item ? item->data(0, Qt::UserRole + 1).value<CPipeTreeItem>() : CPipeTreeItem{"", -1};
}

TreeItem CPipesDlg::InsertItem(const CPipeTreeItem& r, TreeItem parent, TreeItem after) {
  const int image = r.kind == 0 ? 0 : (r.kind <= 3 ? 1 + 4 * (r.kind - 1) : 3 + 4 * (r.kind - 4));
  TreeItem item = TreeCtrl()->InsertItem(r.kind == 0 ? "Pipe Sizes" : r.name, image, image + 1, parent);
  item->setData(0, Qt::UserRole + 1, QVariant::fromValue(r));
  if (after && parent) {
    parent->removeChild(item);
    parent->insertChild(parent->indexOfChild(after) + 1, item);
  }
  return item;
}

void CPipesDlg::FillTree() {
  TreeCtrl()->DeleteAllItems();
  root_ = InsertItem(CPipeTreeItem(), nullptr);
  std::set<vormdoc::CTaggedPipeSize> sizes;
  if (Doc()) Doc()->GetTaggedPipeSizes(sizes, show_local_);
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
      nominal_item = InsertItem({nominal, nominal_kind, "ROOT", 0}, root_);
      previous = nominal;
      previous_local = local;
    }
    const int kind = local ? 6 : (t.size.schedule_user ? 5 : 4);
    InsertItem({t.size.schedule.str(), kind, nominal, nominal_kind}, nominal_item);
  }
}

TreeItem CPipesDlg::FindNominalItem(const std::string& nominal) const {
  TreeItem found = nullptr;
  for (TreeItem n : TreeCtrl()->Children(root_))
    if (TreeCtrl()->GetItemText(n) == nominal) found = n;
  return found;
}

TreeItem CPipesDlg::FindScheduleItem(const std::string& nominal, const std::string& schedule) const {
  TreeItem found = nullptr;
  for (TreeItem n : TreeCtrl()->Children(root_))
    if (TreeCtrl()->GetItemText(n) == nominal)
      for (TreeItem s : TreeCtrl()->Children(n))
        if (TreeCtrl()->GetItemText(s) == schedule) found = s;
  return found;
}

void CPipesDlg::SetHeader(int id, QColor colour) {
  if (auto* h = Item<uilib::CColouredStatic>(id)) {
    h->SetColours(colour, palette().color(QPalette::Button));
    h->update();
  }
}

void CPipesDlg::ShowGroup(bool nominal, bool show) {
  if (nominal) {
    for (int id : {kNominalHeader, kMillimetres, kInches, kInner, kDiameterLabel, kDiameter, kLongLabel, kLongRadius,
                   kShortLabel, kShortRadius, kApplyNominal, kResetNominal})
      Show(id, show);
  } else {
    for (int id : {kScheduleHeader, kWallLabel, kWall, kApplySchedule, kResetSchedule}) Show(id, show);
  }
}

void CPipesDlg::SetDimensionLabels(bool mm, bool outside) {
  SetText(kDiameterLabel, Label(outside ? "Outer diameter" : "Inner diameter", mm));
  SetText(kLongLabel, Label("Long radius", mm));
  SetText(kShortLabel, Label("Short radius", mm));
  SetText(kWallLabel, Label("Wall thickness", mm));
}

void CPipesDlg::LoadNominalData(const std::string& nominal, bool from_job) {
  CPipeSize p = FreshPipeSize();
  if (!Doc() || !Doc()->FindNominalSize(p, nominal, from_job)) return;
  SetChecked(kMillimetres, p.units != 0);
  SetChecked(kInches, p.units == 0);
  SetDimensionLabels(p.units != 0, p.od_flag != 0);
  SetChecked(kInner, p.od_flag == 0);
  FloatEdit(kDiameter)->SetValue(p.diameter);
  FloatEdit(kLongRadius)->SetValue(p.long_radius);
  FloatEdit(kShortRadius)->SetValue(p.short_radius);
}

void CPipesDlg::LoadScheduleData(const std::string& nominal, const std::string& schedule, bool from_job) {
  CPipeSize p = FreshPipeSize();
  if (!Doc()) return;
  if (!(from_job ? Doc()->FindJobPipeSize(p, nominal, schedule) : Doc()->FindLibraryPipeSize(p, nominal, schedule)))
    return;
  SetChecked(kMillimetres, p.units != 0);
  SetChecked(kInches, p.units == 0);
  SetDimensionLabels(IsChecked(kMillimetres), !IsChecked(kInner));
  FloatEdit(kWall)->SetValue(p.wall);
}

void CPipesDlg::EnableNominalEditing(bool editable) {
  for (int id : {kMillimetres, kInches, kInner}) {
    Enable(id, editable);
    Show(id, editable);
  }
  for (int id : {kDiameter, kLongRadius, kShortRadius}) FloatEdit(id)->SetReadOnly(!editable);
  for (int id : {kApplyNominal, kResetNominal}) {
    Enable(id, false);
    Show(id, false);
  }
}

void CPipesDlg::EnableScheduleEditing(bool editable) {
  FloatEdit(kWall)->SetReadOnly(!editable);
  for (int id : {kApplySchedule, kResetSchedule}) {
    Enable(id, false);
    Show(id, false);
  }
}

void CPipesDlg::ShowItem(const CPipeTreeItem& r) {
  showing_ = true;
  Enable(kSystem, false);
  auto buttons = [this](const char* add, bool add_on, const char* del, bool del_on) {
    SetText(kAdd, add);
    Enable(kAdd, add_on);
    SetText(kDelete, del);
    Enable(kDelete, del_on);
  };
  switch (r.kind) {
    case 0:
      if (show_local_) buttons("Add Local Nominal", true, "Delete", false);
      else buttons("Add", false, "Delete", false);
      ShowGroup(true, false);
      ShowGroup(false, false);
      break;
    case 1: case 2: case 3: {
      const bool local = r.kind == 3;
      if (local) buttons("Add Local Schedule", true, "Delete Local Nominal", true);
      else buttons("Add", false, "Delete", false);
      ShowGroup(true, true);
      ShowGroup(false, false);
      SetHeader(kNominalHeader, r.kind == 1 ? QColor(255, 0, 0) : (r.kind == 2 ? QColor(0, 160, 0) : QColor(0, 0, 255)));
      LoadNominalData(r.name, local);
      EnableNominalEditing(local);
      break;
    }
    case 4: case 5: case 6: {
      const bool local = r.kind == 6;
      if (local) buttons("Add", false, "Delete Local Schedule", true);
      else buttons("Add", false, "Delete", false);
      ShowGroup(true, true);
      ShowGroup(false, true);
      if (local) {
        SetHeader(kNominalHeader, QColor(0, 0, 120));
        SetHeader(kScheduleHeader, QColor(0, 0, 255));
      } else {
        SetHeader(kNominalHeader, r.parent_kind == 2 ? QColor(0, 80, 0) : QColor(80, 0, 0));
        SetHeader(kScheduleHeader, r.kind == 5 ? QColor(0, 160, 0) : QColor(255, 0, 0));
      }
      LoadNominalData(r.parent, local);
      LoadScheduleData(r.parent, r.name, local);
      EnableNominalEditing(false);
      EnableScheduleEditing(local);
      Enable(kSystem, local);
      break;
    }
    default: break;
  }
  showing_ = false;
  unsaved_ = false;
}

void CPipesDlg::OnNominalEdited() {
  if (showing_) return;
  for (int id : {kApplyNominal, kResetNominal}) {
    Enable(id, true);
    Show(id, true);
  }
  unsaved_ = true;
}

void CPipesDlg::OnScheduleEdited() {
  if (showing_) return;
  for (int id : {kApplySchedule, kResetSchedule}) {
    Enable(id, true);
    Show(id, true);
  }
  unsaved_ = true;
}

void CPipesDlg::OnUnitsChanged() {
  if (showing_) return;
  SetDimensionLabels(IsChecked(kMillimetres), !IsChecked(kInner));
  OnNominalEdited();
}

void CPipesDlg::OnReset() { ShowItem(Record(SelectedItem())); }

int CPipesDlg::AskSaveChanges() {
  if (!unsaved_) return 1;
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
  if (!Doc() || !Doc()->FindNominalSize(p, r.name, true)) {
    uilib::ShowMessageBox("Pipe nominal size " + r.name + "not found in library!", this, "", "Error");
    return;
  }
  p.units = IsChecked(kMillimetres) ? 1 : 0;
  p.od_flag = IsChecked(kInner) ? 0 : 1;
  const std::pair<int, double*> checks[] = {{kDiameter, &p.diameter}, {kLongRadius, &p.long_radius},
                                            {kShortRadius, &p.short_radius}};
  int message = 194;
  for (const auto& [id, value] : checks) {
    if (!FloatEdit(id)->GetValue(*value, false) || *value <= 0.0) {
      vormshell::ShowCatalogueMessage(this, message, "");
      return;
    }
    ++message;
  }
  vormdoc::PushUndo("edit pipe size");
  Doc()->SetJobPipeSize(p);
  ShowItem(r);
}

void CPipesDlg::OnApplySchedule() {
  const CPipeTreeItem r = Record(SelectedItem());
  CPipeSize p = FreshPipeSize();
  if (!Doc() || !Doc()->FindJobPipeSize(p, r.parent, r.name)) {
    uilib::ShowMessageBox("Pipe size " + r.parent + "/" + r.name + "not found in user system library!", this, "",
                          "Error");
    return;
  }
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) {
    vormshell::ShowCatalogueMessage(this, 205, "");
    return;
  }
  vormdoc::PushUndo("edit pipe size");
  Doc()->AddJobPipeSize(p, true);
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
  if (!text || !Doc()) return;
  if (uilib::AskQuestion(text, this, {{6, "&Delete"}, {2, "&Cancel"}}, "", "Warning!", false) != 6) return;
  if (r.kind == 3) Doc()->RemoveJobNominalSize(r.name);
  else Doc()->RemoveJobSchedule(r.parent, r.name);
  Doc()->SetModified(true);
  TreeCtrl()->DeleteItem(item);
}

void CPipesDlg::OnSystem() {
  if (!UnlockSystemLibrary()) return;
  const CPipeTreeItem r = Record(SelectedItem());
  CPipeSize p = FreshPipeSize();
  if (!Doc() || !Doc()->FindJobPipeSize(p, r.parent, r.name)) {
    uilib::ShowMessageBox("Pipe size " + r.parent + "/" + r.name + "not found in local library!", this, "", "Error");
    return;
  }
  std::string note;
  switch (Doc()->CopyPipeSizeToUserLibrary(r.parent, r.name, &note)) {
    case 0: break;
    case 1: vormshell::ShowCatalogueMessage(this, 177, ""); break;
    case 2: vormshell::ShowCatalogueMessage(this, 178, ""); break;
    case 4: vormshell::ShowCatalogueMessage(this, 201, ""); break;
    default: vormshell::ShowCatalogueMessage(this, 179, ""); break;
  }
  FillTree();
  TreeCtrl()->SelectItem(root_);
  ShowItem(Record(root_));
}

void CPipesDlg::ExportText() {
  if (!show_local_ || !Doc()) return;
  const auto path = ChooseListingFile(this, "VORM Pipe Geometry Library.TXT");
  if (path) Doc()->WritePipeGeometryReport(*path);
}

bool CPipesDlg::OnClose() {
  if (AskSaveChanges() == 2) return false;
  const CPipeTreeItem r = Record(SelectedItem());
  nominal_ = r.parent;
  schedule_ = r.name;
  if (Doc()) Doc()->PurgeEmptyNominalSizes();
  return true;
}

void CPipesDlg::OnCloseButton() {
  if (!OnClose()) return;
  if (!unsaved_) EndDialog(kClose);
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

namespace {

const uilib::DialogTemplate& NewNominalTemplate() {
  using D = CNewNominalDlg;
  static const uilib::DialogTemplate t{150, "New Nominal Size", {
      {D::kNominal, Kind::Edit, "Nominal size:", 8},
      {-1, Kind::Static, "Units:"},
      {D::kMillimetres, Kind::Radio, "Millimetres", 0, uilib::kSameRow},
      {D::kInches, Kind::Radio, "Inches", 0, uilib::kSameRow},
      {D::kInner, Kind::CheckBox, "Specify inner diameter"},
      {D::kDiameterLabel, Kind::Static, "Diameter:"},
      {D::kDiameter, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kLongLabel, Kind::Static, "Long radius:"},
      {D::kLongRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kShortLabel, Kind::Static, "Short radius:"},
      {D::kShortRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

const uilib::DialogTemplate& NewScheduleTemplate() {
  using D = CNewScheduleDlg;
  static const uilib::DialogTemplate t{151, "New Schedule", {
      {-1, Kind::Static, "Nominal:"},
      {D::kNominal, Kind::Static, "", 0, uilib::kSameRow},
      {D::kSchedule, Kind::Edit, "Schedule:", 8},
      {D::kWallLabel, Kind::Static, "Wall thickness:"},
      {D::kWall, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

CNewNominalDlg::CNewNominalDlg(QWidget* parent) : TErrDialog(NewNominalTemplate(), parent, vormshell::kPlaceByOwner) {
  for (int id : {kMillimetres, kInches, kInner}) MapChange(id, &CNewNominalDlg::OnUnitsChanged);
}

bool CNewNominalDlg::OnInitDialog() {
  SetChecked(kMillimetres, true);
  OnUnitsChanged();
  return true;
}

void CNewNominalDlg::OnUnitsChanged() {
  const std::string unit = IsChecked(kMillimetres) ? "(mm):" : "(in):";
  SetText(kDiameterLabel, (IsChecked(kInner) ? "Inner diameter " : "Outer diameter ") + unit);
  SetText(kLongLabel, "Long radius " + unit);
  SetText(kShortLabel, "Short radius " + unit);
}

void CNewNominalDlg::OnOK() {
  CPipeSize p = FreshPipeSize();
  p.nominal = GetText(kNominal).substr(0, 8);
  if (p.nominal.empty()) return vormshell::ShowCatalogueMessage(this, 192, "");
  vormdoc::TDoc* d = Doc();
  CPipeSize held = FreshPipeSize();
  if (d && d->FindNominalSize(held, p.nominal.str(), true)) return vormshell::ShowCatalogueMessage(this, 193, "");
  const bool in_library = d && d->FindNominalSize(held, p.nominal.str(), false);
  p.units = IsChecked(kMillimetres) ? 1 : 0;
  p.od_flag = IsChecked(kInner) ? 0 : 1;
  const std::pair<int, double*> checks[] = {{kDiameter, &p.diameter}, {kLongRadius, &p.long_radius},
                                            {kShortRadius, &p.short_radius}};
  int message = 194;
  for (const auto& [id, value] : checks) {
    if (!FloatEdit(id)->GetValue(*value, false) || *value <= 0.0)
      return vormshell::ShowCatalogueMessage(this, message, "");
    ++message;
  }
  if (auto* pipes = dynamic_cast<CPipesDlg*>(parentWidget()); pipes && d) {
    vormdoc::PushUndo("edit pipe size");
    d->SetJobPipeSize(p);
    TreeItem after = in_library ? pipes->FindNominalItem(p.nominal.str()) : nullptr;
    TreeItem item = pipes->InsertItem({p.nominal.str(), 3, "ROOT", 0}, pipes->RootItem(), after);
    pipes->TreeCtrl()->SelectItem(item);
  }
  EndDialog(uilib::kIdOk);
}

CNewScheduleDlg::CNewScheduleDlg(QWidget* parent, std::string nominal, bool from_job)
    : TErrDialog(NewScheduleTemplate(), parent, vormshell::kPlaceByOwner), nominal_(std::move(nominal)),
      from_job_(from_job) {}

CPipeSize CNewScheduleDlg::NominalRecord(bool* found) const {
  CPipeSize p = FreshPipeSize();
  const bool ok = Doc() && Doc()->FindNominalSize(p, nominal_, from_job_);
  p.nominal = nominal_;
  if (found) *found = ok;
  return p;
}

bool CNewScheduleDlg::OnInitDialog() {
  if (dynamic_cast<CPipesDlg*>(parentWidget())) {
    SetText(kNominal, nominal_);
    bool found = false;
    const CPipeSize p = NominalRecord(&found);
    SetText(kWallLabel, std::string("Wall thickness ") + (p.units != 0 || !found ? "(mm):" : "(in):"));
  }
  return true;
}

void CNewScheduleDlg::OnOK() {
  auto* pipes = dynamic_cast<CPipesDlg*>(parentWidget());
  if (!pipes || !Doc()) return EndDialog(uilib::kIdOk);
  CPipeSize p = NominalRecord();
  p.schedule = GetText(kSchedule).substr(0, 8);
  if (p.schedule.empty()) return vormshell::ShowCatalogueMessage(this, 210, "");
  CPipeSize held = FreshPipeSize();
  if (Doc()->FindJobPipeSize(held, nominal_, p.schedule.str())) return vormshell::ShowCatalogueMessage(this, 211, "");
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) return vormshell::ShowCatalogueMessage(this, 205, "");
  p.schedule_user = 1;
  vormdoc::PushUndo("edit pipe size");
  Doc()->AddJobPipeSize(p, false);
  TreeItem item = pipes->InsertItem({p.schedule.str(), 6, nominal_, 3}, pipes->SelectedItem());
  pipes->TreeCtrl()->SelectItem(item);
  EndDialog(uilib::kIdOk);
}

}  // namespace libdlg
