// The results program's windows: every command of its menus and tool bars on the sample job's
// results, the windows those open in turn (each result window's Configure dialog), and the code
// compliance windows of the design codes the chain can run (B31.3 on the sample job, B31.1 and
// EN 13480 on a cantilever).
#include <QApplication>
#include <QPrinter>
#include <filesystem>

#include "app.hpp"
#include "main_frame.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_form.hpp"
#include "oxel/framework/result_window.hpp"
#include "program_census.hpp"
#include "uiviews/gfx_view.hpp"
#include "uilib/help.hpp"
#include "uilib/view.hpp"

namespace {

// The cantilever of the results program's chain tests under another design code: 2000 mm of
// 168.3 x 7.11 pipe from the anchor A10, 500 N down at the free end B20.
std::string Cantilever(const std::string& code, const std::string& edition, const std::string& combination) {
  return "1,CANTI\n1,Cantilever of 2000 mm with 500 N at its free end\n1\n1\n1\n1\n1,Y," + code + "," + edition +
         ",N,N,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n3,1,A10,B20,0.0,0.0,0.0\n"
         "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,2000.0,0.0,0.0,,,168.3,7.11,7.11,0,0\n"
         "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,0,0.2,0.1379,0,0\n8,UNITS,N,N,M\n8,B20,SUS,0,-500,0,0,0,0\n" +
         combination + "\n*\n";
}

bool RunJob(talvtest::TempDir& dir, const std::string& name, const std::string& cards, const std::vector<std::string>& programs) {
  dir.write(name + ".INP", cards);
  for (const std::string& program : programs) {
    const talvtest::RunResult r =
        talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, name}, {dir.path(), dir.file(program + ".out")});
    if (!r.exited || r.status != 0) {
      ADD_FAILURE() << name << ": " << program << ": " << r.status << "\n" << r.out;
      return false;
    }
  }
  return true;
}

// A result window: its Configure dialog, then Exit (a result window is not closed by Escape).
void ResultWindowStates(QWidget* w, census::Census& census) {
  auto* result = dynamic_cast<oxfw::CResultDialog*>(w);
  if (!result) return;
  const std::string name = census::WindowName(w);
  census.Reach(name + " > Configure", [result] { result->RunCommand(oxfw::kCmdConfigure); }, ResultWindowStates);
  result->RunCommand(oxfw::kCmdExit);
  QApplication::processEvents();
}

using WindowCensus = censustest::ProgramCensus;

TEST_F(WindowCensus, Oxel) {
  talvtest::TempDir jobs("census_oxel");
  ASSERT_TRUE(censustest::RunSample(jobs));
  ASSERT_TRUE(RunJob(jobs, "B311", Cantilever("31.1", "2018", "S,SUS,,,1,1"), {"free", "statics", "DSGC18"}));
  ASSERT_TRUE(RunJob(jobs, "EN13480", Cantilever("13480", "2017", "U,1,S,SUS"), {"free", "statics", "DSGC45"}));
  talvtest::CurrentFolder here(jobs.path());
  uilib::ResetCamera();
  oxel::RegisterResultFamilies();
  oxel::RegisterReports();
  uilib::SetHelpViewer([](QWidget*, const std::string&) {});
  const auto printer = uilib::CGfxView::SetPrinterChooser([](QPrinter&) { return false; });

  census::Census census("oxel");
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
    census.WalkMenus(frame, skip, ResultWindowStates);
    census.SetJobState({});

    // The code compliance windows of the further design codes (opening a job shows the result
    // windows that were open).
    for (const char* job : {"B311", "EN13480"}) {
      census.Reach(std::string("open ") + job, [&] { frame.OpenResultsFile(jobs.file(std::string(job) + ".SV1"), false); },
                   ResultWindowStates);
      ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded()) << job;
      census.Reach(std::string("Stress results of ") + job, [&] { frame.RunCommand(oxel::kCmdStressResults); },
                   ResultWindowStates);
    }
    for (const char* code : {"BS 806", "BS 7159", "ASME III class 1, 2 and 3", "Appendix H"})
      census.NotReached(std::string("the ") + code + " code compliance window",
                        "the chain of this build writes no results file of this design code");
    frame.CloseResultsFile(false);
  }
  uilib::CGfxView::SetPrinterChooser(printer);
  uilib::SetHelpViewer(nullptr);
  Finish(census);
}

}  // namespace
