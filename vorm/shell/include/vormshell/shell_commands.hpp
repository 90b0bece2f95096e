// The menu command handlers of the editor: Edit, Point and Label, Pipe and Branch, Substructure,
// Move and View, Help, Options and the commands without a menu item. Each works on the current
// job document of the editing functions and reaches the frame only through a CommandContext, so
// the handlers run without a window; InstallMenuCommands registers them in the frame's command
// table with the frame's own context.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "uigraphics/user_views.hpp"

class QWidget;

namespace vormshell {

class CMainFrame;

// What a handler asks of the frame.
struct CommandContext {
  QWidget* owner = nullptr;                       // parent of dialogs and messages
  std::string job_folder;                         // where the file dialogs start; empty without one
  std::function<void()> rebuild;                  // the view rebuilds from the document
  std::function<void(bool)> refresh;              // the view redraws (with the panes when true)
  std::function<void()> keep_point_visible;       // the current point comes into the window
  std::function<void()> update_data_pane;
  std::function<void()> update_title;
  // The frame's own check before the current position changes (MayLeaveCurrentPoint below
  // when not given).
  std::function<bool()> may_leave;
  // The visual group definition's picked branches (Jump and Jump (don't include)).
  std::function<void(int)> include_group_branch;
  std::function<void(int)> exclude_group_branch;

  void Rebuild() const { if (rebuild) rebuild(); }
  void Refresh(bool panes) const { if (refresh) refresh(panes); }
  void KeepPointVisible() const { if (keep_point_visible) keep_point_visible(); }
};

// The replaceable dialogs of the handlers: each returns true on OK. Not installed: the command
// stays disabled (its dialog does not exist yet) or, where a test needs it, is scripted.
struct CommandDialogs {
  // "Select Initial Nozzle": the proposed name in, the chosen label name out.
  std::function<bool(QWidget*, std::string& name)> first_nozzle;
  // "Label" with a proposed name stub (Free end).
  std::function<bool(QWidget*, const std::string& stub)> add_label;
  // A label chosen from the model's labels, with the dialog's title ("Rotate About?").
  std::function<bool(QWidget*, const std::string& title, std::string& name)> existing_label;
  // The tee data dialog of a junction the substructure copy makes (four-way flag, label).
  std::function<int(QWidget*, bool four_way, int label)> tee;
};
CommandDialogs& Dialogs();

// The frame's check before the current position changes: refused after message 146 when the
// current point is a free end without a label.
bool MayLeaveCurrentPoint(const CommandContext& c);

// ---- Edit menu
void OnUndo(const CommandContext& c);                        // 201
void RemoveAllSelectionPoints(const CommandContext& c);      // 51687
void ApplyPointForceFileCommand(const CommandContext& c);    // 32925
void CodeCompliance(const CommandContext& c);                // 211

// ---- Point and Label menus
void RemoveSifMarker(const CommandContext& c);   // 32883
void RemoveBend(const CommandContext& c);        // 303
// 304: false after message 149 when two pipes meet at an angle; true when the cold pull
// dialog may open.
bool ColdPullAllowed(const CommandContext& c);
void RemoveColdPull(const CommandContext& c);    // 305
void DeleteCurrentPoint(const CommandContext& c);  // 306
void FreeEnd(const CommandContext& c);           // 405
void RestoreLabelTextPositions(const CommandContext& c);  // 32861
void RemoveLabel(const CommandContext& c);       // 408
// Re-opens the branch that ends at the label, or joins the two branches that meet there (the
// current branch survives); false when a merge question was cancelled.
bool DetachLabelFromBranches(int label);

// ---- Pipe and Branch menus
void DeleteCurrentPipe(const CommandContext& c);     // 511
void DeleteCurrentBranch(const CommandContext& c);   // 602
void RenumberBranchesCommand(const CommandContext& c);  // 603

// ---- Substructure menu
struct SubstructureCopyRequest {
  std::vector<std::pair<std::string, std::string>> attachments;  // (label on copy, existing label)
  std::string prefix;                                            // new label names: prefix + number
};
bool CopySubstructure(const CommandContext& c, const SubstructureCopyRequest& request);
// 802 after its dialog: the points of the visible part move by the offsets (nozzle points only
// with `nozzles`).
void TransferSubstructure(const CommandContext& c, double dx, double dy, double dz, bool nozzles);
// 804 and 803: the pivot label, or -1 after message 152 (or a cancelled label choice).
int RotatePivotLabel(const CommandContext& c);
int MirrorPivotLabel(const CommandContext& c);
void ExportSubstructureCommand(const CommandContext& c);  // 32918
void ImportSubstructureCommand(const CommandContext& c);  // 32921
void CancelSelection(const CommandContext& c);            // 51683
void DeleteSubstructureBranches(const CommandContext& c); // 805
void DeleteGroupBranches(const CommandContext& c, bool force);

// ---- Move and View
void Jump(const CommandContext& c);
void JumpCommand(const CommandContext& c, bool include);   // 904 (include) and 903
void Change(const CommandContext& c);                      // 905
// The (rotation, elevation) of "View along" command 32824, 32819, 32821, 32825 or 32822 for the
// vertical axis letter; false for another command.
bool ViewAlongAngles(int command, const std::string& vertical_axis, double& rotation, double& elevation);
void ViewAlong(const CommandContext& c, int command);
// 1524 to 1548: the user view of that number; nothing when the list has no such entry.
void ApplyUserView(const CommandContext& c, const uilib::UserViewList& views, int command);
void ToggleInsulation(const CommandContext& c);            // 32927

// ---- Help, Options and commands without a menu item
// 32933: the user manual beside the program; false after the "Unable to open" message.
bool OpenUserManual(QWidget* owner, const std::string& program_folder);
void LibraryIntegrityCheck(const CommandContext& c);       // 32880

// Registers the handlers above, with the frame's context, in the command table.
void InstallMenuCommands();

// ---- Substructure dialogs in the frame
// The view centres on the current point when it lies outside the window.
void KeepCurrentPointVisible();
// 800 (Substructures), 801 (copy) and 803 (mirror), and the tee data and pipe library dialogs of
// the group and nozzle dialogs.
void InstallGroupCommands(const std::function<CommandContext(CMainFrame&)>& context_of);
// ---- the stand-alone model data and view dialogs (206, 208, 510, 32876, 32878, 1301)
void InstallModelDialogCommands();
// The (rotation, elevation) of the viewing direction dialog's row 1 to 6 (along +X, -X, +Y, -Y,
// +Z, -Z) for the vertical axis letter; false for another row.
bool ViewDirectionAngles(int direction, const std::string& vertical_axis, double& rotation, double& elevation);

}  // namespace vormshell
