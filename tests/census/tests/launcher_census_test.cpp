// The launcher's windows: its bar, and the output dialog of validation and of analysis run on the
// sample job by the suite's own drivers; the buttons that start the suite's other programs or the
// manual's viewer open no window of the launcher's.
#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "launcher/launcher_bar.hpp"
#include "launcher/output_dialog.hpp"
#include "program_census.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;

TEST_F(WindowCensus, Launcher) {
  talvtest::TempDir jobs("census_launcher");
  jobs.write("SAMPLE.INP", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"));
  talvtest::CurrentFolder here(jobs.path());
  census::Census census("launcher");
  {
    launcher::CMainFrame frame(TALV_BIN_DIR);
    frame.ShowAtStoredPosition();
    QApplication::processEvents();
    census.Check(&frame);
    for (const launcher::LauncherButton& b : launcher::LauncherButtons()) {
      const std::string name = std::string("tool bar > ") + b.tool_tip;
      if (b.action == launcher::ButtonAction::Program) {
        census.NotReached(name, std::string("starts ") + b.program + ", a program of its own");
      } else if (b.action == launcher::ButtonAction::Manual) {
        census.NotReached(name, "opens the manual in the desktop's viewer");
      } else {
        env_.ui.QueueFile(jobs.file(b.action == launcher::ButtonAction::Validation ? "SAMPLE.INP" : "SAMPLE.BIN"));
        // The output dialog starts its child at its first paint and refuses to close meanwhile.
        censustest::ReachWhenIdle<launcher::COutputDlg>(
            census, name, [&frame, &b] { frame.OnCommand(b.command); },
            [](launcher::COutputDlg& d) { return d.Started() && !d.Running(); });
      }
    }
  }
  Finish(census);
}

}  // namespace
