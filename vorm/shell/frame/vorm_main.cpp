// vorm: the model editor. vorm [job] [/BATCH | -BATCH | /batch | -batch]
#include <QApplication>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "plat/lock_file.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormshell/frame_support.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/update_check.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vorm");
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::NamedLock marker;
  marker.Create("VORM");

  const vormshell::VormCommandLine line =
      vormshell::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const std::string& job = line.job;
  const bool batch = line.batch;
  // The update check at start runs before the main window exists (not in batch mode).
  if (!batch) vormshell::RunStartupUpdateCheck(nullptr);
  std::unique_ptr<vormshell::CMainFrame> made;
  try {
    made = std::make_unique<vormshell::CMainFrame>();
  } catch (const vormdoc::TDoc::CDocException&) {
    return 1;  // the document could not be made; the frame showed why
  }
  vormshell::CMainFrame& frame = *made;
  frame.show();
  if (!job.empty()) {
    frame.OpenJob(job);
    if (batch) {
      if (frame.HasJob())
        vormdatagenui::RunDatagenDialog(&frame, frame.Document(), false, true, [&frame] { frame.EditComplianceData(); });
      QTimer::singleShot(0, &frame, &QWidget::close);
    }
  }
  return app.exec();
}
