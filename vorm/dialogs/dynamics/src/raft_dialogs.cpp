#include "dyndlgs/raft_dialogs.hpp"

#include <QListWidget>
#include <QTimer>

#include "dyndlgs/dynamics_rules.hpp"
#include "editops/editops.hpp"
#include "modeldlgs/entry_points.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace dyndlgs {

using uilib::Kind;
using vormdoc::TDoc;
using vormdoc::TSeismicRaft;

namespace {

const uilib::DialogTemplate& RaftListTemplate() {
  using L = TSeismicRaftSelectionDlg;
  static const uilib::DialogTemplate t{67, "Seismic Rafts", {
      {L::kList, Kind::ListBox},
      {L::kNew, Kind::Button, "&New..."},
      {L::kEdit, Kind::Button, "&Edit...", 0, uilib::kInline},
      {L::kRenumber, Kind::Button, "&Renumber...", 0, uilib::kInline},
      {L::kRenumberAll, Kind::Button, "Renumber &All", 0, uilib::kInline},
      {L::kDelete, Kind::Button, "&Delete", 0, uilib::kInline},
      {uilib::kIdClose, Kind::DialogButton, "&Close", 0, uilib::kDefault}}};
  return t;
}

const uilib::DialogTemplate& EditorTemplate() {
  using E = TSeismicRaftsDlg;
  static const uilib::DialogTemplate t{3, "Seismic Raft Definition", {
      {-1, Kind::Static, "Raft ID: "},
      {E::kNumber, Kind::Static, "", 0, uilib::kSameRow},
      {E::kDescription, Kind::Edit, "Description:", 47},
      {-1, Kind::Static, "Local x direction"},
      {E::kLx, Kind::FloatEdit, "Lx:"},
      {E::kLy, Kind::FloatEdit, "Ly:"},
      {E::kLz, Kind::FloatEdit, "Lz:"},
      {-1, Kind::Static, "Local y direction"},
      {E::kMx, Kind::FloatEdit, "Mx:"},
      {E::kMy, Kind::FloatEdit, "My:"},
      {E::kMz, Kind::FloatEdit, "Mz:"},
      {-1, Kind::Static, "Available labels:"},
      {E::kAvailable, Kind::ListBox},
      {E::kAdd, Kind::Button, "Add ->"},
      {E::kRemove, Kind::Button, "<- Remove", 0, uilib::kInline},
      {E::kAll, Kind::Button, "All", 0, uilib::kInline},
      {E::kNone, Kind::Button, "None", 0, uilib::kInline},
      {-1, Kind::Static, "Labels in raft:"},
      {E::kInRaft, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"}}};
  return t;
}

const uilib::DialogTemplate& RenumberTemplate() {
  using R = TRenumberDlg;
  static const uilib::DialogTemplate t{16, "Renumber Spectrum", {
      {R::kOldLabel, Kind::Static, "Old spectrum ID number: "},
      {R::kOld, Kind::Static, "Caption", 0, uilib::kSameRow},
      {R::kNewLabel, Kind::Static, "New spectrum ID number: "},
      {R::kNew, Kind::IntEdit, "", 0, uilib::kSameRow},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

void DefaultPoster(QWidget* frame, int command) {
  QTimer::singleShot(0, [frame, command] {
    if (const auto* e = modeldlgs::FindModelDialogEntry(command); e && e->run) e->run(frame);
  });
}

std::string LabelName(const TDoc& doc, int index) {
  vormdoc::TBranchEndLabel l;
  return doc.GetLabel(index, l) ? l.name.str() : std::string();
}

}  // namespace

FramePoster& FrameCommands() {
  static FramePoster poster = DefaultPoster;
  return poster;
}

void ResetFrameCommands() { FrameCommands() = DefaultPoster; }

modeldlgs::CModeless*& RaftEditorSlot() {
  static modeldlgs::CModeless* slot = nullptr;
  return slot;
}

std::set<int> FreeRaftLabels(const TDoc& doc) {
  std::set<int> taken;
  for (int i = 0; i < doc.GetRaftCount(); ++i)
    if (TSeismicRaft r; doc.GetRaft(i, r)) taken.insert(r.labels.begin(), r.labels.end());
  std::set<int> out;
  for (int i = 0; i < doc.Labels().Count(); ++i) {
    vormdoc::TBranchEndLabel l;
    if (!doc.GetLabel(i, l)) continue;
    const bool qualifies = l.support != -1 || l.nozzle != -1 ||
                           (doc.IsBranchEnd(l.point) && l.point_force == -1 && l.selection_point == -1);
    if (qualifies && !taken.count(i)) out.insert(i);
  }
  return out;
}

// ---- TSeismicRaftSelectionDlg

TSeismicRaftSelectionDlg::TSeismicRaftSelectionDlg(QWidget* parent) : CVormDialog(RaftListTemplate(), parent) {
  SetHelpId(53);
  MapCommand(kNew, &TSeismicRaftSelectionDlg::OnNew);
  MapCommand(kEdit, &TSeismicRaftSelectionDlg::OnEdit);
  MapCommand(kDelete, &TSeismicRaftSelectionDlg::OnDelete);
  MapCommand(kRenumber, &TSeismicRaftSelectionDlg::OnRenumber);
  MapCommand(kRenumberAll, &TSeismicRaftSelectionDlg::OnRenumberAll);
  MapCommand(uilib::kIdClose, [this] { EndDialog(uilib::kIdClose); });
}

bool TSeismicRaftSelectionDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  List(kList)->setSortingEnabled(true);
  QObject::connect(List(kList), &QListWidget::itemDoubleClicked, this, [this] { SendCommand(kEdit); });
  FillList();
  return true;
}

void TSeismicRaftSelectionDlg::FillList() {
  QListWidget* list = List(kList);
  list->clear();
  const TDoc* d = editops::CurrentDocument();
  if (!d) return;
  for (int i = 0; i < d->GetRaftCount(); ++i)
    if (TSeismicRaft r; d->GetRaft(i, r)) list->addItem(QString::fromStdString(NumberedText(r.number, r.description.str())));
  free_ = FreeRaftLabels(*d);
}

int TSeismicRaftSelectionDlg::SelectedRaft() const {
  const auto items = List(kList)->selectedItems();
  const TDoc* d = editops::CurrentDocument();
  int number = 0;
  if (items.isEmpty() || !d || !LeadingInt(items.first()->text().toStdString(), number)) return -1;
  for (int i = 0; i < d->GetRaftCount(); ++i)
    if (TSeismicRaft r; d->GetRaft(i, r) && r.number == number) return i;
  return -1;
}

void TSeismicRaftSelectionDlg::OpenEditor(int slot) {
  editor_slot_ = slot;
  QWidget* frame = parentWidget();
  const std::set<int> free = free_;
  modeldlgs::OpenModeless(RaftEditorSlot(), [frame, free, slot] { return new TSeismicRaftsDlg(frame, free, slot); });
  EndDialog(kEditorOpened);
}

void TSeismicRaftSelectionDlg::OnNew() { OpenEditor(-1); }

void TSeismicRaftSelectionDlg::OnEdit() {
  const int slot = SelectedRaft();
  if (slot == -1) {
    vormshell::ShowCatalogueMessage(this, 92, "");
    return;
  }
  OpenEditor(slot);
}

void TSeismicRaftSelectionDlg::OnDelete() {
  const int slot = SelectedRaft();
  TDoc* d = editops::CurrentDocument();
  TSeismicRaft r;
  if (slot == -1 || !d || !d->GetRaft(slot, r)) {
    vormshell::ShowCatalogueMessage(this, 92, "");
    return;
  }
  if (d->IsRaftUsed(r.number)) {
    vormshell::ShowCatalogueMessage(this, 105, "");
    return;
  }
  vormdoc::PushUndo("delete raft");
  d->DeleteRaft(slot);
  FillList();
}

void TSeismicRaftSelectionDlg::OnRenumber() {
  const int slot = SelectedRaft();
  TDoc* d = editops::CurrentDocument();
  TSeismicRaft before;
  if (slot == -1 || !d || !d->GetRaft(slot, before)) return;
  vormdoc::PushUndo("renumber raft");
  TRenumberRaftDlg dlg(this, slot);
  if (dlg.DoModal() != uilib::kIdOk) return;
  FillList();
  TSeismicRaft after;
  d->GetRaft(slot, after);
  if (after.number != before.number && d->RenumberRaftInMrsCases(before.number, after.number))
    vormshell::ShowCatalogueMessage(this, 87, "");
}

void TSeismicRaftSelectionDlg::OnRenumberAll() {
  vormdoc::PushUndo("renumber rafts");
  TDoc* d = editops::CurrentDocument();
  if (!d) return;
  bool changed = false;
  RenumberAllRafts(*d, changed);
  FillList();
  if (changed) vormshell::ShowCatalogueMessage(this, 87, "");
}

// ---- TSeismicRaftsDlg

TSeismicRaftsDlg::TSeismicRaftsDlg(QWidget* frame, std::set<int> available, int slot)
    : CVormDialog(EditorTemplate(), frame), CModeless(frame), available_(std::move(available)), slot_(slot) {
  SetHelpId(54);
  MapCommand(kAdd, [this] { vormshell::MoveSelectedListItems(List(kAvailable), List(kInRaft)); });
  MapCommand(kRemove, [this] { vormshell::MoveSelectedListItems(List(kInRaft), List(kAvailable)); });
  MapCommand(kAll, [this] { vormshell::MoveAllListItems(List(kAvailable), List(kInRaft)); });
  MapCommand(kNone, [this] { vormshell::MoveAllListItems(List(kInRaft), List(kAvailable)); });
}

bool TSeismicRaftsDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  for (int id : {kAvailable, kInRaft}) {
    List(id)->setSortingEnabled(true);
    List(id)->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
  QObject::connect(List(kAvailable), &QListWidget::itemDoubleClicked, this, [this] { SendCommand(kAdd); });
  QObject::connect(List(kInRaft), &QListWidget::itemDoubleClicked, this, [this] { SendCommand(kRemove); });
  const TDoc* d = editops::CurrentDocument();
  if (!d) return true;
  for (int i : available_) List(kAvailable)->addItem(QString::fromStdString(LabelName(*d, i)));
  TSeismicRaft r;
  if (slot_ == -1 || !d->GetRaft(slot_, r)) {
    const std::string number = uilib::DoubleToString(NewRaftNumber(*d));
    SetText(kNumber, number);
    SetText(kDescription, "Raft " + number);
    return true;
  }
  SetText(kNumber, std::to_string(r.number));
  SetText(kDescription, r.description.str());
  const int edits[6] = {kLx, kLy, kLz, kMx, kMy, kMz};
  for (int k = 0; k < 6; ++k) {
    const double v = r.axes[static_cast<std::size_t>(k)];
    if (IsGiven(v)) FloatEdit(edits[k])->SetValue(v);
  }
  for (std::int32_t l : r.labels) List(kInRaft)->addItem(QString::fromStdString(LabelName(*d, l)));
  return true;
}

void TSeismicRaftsDlg::OnOK() {
  TDoc* d = editops::CurrentDocument();
  if (!d) return;
  TSeismicRaft r;
  r.deleted = 0;
  int number = 0;
  LeadingInt(GetText(kNumber), number);
  r.number = number;
  const std::string description = uilib::Trimmed(GetText(kDescription));
  auto fail = [this](int code) { vormshell::ShowCatalogueMessage(this, code, ""); };
  if (description.empty()) return fail(99);
  for (int i = 0; i < d->GetRaftCount(); ++i)
    if (TSeismicRaft o; i != slot_ && d->GetRaft(i, o) && o.description.str() == description) return fail(100);
  r.description.assign(description.substr(0, 47));
  const int edits[6] = {kLx, kLy, kLz, kMx, kMy, kMz};
  for (int k = 0; k < 6; ++k) {
    double v = vormdoc::UnsetValue;
    FloatEdit(edits[k])->GetValue(v, false);
    r.axes[static_cast<std::size_t>(k)] = v;
  }
  if (const int code = CheckRaftAxes(r.axes)) return fail(code);
  QListWidget* in = List(kInRaft);
  if (in->count() == 0) return fail(103);
  for (int i = 0; i < in->count(); ++i) r.labels.push_back(d->FindLabel(in->item(i)->text().toStdString()));
  if (slot_ == -1) {
    vormdoc::PushUndo("add seismic raft");
    d->AddRaft(r);
  } else {
    vormdoc::PushUndo("edit seismic raft");
    d->SetRaft(slot_, r);
  }
  Close(uilib::kIdOk);
}

void TSeismicRaftsDlg::OnCancel() { Close(uilib::kIdCancel); }

void TSeismicRaftsDlg::Close(int code) {
  EndDialog(code);
  if (!HasOwnerSlot()) return;
  QWidget* frame = OwnerWindow();
  EndModeless();
  FrameCommands()(frame, kSeismicRaftsCommand);
}

// ---- renumber dialogs

TRenumberDlg::TRenumberDlg(QWidget* parent, int slot, bool raft) : CVormDialog(RenumberTemplate(), parent), slot_(slot), raft_(raft) {}

bool TRenumberDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  const TDoc* d = editops::CurrentDocument();
  int number = -1;
  if (raft_) {
    TSeismicRaft r;
    if (d && d->GetRaft(slot_, r)) number = r.number;
  } else {
    vormdoc::CMRSCase c;
    if (d && d->EarthquakeCases().Get(slot_, c)) number = c.number;
  }
  SetText(kOld, std::to_string(number));
  setWindowTitle(raft_ ? "Renumber Raft" : "Renumber Earthquake");
  SetText(kOldLabel, raft_ ? "Old Raft ID" : "Old ID");
  SetText(kNewLabel, raft_ ? "New Raft ID" : "New ID");
  return true;
}

void TRenumberDlg::OnOK() {
  int number = 0;
  if (!LeadingInt(GetText(kNew), number)) return;
  TDoc* d = editops::CurrentDocument();
  if (!d) return;
  if (raft_) {
    for (int i = 0; i < d->GetRaftCount(); ++i)
      if (TSeismicRaft o; i != slot_ && d->GetRaft(i, o) && o.number == number) {
        vormshell::ShowCatalogueMessage(this, 133, "");
        return;
      }
    TSeismicRaft r;
    if (d->GetRaft(slot_, r)) {
      r.number = number;
      d->SetRaft(slot_, r);
    }
  } else {
    auto& cases = d->EarthquakeCases();
    for (int i = 0; i < cases.Count(); ++i)
      if (i != slot_ && cases.InUse(i) && cases.Slot(i).number == number) {
        vormshell::ShowCatalogueMessage(this, 134, "");
        return;
      }
    vormdoc::PushUndo("renumber MRS case");
    vormdoc::CMRSCase c;
    if (cases.Get(slot_, c)) {
      c.number = number;
      d->SetModified();
      cases.Set(slot_, c);
    }
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace dyndlgs
