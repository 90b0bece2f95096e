// The output browser's windows: every command of its menus and tool bars with the sample job's
// validation and statics listings open, as the results program starts it.
#include <QApplication>

#include "app.hpp"
#include "dialogs.hpp"
#include "document.hpp"
#include "main_frame.hpp"
#include "program_census.hpp"
#include "uilib/help.hpp"
#include "view.hpp"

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
    // Find and Jump to have no OK: their switches are judged by what Find Next and Jump To do,
    // each pressed on the active listing from the same place. The text to find stands on every
    // page's heading, spelt there with capitals: from the middle of the listing, up and down find
    // other lines, and a search that matches case finds none.
    census.JudgeWith("Find", "Find Next", [&frame](QWidget* w) {
      browser::CBrowser2View* v = frame.ActiveView();
      if (v) frame.OnJumpTo(browser::JumpKind::Line, v->Doc().File().LineCount() / 2);
      if (auto* find = dynamic_cast<browser::CFindDialog*>(w)) find->SetText(browser::IDC_FIND_TEXT, "job name");
    });
    census.JudgeWith("Jump to", "Jump To", [&frame](QWidget* w) {
      frame.OnJumpTo(browser::JumpKind::Line, 1);
      if (auto* jump = dynamic_cast<browser::CJumpDialog*>(w)) jump->SetText(browser::IDC_JUMP_NUMBER, "2");
    });
    census.WalkMenus(frame, {{"Exit", "ends the program"}}, censustest::OpenButtonWindows());
  }
  uilib::SetHelpViewer(nullptr);
  Finish(census);
}

}  // namespace
