/*
 * Checks the ASME III combination dialogs at two depths: rule functions called with tables of
 * cases, then the dialogs themselves, filled through grid helpers and closed with OK. Refusals are
 * recognised by comparing the last text shown with the catalogue message expected. The Asme3
 * fixture sets the code; a test then adds a classed branch, and where needed stores data, before
 * it shows a dialog, since the dialog takes its parts and rows from the document. Cells are given
 * as column, then row, counted from 0, while messages count rows from 1.
 */
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>

#include "code_fixture.hpp"
#include "codedlg/asme3_dialogs.hpp"
#include "codedlg/entry_points.hpp"
#include "uilib/text.hpp"

using namespace codedlg;
using namespace codedlg_test;
using vormdoc::TAsme3Data;
using vormdoc::TClass1Line;
using vormdoc::TClass23Combination;

namespace {

// Fills the slots from 0 in the order given and leaves the rest at their defaults. Each pair is a
// type and its case, with types 0 to 5 for W, M, T, D, Z and R. Nothing checks the length, so the
// list must fit the arrays.
TClass1Line Line(int level, const std::vector<std::pair<int, std::string>>& loadsets) {
  TClass1Line l;
  l.level = level;
  for (std::size_t k = 0; k < loadsets.size(); ++k) {
    l.conditions[k] = loadsets[k].first;
    l.loadcases[k] = loadsets[k].second;
  }
  return l;
}

}  // namespace

TEST(Asme3Rules, LevelRules) {
  struct Case {
    int level, w, m, t, z, dyn, message;
  };
  // The middle numbers are how many W, M, T, Z and dynamic loadsets a line has, the last is the
  // message, 0 for none. A Design line (level 0) with one W and two M gives 40, one without a W
  // gives 41. Level 1 refuses a W with 35, while level 2 refuses a line that lacks one.
  const Case cases[] = {
      {0, 1, 1, 0, 0, 0, 0},  {0, 0, 1, 0, 0, 0, 41}, {0, 1, 2, 0, 0, 0, 40}, {0, 1, 1, 1, 0, 0, 34},
      {3, 1, 0, 0, 0, 2, 36}, {4, 2, 0, 0, 0, 0, 37}, {0, 1, 0, 0, 1, 0, 39},
      {1, 0, 1, 1, 0, 0, 0},  {1, 1, 1, 0, 0, 0, 35}, {1, 0, 1, 0, 2, 0, 38},
      {2, 1, 3, 1, 1, 2, 0},  {2, 0, 1, 0, 0, 0, 41}, {2, 1, 0, 0, 2, 0, 38}};
  for (const Case& c : cases)
    EXPECT_EQ(Class1LevelRule(c.level, c.w, c.m, c.t, c.z, c.dyn), c.message) << c.level << " " << c.w << c.m;
}

// The second argument holds the types chosen in the other rows. With R taken at level 3, neither D
// nor R is offered; at level 2 a W and a Z in use are not offered again. A type is recognised by
// its whole text, so a bare "Z" gives -1.
TEST(Asme3Rules, TypeListsFollowTheLevelAndTheOtherRows) {
  const auto& t = LoadsetTypeTexts();
  EXPECT_EQ(LoadsetTypeItems(1, {}), (std::vector<std::string>{t[1], t[2], t[3], t[5], t[4]}));
  EXPECT_EQ(LoadsetTypeItems(0, {}), (std::vector<std::string>{t[0], t[1], t[3], t[5]}));
  EXPECT_EQ(LoadsetTypeItems(3, {t[5]}), (std::vector<std::string>{t[0], t[1]}));
  EXPECT_EQ(LoadsetTypeItems(2, {t[0], t[4]}), (std::vector<std::string>{t[1], t[2], t[3], t[5]}));
  EXPECT_EQ(LoadsetTypeOf("Z (Null)"), 4);
  EXPECT_EQ(LoadsetTypeOf("Z"), -1);
}

TEST(Asme3Rules, ListItemRowsAndHeights) {
  TClass1Line none = Line(0, {});
  EXPECT_EQ(Asme3ListItem(none, 0).lines, 2);
  EXPECT_EQ(Asme3ListItem(none, 0).level, "Design");
  TClass1Line six = Line(1, {{1, "A"}, {1, "B"}, {2, "C"}, {3, "1"}, {4, "(NULL)"}, {5, "2"}});
  six.cycles = 12;
  six.conditions[7] = 0;  // a type without a text is not in use
  const CombinationItem item = Asme3ListItem(six, 1);
  EXPECT_EQ(item.title, "Combination 2");
  EXPECT_EQ(item.level, "Service Level A    12 cyclic loadings");
  EXPECT_EQ(item.lines, 3);  // six loadsets: the title line and two rows
  ASSERT_EQ(item.rows.size(), 2u);
  EXPECT_EQ(item.rows[0], (std::vector<std::string>{"M:A", "M:B", "T:C", "D:1", "Z:(NULL)"}));
  EXPECT_EQ(item.rows[1], (std::vector<std::string>{"R:2"}));
  // The line still holds its 12 cycles, but the text for level C leaves them out.
  six.level = 3;
  EXPECT_EQ(Asme3LevelText(six), "Service Level C    ");
  // Five loadsets fit a row, and one row is kept below the title even when there are none: 5
  // loadsets take 1 + 1 = 2 lines, 6 take 1 + 2 = 3.
  const int heights[][2] = {{0, 2}, {1, 2}, {5, 2}, {6, 3}, {10, 3}};
  for (const auto& h : heights) EXPECT_EQ(Asme3ItemLines(h[0]), h[1]);
}

TEST(Asme3Rules, SelfWeightsAndClass23Rows) {
  TAsme3Data d;
  d.class1_count = 2;
  d.class1[0] = Line(0, {{0, "SUS"}, {1, "OCC"}});
  // The W without a case is passed over; the SUS in the third slot is what has to match the first
  // line.
  d.class1[1] = Line(2, {{1, "OCC"}, {0, ""}, {0, "SUS"}});
  EXPECT_EQ(CheckSelfWeights(d), 0);
  d.class1[1].loadcases[2] = "HYD";
  EXPECT_EQ(CheckSelfWeights(d), 6);
  d.class1_count = 1;  // lines not in use take no part
  EXPECT_EQ(CheckSelfWeights(d), 0);

  struct Case {
    const char* sus;
    const char* occ;
    int seismic;
    const char* th;
    const char* level;
    int message, column, stored;
  };
  // The last number is the service level written to the row, A to D as 0 to 3. It is written even
  // when message 8 or 9 refuses the row, and it is not compared for messages 7 and 10. The column
  // is that of the offending cell: at level A, 1 for a static occasional case and 2 for a dynamic
  // one.
  const Case cases[] = {{"", "", 0, "", "A", 7, 0, -1},        {"SUS", "", 0, "", "", 10, 5, -1},
                        {"SUS", "", 3, "", "A", 8, 2, 0},      {"SUS", "OCC", 0, "", "A", 8, 1, 0},
                        {"SUS", "", 0, "TH", "D", 9, 3, 3},    {"SUS", "OCC", 0, "", "C", 0, 0, 2},
                        {"SUS", "", 0, "TH", "B", 0, 0, 1},    {"SUS", "", 0, "", "E", 10, 5, -1}};
  for (const Case& c : cases) {
    TClass23Combination row;
    row.sustained = c.sus;
    row.occasional = c.occ;
    row.dynamic_occasional = c.seismic;
    row.thermal = c.th;
    const RowFault f = CheckClass23Row(row, c.level);
    EXPECT_EQ(f.message, c.message) << c.level;
    if (f) {
      EXPECT_EQ(f.column, c.column) << c.level;
    }
    if (c.message == 0 || c.message == 8 || c.message == 9) {
      EXPECT_EQ(row.service_level, c.stored) << c.level;
    }
  }
}

class Asme3 : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    SetCode(4, 2013);
  }
  // The branch refers to its data by index, so the data is added first. Class 2 brings up the grid
  // and class 1 the list of combinations.
  void ClassBranch(int cls) {
    vormdoc::CBranchData bd;
    bd.asme3_class = cls;
    const int data = Doc().AddBranchData(bd);
    Branch(1, "", "", -1, 0.0, 1000.0 * Doc().GetBranchCount(), nullptr, data);
  }
  // The dialog loads this block when it opens, so the call has to come before ShowDialog.
  void Store(const TAsme3Data& d) {
    const auto image = vormdoc::EncodeRecord(d);
    editops::SetComplianceBlock(image.data(), image.size());
  }
};

// DoModal has to return by itself here; if the dialog stayed open, the test would wait for a user.
TEST_F(Asme3, NoClassedBranchShowsMessage5AndCloses) {
  EXPECT_EQ(CodeComplianceDialogId(4, editops::GetDesignCodeEdition()), 220);
  CAsmeDlg dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), uilib::kIdCancel);
  EXPECT_EQ(LastShown(), Msg(5));
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
}

// Each heading of the Class 2/3 grid stands over its own column, in the column order of the data,
// and shows whole.
TEST_F(Asme3, Class23HeadingsStandOverTheirColumns) {
  ClassBranch(2);
  CAsmeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  SCodeGrid& g = dlg.Grid();
  ASSERT_GT(g.GetHeadingHeight(), 0);
  const char* const headings[] = {"Sustained", "Occasional Static", "Occasional Dynamic", "Thermal case ref",
                                  "Support movement", "Service level"};
  const QFontMetrics m(g.CellFont());
  for (int c = 0; c < 6; ++c) {
    QString text = QString::fromStdString(g.GetColumnHeading(c));
    // A heading may be broken over several lines, so each line is measured alone, with 6 pixels of
    // the column kept free. The breaks become spaces for the comparison below.
    for (const QString& line : text.split('\n')) EXPECT_LE(m.horizontalAdvance(line), g.ColumnWidth(c) - 6) << c;
    EXPECT_EQ(text.replace('\n', ' ').toStdString(), headings[c]);
  }
  for (QLabel* l : dlg.findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains("Sustained")) << "a heading outside the grid";
}

// Rows 1, 4 and 9 are filled with gaps between them, and each fault is put right before the next
// OK. The accepted rows are stored without the gaps, as entries 0, 1 and 2.
TEST_F(Asme3, Class23GridClosesUpRowsAndChecksLevels) {
  ClassBranch(2);
  CAsmeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "ASME III Loadcase Combinations");
  EXPECT_FALSE(dlg.HasClass1Part());
  EXPECT_FALSE(dlg.IsShown(CAsmeDlg::kList));
  EXPECT_FALSE(dlg.Control(CAsmeDlg::kAdd)->isEnabled());
  PutRow(dlg, 1, {"SUS", "", "", "TH", "", ""});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 2, Service level: " + Msg(10));
  EXPECT_EQ(Selected(dlg), std::make_pair(5, 1));
  Put(dlg, 5, 1, "B");
  // A service level alone makes the row count as used, so its sustained case is asked for.
  PutRow(dlg, 4, {"", "", "", "", "", "A"});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 5, Sustained: " + Msg(7));
  PutRow(dlg, 4, {"SUS", "", "3", "", "", "A"});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 5, Occasional Dynamic: " + Msg(8));
  PutRow(dlg, 4, {"SUS", "OCC", "", "", "", "C"});
  PutRow(dlg, 9, {"HYD", "", "abc", "TH", "SM", "D"});
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 10, Thermal case ref: " + Msg(9));
  Put(dlg, 3, 9, "");
  // This row has no service level either, yet the unknown name is what gets reported.
  Put(dlg, 0, 7, "sus");  // names are compared exactly
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), "Row 8, Sustained: sus is not a valid loadcase name.");  // its row and column named
  Put(dlg, 0, 7, "");
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  EXPECT_TRUE(Doc().IsCodeDataConfirmed());
  const TAsme3Data& d = dlg.Data();
  ASSERT_EQ(d.class23_count, 3);
  EXPECT_EQ(d.class23[0].thermal.str(), "TH");
  EXPECT_EQ(d.class23[0].service_level, 1);
  EXPECT_EQ(d.class23[1].occasional.str(), "OCC");
  EXPECT_EQ(d.class23[2].sustained.str(), "HYD");
  EXPECT_EQ(d.class23[2].dynamic_occasional, 0);  // not a number
  EXPECT_EQ(d.class23[2].service_level, 3);
  // A second dialog shows what reached the document: closed-up rows, level 1 as "B" and a dynamic
  // case of 0 as an empty cell.
  CAsmeDlg again(nullptr);
  dt::ShowDialog(again);
  EXPECT_EQ(Cell(again, 0, 2), "HYD");
  EXPECT_EQ(Cell(again, 2, 2), "");
  EXPECT_EQ(Cell(again, 5, 0), "B");
  EXPECT_EQ(Cell(again, 0, 9), "");
}

TEST_F(Asme3, Class1LinesDeleteWeightsAndTheFiftyLimit) {
  ClassBranch(1);
  TAsme3Data d;
  d.class1_count = 2;
  d.class1[0] = Line(0, {{0, "SUS"}, {1, "OCC"}});
  d.class1[1] = Line(2, {{0, "HYD"}, {1, "OCC"}, {2, "TH"}, {3, "1"}, {5, "2"}, {4, "(NULL)"}});
  Store(d);
  CAsmeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.HasClass23Part());
  EXPECT_FALSE(dlg.Grid().isVisible());
  QListWidget* list = dlg.List(CAsmeDlg::kList);
  ASSERT_EQ(list->count(), 2);
  CombinationList& del = dlg.ListDelegate();
  EXPECT_GT(del.TabWidth(), 4);
  EXPECT_EQ(del.ItemHeight(0), 2 * del.LineHeight());
  EXPECT_EQ(del.ItemHeight(1), 3 * del.LineHeight());  // six loadsets
  list->setCurrentRow(1);
  list->resize(400, 200);
  EXPECT_FALSE(list->grab().isNull());  // the items draw themselves
  list->setCurrentRow(-1);
  list->clearSelection();
  EXPECT_FALSE(dlg.Control(CAsmeDlg::kEdit)->isEnabled());
  // Two lines whose W loadsets differ.
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(6));
  list->setCurrentRow(0);
  EXPECT_TRUE(dlg.Control(CAsmeDlg::kDelete)->isEnabled());
  // The first line, the Design combination, cannot be deleted: message 4 appears and the count
  // stays at 2.
  dlg.OnDelete();
  EXPECT_EQ(LastShown(), Msg(4));
  EXPECT_EQ(dlg.Data().class1_count, 2);
  list->setCurrentRow(1);
  // With the HYD line gone there is no second W to differ from SUS, so the OK refused above now
  // passes.
  dlg.OnDelete();
  EXPECT_EQ(dlg.Data().class1_count, 1);
  EXPECT_FALSE(dlg.Control(CAsmeDlg::kDelete)->isEnabled());
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);

  // Entry 0 of d is still the Design line, so indices 1 to 49 make 50 lines.
  for (int i = 1; i < 50; ++i) d.class1[static_cast<std::size_t>(i)] = Line(1, {{1, "OCC"}});
  d.class1_count = 50;
  Store(d);
  CAsmeDlg full(nullptr);
  dt::ShowDialog(full);
  EXPECT_EQ(full.List(CAsmeDlg::kList)->count(), 50);
  EXPECT_FALSE(full.Control(CAsmeDlg::kAdd)->isEnabled());  // no 51st line past the table
  // Called directly, past the disabled button, to show that OnAdd keeps the limit itself.
  full.OnAdd();
  EXPECT_EQ(full.Data().class1_count, 50);
}

TEST_F(Asme3, Class1LineDialogRules) {
  ClassBranch(1);
  TClass1Line design = Line(0, {});
  {
    // Index 0 is the Design combination, which has a single level, so the level list is disabled.
    CClass1LineDlg dlg(nullptr, 0, design);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), "ASME III Class 1 Loadcase Combination 1");
    EXPECT_EQ(dlg.Combo(CClass1LineDlg::kLevel)->count(), 1);
    EXPECT_FALSE(dlg.Control(CClass1LineDlg::kLevel)->isEnabled());
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), Msg(32));
    PutRow(dlg, 1, {"M (Mechanical)", "OCC"});
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), Msg(41));  // no W
    PutRow(dlg, 4, {"W (Self-Weight)", "OCC"});
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), "Duplicated case : OCC");
    PutRow(dlg, 4, {"W (Self-Weight)", ""});
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), "Row 5, Case: " + Msg(31));
    EXPECT_EQ(Selected(dlg), std::make_pair(1, 4));
    Put(dlg, 1, 4, "SUS");
    EXPECT_TRUE(PressOk(dlg));
  }
  // Rows 1 and 4 went into slots 0 and 1 in grid order, M before W; slot 2 is marked as unused by
  // -1.
  EXPECT_EQ(design.level, 0);
  EXPECT_EQ(design.conditions[0], 1);
  EXPECT_EQ(design.loadcases[1].str(), "SUS");
  EXPECT_EQ(design.conditions[2], -1);

  TClass1Line line = Line(2, {{0, "SUS"}, {2, "TH"}});
  line.cycles = 7;
  CClass1LineDlg dlg(nullptr, 2, line);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "ASME III Class 1 Loadcase Combination 3");
  EXPECT_EQ(dlg.GetText(CClass1LineDlg::kCycles), "7");
  EXPECT_TRUE(dlg.Control(CClass1LineDlg::kCycles)->isEnabled());
  // Choosing Z puts "(NULL)" into the case cell.
  dlg.Grid().EditCell(0, 6);
  dlg.Grid().SetTextFromList("Z (Null)");
  dlg.Grid().CommitEdit();
  EXPECT_EQ(Cell(dlg, 1, 6), "(NULL)");
  dlg.SetText(CClass1LineDlg::kCycles, "abc");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), uilib::NotAWholeNumberMessage("abc", "7"));
  dlg.SetText(CClass1LineDlg::kCycles, "");
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(29));
  // A count below 0 is refused with a word, not written as a blank (no cycles) on the Q card.
  for (const char* n : {"-5", "-1"}) {
    dlg.SetText(CClass1LineDlg::kCycles, n);
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(LastShown(), std::string("The number of cyclic loadings cannot be below 0: ") + n + " was given.");
  }
  // Refused attempts leave the caller's line as it was.
  EXPECT_EQ(line.cycles, 7);
  // Level C keeps the rows with message 182; OK then judges the T loadset by level C.
  dlg.Combo(CClass1LineDlg::kLevel)->setCurrentIndex(3);
  dlg.OnLevelChange();
  EXPECT_EQ(LastShown(), Msg(182));
  EXPECT_FALSE(dlg.Control(CClass1LineDlg::kCycles)->isEnabled());
  EXPECT_FALSE(PressOk(dlg));
  EXPECT_EQ(LastShown(), Msg(34));
  dlg.Combo(CClass1LineDlg::kLevel)->setCurrentIndex(2);
  dlg.OnLevelChange();
  // 0 is a valid count, unlike the empty field that gave message 29.
  dlg.SetText(CClass1LineDlg::kCycles, "0");
  EXPECT_TRUE(PressOk(dlg));
  EXPECT_EQ(line.level, 2);
  EXPECT_EQ(line.cycles, 0);
  EXPECT_EQ(line.conditions[2], 4);  // rows 1, 2 and 7 packed into slots 0 to 2
  EXPECT_EQ(line.loadcases[2].str(), "(NULL)");
}
