#include <QComboBox>
#include <QPlainTextEdit>

#include "uilib/text.hpp"
#include "dlg_fixture.hpp"
#include "modeldlgs/analysis_params_dlg.hpp"
#include "modeldlgs/input_units_dlg.hpp"
#include "model_jobs.hpp"
#include "sample_job.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/vorm_reg.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

TEST(AnalysisParamsRules, NamesAndComments) {
  EXPECT_TRUE(IsValidModelName("My model, rev. 2"));
  for (const char* bad : {"", "a:b", "a/b", "a|b", "a<b", "a>b", "a\"b", "a\\b"}) EXPECT_FALSE(IsValidModelName(bad)) << bad;
  EXPECT_EQ(CommentLines("  one \r\n\r\n two\n   \nthree"), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(CommentsAccepted(CommentLines("1\n2\n3\n\n4\n5")));
  EXPECT_FALSE(CommentsAccepted(CommentLines("1\n2\n3\n4\n5\n6")));
  EXPECT_TRUE(CommentsAccepted({std::string(71, 'x')}));
  EXPECT_FALSE(CommentsAccepted({std::string(72, 'x')}));
}

class AnalysisParams : public DialogTest {
 protected:
  static void Fill(TAnalysisParamsDlg& dlg) {
    dlg.SetText(TAnalysisParamsDlg::kModelName, "Model");
    dlg.SetText(TAnalysisParamsDlg::kCalculationId, "C1");
    Choose(dlg, 2);
    dlg.SetChecked(TAnalysisParamsDlg::kStatics, true);
    dlg.Combo(TAnalysisParamsDlg::kOutputUnits)->setCurrentIndex(1);
  }
  static void Choose(TAnalysisParamsDlg& dlg, int code) {
    dlg.Combo(TAnalysisParamsDlg::kDesignCode)->setCurrentIndex(code);
    dlg.OnDesignCodeChange();
  }
  static bool PressOk(uilib::CTableDialog& dlg) {
    dt::Click(dlg, uilib::kIdOk);
    return dlg.ResultCode() == uilib::kIdOk;
  }
};

TEST_F(AnalysisParams, PoissonsRatioAndTheChecksOfOk) {
  TAnalysisParamsDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsShown(vormshell::kIdBack));
  Fill(dlg);
  for (const char* bad : {"0.51", "0", "-0.2", "abc", ""}) {
    dlg.SetText(TAnalysisParamsDlg::kPoisson, bad);
    EXPECT_FALSE(PressOk(dlg)) << bad;
    // A text that is no number is refused by the field itself, keeping the number it had.
    EXPECT_EQ(Shown().back(), std::string(bad) == "abc" ? uilib::NotANumberMessage("abc", "-0.2") : Msg(71));
    EXPECT_EQ(env.ui.shown().back().caption, "Analysis Parameters");
  }
  dlg.SetText(TAnalysisParamsDlg::kModelName, "a:b");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(Shown().back(), Msg(76));
  dlg.SetText(TAnalysisParamsDlg::kModelName, "Model");
  dlg.SetChecked(TAnalysisParamsDlg::kStatics, false);
  dlg.SetChecked(TAnalysisParamsDlg::kDynamics, false);
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(Shown().back(), Msg(69));
  dlg.SetChecked(TAnalysisParamsDlg::kStatics, true);
  dlg.SetText(TAnalysisParamsDlg::kPoisson, "0.5");
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  EXPECT_DOUBLE_EQ(editops::GetPoissonsRatio(), 0.5);
  EXPECT_EQ(editops::GetModelName(), "Model");
  EXPECT_EQ(editops::GetDesignCode(), 2);
  // The first listed (newest) edition, by its place in the code's full list of slots.
  const auto editions = vormdoc::CDesignCode(2).GetEditions();
  const int first = static_cast<int>(std::find_if(editions.begin(), editions.end(),
                                                  [](const std::string& e) { return !e.empty(); }) - editions.begin());
  EXPECT_EQ(editops::GetDesignCodeEdition(), first);
}

// The Appendix H step is not part of the suite: choosing BS 806 (the wizard's road to a new BS 806
// job) leaves it out; another choice clears a tick put there by hand.
TEST_F(AnalysisParams, DesignCodeChoiceLeavesAppendixHOutAndNoneStoresNoEdition) {
  TAnalysisParamsDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsShown(vormshell::kIdBack));  // the first page has no Back
  EXPECT_EQ(dlg.Combo(TAnalysisParamsDlg::kDesignCode)->currentIndex(), -1);  // a new job: None, unselected
  Fill(dlg);
  Choose(dlg, 5);
  EXPECT_EQ(dlg.Combo(TAnalysisParamsDlg::kDesignCode)->currentText(), "BS 806");
  EXPECT_FALSE(dlg.IsChecked(TAnalysisParamsDlg::kAppendixH));
  dlg.SetChecked(TAnalysisParamsDlg::kAppendixH, true);
  Choose(dlg, 2);
  EXPECT_FALSE(dlg.IsChecked(TAnalysisParamsDlg::kAppendixH));
  Choose(dlg, 0);
  EXPECT_FALSE(dlg.Control(TAnalysisParamsDlg::kCodeYear)->isEnabled());
  EXPECT_EQ(dlg.Combo(TAnalysisParamsDlg::kCodeYear)->count(), 0);
  dlg.SetText(TAnalysisParamsDlg::kPoisson, "0.3");
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(editops::GetDesignCode(), 0);
  EXPECT_EQ(editops::GetDesignCodeEdition(), -1);
}

// A job without output units shows the user's last choice (the "OutputUnits" setting) and
// takes it only with OK: Cancel leaves the job as it was.
TEST_F(AnalysisParams, OutputUnitsOfAJobWithoutThemAreStoredOnlyWithOk) {
  vormdoc::CVormReg("OutputUnits").SetInt("OutputUnits", 2);
  ASSERT_LT(editops::GetOutputUnits(), 0);
  Doc().SetModified(false);
  {
    TAnalysisParamsDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.Combo(TAnalysisParamsDlg::kOutputUnits)->currentIndex(), 2);
    dt::Click(dlg, uilib::kIdCancel);
  }
  EXPECT_LT(editops::GetOutputUnits(), 0);
  EXPECT_FALSE(Doc().IsModified());
  TAnalysisParamsDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  dlg.SetText(TAnalysisParamsDlg::kModelName, "Model");
  dlg.SetText(TAnalysisParamsDlg::kCalculationId, "C1");
  Choose(dlg, 2);
  dlg.SetChecked(TAnalysisParamsDlg::kStatics, true);
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(editops::GetOutputUnits(), 2);
}

TEST_F(AnalysisParams, ASixthCommentLineIsRefusedWithABeep) {
  TAnalysisParamsDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  QPlainTextEdit* box = dlg.MultiLine(TAnalysisParamsDlg::kComments);
  box->setPlainText("1\n2\n\n3\n4\n5");
  EXPECT_EQ(env.beeps, 0);
  box->setPlainText("1\n2\n\n3\n4\n5\n6");
  EXPECT_EQ(env.beeps, 1);
  EXPECT_EQ(box->toPlainText().toStdString(), "1\n2\n\n3\n4\n5");
}

class InputUnits : public DialogTest {
 protected:
  void SetUnits(const std::vector<std::pair<int, std::string>>& units, bool pending) {
    vormdoc::TCurrentState s;
    Doc().GetCurrentState(s);
    const char* defaults[18] = {"deg.C", "mm/N", "mm", "mm", "mm", "N", "N/mm2", "N/mm2", "mm",
                                "N", "N/mm", "mm", "bar", "kg/m3", "N", "Nm", "mm", "mm"};
    for (int i = 0; i < 18; ++i) s.units[static_cast<std::size_t>(i)] = defaults[i];
    for (const auto& [i, u] : units) s.units[static_cast<std::size_t>(i)] = u;
    s.value = pending ? 1 : 0;
    Doc().SetCurrentState(s);
  }
  double Ambient() { return Doc().GetAnalysisParams().ambient; }
  static bool PressOk(uilib::CTableDialog& dlg) {
    dt::Click(dlg, uilib::kIdOk);
    return dlg.ResultCode() == uilib::kIdOk;
  }
};

TEST(InputUnitTable, ListsFollowTheMasks) {
  EXPECT_EQ(UnitTable().size(), 34u);
  EXPECT_EQ(UnitListMasks().size(), 18u);
  EXPECT_EQ(UnitsForMask(8), (std::vector<std::string>{"bar", "N/mm2", "N/m2", "kg/mm2", "kg/m2", "lb/in2"}));
  EXPECT_EQ(UnitsForMask(16), (std::vector<std::string>{"N/mm2", "N/m2", "kg/mm2", "kg/m2", "lb/in2"}));
  EXPECT_EQ(UnitsForMask(4), (std::vector<std::string>{"deg.C", "deg.F"}));
  EXPECT_EQ(UnitsForMask(256).front(), "mm/N");
}

TEST_F(InputUnits, FirstConfirmationSetsTheAmbientDefaultOnce) {
  SetUnits({{0, "deg.F"}}, true);
  {
    TInputUnitsDlg dlg(nullptr, true);
    dt::ShowDialog(dlg);
    EXPECT_TRUE(dlg.IsShown(vormshell::kIdBack));
    dlg.Combo(505)->setCurrentIndex(0);  // a weight unit; units differ, but a wizard page gives no notice
    EXPECT_TRUE(PressOk(dlg));
  }
  EXPECT_EQ(Ambient(), 70.0);  // a default for deg.F, not 20 deg.C converted (68)
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  vormdoc::TAnalysisParams p = Doc().GetAnalysisParams();
  p.ambient = 55.0;
  Doc().SetAnalysisParams(p);
  TInputUnitsDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  dlg.Combo(501)->setCurrentIndex(0);
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(Ambient(), 55.0);  // later confirmations leave it alone
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(InputUnits, DeegCGivesTwentyAndAnUnknownUnitIsRefused) {
  SetUnits({{3, "furlong"}}, true);
  TInputUnitsDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(504)->currentIndex(), -1);
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(Shown().back(), Msg(47));
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
  dlg.Combo(504)->setCurrentIndex(1);
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(Ambient(), 20.0);
}

TEST_F(InputUnits, MenuChangeOfPressureListsPressureOnly) {
  SetUnits({}, false);
  {
    TInputUnitsDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_TRUE(PressOk(dlg));
    EXPECT_TRUE(env.ui.shown().empty());  // no change, no notice
  }
  TInputUnitsDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(513)->currentText(), "bar");
  dlg.Combo(513)->setCurrentIndex(1);
  EXPECT_TRUE(PressOk(dlg));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown().back().caption, "Units have changed");
  EXPECT_EQ(Shown().back(),
            "Units have changed for the following values.\nExisting values will NOT be changed.\n\nPressure\n");
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.units[12].str(), "N/mm2");
}

TEST_F(InputUnits, BackKeepsTheChoiceWithoutChecksAndDefaultsAreSaved) {
  SetUnits({{3, "furlong"}}, true);
  TInputUnitsDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  dlg.Combo(513)->setCurrentIndex(5);
  dt::Click(dlg, 703);
  editops::InputUnitSlots saved{};
  editops::LoadInputUnitDefaults(saved);
  EXPECT_EQ(saved[12].str(), "lb/in2");
  dt::Click(dlg, vormshell::kIdBack);
  EXPECT_EQ(dlg.ResultCode(), vormshell::kIdBack);
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.units[12].str(), "lb/in2");
  EXPECT_EQ(s.units[3].str(), "");
  EXPECT_EQ(s.value, 1);
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
}

// A new user's lists, blank, take a whole set at one click: imperial (the inch, pound and
// Fahrenheit unit of each list) and metric (the new-job defaults: mm, N, bar, deg.C, kg/m3).
TEST_F(InputUnits, MetricAndImperialButtonsFillEveryList) {
  SetUnits({}, true);
  vormdoc::TCurrentState s;
  Doc().GetCurrentState(s);
  for (auto& u : s.units) u.assign("");
  Doc().SetCurrentState(s);
  TInputUnitsDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  const auto texts = [&dlg] {
    std::vector<std::string> t;
    for (int id = 501; id <= 518; ++id) t.push_back(dlg.Combo(id)->currentText().toStdString());
    return t;
  };
  EXPECT_EQ(texts(), std::vector<std::string>(18, ""));
  ASSERT_TRUE(dlg.IsShown(TInputUnitsDlg::kImperialSet));
  dt::Click(dlg, TInputUnitsDlg::kImperialSet);
  EXPECT_EQ(texts(), (std::vector<std::string>{"deg.F", "in/lb", "in", "in", "in", "lb", "lb/in2", "lb/in2", "in",
                                                "lb", "lb/in", "in", "lb/in2", "lb/in3", "lb", "lbin", "in", "in"}));
  dt::Click(dlg, TInputUnitsDlg::kMetricSet);
  EXPECT_EQ(texts(), (std::vector<std::string>{"deg.C", "mm/N", "mm", "mm", "mm", "kg", "N/mm2", "N/mm2", "mm",
                                                "N", "N/mm", "mm", "bar", "kg/m3", "N", "Nm", "mm", "mm"}));
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);  // a choice in the lists only
  dt::Click(dlg, TInputUnitsDlg::kImperialSet);
  EXPECT_TRUE(PressOk(dlg));
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.units[0].str(), "deg.F");
  EXPECT_EQ(s.units[12].str(), "lb/in2");
  EXPECT_EQ(Ambient(), 70.0);
}

// The test jobs hold units a user can choose in the dialog: each list opens with its unit.
TEST_F(InputUnits, TheTestJobsUnitsAreOnesTheDialogOffers) {
  for (int job = 0; job < 2; ++job) {
    if (job == 0)
      vormtool::BuildSampleJob(Doc(), "SAMPLE");
    else
      vormtool::SetUpTestJob(Doc(), "TEST");
    TInputUnitsDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    for (int id = 501; id <= 518; ++id)
      EXPECT_GE(dlg.Combo(id)->currentIndex(), 0) << "job " << job << ", list " << id;
    editops::InputUnitSlots units{};
    EXPECT_TRUE(dlg.ReadUnits(units)) << job;
  }
}
