// vorm: the model editor. vorm [job] [/BATCH | -BATCH | /batch | -batch]
#include <QApplication>
#include <QTimer>
#include <string>

#include "plat/lock_file.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormshell/main_frame.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vorm");
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::NamedLock marker;
  marker.Create("VORM");

  std::string job;
  bool batch = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg[0] == '/' || arg[0] == '-') && (arg.substr(1) == "BATCH" || arg.substr(1) == "batch")) {
      batch = true;
    } else if (job.empty() && arg[0] != '-') {
      job = arg;
    }
  }
  vormshell::CMainFrame frame;
  frame.show();
  if (!job.empty()) {
    frame.OpenJob(job);
    if (batch) {
      if (frame.HasJob()) vormdatagenui::RunDatagenDialog(&frame, frame.Document(), false, true);
      QTimer::singleShot(0, &frame, &QWidget::close);
    }
  }
  return app.exec();
}
