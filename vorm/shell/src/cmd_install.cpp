// Registers the menu command handlers in the frame's command table, each with the frame's
// context. Commands whose dialog does not exist yet are left out, so they stay disabled.
#include <QDockWidget>
#include <QToolBar>

#include "editops/editops.hpp"
#include "modeldlgs/entry_points.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uigraphics/user_view_dialogs.hpp"
#include "uilib/filename.hpp"
#include "uiwidgets/one_call.hpp"
#include "plat/version.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/panes.hpp"
#include "vormshell/shell_commands.hpp"
#include "vormshell/troubleshooting.hpp"
#include "vormbase/undo_options.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormgroups/first_nozzle_dlg.hpp"
#include "vormgroups/group_dialogs.hpp"
#include "vormgroups/move_to_branch_dlg.hpp"
#include "vormgroups/nozzle_dialogs.hpp"
#include "vormviews/colour_coding_dialog.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

CommandContext ContextOf(CMainFrame& f) {
  CommandContext c;
  c.owner = &f;
  c.job_folder = f.JobFolder();
  c.rebuild = [&f] { f.RefreshView(); };
  c.refresh = [&f](bool) { f.RefreshView(); };
  c.update_title = [&f] { f.UpdateTitle(); };
  c.may_leave = [&f] { return f.MayLeaveCurrentPoint(); };
  c.update_data_pane = [&f] { f.UpdatePanes(); };
  c.keep_point_visible = KeepCurrentPointVisible;
  c.include_group_branch = [&f](int branch) { f.IncludeGroupBranch(branch); };
  c.exclude_group_branch = [&f](int branch) { f.ExcludeGroupBranch(branch); };
  return c;
}

void On(int id, void (*handler)(const CommandContext&)) {
  RegisterCommand(id, [handler](CMainFrame& f) { handler(ContextOf(f)); });
}

uilib::UserViewList& UserViews() {
  static uilib::UserViewList views;
  return views;
}

void TogglePane(CMainFrame& f, QWidget* pane) {
  if (pane) pane->setVisible(!pane->isVisible());
  (void)f;
}

void RestorePositions(CMainFrame& f) {
  QToolBar* file = f.findChild<QToolBar*>("File");
  QToolBar* view = f.findChild<QToolBar*>("View");
  QToolBar* move = f.findChild<QToolBar*>("Move");
  QToolBar* add = f.findChild<QToolBar*>("Add/Edit");
  for (QToolBar* bar : {move, view, file, add})
    if (bar) {
      bar->setAllowedAreas(Qt::AllToolBarAreas);
      bar->show();
    }
  // Move on the top bar with View and File to its left; Add/edit on the left; the panes at
  // their sides.
  if (file) f.addToolBar(Qt::TopToolBarArea, file);
  if (view) f.addToolBar(Qt::TopToolBarArea, view);
  if (move) f.addToolBar(Qt::TopToolBarArea, move);
  if (add) f.addToolBar(Qt::LeftToolBarArea, add);
  const std::pair<QDockWidget*, Qt::DockWidgetArea> panes[] = {{f.DisplayOptionsPane(), Qt::LeftDockWidgetArea},
                                                                {f.ModelDataPane(), Qt::RightDockWidgetArea}};
  for (auto [pane, area] : panes)
    if (pane) {
      pane->setFloating(false);
      pane->setAllowedAreas(Qt::AllDockWidgetAreas);
      f.addDockWidget(area, pane);
      pane->show();
    }
}

// 802: the offset dialog, then the points of the visible part move.
void TransferCommand(const CommandContext& c) {
  vormgroups::TGroupTransferDlg dlg(c.owner);
  if (dlg.DoModal() != uilib::kIdOk) return;
  TransferSubstructure(c, dlg.offset[0], dlg.offset[1], dlg.offset[2], dlg.move_nozzles);
}

// 804: the centre label, then the axis and angle dialog, which turns the part.
void RotateCommand(const CommandContext& c) {
  const int centre = RotatePivotLabel(c);
  if (centre < 0) return;
  vormgroups::CRotateGroupDlg dlg(c.owner, centre);
  if (dlg.DoModal() == uilib::kIdOk) c.Rebuild();
}

}  // namespace

void InstallMenuCommands() {
  // Edit menu
  On(201, OnUndo);
  On(51687, RemoveAllSelectionPoints);
  On(32925, ApplyPointForceFileCommand);
  // Over the frame's entry of 211: a job without design code is told so (message 145).
  On(211, CodeCompliance);
  // Point and Label menus
  On(32883, RemoveSifMarker);
  On(303, RemoveBend);
  On(305, RemoveColdPull);
  On(306, DeleteCurrentPoint);
  On(405, FreeEnd);
  On(32861, RestoreLabelTextPositions);
  On(408, RemoveLabel);
  RegisterCommand(300, [](CMainFrame& f) {
    // While a group is edited the point transfer is the substructure's.
    if (editops::IsGroupEditing()) return TransferCommand(ContextOf(f));
    if (modeldlgs::RunTransferPoint(&f)) f.RefreshView();
  });
  // Pipe and Branch menus
  On(511, DeleteCurrentPipe);
  On(602, DeleteCurrentBranch);
  Dialogs().first_nozzle = vormgroups::RunFirstNozzle;
  RegisterCommand(209, [](CMainFrame& f) {
    vormgroups::TNozzleDlg dlg(&f, false);
    dlg.refresh_view = [&f] { f.RefreshView(); };
    dlg.check_nozzles = [&f] { f.CheckNozzlePipeSize(); };
    if (dlg.DoModal() == uilib::kIdOk) f.RefreshView();
  });
  On(603, RenumberBranchesCommand);
  // Substructure menu
  On(802, TransferCommand);
  On(804, RotateCommand);
  On(32918, ExportSubstructureCommand);
  On(32921, ImportSubstructureCommand);
  On(51683, CancelSelection);
  On(805, DeleteSubstructureBranches);
  // Move menu
  On(902, [](const CommandContext& c) {
    vormgroups::CMoveToBranchDlg dlg(c.owner);
    if (dlg.DoModal() != uilib::kIdOk) return;
    c.KeepPointVisible();
    c.Refresh(true);
  });
  RegisterCommand(903, [](CMainFrame& f) { JumpCommand(ContextOf(f), false); });
  RegisterCommand(904, [](CMainFrame& f) { JumpCommand(ContextOf(f), true); });
  On(905, Change);
  // View menu and view pop-up
  for (int id : {32824, 32819, 32821, 32825, 32822})
    RegisterCommand(id, [id](CMainFrame& f) { ViewAlong(ContextOf(f), id); });
  UserViews().Load("VORM");
  for (int id = 1524; id <= 1548; ++id)
    RegisterCommand(id, [id](CMainFrame& f) { ApplyUserView(ContextOf(f), UserViews(), id); });
  for (int id : {1001, 32815})
    RegisterCommand(id, [](CMainFrame& f) {
      UserViews().Save("VORM");
      uilib::CUserViewsDlg dlg(&f, "VORM");
      dlg.DoModal();
      UserViews().Load("VORM");
    });
  On(32927, ToggleInsulation);
  // The camera's commands change no drawing of the model: the view is drawn again, not rebuilt.
  RegisterCommand(1037, [](CMainFrame& f) {
    vormviews::GetGfxInterface().SelectIsometricView();
    f.RedrawView();
  });
  const std::pair<int, void (uilib::Base_Gfx::*)(double)> turns[] = {
      {32800, &uilib::Base_Gfx::LowerViewpoint}, {32803, &uilib::Base_Gfx::RaiseViewpoint},
      {32801, &uilib::Base_Gfx::RotateViewLeft}, {32802, &uilib::Base_Gfx::RotateViewRight}};
  for (auto [id, turn] : turns)
    RegisterCommand(id, [turn](CMainFrame& f) {
      (vormviews::GetGfxInterface().*turn)(5.0);
      f.RedrawView();
    });
  RegisterCommand(1006, [](CMainFrame& f) {
    f.Document().FitViewToModel();
    f.RedrawView();
  });
  RegisterCommand(51688, [](CMainFrame& f) {
    f.Document().CentreViewOnCurrentPoint();
    f.RedrawView();
  });
  RegisterCommand(1007, [](CMainFrame& f) {
    vormviews::CVormView* v = f.CurrentView();
    if (!v) return;
    vormviews::TColourCodingDlg dlg(&f, *v);
    const bool on = dlg.DoModal() == uilib::kIdOk;
    f.SetColourCoding(on);
    if (!on) v->ClearColourCoding();
    if (f.DisplayOptionsPane()) f.DisplayOptionsPane()->Update();
  });
  RegisterCommand(51690, [](CMainFrame& f) {
    f.SetColourCoding(false);
    if (vormviews::CVormView* v = f.CurrentView()) v->ClearColourCoding();
    if (f.DisplayOptionsPane()) f.DisplayOptionsPane()->Update();
  });
  RegisterCommand(32856, [](CMainFrame& f) {
    vormviews::CVormView* v = f.CurrentView();
    if (!v) return;
    v->showAttributes = !v->showAttributes;
    vormdoc::CVormReg("Display").SetInt("Attributes", v->showAttributes ? 1 : 0);
    f.RefreshView();
  });
  // Toolbars and windows
  for (auto [id, name] : {std::pair{32830, "File"}, std::pair{32831, "View"}, std::pair{32832, "Move"},
                          std::pair{32833, "Add/Edit"}})
    RegisterCommand(id, [name](CMainFrame& f) { TogglePane(f, f.findChild<QToolBar*>(name)); });
  RegisterCommand(32877, [](CMainFrame& f) { TogglePane(f, f.ModelDataPane()); });
  RegisterCommand(32903, [](CMainFrame& f) { TogglePane(f, f.DisplayOptionsPane()); });
  RegisterCommand(32874, RestorePositions);
  // Options and Help menus, and the commands without a menu item
  RegisterCommand(32913, [](CMainFrame& f) {
    CUndoOptionsDlg dlg(&f);
    dlg.DoModal();
  });
  RegisterCommand(1304, [](CMainFrame& f) {
    TTroubleshootingDlg dlg(&f, [&f] { f.RefreshView(); });
    dlg.DoModal();
  });
  RegisterCommand(32933, [](CMainFrame& f) { OpenUserManual(&f, uilib::GetProgramFolder()); });
  RegisterCommand(1303, [](CMainFrame& f) {
    uilib::ShowAboutBox(&f, "About VORM", "VORM Interactive Data Entry System " + plat::GetVersionText(),
                        plat::GetLegalCopyright());
  });
  On(32880, LibraryIntegrityCheck);

  // The dialogs the handlers open that exist.
  Dialogs().add_label = [](QWidget* owner, const std::string& stub) {
    modeldlgs::TAddLabelDlg dlg(owner, stub, 0);
    return dlg.DoModal() == uilib::kIdOk;
  };
  Dialogs().existing_label = [](QWidget* owner, const std::string& title, std::string& name) {
    modeldlgs::TExistingLabelDlg dlg(owner, title, 0);
    if (dlg.DoModal() != uilib::kIdOk) return false;
    name = dlg.ChosenName();
    return true;
  };
  InstallGroupCommands(ContextOf);
}

}  // namespace vormshell
