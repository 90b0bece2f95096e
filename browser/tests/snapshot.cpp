// Starts the browser on the given command line, shows it at 1000 x 700, and writes a picture of
// the main window to the PNG file named first. A tool for looking at the browser under Xvfb:
//   xvfb-run browser_snapshot /tmp/shot.png /TALV JOB.TL2
#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "app.hpp"
#include "main_frame.hpp"
#include "uiwidgets/one_call.hpp"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  QApplication app(argc, argv);
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  std::vector<std::string> params;
  for (int k = 2; k < argc; ++k) params.emplace_back(argv[k]);
  browser::CBrowser2App browserApp(params);
  if (!browserApp.InitInstance()) return 1;
  browser::CMainFrame* frame = browserApp.Frame();
  frame->showNormal();
  frame->resize(1000, 700);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QTimer::singleShot(800, [&] {
    const bool ok = frame->grab().save(out, "PNG");
    frame->close();
    QApplication::exit(ok ? 0 : 1);
  });
  return app.exec();
}
