/*
 * Tests the dynamics parameters dialog: which controls a type of analysis shows, which input OK
 * refuses, and what reaches the document. The fixture supplies two loadcases, SUS and OPE, in that
 * order, so combo indexes 0 and 1 stand for them. Tests choose a type, fill the fields, press OK
 * and read the record back. One of them also follows the side effect of a changed type on the
 * stored code combinations.
 */
#include <QComboBox>

#include "dyn_fixture.hpp"
#include "dyndlgs/params_dlg.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/record_io.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;
using D = TDynamicsParamsDlg;

namespace {

class Params : public DynTest {
 protected:
  void SetUp() override {
    DynTest::SetUp();
    Doc().AddLoadcase(CLoadcase("SUS", 1, 1, 0));
    Doc().AddLoadcase(CLoadcase("OPE", 6, 2, 1));
  }
  static void ChooseType(D& dlg, int type) {
    QComboBox* c = dlg.Combo(D::kType);
    c->setCurrentIndex(type);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // it is emitted here to make the dialog react. The index equals the type number.
    emit c->activated(type);
  }
  TDynamicsParams Stored() {
    TDynamicsParams p;
    Doc().GetDynamicsParams(p);
    return p;
  }
};

}  // namespace

TEST_F(Params, ANewJobOpensWithNaturalFrequenciesAndRefusesOkWithoutALoadcase) {
  D dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(D::kType)->currentText(), "Natural frequency only");
  // No loadcase is preselected although two exist, so OK stops with message 93 and leaves no undo
  // step.
  EXPECT_EQ(dlg.Combo(D::kLoadcase)->currentIndex(), -1);
  EXPECT_EQ(dlg.Combo(D::kLoadcase)->count(), 2);
  EXPECT_TRUE(dlg.IsChecked(D::kByNumber));
  EXPECT_EQ(dlg.GetText(D::kNumber), "1");
  EXPECT_TRUE(dlg.IsChecked(D::kCombineRigids));
  EXPECT_TRUE(dlg.IsChecked(D::kLiveMass));
  // These controls belong to other types of analysis and stay hidden for natural frequencies.
  for (int id : {D::kSpectraHeader, D::kCutoff, D::kAbsSum, D::kStart}) EXPECT_FALSE(dlg.IsShown(id)) << id;
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(93)}));
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Params, FrequencyLimitsOfBothKinds) {
  struct Case {
    bool by_number;
    std::string value;
    int code;
  };
  // By number, 100 passes while 0, 101 and an empty field give 95. By frequency limit, 899 passes
  // while 900 and 0 give 96, so the upper bound itself is excluded there.
  for (const Case& c : {Case{true, "100", 0}, Case{true, "0", 95}, Case{true, "101", 95}, Case{true, "", 95},
                        Case{false, "899", 0}, Case{false, "900", 96}, Case{false, "0", 96}}) {
    // Empties the message log so that LastShown speaks for the current case.
    env.ui.Clear();
    D dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.Combo(D::kLoadcase)->setCurrentIndex(0);
    dt::Click(dlg, c.by_number ? D::kByNumber : D::kByLimit);
    dlg.SetText(c.by_number ? D::kNumber : D::kLimit, c.value);
    EXPECT_EQ(PressOk(dlg), c.code == 0) << c.value;
    if (c.code) EXPECT_EQ(LastShown(), Msg(c.code)) << c.value;
    else EXPECT_EQ(Stored().frequency_value, std::stoi(c.value));
  }
}

TEST_F(Params, TimeHistoryTimesAndNewmarkBeta) {
  struct Case {
    std::string start, stop, beta;
    int code;
  };
  // A stop time is required but a start time is not. Stop may equal start (1 and 1) but not
  // precede it (2 and 1). Beta may be empty or run from 0 to 0.25 with both ends allowed, so 0.26
  // and -0.01 give 98.
  for (const Case& c : {Case{"", "0", "", 0}, Case{"0", "", "", 97}, Case{"2", "1", "", 97}, Case{"1", "1", "0.25", 0},
                        Case{"0", "1", "0", 0}, Case{"0", "1", "0.26", 98}, Case{"0", "1", "-0.01", 98}}) {
    env.ui.Clear();
    D dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.Combo(D::kLoadcase)->setCurrentIndex(1);
    ChooseType(dlg, 3);
    ASSERT_TRUE(dlg.IsShown(D::kStart));
    EXPECT_FALSE(dlg.IsShown(D::kModalOutput));
    dlg.SetText(D::kStart, c.start);
    dlg.SetText(D::kStop, c.stop);
    dlg.SetText(D::kBeta, c.beta);
    EXPECT_EQ(PressOk(dlg), c.code == 0) << c.start << "/" << c.stop << "/" << c.beta;
    if (c.code) {
      EXPECT_EQ(LastShown(), Msg(c.code));
      continue;
    }
    const TDynamicsParams p = Stored();
    EXPECT_EQ(p.type, 3);
    EXPECT_EQ(p.loadcase.str(), "OPE");
    // Empty beta and start fields are stored as not given instead of 0.
    EXPECT_EQ(IsGiven(p.newmark_beta), !c.beta.empty());
    EXPECT_EQ(IsGiven(p.start_time), !c.start.empty());
  }
}

TEST_F(Params, TheCutOffOfTypeOneIsKeptWhileSwitchingAndNotGivenForTypeTwoAlone) {
  {
    D dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.Combo(D::kLoadcase)->setCurrentIndex(0);
    ChooseType(dlg, 2);
    EXPECT_TRUE(dlg.IsShown(D::kAbsSum));
    EXPECT_FALSE(dlg.IsShown(D::kCutoff));
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_FALSE(IsGiven(Stored().zpa_cutoff));
  }
  D dlg(nullptr);
  dt::ShowDialog(dlg);
  ChooseType(dlg, 1);
  dlg.SetText(D::kCutoff, "40");
  // Type 2 hides the cut-off field, but the 40 typed under type 1 must survive the round trip.
  ChooseType(dlg, 2);
  ChooseType(dlg, 1);
  EXPECT_EQ(dlg.GetText(D::kCutoff), "40");
}

TEST_F(Params, ChangingTheTypeRemovesDynamicCombinationsOnce) {
  const int edition = FindEditionSlot(2, 2004);
  TLoadcaseCombinations r;
  r.count = 5;
  // Two of the five combinations name a dynamic case; these are the ones that a new type has to
  // remove.
  r.entries[2].dynamic_occasional = 1;
  r.entries[3].dynamic_occasional = 2;
  r.entries[4].sustained = "SUS";
  const std::vector<char> image = EncodeRecord(r);
  Doc().SetCodeData(2, edition, image.data(), image.size(), true);
  SetType(1);
  auto count = [&] {
    // An encoded empty record gives the buffer the size that GetCodeData has to fill.
    std::vector<char> b = EncodeRecord(TLoadcaseCombinations{});
    Doc().GetCodeData(2, edition, b.data(), b.size());
    return DecodeRecord<TLoadcaseCombinations>(b).count;
  };
  {
    D dlg(nullptr);  // the same type: nothing removed
    dt::ShowDialog(dlg);
    dlg.Combo(D::kLoadcase)->setCurrentIndex(0);
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_EQ(count(), 5);
    EXPECT_TRUE(Shown().empty());
  }
  D dlg(nullptr);
  dt::ShowDialog(dlg);
  // Type 1 becomes 3, so the two dynamic combinations go, 5 - 2 = 3 stay, and message 198 says so.
  // The loadcase comes from the parameters saved by the first dialog.
  ChooseType(dlg, 3);
  // Type 3 refuses OK without a stop time.
  dlg.SetText(D::kStop, "1");
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(198)}));
  EXPECT_EQ(GetLastUndoText(), "modify dynamics parameters");
}

TEST_F(Params, TheChosenLoadcaseIsStoredByName) {
  SetType(1);
  D dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.Combo(D::kLoadcase)->setCurrentIndex(1);
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(Stored().loadcase.str(), "OPE");
  // The new dialog has to find the entry again from the stored name.
  D again(nullptr);
  dt::ShowDialog(again);
  EXPECT_EQ(again.Combo(D::kLoadcase)->currentText(), "OPE");
}
