// The output browser's windows: every command of its menus and tool bars with the sample job's
// validation and statics listings open, as the results program starts it.
#include <QApplication>

#include "app.hpp"
#include "main_frame.hpp"
#include "program_census.hpp"
#include "uilib/help.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;

TEST_F(WindowCensus, Browser) {
  talvtest::TempDir jobs("census_browser");
  ASSERT_TRUE(censustest::RunSample(jobs, {"free", "statics"}));
  talvtest::CurrentFolder here(jobs.path());
  uilib::SetHelpViewer([](QWidget*, const std::string&) {});

  census::Census census("browser");
  {
    browser::CBrowser2App app({"/TALV", jobs.file("SAMPLE.TL1"), jobs.file("SAMPLE.TL2")});
    ASSERT_TRUE(app.InitInstance());
    browser::CMainFrame& frame = *app.Frame();
    QApplication::processEvents();
    census.Check(&frame);
    census.WalkMenus(frame, {{"Exit", "ends the program"}}, censustest::OpenButtonWindows());
  }
  uilib::SetHelpViewer(nullptr);
  Finish(census);
}

}  // namespace
