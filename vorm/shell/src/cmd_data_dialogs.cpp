// The data dialogs that need the frame or join two dialog libraries: "&Input units..." (208)
// with what follows it, the loadcase mapping step of the substructure import and Change Data's
// loadcase data dialog.
#include "codedlg/entry_points.hpp"
#include "codedlg/loadcase_display_dlg.hpp"
#include "codedlg/loadcase_map_dlg.hpp"
#include "editops/exchange.hpp"
#include "modeldlgs/adapting_dlg.hpp"
#include "modeldlgs/entry_points.hpp"
#include "modeldlgs/input_units_dlg.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"

namespace vormshell {

namespace {

// Whatever button closed the dialog: the open windows and the view follow the units.
void AfterInputUnits(CMainFrame& f) {
  if (modeldlgs::CModeless* loadcases = codedlg::LoadcaseDataSlot()) loadcases->Refresh();
  f.RefreshView();
  modeldlgs::CModeless* const open[] = {codedlg::LoadcaseDataSlot(), modeldlgs::NotesIndexSlot()};
  modeldlgs::RefreshModeless(open, std::size(open));
  f.UpdatePanes();
}

}  // namespace

void InstallDataDialogCommands() {
  editops::SetLoadcaseMapChooser(codedlg::ChooseLoadcaseMap);
  // Change Data's "&Loadcase data...": the loadcase data dialog, modal.
  modeldlgs::SetLoadcaseDataRunner([](QWidget* parent) { codedlg::CLoadcaseDisplayDlg(parent, false).DoModal(); });
  RegisterCommand(208, [](CMainFrame& f) {
    modeldlgs::TInputUnitsDlg dlg(&f, false);
    dlg.DoModal();
    AfterInputUnits(f);
  });
}

}  // namespace vormshell
