// The entry points through which the editor's main frame opens the model data dialogs: one
// function per command, and the table of them by command id. Each runs its dialog with the frame
// as parent and carries out what the command does after OK; the result says whether the model
// changed, so that the frame rebuilds and redraws its current view.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "modeldlgs/vorm_dialog.hpp"

class QWidget;

namespace modeldlgs {

// Label menu "&Add label..." (400): adds or renames the label at the current point.
bool RunAddLabel(QWidget* frame);
// Label menu "&Free end" (405): a label with a proposed "FE" name where the point has none.
bool RunFreeEnd(QWidget* frame);
// Move menu "To &label..." (901): the current point moves to the chosen label's point.
bool RunMoveToLabel(QWidget* frame);
// Point menu "&Transfer (change co-ordinates)..." (300).
bool RunTransferPoint(QWidget* frame);
// A Shift-click on a second point in the model view: the vector between the two points.
void RunPointToPointVector(QWidget* frame, int first_point, int second_point);
// Point menu "S&plit bend..." (302) and Pipe menu "S&plit pipe..." (509).
bool RunSplitBend(QWidget* frame);
bool RunSplitPipe(QWidget* frame);
// Branch menu "&Copy..." (601): the answers go to the branch copy; its refusal is shown.
bool RunBranchCopy(QWidget* frame);
// File menu "Save view as &DXF..." (32849).
bool RunDxfOptions(QWidget* frame);
// Loadcase menu "&Copy existing loadcase..." (32875).
bool RunCopyLoadcase(QWidget* frame);
// Options menu "&Autosave..." (1201).
bool RunAutosaveOptions(QWidget* frame);
// Edit menu "&Model notes..." (32911), also after a job was opened while "ShowOnLoad" is set.
bool RunModelNotes(QWidget* frame);
// Point menu "&Note..." (32906).
bool RunPointNote(QWidget* frame);
// View menu "&Notes index..." (32915): modeless, one window kept in the frame's slot.
CModeless* RunNotesIndex(QWidget* frame, CModeless*& slot);
// The damping function's "Edi&t" button of the forcing functions dialog.
bool RunDampingFunction(QWidget* parent);
// The nozzle dialog's command 1278: the flags and the percentage are read and written back.
bool RunReduceFlexibilities(QWidget* parent, bool& reduce, double& percent, bool must_reduce, bool& rigid);

// One command of the main frame's menus that opens a dialog of this library.
struct DialogEntry {
  int command;
  const char* name;
  std::function<bool(QWidget* frame)> run;  // true when the model changed
};
const std::vector<DialogEntry>& ModelDialogEntries();
// The entry of the command; nullptr when no dialog here answers it.
const DialogEntry* FindModelDialogEntry(int command);
// The slot of the notes index, shared by the table's entry and the frame's refresh.
CModeless*& NotesIndexSlot();

// Makes the Merge Data dialog the editing functions' chooser of merge data.
void InstallModelDialogs();

// ---- entries of the dialog libraries built on this one
// Adds the entries to the table the main frame's commands look in; a command that the table
// already answers keeps its entry.
void AddDialogEntries(const std::vector<DialogEntry>& entries);

// ---- the branch, pipe and adding data dialogs
// Branch menu "&Data..." (600): the current branch's data; true on OK.
bool RunBranchData(QWidget* frame);
// Pipe menu "&Data..." (500): the dialog itself checks the nozzles and redraws on OK.
bool RunPipeData(QWidget* frame);

}  // namespace modeldlgs
