#include "code_fixture.hpp"
#include "codedlg/weight_dlg.hpp"
#include "uilib/text.hpp"
#include "vormdoc/document.hpp"
#include "vormviews/defaulting_grid.hpp"

using namespace codedlg;
using namespace codedlg_test;

TEST(WeightDirections, TextsAndAxes) {
  EXPECT_EQ(DirectionFromText("+Z"), (std::array<double, 3>{0, 0, 1}));
  EXPECT_EQ(DirectionFromText("-Y"), (std::array<double, 3>{0, -1, 0}));
  EXPECT_EQ(DirectionFromText("Y"), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(CosineText(1.0 / 3.0), "0.3333");
  EXPECT_EQ(CosineText(1.0), "1");
  EXPECT_EQ(AxisTextOfCosines(0, 0, -3), "-Z");
  EXPECT_EQ(AxisTextOfCosines(0.5, 0, 0), "+X");
  EXPECT_EQ(AxisTextOfCosines(1, 1, 0), "");
}

class Weight : public CodeTest {
 protected:
  static void Type(CWeightDlg& dlg, int column, int row, const std::string& text) {
    dlg.Grid().SetCellText(column, row, text, true);
    dlg.OnGridCellChanged(column, row);
  }
  static std::string Display(CWeightDlg& dlg, int column, int row) {
    uilib::Colour c{};
    return dlg.Grid().GetDisplayText(column, row, c);
  }
};

TEST_F(Weight, DefaultsCosinesAndStoredForms) {
  editops::SetVerticalAxis("Y");
  vormdoc::CLoadcase lc;
  Doc().GetLoadcase(0, lc);
  lc.live.override_ = 1;
  lc.live.axis = "X";
  Doc().SetLoadcase(0, lc);
  CWeightDlg dlg(nullptr, CWeightDlg::kDead);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Override Dead Weight Directions (By Loadcase)");
  EXPECT_EQ(uilib::WideToUtf8(dlg.Grid().Description(-1).heading), "Loadcase");  // the corner over the names
  EXPECT_EQ(dlg.Grid().GetColumnHeading(0), "Global");
  EXPECT_EQ(Display(dlg, 0, 0), "-Y");  // the dead weight of SUS has no override of its own
  EXPECT_EQ(Display(dlg, 2, 0), "-1");
  Type(dlg, 0, 0, "+Z");
  EXPECT_EQ(dlg.Grid().GetCellText(3, 0), "1");
  Type(dlg, 1, 1, "0");
  Type(dlg, 2, 1, "0");
  Type(dlg, 3, 1, "-3");
  EXPECT_EQ(dlg.Grid().GetCellText(0, 1), "-Z");
  Type(dlg, 1, 2, "0.5");
  Type(dlg, 2, 2, "0");
  Type(dlg, 3, 2, "0");
  EXPECT_EQ(dlg.Grid().GetCellText(0, 2), "+X");
  Type(dlg, 1, 3, "1");
  Type(dlg, 2, 3, "1");
  Type(dlg, 3, 3, "0");
  EXPECT_EQ(dlg.Grid().GetCellText(0, 3), "");
  Type(dlg, 1, 4, "1");  // only the X cosine
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_NE(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(LastShown(), Msg(174));
  Type(dlg, 1, 4, "");
  dt::Click(dlg, uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  const auto lcs = editops::GetLoadcases();
  EXPECT_EQ(lcs[0].dead.axis.str(), "Z");
  EXPECT_TRUE(codedlg::IsNotGiven(lcs[0].dead.x));
  EXPECT_EQ(lcs[1].dead.axis.str(), "-Z");
  EXPECT_EQ(lcs[3].dead.override_, 1);
  EXPECT_TRUE(lcs[3].dead.axis.empty());
  EXPECT_EQ(lcs[3].dead.x, 1.0);  // as typed, not normalised
  EXPECT_EQ(lcs[3].dead.y, 1.0);
  EXPECT_EQ(lcs[4].dead.override_, 0);
  EXPECT_EQ(lcs[0].live.axis.str(), "X");  // the live weight blocks are left alone
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  CWeightDlg again(nullptr, CWeightDlg::kDead);
  dt::ShowDialog(again);
  EXPECT_EQ(again.Grid().GetCellText(0, 0), "+Z");
  EXPECT_EQ(again.Grid().GetCellText(0, 3), "");
  EXPECT_EQ(again.Grid().GetCellText(1, 3), "1");
}

// The contents are the live weight: each window says which weight it turns, and a dead weight
// turned away from the default asks whether the contents follow; Yes gives them its direction,
// No leaves them along the default.
TEST_F(Weight, TheContentsAreNamedAndAskedToFollowTheDeadWeight) {
  editops::SetVerticalAxis("Y");
  for (const int answer : {plat::IDYES, plat::IDNO}) {
    SCOPED_TRACE(answer);
    for (std::size_t i = 0; i < editops::GetLoadcases().size(); ++i) {
      vormdoc::CLoadcase lc;
      Doc().GetLoadcase(static_cast<int>(i), lc);
      lc.dead = lc.live = vormdoc::TWeightDirection{};
      Doc().SetLoadcase(static_cast<int>(i), lc);
    }
    env.ui.Clear();
    env.ui.QueueAnswer(answer);
    CWeightDlg dlg(nullptr, CWeightDlg::kDead);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CWeightDlg::kNote), WeightKindNote(CWeightDlg::kDead));
    EXPECT_NE(WeightKindNote(CWeightDlg::kDead).find("The contents are the live weight"), std::string::npos);
    Type(dlg, 0, 1, "+X");  // OCC, the occasional case
    dt::Click(dlg, uilib::kIdOk);
    ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              "The dead weight of OCC no longer acts along -Y, but the contents (the live weight) still do. Should the "
              "contents follow the dead weight's direction?");
    const auto lcs = editops::GetLoadcases();
    EXPECT_EQ(lcs[1].dead.axis.str(), "X");
    EXPECT_EQ(lcs[1].live.override_, answer == plat::IDYES ? 1 : 0);
    EXPECT_EQ(lcs[1].live.axis.str(), answer == plat::IDYES ? "X" : "");
    EXPECT_EQ(lcs[0].live.override_, 0);
  }
  CWeightDlg live(nullptr, CWeightDlg::kLive);
  dt::ShowDialog(live);
  EXPECT_EQ(live.GetText(CWeightDlg::kNote), "Live weight: the weight of the contents.");
}
