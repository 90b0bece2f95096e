// The main frame's command dispatch: one table from command id to handler. The frame's own
// commands and the menu command handlers register here; the frame runs a command through the
// table, then through the model data dialogs' entries, and a command with neither stays disabled.
#pragma once
#include <functional>

#include "vormshell/command_states.hpp"

namespace vormviews {
class CVormView;
}

namespace vormshell {

class CMainFrame;

struct CommandHandler {
  std::function<void(CMainFrame&)> run;
  // Optional: adjusts the state the rules gave (a check mark or text the handler owns).
  std::function<void(CMainFrame&, CommandState&)> update;
};

// Registers or replaces the handler of one command.
void RegisterCommand(int id, CommandHandler handler);
void RegisterCommand(int id, std::function<void(CMainFrame&)> run);
void UnregisterCommand(int id);
// Nothing when the command has no handler.
const CommandHandler* FindCommand(int id);

// Fills the table with every handler of the shell; the frame calls it when it is built (again
// for each frame; a registration replaces the earlier one).
void InstallShellCommands();

// The frame's own commands: file, run, recent jobs, exit, the view switch and the panes.
void InstallFrameCommands();
// The dialogs the frame opens directly: code compliance (211) and the data generation options
// (1203).
void InstallDialogCommands();
// Print view, save view as bitmap and open browser.
void InstallOutputCommands();

// ---- the Reports menu and the DXF export of the current view (cmd_reports.cpp)
void InstallReportCommands();
// ---- in-line fitting commands that need the frame (the special part entry's axes in the view)
void InstallFittingCommands();
// "&Input units..." (208) and the substructure import's loadcase mapping dialog.
void InstallDataDialogCommands();
// ---- commands the current view answers before the frame's table: zoom in and out, zoom by
// dragging and the four pans.
using ViewCommand = std::function<void(vormviews::CVormView&)>;
void RegisterViewCommand(int id, ViewCommand run);
// Nothing when the view does not answer the command.
const ViewCommand* FindViewCommand(int id);
void InstallViewCommands();
// The keys of the frame's commands (the view's keys act only while the view has the focus).
void InstallFrameKeys(CMainFrame& frame);

}  // namespace vormshell
