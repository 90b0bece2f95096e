#include "modeldlgs/entry_points.hpp"

#include "editops/editops.hpp"
#include "modeldlgs/autosave.hpp"
#include "modeldlgs/coords_dialogs.hpp"
#include "modeldlgs/copy_merge_dialogs.hpp"
#include "modeldlgs/dxf_reduce_dialogs.hpp"
#include "modeldlgs/frame_services.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "modeldlgs/loadcase_damping_dialogs.hpp"
#include "modeldlgs/notes_dialogs.hpp"
#include "modeldlgs/split_dialogs.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

namespace {

template <class Dlg, class... Args>
bool RunModal(Args&&... args) {
  Dlg dlg(std::forward<Args>(args)...);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace

bool RunAddLabel(QWidget* frame) { return RunModal<TAddLabelDlg>(frame, std::string(), 0); }

bool RunFreeEnd(QWidget* frame) {
  if (!editops::GetCurrentLabelName().empty()) return false;
  return RunModal<TAddLabelDlg>(frame, std::string("FE"), 0);
}

bool RunMoveToLabel(QWidget* frame) {
  TExistingLabelDlg dlg(frame, "Move To Label", 0);
  if (dlg.DoModal() != uilib::kIdOk) return false;
  vormdoc::TDoc* d = editops::CurrentDocument();
  const int label = d ? d->FindLabel(dlg.ChosenName()) : -1;
  vormdoc::TBranchEndLabel l;
  if (label == -1 || !d->GetLabel(label, l)) return false;
  return d->SetCurrentPoint(l.point, d->GetFirstPipeAtPoint(l.point));
}

bool RunTransferPoint(QWidget* frame) { return RunModal<TCoordsDlg>(frame); }

void RunPointToPointVector(QWidget* frame, int first_point, int second_point) {
  COffsetDlg dlg(frame, first_point, second_point);
  dlg.DoModal();
}

bool RunSplitBend(QWidget* frame) { return RunModal<TSplitBendDlg>(frame); }
bool RunSplitPipe(QWidget* frame) { return RunModal<TSplitPipeDlg>(frame); }

bool RunBranchCopy(QWidget* frame) {
  TBranchCopyDlg dlg(frame);
  if (dlg.DoModal() != uilib::kIdOk) return false;
  // The copy and the tee it makes at the label it attaches to are one action.
  vormdoc::UndoAction action("copy branch");
  editops::TBranchCopyRequest request;
  request.source = editops::GetCurrentBranch();
  request.target_label = dlg.Choice().attach_label.str();
  request.new_label = dlg.Choice().new_label.str();
  request.from_start = dlg.Choice().attach_at_start;
  // Where the copy makes a junction, its tee is asked for as for a pipe added there; a refused
  // tee gives up the copy.
  request.junction = [](bool four_way, int label, const std::array<double, 3>& direction) {
    constexpr int kThreeWay = 2, kFourWay = 3, kOk = 1, kCancel = 2;
    return Frame().confirm_junction(four_way ? kFourWay : kThreeWay, label, direction) ? kOk : kCancel;
  };
  const bool copied = editops::CopyBranch(request);
  if (!copied) action.Abandon();
  if (!copied && request.code != 0) vormshell::ShowCatalogueMessage(frame, request.code, "");
  return true;
}

bool RunDxfOptions(QWidget* frame) {
  RunModal<TDXFOptionsDlg>(frame);
  return false;
}

bool RunCopyLoadcase(QWidget* frame) {
  CCopyLoadcaseDlg dlg(frame);
  if (dlg.DoModal() != uilib::kIdOk) return false;
  vormdoc::PushUndo("copy loadcase");
  vormdoc::TDoc* d = editops::CurrentDocument();
  const bool copied = d && d->CopyLoadcase(static_cast<unsigned>(dlg.Chosen()), dlg.NewName());
  vormshell::ShowCatalogueMessage(frame, copied ? 213 : 214, "");
  return true;
}

bool RunAutosaveOptions(QWidget* frame) {
  RunModal<CAutosaveDlg>(frame);
  return false;
}

bool RunModelNotes(QWidget* frame) { return RunModal<CModelNotesDlg>(frame); }

bool RunPointNote(QWidget* frame) {
  CNoteDlg dlg(frame);
  dlg.DoModal();
  return true;
}

CModeless* RunNotesIndex(QWidget* frame, CModeless*& slot) {
  return OpenModeless(slot, [frame] { return new CNotesIndexDlg(frame); });
}

bool RunDampingFunction(QWidget* parent) { return RunModal<CDampingDlg>(parent); }

bool RunReduceFlexibilities(QWidget* parent, bool& reduce, double& percent, bool must_reduce, bool& rigid) {
  TReduceFlexDlg dlg(parent, reduce, percent, must_reduce);
  if (dlg.DoModal() != uilib::kIdOk) return false;
  reduce = dlg.Reduce();
  percent = dlg.Percent();
  rigid = dlg.Rigid();
  return true;
}

CModeless*& NotesIndexSlot() {
  static CModeless* slot = nullptr;
  return slot;
}

namespace {

std::vector<DialogEntry>& EntryTable() {
  static std::vector<DialogEntry> entries{
      {300, "Transfer point", RunTransferPoint},
      {500, "Pipe data", RunPipeData},
      {600, "Branch data", RunBranchData},
      {302, "Split bend", RunSplitBend},
      {400, "Add label", RunAddLabel},
      {405, "Free end", RunFreeEnd},
      {509, "Split pipe", RunSplitPipe},
      {601, "Branch copy", RunBranchCopy},
      {901, "Move to label", RunMoveToLabel},
      {1201, "Autosave options", RunAutosaveOptions},
      {32849, "DXF options", RunDxfOptions},
      {32875, "Copy loadcase", RunCopyLoadcase},
      {32906, "Point note", RunPointNote},
      {32911, "Model notes", RunModelNotes},
      {32915, "Notes index", [](QWidget* frame) {
         RunNotesIndex(frame, NotesIndexSlot());
         return false;
       }}};
  return entries;
}
}  // namespace

const std::vector<DialogEntry>& ModelDialogEntries() { return EntryTable(); }

void AddDialogEntries(const std::vector<DialogEntry>& entries) {
  for (const DialogEntry& e : entries)
    if (!FindModelDialogEntry(e.command)) EntryTable().push_back(e);
}

const DialogEntry* FindModelDialogEntry(int command) {
  for (const DialogEntry& e : ModelDialogEntries())
    if (e.command == command) return &e;
  return nullptr;
}

void InstallModelDialogs() { editops::SetMergeDataChooser(ChooseMergeDataDialog); }

}  // namespace modeldlgs
