// The commands that open the model data and view dialogs as stand-alone dialogs over the frame,
// with what each does afterwards: analysis parameters, input units, remove fitting,
// the ASME III thermal data, the viewing direction and the help contents.
#include "codedlg/entry_points.hpp"
#include "modeldlgs/analysis_params_dlg.hpp"
#include "modeldlgs/input_units_dlg.hpp"
#include "uilib/help.hpp"
#include "uiviews/viewing_direction_dialog.hpp"
#include "editops/editops.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "vormshell/command_table.hpp"
#include "vormbase/help_topics.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/panes.hpp"
#include "vormshell/shell_commands.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

// The viewing direction dialog's rows carried out on the frame's view.
class FrameViewActions : public uilib::ViewDirectionActions {
 public:
  void ViewAlong(int direction) override {
    if (!frame) return;
    double rotation = 0.0, elevation = 0.0;
    if (direction == 0) {
      vormviews::GetGfxInterface().SelectIsometricView();
      Refresh();
    } else if (ViewDirectionAngles(direction, editops::GetVerticalAxis(), rotation, elevation)) {
      frame->SetViewDirection(rotation, elevation);
    }
  }
  void ApplyUserView(double rotation, double elevation) override {
    if (frame) frame->SetViewDirection(rotation, elevation);
  }
  CMainFrame* frame = nullptr;

 private:
  void Refresh() {
    if (vormviews::CVormView* v = frame->CurrentView()) v->Refresh(false);
  }
};

FrameViewActions& ViewActionsOf(CMainFrame& f) {
  static FrameViewActions actions;
  actions.frame = &f;
  return actions;
}

// After the input units dialog, whatever closed it: the loadcase data grid, the view, the
// modeless windows and the data pane.
void AfterInputUnits(CMainFrame& f) {
  if (modeldlgs::CModeless* grid = codedlg::LoadcaseDataSlot()) grid->Refresh();
  if (vormviews::CVormView* v = f.CurrentView()) v->Refresh(true);
  f.RefreshModelessDialogs();
  if (f.ModelDataPane()) f.ModelDataPane()->Update();
}

}  // namespace

uilib::ViewDirectionActions* CMainFrame::ViewActions() { return &ViewActionsOf(*this); }

void CMainFrame::SetViewDirection(double rotation, double elevation) {
  vormviews::GetGfxInterface().SetViewAngles(rotation, elevation);
  if (vormviews::CVormView* v = CurrentView()) v->Refresh(false);
}

void CMainFrame::EditComplianceData() { RunCommand(codedlg::kCodeComplianceCommand); }

void InstallModelDialogCommands() {
  RegisterCommand(206, [](CMainFrame& f) {
    modeldlgs::TAnalysisParamsDlg dlg(&f, false);
    if (dlg.DoModal() != uilib::kIdOk) return;
    if (f.ModelDataPane()) f.ModelDataPane()->Update();
    f.RefreshView();
    f.UpdateTitle();
  });
  RegisterCommand(208, [](CMainFrame& f) {
    modeldlgs::TInputUnitsDlg dlg(&f, false);
    dlg.DoModal();
    AfterInputUnits(f);
  });
  RegisterCommand(510, [](CMainFrame& f) { f.RemoveFitting(true, false, true); });
  // The thermal data refreshes the view whatever the dialog's result.
  if (const modeldlgs::DialogEntry* thermal = codedlg::FindCodeDialogEntry(32876)) {
    auto run = thermal->run;
    RegisterCommand(32876, [run](CMainFrame& f) {
      run(&f);
      if (vormviews::CVormView* v = f.CurrentView()) v->Refresh(true);
    });
  }
  RegisterCommand(32878, [](CMainFrame& f) {
    uilib::CViewingDirectionDlg dlg(&f, "VORM", editops::GetVerticalAxis(), *f.ViewActions());
    dlg.DoModal();
  });
  // The tee data of a junction that a substructure copy makes.
  Dialogs().tee = [](QWidget* owner, bool four_way, int label) {
    fittingdlgs::CTeeDlg dlg(owner, four_way, label);
    return dlg.DoModal();
  };
  BuildHelpTopicTable();
  RegisterCommand(1301, [](CMainFrame& f) { uilib::ShowHelpForId(&f, kHelpContents); });
}

}  // namespace vormshell
