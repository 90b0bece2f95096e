// The check boxes and radio buttons of the editor's windows, clicked as a user clicks them: what
// they show is what the job takes and what the analysis input says. Driven through the real
// windows offscreen on the sample job (SUS, OPE and EXP of a B31.3 line at 200 C, ambient 20 C).
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codedlg/loadcase_display_dlg.hpp"
#include "codedlg/static_loadcases_dlg.hpp"
#include "grid/sgrid.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdatagen/writer.hpp"
#include "vormdoc/job_file.hpp"
#include "real_frame.hpp"

namespace {

namespace dt = uilib::dlgtest;
using codedlg::CStaticLoadcasesDlg;

class Switches : public vormshell_test::RealFrameTest {
 public:
  Switches() : RealFrameTest("vorm_switches") {}

  void OpenSample() {
    vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
    vormtool::BuildSampleJob(doc, "SWITCH");
    const std::string path = dir_.file("SWITCH.VWB");
    ASSERT_TRUE(vormdoc::SaveJobFile(doc, path, true));
    ASSERT_TRUE(frame_->OpenJob(path));
  }
  // Runs the menu command; `act` gets the first modal table dialog of the template once its loop
  // runs (false when none came).
  bool WithWindow(int command, int template_id, const std::function<void(uilib::CTableDialog&)>& act) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
      if (!d || d->TemplateId() != template_id || seen) return;
      seen = true;
      act(*d);
      if (d->isVisible()) d->EndDialog(uilib::kIdCancel);  // never hang the test
    });
    poll.start(10);
    frame_->UpdateCommandStates();
    frame_->Action(command)->trigger();
    Pump(50);
    return seen;
  }
  // The analysis input as the Run dialog writes it, for a partial analysis (the loadcases left out
  // of the analysis left out of it) or a full one: the modulus field of each load case card, by
  // the case's name, every branch's cards in turn.
  std::multimap<std::string, std::string> ModulusByCase(bool full) {
    vormdatagen::TDatagenWriter w(frame_->Document());
    w.job_path = dir_.file(full ? "FULL" : "PARTIAL");
    w.full_analysis = full;
    w.WriteInputFile("INP");
    EXPECT_EQ(w.Messages().Errors(), 0) << w.Messages().Text();
    std::multimap<std::string, std::string> out;
    std::istringstream in(talvtest::read_file(w.job_path + ".INP"));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("5,", 0) != 0 || line.rfind("5,UNITS", 0) == 0) continue;
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string t; std::getline(fields, t, ',');) f.push_back(t);
      if (f.size() > 4) out.emplace(f[1], f[4]);
    }
    return out;
  }
};

void ShowLoadcase(uilib::CTableDialog& d, int row) {
  QListWidget* list = d.List(CStaticLoadcasesDlg::kList);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// Static Loadcases: EXP left out of the analysis, OPE's modulus at ambient and SUS's given
// separately stay so when another loadcase is shown and after OK; Loadcase Data then keeps the
// 200 typed as SUS's modulus temperature, and the input takes each: no EXP card in a partial
// analysis, OPE with the modulus of 20 C (0.20339 x 10^6 N/mm2, the library's A106B), SUS with
// that of 200 C (0.19139).
TEST_F(Switches, StaticLoadcaseChoicesStayAndReachTheInput) {
  OpenSample();
  // The first branch's cards: SUS with the modulus of 20 C, OPE with that of 200 C.
  const auto before = ModulusByCase(false);
  ASSERT_EQ(before.count("EXP"), 1u);
  const std::string cold = before.find("SUS")->second, hot = before.find("OPE")->second;
  EXPECT_NEAR(std::stod(cold), 0.2034, 0.0002);  // 29.5e6 psi, carbon steel at 70 F
  EXPECT_LT(std::stod(hot), std::stod(cold));

  std::vector<std::string> problems;
  const auto expect = [&](bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  };
  ASSERT_TRUE(WithWindow(700, 305, [&](uilib::CTableDialog& d) {
    ShowLoadcase(d, 2);  // EXP
    dt::Click(d, CStaticLoadcasesDlg::kInclude);
    ShowLoadcase(d, 1);  // OPE
    dt::Click(d, CStaticLoadcasesDlg::kAmbient);
    ShowLoadcase(d, 0);  // SUS
    dt::Click(d, CStaticLoadcasesDlg::kSeparately);
    ShowLoadcase(d, 2);
    expect(!d.IsChecked(CStaticLoadcasesDlg::kInclude), "EXP included again once another loadcase was shown");
    ShowLoadcase(d, 1);
    expect(d.IsChecked(CStaticLoadcasesDlg::kAmbient), "OPE's modulus not at ambient once another loadcase was shown");
    ShowLoadcase(d, 0);
    expect(d.IsChecked(CStaticLoadcasesDlg::kSeparately), "SUS's modulus not given separately once another was shown");
    dt::Click(d, uilib::kIdOk);
  }));
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  std::vector<vormdoc::CLoadcase> lcs;
  frame_->Document().GetLoadcases(lcs);
  ASSERT_EQ(lcs.size(), 3u);
  EXPECT_EQ(lcs[0].modulus_mode, 2);
  EXPECT_EQ(lcs[1].modulus_mode, 0);
  EXPECT_EQ(lcs[2].included, 0);
  EXPECT_EQ(lcs[0].included, 1);

  // Loadcase Data, on the branch of the current position: OPE's modulus temperature reads
  // Ambient, and a 200 typed as SUS's stays.
  std::string ope_modulus, sus_modulus;
  ASSERT_TRUE(WithWindow(702, 284, [&](uilib::CTableDialog& d) {
    uilib::SGrid& grid = dynamic_cast<codedlg::CLoadcaseDisplayDlg&>(d).Grid();
    ope_modulus = grid.GetCellText(1, 1);
    vormshell_test::TypeIntoCell(grid, 1, 0, "200");
    sus_modulus = grid.GetCellText(1, 0);
    dt::Click(d, uilib::kIdOk);
  }));
  EXPECT_EQ(ope_modulus, "Ambient");
  EXPECT_EQ(sus_modulus, "200");

  const auto partial = ModulusByCase(false);
  EXPECT_EQ(partial.count("EXP"), 0u);  // left out of the analysis
  const auto ope = partial.equal_range("OPE");
  ASSERT_NE(ope.first, ope.second);
  for (auto it = ope.first; it != ope.second; ++it) EXPECT_TRUE(it->second.empty() || it->second == cold) << it->second;
  const auto sus = partial.equal_range("SUS");
  EXPECT_TRUE(std::any_of(sus.first, sus.second, [&](const auto& c) { return c.second == hot; }));
  EXPECT_EQ(ModulusByCase(true).count("EXP"), 1u);  // a full analysis takes it as well
}

}  // namespace
