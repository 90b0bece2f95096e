#include <QListWidget>
#include <algorithm>

#include "code_fixture.hpp"
#include "codedlg/en13480_dialog.hpp"
#include "codedlg/entry_points.hpp"
#include "uiwidgets/controls.hpp"
#include "vormbase/help_topics.hpp"

using namespace codedlg;
using namespace codedlg_test;
using vormdoc::TEN13480Block;
using vormdoc::TEN13480Data;

class EN13480 : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    SetCode(9, 2017);
  }
  static void Type(CEN13480Dlg& dlg, int grid, const std::string& text, int column = 0, int row = 0) {
    dlg.GridById(grid).SetCellText(column, row, text, true);
    dlg.UpdateModified();
  }
  static void SetU(CEN13480Dlg& dlg, const std::string& text) {
    dlg.SetText(CEN13480Dlg::kReduction, text);
    dlg.UpdateModified();
  }
  TEN13480Block Stored() {
    TEN13480Block b;
    auto image = vormdoc::EncodeRecord(b);
    editops::GetComplianceBlock(image.data(), image.size());
    return vormdoc::DecodeRecord<TEN13480Block>(image, "test");
  }
  void Store(const TEN13480Block& b) {
    const auto image = vormdoc::EncodeRecord(b);
    editops::SetComplianceBlock(image.data(), image.size());
  }
  static TEN13480Data SustainedOnly(const std::string& name) {
    TEN13480Data c;
    c.count = 1;
    c.loads[0].kind = 1;
    c.loads[0].loadcase = name;
    return c;
  }
};

TEST(EN13480List, ItemHeightIsLinesPlusOne) {
  TEN13480Data c;
  c.count = 4;
  c.loads[0].kind = 1, c.loads[0].loadcase = "SUS";
  c.loads[1].kind = 2, c.loads[1].loadcase = "TH";
  c.loads[2].kind = 5, c.loads[2].loadcase = "OCC", c.loads[2].stress_scale = 1.15;
  c.loads[3].kind = 5, c.loads[3].loadcase = "OCC2", c.loads[3].stress_scale = 1.2;
  c.reduction = 0.7;
  // "SUS:SUS  TH:TH  " is 16, then "OCC:OCC (1.15)  " passes 20 and closes the line.
  const CombinationItem item = EN13480ListItem(c, 0);
  ASSERT_EQ(item.rows.size(), 2u);
  EXPECT_EQ(item.rows[0][0], "SUS:SUS  TH:TH  OCC:OCC (1.15)  ");
  EXPECT_EQ(item.rows[1][0], "OCC:OCC2 (1.2)  U:0.7");
  EXPECT_EQ(item.lines, 3);
}

// U is 1 up to 7,000 equivalent full cycles and smaller beyond: above 1, at 0 or below it is
// refused on Apply with the bounds (not asked for as missing), the edits kept.
TEST_F(EN13480, ReductionFactorOutsideItsBoundsIsRefused) {
  struct Case { const char* u; bool taken; };
  const Case cases[] = {{"1.5", false}, {"1.01", false}, {"0", false}, {"-0.5", false}, {"1", true}, {"0.6", true}};
  for (const Case& c : cases) {
    CEN13480Dlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dt::Click(dlg, CEN13480Dlg::kAdd);
    Type(dlg, CEN13480Dlg::kSustained, "SUS");
    Type(dlg, CEN13480Dlg::kThermal, "TH");
    SetU(dlg, c.u);
    dt::Click(dlg, CEN13480Dlg::kApply);
    EXPECT_EQ(dlg.Block().count, c.taken ? 1 : 0) << c.u;
    if (!c.taken) {
      EXPECT_EQ(LastShown(), std::string("The stress range reduction factor U is above 0 and at most 1 (1 up to 7,000 "
                                         "equivalent full cycles, less beyond): ") + c.u + " was given.");
      EXPECT_TRUE(dlg.IsModified());
      EXPECT_EQ(dlg.GetText(CEN13480Dlg::kReduction), c.u);
    }
  }
}

TEST_F(EN13480, NewJobStartsEmptyAndOkAsksForASustainedOnlyCombination) {
  EXPECT_EQ(CodeComplianceDialogId(9, editops::GetDesignCodeEdition()), 292);
  CEN13480Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "BS EN 13480 Loadcase Combinations");
  EXPECT_TRUE(dlg.IsChecked(CEN13480Dlg::kPressureStrain));
  EXPECT_FALSE(dlg.IsChecked(CEN13480Dlg::kFullSifs));
  EXPECT_EQ(dlg.List(CEN13480Dlg::kList)->count(), 0);
  EXPECT_FALSE(dlg.GridById(CEN13480Dlg::kSustained).isEnabled());
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(204));
}

TEST_F(EN13480, ThermalNeedsUAndOkNeedsASustainedOnlyCombination) {
  CEN13480Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, CEN13480Dlg::kAdd);
  EXPECT_EQ(dlg.GetText(CEN13480Dlg::kHeading), "New Combination:");
  EXPECT_TRUE(dlg.GridById(CEN13480Dlg::kSustained).isEnabled());
  Type(dlg, CEN13480Dlg::kSustained, "SUS");
  Type(dlg, CEN13480Dlg::kThermal, "TH");
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_TRUE(dlg.Control(CEN13480Dlg::kApply)->isEnabled());
  dt::Click(dlg, CEN13480Dlg::kApply);
  EXPECT_EQ(LastShown(), Msg(138));
  EXPECT_EQ(dlg.Block().count, 0);
  EXPECT_TRUE(dlg.IsModified());
  SetU(dlg, "0.7");
  dt::Click(dlg, CEN13480Dlg::kApply);
  ASSERT_EQ(dlg.Block().count, 1);
  EXPECT_EQ(dlg.CurrentCombination(), 0);
  EXPECT_EQ(dlg.GetText(CEN13480Dlg::kHeading), "Combination 1");
  EXPECT_FALSE(dlg.IsModified());
  EXPECT_EQ(EN13480ListItem(dlg.Block().combinations[0], 0).rows[0][0], "SUS:SUS  TH:TH  U:0.7");
  EXPECT_EQ(dlg.ListDelegate().ItemHeight(0), 2 * dlg.ListDelegate().LineHeight());
  EXPECT_FALSE(PressOk(dlg));  // SUS with TH is no sustained-only combination
  EXPECT_EQ(LastShown(), Msg(204));
  dt::Click(dlg, CEN13480Dlg::kAdd);
  Type(dlg, CEN13480Dlg::kThermal, "TH");
  SetU(dlg, "1");
  dt::Click(dlg, CEN13480Dlg::kApply);
  dt::Click(dlg, CEN13480Dlg::kAdd);
  Type(dlg, CEN13480Dlg::kSustained, "SUS");
  dt::Click(dlg, CEN13480Dlg::kApply);
  ASSERT_EQ(dlg.Block().count, 3);
  dlg.SetChecked(CEN13480Dlg::kFullSifs, true);
  EXPECT_TRUE(PressOk(dlg));
  // Thermal combinations with and without a sustained case: the warning, then stored.
  EXPECT_EQ(LastShown(), Msg(203));
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  const TEN13480Block b = Stored();
  EXPECT_EQ(b.count, 3);
  EXPECT_EQ(b.full_sifs, 1);
  EXPECT_EQ(b.combinations[2].count, 1);
  EXPECT_EQ(b.combinations[2].loads[0].kind, 1);
  EXPECT_DOUBLE_EQ(b.combinations[0].reduction, 0.7);
}

// The window says what its cells are to the check (k, U) and that OK needs a combination of the
// sustained loadcase alone; OK's refusal says which to add, and that combination is accepted.
// Help opens the window's own page.
TEST_F(EN13480, TheWindowSaysWhatOkNeedsAndTheRefusalWhichCombinationToAdd) {
  CEN13480Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsShown(CEN13480Dlg::kNote));
  const std::string note = dlg.GetText(CEN13480Dlg::kNote);
  for (const char* part : {"k fh", "U reduces", "fa", "sustained loadcase alone"})
    EXPECT_NE(note.find(part), std::string::npos) << part << ": " << note;
  dt::Click(dlg, CEN13480Dlg::kAdd);
  Type(dlg, CEN13480Dlg::kSustained, "SUS");
  Type(dlg, CEN13480Dlg::kThermal, "TH");
  Type(dlg, CEN13480Dlg::kStaticOccasional, "OCC");
  Type(dlg, CEN13480Dlg::kStaticOccasional, StressScaleFactorText(1.2), 1);
  SetU(dlg, "1");
  dt::Click(dlg, CEN13480Dlg::kApply);
  ASSERT_EQ(dlg.Block().count, 1);
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(204));
  ASSERT_FALSE(env.ui.shown().empty());
  EXPECT_EQ(env.ui.shown().back().instruction,
            "Add a combination of SUS alone beside the others: press Add, choose SUS under Sustained:, leave every "
            "other cell empty and press Apply.");
  dt::Click(dlg, CEN13480Dlg::kAdd);
  Type(dlg, CEN13480Dlg::kSustained, "SUS");
  dt::Click(dlg, CEN13480Dlg::kApply);
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(Stored().count, 2);
  EXPECT_EQ(dlg.HelpId(), 106);
  const auto& topics = vormshell::HelpTopicEntries();
  const auto it = std::find_if(topics.begin(), topics.end(), [](const auto& r) { return r.first == 106; });
  ASSERT_NE(it, topics.end());
  EXPECT_STREQ(it->second, "en13480_compliance_screen");
}

TEST_F(EN13480, UnappliedEditsAskAndDeleteMovesTheActiveCombination) {
  TEN13480Block b;
  b.count = 2;
  b.combinations[0] = SustainedOnly("SUS");
  b.combinations[1] = SustainedOnly("HYD");
  b.combinations[1].count = 2;
  b.combinations[1].loads[1].kind = 5;
  b.combinations[1].loads[1].loadcase = "OCC";
  b.combinations[1].loads[1].stress_scale = 1.16;  // none of the five factors
  Store(b);
  CEN13480Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  QListWidget* list = dlg.List(CEN13480Dlg::kList);
  ASSERT_EQ(list->count(), 2);
  list->setCurrentRow(1);
  EXPECT_EQ(dlg.CurrentCombination(), 1);
  EXPECT_EQ(dlg.GridById(CEN13480Dlg::kStaticOccasional).GetCellText(1, 0), "Error");
  EXPECT_TRUE(dlg.Control(CEN13480Dlg::kDelete)->isEnabled());
  Type(dlg, CEN13480Dlg::kSupportMovement, "SM");
  EXPECT_TRUE(dlg.IsModified());
  env.ui.QueueAnswer(7);  // No: the edits are dropped
  list->setCurrentRow(0);
  EXPECT_EQ(LastShown(), "Save changes?");
  EXPECT_EQ(dlg.CurrentCombination(), 0);
  EXPECT_EQ(dlg.GridById(CEN13480Dlg::kSupportMovement).GetCellText(0, 0), "");
  list->setCurrentRow(1);
  dt::Click(dlg, CEN13480Dlg::kDelete);  // the last one: the active combination moves up
  EXPECT_EQ(dlg.Block().count, 1);
  EXPECT_EQ(dlg.CurrentCombination(), 0);
  dt::Click(dlg, CEN13480Dlg::kDelete);
  EXPECT_EQ(dlg.Block().count, 0);
  EXPECT_EQ(dlg.CurrentCombination(), -1);
  EXPECT_EQ(dlg.GetText(CEN13480Dlg::kHeading), "New Combination:");
  EXPECT_FALSE(dlg.Control(CEN13480Dlg::kDelete)->isEnabled());
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(Stored().count, 2);
}

TEST_F(EN13480, AddIsRefusedWhileFiftyCombinationsExist) {
  TEN13480Block b;
  b.count = 50;
  for (auto& c : b.combinations) c = SustainedOnly("SUS");
  Store(b);
  CEN13480Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.List(CEN13480Dlg::kList)->count(), 50);
  EXPECT_FALSE(dlg.Control(CEN13480Dlg::kAdd)->isEnabled());
  dlg.OnAdd();
  Type(dlg, CEN13480Dlg::kSustained, "HYD");
  dlg.OnApply();  // nothing dropped in silence: the new combination is not taken
  EXPECT_EQ(dlg.Block().count, 50);
  EXPECT_EQ(dlg.Block().combinations[49].loads[0].loadcase.str(), "SUS");
}

// Each combination grid stands as tall as its headings and rows, the one-row grids too.
TEST_F(EN13480, GridsAreAsTallAsTheirRows) {
  CEN13480Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (int id : {CEN13480Dlg::kSustained, CEN13480Dlg::kThermal, CEN13480Dlg::kSupportMovement,
                 CEN13480Dlg::kAlternating, CEN13480Dlg::kDynamicOccasional, CEN13480Dlg::kScaleFactor,
                 CEN13480Dlg::kStaticOccasional}) {
    SCodeGrid& g = dlg.GridById(id);
    EXPECT_EQ(g.height(), g.GetHeadingHeight() + g.GetRowCount() * g.GetRowHeight(0) + 1) << id;
  }
}
