// The analysis dialog on jobs built in the test: it runs tlinht and tlheat of the build, and
// the listing holds the closed-form figures of the lumped wall and the steady profile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "heat/analysis_dialog.hpp"
#include "heat/heat_job.hpp"
#include "jobs.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/list_box.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace heat {
namespace {

using talvtest::TempDir;

struct Outcome {
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> browser;  // argument lists of the browser starts
};

Outcome RunDialog(const std::string& folder) {
  Outcome r;
  CAnalysisDlg dlg(nullptr);
  dlg.SetProgramFolder(TALV_BIN_DIR);
  dlg.SetBrowserStarter([&r](const std::vector<std::string>& args) { r.browser.push_back(args); });
  dlg.Open();
  talvtest::CurrentFolder here(folder);  // restored after the run, which changes it
  dlg.SendCommand(CAnalysisDlg::kRun);
  for (const auto& l : dlg.Output()->Lines()) r.lines.push_back(l.text);
  return r;
}

bool Has(const Outcome& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

// The temperatures of the nodes printed last in the listing ("TIME=" then a heading line and
// rows of node number and temperature).
std::vector<double> LastTemperatures(const std::string& listing, double& time) {
  const auto lines = talvtest::lines_of(listing);
  std::vector<double> temps;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    const auto at = lines[i].find("TIME=");
    if (at == std::string::npos || lines[i + 1].find("NODE") == std::string::npos) continue;
    time = std::stod(lines[i].substr(at + 5));
    temps.clear();
    for (std::size_t k = i + 2; k < lines.size(); ++k) {
      std::istringstream in(lines[k]);
      int node = 0;
      double t = 0;
      bool any = false;
      while (in >> node >> t) {
        temps.push_back(t);
        any = true;
      }
      if (!any) break;
    }
  }
  return temps;
}

class AnalysisRun : public testing::Test {
 protected:
  uilib::dlgtest::DialogTestEnv env;
  TempDir dir;
};

TEST_F(AnalysisRun, LumpedWallFollowsItsTimeConstant) {
  test::LumpedWallJob(Job());
  Job().path.Parse(dir.file("Lumped.TLH"));
  const Outcome r = RunDialog(dir.path());
  EXPECT_TRUE(Has(r, "Data generation successful"));
  EXPECT_TRUE(Has(r, "Running TLINHT on job Lumped"));
  EXPECT_TRUE(Has(r, "Validation complete"));
  EXPECT_TRUE(Has(r, "Analysis complete"));
  ASSERT_EQ(r.browser.size(), 1u);
  const std::string listing = FindIgnoringCase(dir.path(), "Lumped_heat.tl6");
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(r.browser[0], (std::vector<std::string>{std::string(TALV_BIN_DIR) + "/browser", "/TALV", listing}));
  // rho c (b^2 - a^2) / (2 a h) = 756.4 s; at t = tau the wall is at 100 - 80/e.
  EXPECT_NEAR(test::kLumpedTau, 756.4, 0.05);
  double time = 0;
  const auto temps = LastTemperatures(talvtest::read_file(listing), time);
  ASSERT_EQ(temps.size(), 5u) << talvtest::read_file(listing);
  EXPECT_NEAR(time, 756.4, 1e-6);
  const double expected = 100 - 80 / std::exp(1.0);  // 70.57
  for (double t : temps) EXPECT_NEAR(t, expected, 0.01 * expected);
}

TEST_F(AnalysisRun, SteadyProfileReachesTheConductionSolution) {
  test::SteadyProfileJob(Job());
  Job().path.Parse(dir.file("Steady.TLH"));
  const Outcome r = RunDialog(dir.path());
  EXPECT_TRUE(Has(r, "Analysis complete"));
  double time = 0;
  const auto temps = LastTemperatures(talvtest::read_file(FindIgnoringCase(dir.path(), "Steady_heat.tl6")), time);
  ASSERT_EQ(temps.size(), 11u);
  EXPECT_NEAR(time, 300, 1e-6);
  // 20 + 80 ln(b/a) / (ln(b/a) + k/(h a)) with a = 0.09, b = 0.1, k = 45, h = 1000: 33.92 C.
  const double l = std::log(0.1 / 0.09);
  const double inner = 20 + 80 * l / (l + 45.0 / (1000 * 0.09));
  EXPECT_NEAR(inner, 33.92, 0.005);
  EXPECT_NEAR(temps.front(), inner, 0.01 * inner);
  EXPECT_NEAR(temps.back(), 20, 0.2);
}

TEST_F(AnalysisRun, FailedValidationStillShowsTheListing) {
  test::LumpedWallJob(Job());
  Job().pipes[0].points = 4;  // the checker wants 5 to 50
  Job().path.Parse(dir.file("Bad.TLH"));
  dir.write("BAD_HEAT.BIN", "old");  // an old binary file of any spelling goes
  const Outcome r = RunDialog(dir.path());
  EXPECT_TRUE(Has(r, "ERROR:Validation failed."));
  EXPECT_FALSE(Has(r, "Analysis:"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("BAD_HEAT.BIN")));
  ASSERT_EQ(r.browser.size(), 1u);
  EXPECT_EQ(r.browser[0][2], dir.file("Bad_heat.TL6"));
  const bool error_line = std::any_of(r.lines.begin(), r.lines.end(),
                                      [](const std::string& l) { return l.find("ERROR-ILLEGAL NUMBER OF POINTS") != std::string::npos; });
  EXPECT_TRUE(error_line);
}

TEST_F(AnalysisRun, AJobFromItsCalculationNameRunsInTheCurrentFolder) {
  test::LumpedWallJob(Job());
  Job().calculation = "PLANT1";
  const Outcome r = RunDialog(dir.path());
  EXPECT_TRUE(std::filesystem::exists(dir.file("PLANT1_heat.INP")));
  EXPECT_TRUE(Has(r, "Analysis complete"));
}

TEST_F(AnalysisRun, RefusedRunsStartNothing) {
  struct Case {
    const char* calculation;
    std::string message;
  };
  const Case cases[] = {{"", "ERROR:Job has no data"},
                        {"../up", "ERROR:The calculation name \"../up\" is not a plain file name."},
                        {"..", "ERROR:The calculation name \"..\" is not a plain file name."}};
  for (const Case& c : cases) {
    Job().Clear();
    Job().calculation = c.calculation;
    const Outcome r = RunDialog(dir.path());
    EXPECT_TRUE(Has(r, c.message)) << c.calculation;
    EXPECT_TRUE(r.browser.empty());
  }
  // An old listing that cannot be removed stops the run before anything is written.
  test::LumpedWallJob(Job());
  Job().path.Parse(dir.file("Held.TLH"));
  std::filesystem::create_directories(dir.file("Held_heat.TL6/inside"));
  const Outcome r = RunDialog(dir.path());
  EXPECT_TRUE(Has(r, "ERROR:Unable to delete old intermediate and output files."));
  EXPECT_TRUE(Has(r, "You may have the Browser open on results files for this job."));
  EXPECT_FALSE(std::filesystem::exists(dir.file("Held_heat.INP")));
  EXPECT_TRUE(r.browser.empty());
}

// While a child runs, Run does not start again and the dialog does not close.
TEST_F(AnalysisRun, ARunningDialogStays) {
  test::LumpedWallJob(Job());
  Job().path.Parse(dir.file("Busy.TLH"));
  CAnalysisDlg dlg(nullptr);
  dlg.SetProgramFolder(TALV_BIN_DIR);
  int starts = 0;
  dlg.SetBrowserStarter([&](const std::vector<std::string>&) { ++starts; });
  uilib::dlgtest::ShowDialog(dlg);
  talvtest::CurrentFolder here(dir.path());
  bool tried = false;
  QTimer::singleShot(0, &dlg, [&] {
    tried = true;
    EXPECT_TRUE(dlg.Running());
    dlg.SendCommand(CAnalysisDlg::kRun);  // ignored
    QTest::keyClick(&dlg, Qt::Key_Escape);  // refused
    dlg.close();                            // the close box: refused
    EXPECT_TRUE(dlg.isVisible());
  });
  dlg.SendCommand(CAnalysisDlg::kRun);
  EXPECT_TRUE(tried);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(env.Texts(), (std::vector<std::string>{"Process is still running.", "Process is still running."}));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
}  // namespace heat
