// The one place that fills the frame's command table. Each group of menu command handlers
// lives in its own source file with its own installer, called from here.
#include "codedlg/entry_points.hpp"
#include "vormdatagenui/options_dialog.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/shell_commands.hpp"
#include "vormshell/update_check.hpp"

namespace vormshell {

void InstallDialogCommands() {
  // The code compliance dialogs (211): the view is rebuilt when their data changed.
  for (const modeldlgs::DialogEntry& e : codedlg::CodeDialogEntries()) {
    auto run = e.run;
    RegisterCommand(e.command, [run](CMainFrame& f) {
      if (run(&f)) f.RefreshView();
    });
  }
  RegisterCommand(32872, [](CMainFrame& f) {
    CVerDlg dlg(&f, false);
    dlg.DoModal();
  });
  RegisterCommand(1203, [](CMainFrame& f) {
    vormdatagenui::TDatagenOptionsDlg dlg(&f);
    dlg.DoModal();
  });
}

void InstallShellCommands() {
  InstallFrameCommands();
  InstallDialogCommands();
  InstallOutputCommands();
  InstallFittingCommands();
  InstallDataDialogCommands();
  // Menu command handlers: add their installers below.
  InstallMenuCommands();
  InstallReportCommands();
  InstallModelDialogCommands();
  InstallViewCommands();
}

}  // namespace vormshell
