// vorm: the model editor. vorm [job] [/BATCH | -BATCH | /batch | -batch]
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "plat/captured_process.hpp"
#include "plat/lock_file.hpp"
#include "uilib/frame_memory.hpp"
#include "uiwidgets/one_call.hpp"
#include "uiwidgets/work_area.hpp"
#include "vormshell/frame_support.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/program_services.hpp"
#include "vormshell/update_check.hpp"

namespace {

// The frame's small icon (16 by 16): a pipe run with an elbow between two anchors.
QIcon ProgramIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 90, 170), 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPolyline(QPolygon({QPoint(2, 4), QPoint(11, 4), QPoint(11, 14)}));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(190, 40, 30));
  p.drawRect(0, 1, 2, 6);
  p.drawRect(8, 14, 6, 2);
  return QIcon(pm);
}

}  // namespace

int main(int argc, char** argv) {
  uilib::KeepFrameMemory();
  QApplication app(argc, argv);
  QApplication::setApplicationName("vorm");
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  uilib::InstallDesktopHelpViewer();
  uilib::KeepWindowsInWorkArea();
  vormshell::InstallProgramServices();
  plat::NamedLock marker;
  marker.Create("VORM");

  const vormshell::VormCommandLine line =
      vormshell::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const std::string& job = line.job;
  const bool batch = line.batch;
  // The update check at start runs before the main window exists; an unattended batch run
  // (a job and the switch) skips it, since its dialog would wait for the user. The switch
  // alone starts the program as usual.
  if (!batch || job.empty()) vormshell::RunStartupUpdateCheck(nullptr);
  std::unique_ptr<vormshell::CMainFrame> made;
  try {
    made = std::make_unique<vormshell::CMainFrame>();
  } catch (const vormdoc::TDoc::CDocException&) {
    return 1;  // the document could not be made; the frame showed why
  }
  vormshell::CMainFrame& frame = *made;
  frame.setWindowIcon(ProgramIcon());
  frame.show();
  if (!job.empty()) {
    if (batch)
      frame.RunBatch(job);
    else
      frame.OpenJob(job);
  }
  const int code = app.exec();
  // The browsers the editor opened close with it.
  plat::EndCompanionPrograms();
  return code;
}
