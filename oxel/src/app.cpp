#include "app.hpp"

#include <QApplication>

#include "main_frame.hpp"
#include "plat/ui_services.hpp"
#include "report/report_window.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/one_call.hpp"
#include "uiwidgets/work_area.hpp"

namespace oxel {

COxelApp::COxelApp(const std::vector<std::string>& params) { cli_.Parse(params); }
COxelApp::~COxelApp() {
  frame_.reset();
  if (sinkInstalled_) oxfw::Data::Job.SetMessageSink(previousSink_);
}

bool COxelApp::InitInstance() {
  if (!sinkInstalled_) {
    previousSink_ = oxfw::Data::Job.GetMessageSink();
    sinkInstalled_ = true;
    oxfw::Data::Job.SetMessageSink([](const results::Message& m) {
      const unsigned icon = m.icon == results::MessageIcon::Stop      ? plat::MB_ICONERROR
                            : m.icon == results::MessageIcon::Warning ? plat::MB_ICONWARNING
                                                                    : 0u;
      plat::Ui().MessageBox(nullptr, m.text, m.caption, plat::MB_OK | icon);
    });
  }
  frame_ = std::make_unique<CMainFrame>();
  frame_->show();
  if (!cli_.file_name.empty()) {
    frame_->OpenResultsFile(cli_.file_name, true);
    if (cli_.test_switch) frame_->RunTestMode(cli_.test1, cli_.test2, cli_.test3, cli_.test4);
  }
  return true;
}

int RunOxel(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Oxel");
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  // Reports show themselves in report windows with Print and Save.
  rep::SetReportBackend(std::make_unique<rep::WindowBackend>());
  uilib::InstallDesktopHelpViewer();
  uilib::KeepWindowsInWorkArea();
  std::vector<std::string> params;
  for (int k = 1; k < argc; ++k) params.emplace_back(argv[k]);
  COxelApp oxelApp(params);
  if (!oxelApp.InitInstance()) return 0;
  return app.exec();
}

}  // namespace oxel
