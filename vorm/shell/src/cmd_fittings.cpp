// The in-line fitting commands that need the frame beyond the dialog entry table: the special
// part entry draws its local axes in the frame's current view while it is open, and the Add Pipe
// window posts Jump, Change and Add label to the frame.
#include <QTimer>

#include "fittingdlgs/add_pipe_dlg.hpp"
#include "fittingdlgs/special_dlgs.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

void InstallFittingCommands() {
  RegisterCommand(501, [](CMainFrame& f) {
    fittingdlgs::AddPipeFrameHooks().post_command = [&f](int command) {
      QTimer::singleShot(0, &f, [&f, command] { f.RunCommand(command); });
    };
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
