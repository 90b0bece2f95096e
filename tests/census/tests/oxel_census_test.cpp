// The results program's windows: every command of its menus and tool bars on the sample job's
// results, the windows those open in turn (each result window's Configure dialog), and on a job of
// every further design code the chain checks (talvtest/code_jobs.hpp: B31.1, EN 13480, BS 806 with
// an occasional combination, BS 7159, ASME III Class 1 and Class 2) the commands of its Results
// menu (its code compliance windows and high tables) and the high-table report of each table.
#include <QAbstractButton>
#include <QApplication>
#include <QPrinter>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <utility>

#include "app.hpp"
#include "main_frame.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_form.hpp"
#include "oxel/framework/result_window.hpp"
#include "oxel/framework/data.hpp"
#include "program_census.hpp"
#include "report/report_window.hpp"
#include "talvtest/code_jobs.hpp"
#include "uiviews/gfx_view.hpp"
#include "uilib/help.hpp"
#include "uilib/view.hpp"

namespace {

// Every command of the menu and its submenus, through Reach under "<prefix>: <menu> > <item>";
// switches open no window and are left alone, a disabled command is listed as not reached.
void WalkMenu(census::Census& census, QMenu* menu, const std::string& prefix, const census::Census::WindowHook& hook) {
  const std::string title = QString(menu->title()).remove(QLatin1Char('&')).toStdString();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const std::string text = QString(a->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).toStdString();
    if (a->menu()) {
      WalkMenu(census, a->menu(), prefix + ": " + title, hook);
      continue;
    }
    if (a->isCheckable()) continue;
    const std::string name = prefix + ": " + title + " > " + text;
    if (!a->isEnabled()) {
      census.NotReached(name, "disabled on this job");
      continue;
    }
    QPointer<QAction> action(a);
    census.Reach(name, [action] { if (action) action->trigger(); }, hook);
  }
}

QMenu* MenuTitled(QMainWindow& frame, const QString& title) {
  for (QAction* a : frame.menuBar()->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return nullptr;
}

// The set-up windows of the reports (Reports > Anchor..., Support check... and the others).
bool IsReportSetup(const std::string& name) {
  const std::string tail = "Report Setup";
  return name == "Support Check" || (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
}

// A result window: with a high table, the high-table report of it; its Configure dialog; then
// Exit (a result window is not closed by Escape).
census::Census::WindowHook ResultWindowStates(oxel::CMainFrame& frame) {
  return [&frame](QWidget* w, census::Census& census) {
    const std::string name = census::WindowName(w);
    // A report's set-up: its OK makes the report, which shows in its report window once the
    // set-up has ended (a window of the command that opened the set-up).
    if (IsReportSetup(name)) {
      if (auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("ctl1")); ok && ok->isEnabled())
        census.Reach(name + " > OK", [ok] { ok->click(); }, ResultWindowStates(frame));
      else
        census.NotReached(name + " > OK", "not available in this state");
      return;
    }
    auto* result = dynamic_cast<oxfw::CResultDialog*>(w);
    if (!result) return;
    if (name.rfind("High Table: ", 0) == 0)
      census.Reach(name + " > Reports > High table", [&frame] { frame.RunCommand(oxel::kCmdHighTableReport); },
                   ResultWindowStates(frame));
    census.Reach(name + " > Configure", [result] { result->RunCommand(oxfw::kCmdConfigure); }, ResultWindowStates(frame));
    result->RunCommand(oxfw::kCmdExit);
    QApplication::processEvents();
  };
}

using WindowCensus = censustest::ProgramCensus;

TEST_F(WindowCensus, Oxel) {
  talvtest::TempDir jobs("census_oxel");
  ASSERT_TRUE(censustest::RunSample(jobs));
  // The further codes' jobs, each in a folder of its own (a job's settings file stays its own).
  std::vector<talvtest::CodeJob> codeJobs;
  std::vector<std::unique_ptr<talvtest::TempDir>> codeDirs;
  for (const talvtest::CodeJob& job : talvtest::CodeJobs(std::string(TALV_SOURCE_DIR) + "/examples")) {
    if (job.name == "SAMPLE") continue;
    codeDirs.push_back(std::make_unique<talvtest::TempDir>("census_oxel_" + job.name));
    std::string why;
    ASSERT_TRUE(talvtest::RunCodeJob(*codeDirs.back(), job, TALV_BIN_DIR, &why)) << why;
    codeJobs.push_back(job);
  }
  talvtest::CurrentFolder here(jobs.path());
  uilib::ResetCamera();
  oxel::RegisterResultFamilies();
  oxel::RegisterReports();
  uilib::SetHelpViewer([](QWidget*, const std::string&) {});
  const auto printer = uilib::CGfxView::SetPrinterChooser([](QPrinter&) { return false; });
  // Reports show themselves in report windows, as in the program.
  auto reports = rep::SetReportBackend(std::make_unique<rep::WindowBackend>());

  census::Census census("oxel");
  census.ExpectWindow("> Reports > High table", "its report window");
  {
    oxel::CMainFrame frame;
    frame.show();
    frame.OpenResultsFile(jobs.file("SAMPLE.SV1"), false);
    ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
    QApplication::processEvents();
    census.Check(&frame);
    // The job's settings as the frame writes them, the result windows' places aside (a result
    // window leaves its place for the next time).
    census.SetJobState([&] {
      frame.SaveJobSettings();
      std::string kept;
      for (const std::string& line : talvtest::lines_of(talvtest::read_file(jobs.file("SAMPLE.OXS")))) {
        bool aside = false;
        for (const char* key : {"Left=", "Right=", "Top=", "Bottom="})
          aside = aside || line.rfind(key, 0) == 0;
        if (!aside) kept += line + "\n";
      }
      return kept;
    });
    census.Accept("Options > Restore all settings: closing its window with Escape changed the job",
                  "the command itself restores every setting before its windows open");
    census.Accept("item \"Centre-line representation\": the keyboard letter Alt+C",
                  "the View menu's texts give \"&Centre current point\" and \"&Centre-line representation\"");
    const std::map<std::string, std::string> skip{
        {"Exit", "ends the program"},
        {"Validation output", "starts the output browser, a program of its own"},
        {"Statics output", "starts the output browser, a program of its own"},
        {"Dynamics output", "starts the output browser, a program of its own"},
        {"Stress output", "starts the output browser, a program of its own"},
        {"Browser", "starts the output browser, a program of its own"},
    };
    census.WalkMenus(frame, skip, ResultWindowStates(frame));
    // Print all and Save all to Word act in the anchor and constraint stepping modes only: their
    // windows in each of the two.
    QMenu* file = MenuTitled(frame, "&File");
    ASSERT_NE(file, nullptr);
    for (const auto& [mode, name] : {std::pair<int, std::string>{5, "Anchor mode"}, {6, "Constraint mode"}}) {
      oxfw::GetGfxInterface().SetSteppingMode(mode);
      for (QAction* a : file->actions()) {
        const QString text = QString(a->text()).remove(QLatin1Char('&'));
        if (!a->isVisible() || !(text.startsWith("Print all") || text.startsWith("Save all to Word"))) continue;
        QPointer<QAction> action(a);
        census.Reach(name + ": File > " + text.toStdString(), [action] { if (action) action->trigger(); },
                     ResultWindowStates(frame));
      }
    }
    oxfw::GetGfxInterface().SetSteppingMode(0);
    census.SetJobState({});

    // Each further design code's windows: its job opened (which shows the result windows that
    // were open), then every command of the Results menu: its code compliance windows, and each
    // of its high tables with the high-table report of it.
    QMenu* results = MenuTitled(frame, "&Results");
    ASSERT_NE(results, nullptr);
    for (std::size_t k = 0; k < codeJobs.size(); ++k) {
      const talvtest::CodeJob& job = codeJobs[k];
      const std::string path = codeDirs[k]->file(job.name + ".SV1");
      census.Reach(job.code + ": open", [&] { frame.OpenResultsFile(path, false); }, ResultWindowStates(frame));
      ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded()) << job.code;
      ASSERT_NE(oxfw::Data::JobParameters, nullptr);
      EXPECT_TRUE(oxfw::Data::HasCodeResults(oxfw::Data::JobParameters->design_code)) << job.code;
      WalkMenu(census, results, job.code, ResultWindowStates(frame));
    }
    census.NotReached("the Appendix H code compliance window", "the chain of this build writes no Appendix H results file");
    frame.CloseResultsFile(false);
  }
  rep::SetReportBackend(std::move(reports));
  uilib::CGfxView::SetPrinterChooser(printer);
  uilib::SetHelpViewer(nullptr);
  Finish(census);
}

}  // namespace
