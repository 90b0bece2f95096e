/*
 * Checks the B31 and BS 3351 combination dialogs and the row rules behind them. Rule tests pass
 * one entry to a check function and compare the fault's message number, text and column; dialog
 * tests put cells into the grid, press OK and look at the message, the selected cell and the
 * record. The code and year have to be set before a dialog is built, because its columns, its
 * bounds and the data it loads depend on them. Stored data is tested through the document, either
 * as an encoded block that a dialog loads or as one dialog's OK read by the next.
 */
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include "code_fixture.hpp"
#include "codedlg/b31_dialogs.hpp"
#include "codedlg/entry_points.hpp"
#include "grid/sgrid.hpp"
#include "uilib/text.hpp"

using namespace codedlg;
using namespace codedlg_test;
using vormdoc::TLoadcaseCombination;
using vormdoc::UnsetValue;

namespace {

// Arguments left out mean not given: UnsetValue for the factor and for f, which is not the same as
// 0.0, and 0 for no dynamic case.
TLoadcaseCombination Entry(const char* sus, const char* occ, const char* th, const char* sm = "",
                           double factor = UnsetValue, double f = UnsetValue, int dyn = 0) {
  TLoadcaseCombination e;
  e.sustained = sus;
  e.occasional = occ;
  e.thermal = th;
  e.support_movement = sm;
  e.stress_scale = factor;
  e.reduction_f = f;
  e.dynamic_occasional = dyn;
  return e;
}

}  // namespace

// The bounds of f: B31.3 reaches the cap fm = 1.2 at N = 3,125 cycles (6.0 x 3125^-0.2 = 1.2) and
// 0.15 near 1e8 cycles (6.0 x 1e8^-0.2 = 0.1507) from 2004; earlier editions 0.3 and 0.5 to 1.0.
TEST(B31Rules, CyclicFactorBoundsByYear) {
  struct Case { int year; double lo313, hi313, lo311; };
  // The years stand on both sides of each change: 1989 and 1990, then 2003 and 2004 for B31.3, and
  // 2006 and 2007 for B31.1. A year of -1 gets the oldest bounds.
  const Case cases[] = {{-1, 0.5, 1.0, 0.5}, {1989, 0.5, 1.0, 0.5}, {1990, 0.3, 1.0, 0.5}, {2003, 0.3, 1.0, 0.5},
                        {2004, 0.15, 1.2, 0.5}, {2006, 0.15, 1.2, 0.5}, {2007, 0.15, 1.2, 0.15}};
  for (const Case& c : cases) {
    EXPECT_EQ(B313MinCyclicFactor(c.year), c.lo313) << c.year;
    EXPECT_EQ(B313MaxCyclicFactor(c.year), c.hi313) << c.year;
    EXPECT_EQ(B311MinCyclicFactor(c.year), c.lo311) << c.year;
    EXPECT_EQ(B311MaxCyclicFactor(c.year), 1.0);
  }
}

TEST(B31Rules, B311RowChecks) {
  struct Case { TLoadcaseCombination e; bool sm_column; int year; int message; int column; };
  // The column is the cell to go to, which for a missing value is the cell to fill: f without a
  // thermal case gives 13 at column 3, f without a sustained case 13 at column 0. Support movement
  // has to stand apart, so a sustained case or a factor beside it gives 251, though a dynamic case
  // passes. The bool says whether the grid has that column: an occasional case alone gives 250
  // with it and 11 without.
  const Case cases[] = {
      {Entry("", "", "", "SM"), true, 2014, 0, 0},
      {Entry("", "", "", "SM", UnsetValue, UnsetValue, 2), true, 2014, 0, 0},
      {Entry("", "", "", "SM", 1.15), true, 2014, 251, 0},
      {Entry("SUS", "", "", "SM"), true, 2014, 251, 0},
      {Entry("", "OCC", ""), true, 2014, 250, 0},
      {Entry("", "OCC", ""), false, 2013, 11, 0},
      {Entry("", "", "", "", UnsetValue, UnsetValue, 1), false, 2013, 11, 0},
      {Entry("SUS", "OCC", ""), false, 2013, 12, 4},
      {Entry("SUS", "OCC", "", "", 1.15), false, 2013, 0, 0},
      {Entry("SUS", "", "TH"), false, 2013, 14, 5},  // f not given counts as below
      {Entry("SUS", "", "TH", "", UnsetValue, 0.3), false, 2007, 0, 0},
      {Entry("SUS", "", "TH", "", UnsetValue, 1.0), false, 2006, 0, 0},
      {Entry("SUS", "", "", "", UnsetValue, 0.7), false, 2013, 13, 3},
      {Entry("", "", "TH", "", UnsetValue, 0.7), false, 2013, 13, 0},
  };
  for (const Case& c : cases) {
    const RowFault f = CheckB311Entry(c.e, c.sm_column, c.year);
    EXPECT_EQ(f.message, c.message) << c.e.sustained.str() << "/" << c.e.support_movement.str() << " " << c.year;
    if (c.message) {
      EXPECT_EQ(f.column, c.column) << c.message;
    }
  }
}

// A factor given outside the edition's bounds is refused with the bounds, not as missing: the
// lowest f is 0.5 before 2007 and 0.15 from then, the highest 1.0 (B31.1 and BS 3351 alike).
TEST(B31Rules, B311FOutsideTheBoundsIsToldTheBounds) {
  struct Case { double f; int year; const char* bounds; };
  const Case cases[] = {{0.3, 2006, "0.5 <= f <= 1"}, {0.49, 1971, "0.5 <= f <= 1"}, {1.01, 2007, "0.15 <= f <= 1"},
                        {0.1, 2014, "0.15 <= f <= 1"}, {0.0, 2013, "0.15 <= f <= 1"}, {-1.0, 2013, "0.15 <= f <= 1"}};
  for (const Case& c : cases) {
    const RowFault f = CheckB311Entry(Entry("SUS", "", "TH", "", UnsetValue, c.f), false, c.year);
    // The bounds vary, so the fault carries a finished text and its message number stays 0. A
    // given 0.0 or -1.0 is out of range, not missing.
    EXPECT_EQ(f.message, 0) << c.f << " " << c.year;
    EXPECT_EQ(f.text, std::string("Cyclic stress reduction factor f required if sustained and thermal cases "
                                  "specified, where ") + c.bounds)
        << c.f << " " << c.year;
    EXPECT_EQ(f.column, 5);
  }
}

TEST(B31Rules, B313RowChecks) {
  struct Case { TLoadcaseCombination e; bool f_given, sif_given; int year; int message; int column; bool range; };
  // A missing f gets the same range text as one out of bounds, where B31.1 has message 14 for it.
  // The cap follows the year: 1.2 passes in 2004 and fails in 2003. A sif value with neither a
  // sustained nor an occasional case gives 15. A sustained and an occasional case need no factor
  // here, where B31.1 gives 12.
  const Case cases[] = {
      {Entry("SUS", "", "TH"), false, false, 2004, 0, 4, true},
      {Entry("SUS", "", "TH", "", UnsetValue, 1.2), true, false, 2004, 0, 0, false},
      {Entry("SUS", "", "TH", "", UnsetValue, 1.21), true, false, 2004, 0, 4, true},
      {Entry("SUS", "", "TH", "", UnsetValue, 1.2), true, false, 2003, 0, 4, true},
      {Entry("SUS", "", "TH", "", UnsetValue, 0.3), true, false, 2003, 0, 0, false},
      {Entry("SUS", "", "TH", "", UnsetValue, 0.3), true, false, 1989, 0, 4, true},
      {Entry("SUS", "", "", "", UnsetValue, 0.7), true, false, 2004, 13, 3, false},
      {Entry("", "", "TH", "", UnsetValue, 0.7), true, false, 2004, 13, 0, false},
      {Entry("", "", "TH"), false, true, 2004, 15, 0, false},
      {Entry("", "OCC", ""), false, false, 2004, 11, 0, false},
      {Entry("SUS", "OCC", ""), false, true, 2004, 0, 0, false},
  };
  for (const Case& c : cases) {
    const RowFault f = CheckB313Entry(c.e, c.f_given, c.sif_given, c.year);
    EXPECT_EQ(f.message, c.message) << c.year << " " << c.e.reduction_f;
    // Range faults carry a text and no number, so the text has to be empty in the other cases.
    EXPECT_EQ(!f.text.empty(), c.range) << c.year << " " << c.e.reduction_f;
    if (f) {
      EXPECT_EQ(f.column, c.column);
    }
  }
  EXPECT_EQ(CheckB313Entry(Entry("SUS", "", "TH"), false, false, 1995).text,
            "Cyclic stress reduction factor f required if sustained and thermal cases specified, where 0.3 <= f <= 1");
}

// An empty entry lacks its sustained case (11); with both cases set, the factor is what is missing
// (12, column 4). B31.4 accepts a thermal case alone, but not an occasional or dynamic case
// without a sustained one.
TEST(B31Rules, B31180AndB314) {
  TB31180Combination e;
  EXPECT_EQ(CheckB31180Entry(e).message, 11);
  e.sustained = "SUS";
  e.occasional = "OCC";
  EXPECT_EQ(CheckB31180Entry(e).message, 12);
  EXPECT_EQ(CheckB31180Entry(e).column, 4);
  e.stress_scale = 1.2;
  EXPECT_FALSE(CheckB31180Entry(e));
  EXPECT_EQ(CheckB314Entry(Entry("", "OCC", "")).message, 11);
  EXPECT_EQ(CheckB314Entry(Entry("", "", "", "", UnsetValue, UnsetValue, 1)).message, 11);
  EXPECT_FALSE(CheckB314Entry(Entry("", "", "TH")));
}

// A different size here means that the encoded layout has changed, and with it the form in which
// the blocks are stored. The 1980 defaults also have to encode to zero bytes throughout.
TEST(B31Rules, RecordSizes) {
  EXPECT_EQ(vormdoc::EncodeRecord(B31180Defaults()).size(), 2404u);
  const auto zero = vormdoc::EncodeRecord(B31180Defaults());
  EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](char c) { return c == 0; }));
  EXPECT_EQ(vormdoc::EncodeRecord(vormdoc::TLoadcaseCombinations()).size(), 7604u);
}

class B31Dialogs : public CodeTest {};

// No word of a column heading is cut: the narrow "Dynamic" column is as wide as its heading.
TEST_F(B31Dialogs, B313HeadingsFitTheirColumns) {
  SetCode(2, 2002);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  const QFontMetrics m(dlg.Grid().font());
  for (int c = 0; c < dlg.Grid().GetColumnCount(); ++c)
    for (const QString& line : QString::fromStdString(dlg.Grid().GetColumnHeading(c)).split(u'\n'))
      EXPECT_LE(m.horizontalAdvance(line), dlg.Grid().GetColumnWidth(c)) << line.toStdString();
}

TEST_F(B31Dialogs, B313FRangeSelectsColumn4) {
  SetCode(2, 2002);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.HelpId(), 86);
  EXPECT_EQ(dlg.Grid().GetColumnCount(), 7);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 100);
  // Both cases are present and 1.2 is above the cap of 1 for 2002. The 1.0 put in below lies on
  // the bound and is accepted.
  PutRow(dlg, 0, {"SUS", "", "", "TH", "1.2"});
  EXPECT_FALSE(PressOk(dlg));
  // The refusal names the row and the column.
  EXPECT_EQ(LastShown(),
            "Row 1, Cyclic stress reduction factor: Cyclic stress reduction factor f required if sustained and thermal cases specified, where 0.3 <= f <= 1");
  EXPECT_EQ(Selected(dlg), std::make_pair(4, 0));
  Put(dlg, 4, 0, "1.0");
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(dlg.Record().entries[0].reduction_f, 1.0);
  // There is no occasional case in the row, so no factor was stored.
  EXPECT_TRUE(IsNotGiven(dlg.Record().entries[0].stress_scale));
}

TEST_F(B31Dialogs, B313SusOccFactorFollowsTheRow) {
  SetCode(2, 2004);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  auto& g = dlg.Grid();
  // The cases are chosen through the list, so the dialog reacts as it does to a user: 1.33 appears
  // in grey once both are there and goes when the sustained case is removed.
  g.EditCell(0, 0);
  g.SetTextFromList("SUS");
  g.EditCell(1, 0);
  g.SetTextFromList("OCC");
  EXPECT_EQ(Cell(dlg, 5, 0), "1.33");
  EXPECT_EQ(g.GetCellTextColour(5, 0), uilib::Rgb(120, 120, 120));
  g.EditCell(0, 0);
  g.SetTextFromList("");
  EXPECT_EQ(Cell(dlg, 5, 0), "");
}

// The factor column shows what the row's cases give and keeps nothing else: a text put into it
// (deleted, pasted) is taken back, so that what the window shows is what the run uses.
TEST_F(B31Dialogs, B313SusOccFactorTakesNoText) {
  SetCode(2, 2004);
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  PutRow(dlg, 0, {"SUS", "OCC"});
  // The signal carries the grid id, the column and the row. It is sent by hand so that the dialog
  // works out the factor from the two cases.
  emit dlg.Grid().cellChanged(CCodeDlg::kGrid, 1, 0);
  ASSERT_EQ(Cell(dlg, 5, 0), "1.33");
  for (const char* typed : {"2", ""}) {
    Put(dlg, 5, 0, typed);
    emit dlg.Grid().cellChanged(CCodeDlg::kGrid, 5, 0);  // as at a commit
    EXPECT_EQ(Cell(dlg, 5, 0), "1.33") << typed;
  }
  // Row 1 has no cases and so no factor; the 1.5 is taken back to an empty cell.
  Put(dlg, 5, 1, "1.5");
  emit dlg.Grid().cellChanged(CCodeDlg::kGrid, 5, 1);
  EXPECT_EQ(Cell(dlg, 5, 1), "");
}

TEST_F(B31Dialogs, B313LoadShowsStoredRows) {
  SetCode(2, 2004);
  vormdoc::TLoadcaseCombinations r;
  r.count = 2;
  // The record holds no factor for this row: the 1.33 expected below is worked out from the two
  // cases at load.
  r.entries[0] = Entry("SUS", "OCC", "");
  r.entries[0].sif_multiplier = 0.75;
  r.entries[1] = Entry("", "", "TH", "", UnsetValue, 1.0);
  r.entries[1].sif_multiplier = 1.0;  // no mechanical case: not shown
  const auto image = vormdoc::EncodeRecord(r);
  editops::SetComplianceBlock(image.data(), image.size());
  CB313Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(Cell(dlg, 5, 0), "1.33");
  EXPECT_EQ(Cell(dlg, 6, 0), "0.75");
  EXPECT_EQ(Cell(dlg, 4, 1), "1");
  EXPECT_EQ(Cell(dlg, 6, 1), "");
  EXPECT_TRUE(dlg.Grid().IsRowEmpty(2));
}

TEST_F(B31Dialogs, StoredCountsAreBoundedByTheGrid) {
  SetCode(3, 1979);
  vormdoc::TLoadcaseCombinations r;
  // The count is far above the grid's 50 rows, and the load has to stop at the last of them, row
  // 49. The entries are all filled so that this row has something to show.
  r.count = 100000;
  for (auto& e : r.entries) e = Entry("SUS", "", "");
  const auto image = vormdoc::EncodeRecord(r);
  editops::SetComplianceBlock(image.data(), image.size());
  CB314Dlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 50);
  EXPECT_EQ(Cell(dlg, 0, 49), "SUS");
  EXPECT_EQ(dlg.windowTitle(), "ANSI B31.4 Loadcase Combinations");
}

TEST_F(B31Dialogs, B311SupportMovementByEdition) {
  SetCode(1, 2014);
  {
    // The 2014 edition has the support movement column as column 6. A factor beside the support
    // movement gives 251; once it is cleared, support movement stands alone and is accepted.
    CB311Dlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    ASSERT_TRUE(dlg.HasSupportMovementColumn());
    EXPECT_EQ(dlg.Grid().GetColumnCount(), 7);
    PutRow(dlg, 0, {"", "", "", "", "1.15", "", "SM"});
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), "Row 1, Mechanical case reference: Sustained: " + Msg(251));
    EXPECT_EQ(Selected(dlg), std::make_pair(0, 0));
    Put(dlg, 4, 0, "");
    EXPECT_TRUE(PressOk(dlg));
    EXPECT_EQ(dlg.Record().entries[0].support_movement.str(), "SM");
  }
  SetCode(1, 2012);
  CB311Dlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.HasSupportMovementColumn());
  EXPECT_EQ(dlg.Grid().GetColumnCount(), 6);
  for (int c = 0; c < dlg.Grid().GetColumnCount(); ++c)
    EXPECT_EQ(dlg.Grid().GetColumnHeading(c).find("Support"), std::string::npos) << c;
  // Without a support movement column, an occasional case that lacks its sustained case gives 11,
  // not 250. The factor of 1.15 does not make up for it.
  PutRow(dlg, 0, {"", "OCC", "", "", "1.15"});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 1, Mechanical case reference: Sustained: " + Msg(11));
}

TEST_F(B31Dialogs, B311ShowsFWithThreeDecimals) {
  SetCode(1, 2010);
  vormdoc::TLoadcaseCombinations r;
  r.count = 1;
  r.entries[0] = Entry("SUS", "", "TH", "", 1.2, 0.7);
  const auto image = vormdoc::EncodeRecord(r);
  editops::SetComplianceBlock(image.data(), image.size());
  CB311Dlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  // Fixed decimals apply to f; the factor in column 4 stays "1.2".
  EXPECT_EQ(Cell(dlg, 5, 0), "0.700");
  EXPECT_EQ(Cell(dlg, 4, 0), "1.2");
  EXPECT_EQ(dlg.windowTitle(), "ANSI/ASME B31.1 Loadcase Combinations");
}

// The stress scale factor is typed as well as chosen from its list: 1.2 typed over 1.15 and
// Return takes 1.2, which OK stores; a factor the list does not offer is refused with a word and
// the cell keeps what it held.
TEST_F(B31Dialogs, B311TakesATypedStressScaleFactorOfItsList) {
  SetCode(1, 2010);
  vormdoc::TLoadcaseCombinations r;
  r.count = 1;
  r.entries[0] = Entry("SUS", "OCC", "", "", 1.15);
  const auto image = vormdoc::EncodeRecord(r);
  editops::SetComplianceBlock(image.data(), image.size());
  CB311Dlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  uilib::SGrid& grid = dlg.Grid();
  const auto type_into = [&](const char* text) {
    // The click goes to the middle of the cell at the current scroll position. It has to come
    // before the keys, since it opens the editor they are sent to.
    const uilib::GridRect g = grid.GetCellRect(4, 0, grid.HorizontalPosition(), grid.VerticalPosition());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
    QTest::keyClicks(grid.Editor(), text);
    QTest::keyClick(grid.Editor(), Qt::Key_Return);
  };
  type_into("1.2");
  EXPECT_EQ(Cell(dlg, 4, 0), "1.2");
  EXPECT_TRUE(env.ui.shown().empty());
  type_into("1.3");
  EXPECT_EQ(Cell(dlg, 4, 0), "1.2");
  EXPECT_EQ(LastShown(), uilib::NotAChoiceMessage("1.3", {"1.15", "1.2"}, "1.2"));
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_DOUBLE_EQ(dlg.Record().entries[0].stress_scale, 1.2);
}

TEST_F(B31Dialogs, BS3351CaptionAndFactors) {
  SetCode(7, 1971);
  // The second argument selects BS 3351, which changes the title and the factors on offer.
  CB311Dlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "BS 3351 Loadcase Combinations");
  EXPECT_FALSE(dlg.HasSupportMovementColumn());
  std::vector<uilib::DropItem> list;
  // The slot runs within the emit, so the list is already filled on the next line.
  Q_EMIT dlg.Grid().dropListRequested(4, 0, CCodeDlg::kGrid, &list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].text, "1.0");
  EXPECT_EQ(list[2].text, "1.33");
  PutRow(dlg, 0, {"SUS", "", "", "TH", "", "0.3"});
  EXPECT_FALSE(PressOk(dlg));  // 0.5 is the lowest f before 2007
  EXPECT_EQ(LastShown(), "Row 1, Cyclic stress reduction: Cyclic stress reduction factor f required if sustained and "
                         "thermal cases specified, where 0.5 <= f <= 1");
  EXPECT_EQ(Selected(dlg), std::make_pair(5, 0));
  // An empty f is a different fault from 0.3: message 14 takes the place of the range text, at the
  // same cell.
  Put(dlg, 5, 0, "");
  EXPECT_FALSE(PressOk(dlg));  // not given: asked for
  EXPECT_EQ(LastShown(), "Row 1, Cyclic stress reduction: " + Msg(14));
  EXPECT_EQ(Selected(dlg), std::make_pair(5, 0));
}

// B31.1 and BS 3351 share their combinations: a BS 3351 factor of 1.33 kept after the job turns
// to B31.1, whose occasional allowable is at most 1.2 Sh, is refused with the code's factors; in
// BS 3351 it stands.
TEST_F(B31Dialogs, AStressScaleFactorOfTheOtherCodeIsRefused) {
  SetCode(7, 1971);
  {
    CB311Dlg dlg(nullptr, true);
    dt::ShowDialog(dlg);
    PutRow(dlg, 0, {"SUS", "OCC", "", "", "1.33"});
    ASSERT_TRUE(PressOk(dlg)) << LastShown();
  }
  SetCode(1, 2016);
  CB311Dlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  // The stored 1.33 is shown as it is, though this code does not offer it; the check comes at OK.
  ASSERT_EQ(Cell(dlg, 4, 0), "1.33");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 1, Stress scale factor: Stress scale factor 1.33 is not one of this code's: 1.15, 1.2.");
  EXPECT_EQ(Selected(dlg), std::make_pair(4, 0));
  Put(dlg, 4, 0, "1.2");
  EXPECT_TRUE(PressOk(dlg));
}

TEST(B31Rules, StressScaleFactorChoices) {
  struct Case { double k; bool bs3351; bool fault; };
  // 1.15 and 1.2 pass for B31.1, 1.0 and 1.33 for BS 3351. A given 0.0 is a fault, while
  // UnsetValue passes, because a missing factor is left to the row checks and their message 12.
  const Case cases[] = {{1.15, false, false}, {1.2, false, false}, {1.33, false, true}, {1.0, false, true},
                        {0.0, false, true},   {1.0, true, false},  {1.33, true, false}, {1.15, true, true},
                        {UnsetValue, false, false}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<bool>(CheckStressScaleFactor(c.k, c.bs3351, 4)), c.fault) << c.k;
}

TEST_F(B31Dialogs, Data1980IsKeptApartFromTheOtherEditions) {
  SetCode(1, 1980);
  ASSERT_EQ(editops::GetDesignCodeEdition(), kB31180Edition);
  {
    CB31180Dlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.HelpId(), 98);
    EXPECT_EQ(dlg.Grid().GetRowCount(), 50);
    PutRow(dlg, 0, {"SUS", "OCC", "", "TH"});
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), "Row 1, Stress scale factor: " + Msg(12));
    EXPECT_EQ(Selected(dlg), std::make_pair(4, 0));
    Put(dlg, 4, 0, "1.2");
    EXPECT_TRUE(PressOk(dlg));
  }
  {
    // Read through a new dialog, the cells show what was stored and not what the first grid still
    // held.
    CB31180Dlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(Cell(dlg, 4, 0), "1.2");
    EXPECT_EQ(Cell(dlg, 1, 0), "OCC");
  }
  // The 2014 edition reads a record of its own, still empty; with a shared one the SUS row would
  // show here.
  SetCode(1, 2014);
  CB311Dlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.Grid().IsRowEmpty(0));
}

// The arguments are the code and the edition. Codes 1 and 7 share dialog 211, but the 1980 edition
// of code 1 has its own, 210. A code without a dialog gives 0, and an unknown command gives a null
// entry.
TEST_F(B31Dialogs, CodeComplianceOpensTheDialogOfTheCode) {
  EXPECT_EQ(CodeComplianceDialogId(1, kB31180Edition), 210);
  EXPECT_EQ(CodeComplianceDialogId(1, 17), 211);
  EXPECT_EQ(CodeComplianceDialogId(7, 29), 211);
  EXPECT_EQ(CodeComplianceDialogId(2, 14), 212);
  EXPECT_EQ(CodeComplianceDialogId(3, 29), 213);
  EXPECT_EQ(CodeComplianceDialogId(8, 29), 0);
  ASSERT_NE(FindCodeDialogEntry(kCodeComplianceCommand), nullptr);
  EXPECT_EQ(FindCodeDialogEntry(1), nullptr);
}
