// The in-line fitting commands that need the frame beyond the dialog entry table: the special
// part entry draws its local axes in the frame's current view while it is open, and the Add Pipe
// window posts Jump, Change and Add label to the frame.
#include <QTimer>

#include "fittingdlgs/add_pipe_dlg.hpp"
#include "fittingdlgs/label_window.hpp"
#include "codedlg/entry_points.hpp"
#include "modeldlgs/adapting_dlg.hpp"
#include "modeldlgs/entry_points.hpp"
#include "fittingdlgs/special_dlgs.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

// After each redraw with a job: the open Add Pipe, loadcase data, label and notes windows follow
// the document.
void CMainFrame::RefreshModelessDialogs() {
  modeldlgs::CModeless* const open[] = {fittingdlgs::AddPipeSlot(), codedlg::LoadcaseDataSlot(),
                                        fittingdlgs::LabelWindowSlot(), modeldlgs::NotesIndexSlot()};
  modeldlgs::RefreshModeless(open, std::size(open));
}

void InstallFittingCommands() {
  RegisterCommand(501, [](CMainFrame& f) {
    fittingdlgs::AddPipeFrameHooks().post_command = [&f](int command) {
      QTimer::singleShot(0, &f, [&f, command] { f.RunCommand(command); });
    };
    fittingdlgs::AddPipeFrameHooks().change_data = [](QWidget* parent) { modeldlgs::RunChangeData(parent); };
    fittingdlgs::RunAddPipe(&f);
  });
  RegisterCommand(508, [](CMainFrame& f) {
    fittingdlgs::AxesHighlight() = {[&f](const std::array<double, 9>& axes) {
                                      if (vormviews::CVormView* v = f.CurrentView()) v->SetHighlight(axes);
                                    },
                                    [&f] {
                                      if (vormviews::CVormView* v = f.CurrentView()) v->ClearHighlight();
                                    }};
    const bool changed = fittingdlgs::RunSpecialPart(&f);
    fittingdlgs::AxesHighlight() = {};
    if (changed) f.RefreshView();
  });
}

}  // namespace vormshell
