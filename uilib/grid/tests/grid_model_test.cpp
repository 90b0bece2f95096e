#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "grid/grid_model.hpp"
#include "uilib/geometry.hpp"

using namespace uilib;

namespace {

// A model whose parent dialog maps 100 dialog units to 180 pixels: factor 180 / 150 = 1.2.
class ScaledModel : public GridModel {
 protected:
  double TakeScaleFactor() const override { return 1.2; }
};

// Records what the window would be told.
class RecordingModel : public GridModel {
 public:
  int layout_changes = 0;
  std::vector<std::tuple<int, int, std::string>> editor_texts;

 protected:
  void LayoutChanged() override { ++layout_changes; }
  void UpdateEditorText(int c, int r, const std::string& t) override { editor_texts.emplace_back(c, r, t); }
};

// Shows "(empty)" in grey for empty cells, as program grids do with their defaults.
class DefaultsModel : public GridModel {
 public:
  std::string GetDisplayText(int c, int r, Colour& colour) const override {
    std::string t = GetCellText(c, r);
    if (!t.empty()) return t;
    colour = Rgb(100, 100, 100);
    return "(empty)";
  }
};

ColumnDescription Col(const char16_t* heading, int width = 80, int kind = kFreeText, int drop = 0) {
  ColumnDescription d;
  d.heading = heading;
  d.width = width;
  d.kind = kind;
  d.drop_down = drop;
  return d;
}

// Row-heading column "Case", columns "A" and "B", rows "r1" and "r2".
struct SmallGrid : ::testing::Test {
  GridModel g;
  void SetUp() override {
    g.Setup(2, 2, 60, 18, {"r1", "r2"}, {Col(u"Case"), Col(u"A"), Col(u"B")});
    g.SetCellText(0, 0, "a0", false);
    g.SetCellText(1, 0, "b0", false);
    g.SetCellText(0, 1, "a1", false);
    g.SetCellText(1, 1, "b1", false);
  }
};

}  // namespace

TEST(GridModelCounts, SetColumnCountResetsAFilledGrid) {
  GridModel g;
  g.Setup(2, 3, 40, 30, {"x", "y", "z"}, {Col(u"corner"), Col(u"A", 50), Col(u"B", 60)});
  g.SetCellText(1, 2, "text", false);
  g.SetRowLocked(1, 1);
  g.SetColumnCount(4);
  EXPECT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetCellText(1, 2), "");
  EXPECT_EQ(g.RowHeading(0), "1");
  EXPECT_EQ(g.RowHeading(2), "3");
  EXPECT_FALSE(g.IsRowLocked(1));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.GetColumnWidth(c), 80);
  EXPECT_EQ(g.GetColumnHeading(0), "");
  EXPECT_EQ(g.GetRowHeadingWidth(), 80);
  EXPECT_EQ(g.GetHeadingHeight(), 18);
  EXPECT_EQ(g.GetRowHeight(), 18);
}

TEST(GridModelCounts, RowCountShrinksAndGrowsKeepingTheRowsKept) {
  GridModel g;
  g.Setup(2, 10, 40, 18, {"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9"}, {Col(u""), Col(u"A"), Col(u"B")});
  for (int r = 0; r < 10; ++r) {
    g.SetCellText(0, r, "a" + std::to_string(r), false);
    g.SetCellText(1, r, "b" + std::to_string(r), false);
    g.SetCellColours(1, r, Rgb(1, 2, 3), Rgb(4, 5, 6));
    g.SetRowLocked(r, 1);
  }
  g.SetRowCount(5);
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.GetCellText(0, 5), "Error");
  g.SetRowCount(7);
  ASSERT_EQ(g.GetRowCount(), 7);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(g.GetCellText(0, r), "a" + std::to_string(r));
    EXPECT_EQ(g.GetCellText(1, r), "b" + std::to_string(r));
    EXPECT_EQ(g.GetCellBackColour(1, r), Rgb(4, 5, 6));
    EXPECT_EQ(g.RowHeading(r), "h" + std::to_string(r));
    EXPECT_TRUE(g.IsRowLocked(r));
  }
  for (int r = 5; r < 7; ++r) {
    EXPECT_EQ(g.GetCellText(0, r), "");
    EXPECT_EQ(g.GetCellText(1, r), "");
    EXPECT_EQ(g.GetCellTextColour(1, r), SysColour::WindowText);
    EXPECT_EQ(g.RowHeading(r), "");
    EXPECT_FALSE(g.IsRowLocked(r));
  }
  // The column layout survives a change of the row count.
  EXPECT_EQ(g.GetColumnWidth(1), 80);
  EXPECT_EQ(g.GetColumnHeading(1), "B");
}

TEST(GridModelCounts, FirstRowCountOnAFreshGridBuildsTheLists) {
  GridModel g;  // 20 rows and 6 columns are only numbers until a layout is built
  g.SetRowCount(3);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetCellText(5, 2), "");
  EXPECT_EQ(g.RowHeading(2), "3");
}

TEST(GridModelCounts, AGridEmptiedToNoRowsKeepsItsColumns) {
  GridModel g;
  g.Setup(2, 3, 40, 18, {}, {Col(u""), Col(u"Temp", 60, kNumberText), Col(u"Kind", 70, kChoiceOnly, 1)});
  g.SetRowCount(0);
  g.SetRowCount(2);
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetColumnHeading(0), "Temp");
  EXPECT_EQ(g.GetColumnWidth(1), 70);
  EXPECT_EQ(g.Description(1).drop_down, 1);
  EXPECT_EQ(g.GetCellText(1, 1), "");
  EXPECT_FALSE(g.IsRowLocked(1));
}

TEST(GridModelCounts, NegativeCountsMeanNone) {
  GridModel g;
  g.SetColumnCount(-3);
  g.SetRowCount(-1);
  EXPECT_EQ(g.GetColumnCount(), 0);
  EXPECT_EQ(g.GetRowCount(), 0);
  EXPECT_EQ(g.GetCellText(0, 0), "Error");
  EXPECT_EQ(g.TotalWidth(), 81);  // the row-heading column and the border
}

TEST(GridModelLayout, SizesAreScaledByTheParentsFactor) {
  ScaledModel g;
  g.SetColumnCount(2);
  EXPECT_DOUBLE_EQ(g.ScaleFactor(), 1.2);
  EXPECT_EQ(g.GetRowHeadingWidth(), 96);  // int(80 x 1.2)
  EXPECT_EQ(g.GetRowHeight(), 21);        // int(18 x 1.2) = int(21.6)
  g.SetColumn(0, 0, kNumberText, 80, 0);
  EXPECT_EQ(g.GetColumnWidth(0), 96);
  g.SetColumnWidth(1, 55);
  EXPECT_EQ(g.GetColumnWidth(1), 66);
  g.SetHeadingHeight(30);
  EXPECT_EQ(g.GetHeadingHeight(), 36);
}

TEST(GridModelLayout, SetupTakesRowHeadingsAndDescriptions) {
  GridModel g;
  g.Setup(3, 2, 90, 30, {"LC1", "LC2"},
          {Col(u"Load\ncase"), Col(u"X", 60, kNumberText), Col(u"Y", 70, kUpperCaseText, 1), Col(u"Z", 50)});
  EXPECT_EQ(g.GetRowHeadingWidth(), 90);
  EXPECT_EQ(g.GetHeadingHeight(), 30);
  EXPECT_EQ(g.GetRowHeight(), 18);
  EXPECT_EQ(g.RowHeading(1), "LC2");
  EXPECT_EQ(WideToUtf8(g.Description(-1).heading), "Load\ncase");
  EXPECT_EQ(g.GetColumnHeading(0), "X");
  EXPECT_EQ(g.Description(0).kind, kNumberText);
  EXPECT_EQ(g.Description(1).drop_down, 1);
  EXPECT_EQ(g.GetColumnWidth(2), 50);
  EXPECT_EQ(g.GetColumnHeading(-1), "Error");
  EXPECT_EQ(g.GetColumnHeading(3), "Error");

  // Without a row-heading column the descriptions start with column 0.
  GridModel h;
  h.Setup(2, 1, 0, 18, {}, {Col(u"P", 40), Col(u"Q", 50)});
  EXPECT_EQ(h.GetRowHeadingWidth(), 0);
  EXPECT_EQ(h.GetColumnHeading(0), "P");
  EXPECT_EQ(h.GetColumnWidth(1), 50);
}

TEST(GridModelLayout, RowHeadingsFollowTheRowCount) {
  GridModel g;
  g.Setup(1, 3, 40, 18, {"only one"}, {Col(u""), Col(u"A")});
  EXPECT_EQ(g.RowHeading(0), "only one");
  EXPECT_EQ(g.RowHeading(2), "");
  g.SetRowHeadings({"a", "b", "c", "d"});
  EXPECT_EQ(g.RowHeading(2), "c");
  EXPECT_THROW(g.RowHeading(3), std::out_of_range);
}

TEST(GridModelLayout, DescriptionHeadingAndLockIndicesBeyondTheListsThrow) {
  GridModel g;
  g.SetColumnCount(2);
  g.SetRowCount(2);
  EXPECT_THROW(g.SetColumn(2, 0, 0, 80, 0), std::out_of_range);
  EXPECT_THROW(g.SetRowHeading(2, "x"), std::out_of_range);
  EXPECT_THROW(g.SetRowLocked(-1, 1), std::out_of_range);
  EXPECT_THROW(g.SetColumnKind(-2, 1), std::out_of_range);
}

TEST(GridModelCells, ReadsAndWritesOutsideTheGrid) {
  GridModel g;
  g.SetColumnCount(2);
  g.SetRowCount(2);
  g.SetCellText(2, 0, "x", false);
  g.SetCellText(0, -1, "x", false);
  g.SetCellColours(0, 2, 1, 2);
  EXPECT_EQ(g.GetCellText(g.GetColumnCount(), 0), "Error");
  EXPECT_EQ(g.GetCellText(0, -1), "Error");
  EXPECT_EQ(g.GetCellTextColour(-1, 0), Rgb(255, 0, 0));
  EXPECT_EQ(g.GetCellBackColour(0, 2), Colour{0xFF00FF});
  // A cell's text is returned whole, whatever its length.
  const std::string long_text(500, 'x');
  g.SetCellText(1, 1, long_text, false);
  EXPECT_EQ(g.GetCellText(1, 1), long_text);
}

TEST(GridModelCells, NumberReadersTakeOnlyWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;  // expected double (UnsetValue when refused)
  };
  const Case cases[] = {
      {" 2.5 ", true, 2.5},
      {"", false, UnsetValue},
      {"   ", false, UnsetValue},
      {"abc", false, UnsetValue},   // not a number: refused, not taken as a success
      {"2.5abc", false, UnsetValue},
      {"1-2", false, UnsetValue},
      {"1e", false, UnsetValue},
      {"-1.5e3", true, -1500.0},
      {".5", true, 0.5},
      {"nan", false, UnsetValue},
      {"inf", false, UnsetValue},
  };
  GridModel g;
  g.SetColumnCount(1);
  g.SetRowCount(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g.SetCellText(0, 0, c.text, false);
    double d = 99.0;
    EXPECT_EQ(g.GetCellDouble(0, 0, d), c.ok);
    EXPECT_DOUBLE_EQ(d, c.value);
    float f = 99.0f;
    EXPECT_EQ(g.GetCellFloat(0, 0, f), c.ok);
    EXPECT_FLOAT_EQ(f, static_cast<float>(c.value));
  }
  double d = 0;
  EXPECT_FALSE(g.GetCellDouble(3, 3, d));  // "Error" outside the grid
  EXPECT_DOUBLE_EQ(d, UnsetValue);
}

TEST(GridModelCells, IntAndFloatReadersRefuseWhatTheirTypeCannotHold) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{" -7 ", true, -7}, {"", false, -1}, {"2.5", false, -1},
                        {"1e3", false, -1}, {"99999999999", false, -1}, {"x1", false, -1}};
  GridModel g;
  g.SetColumnCount(1);
  g.SetRowCount(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g.SetCellText(0, 0, c.text, false);
    int v = 5;
    EXPECT_EQ(g.GetCellInt(0, 0, v), c.ok);
    EXPECT_EQ(v, c.value);
  }
  g.SetCellText(0, 0, "1e40", false);  // beyond the float range
  float f = 0;
  EXPECT_FALSE(g.GetCellFloat(0, 0, f));
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  EXPECT_EQ(bits, 0xBEA69872u);
}

TEST(GridModelCells, ContentOperationsClearThroughTheEditorFlag) {
  RecordingModel g;
  g.SetColumnCount(3);
  g.SetRowCount(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g.SetCellText(c, r, "v", false);
  EXPECT_TRUE(g.editor_texts.empty());
  EXPECT_FALSE(g.IsRowEmpty(1));
  g.ClearRow(1);
  EXPECT_TRUE(g.IsRowEmpty(1));
  EXPECT_EQ(g.editor_texts.size(), 3u);
  g.ClearRange(GridRect{1, 0, 2, 0});  // columns 1-2 of row 0
  EXPECT_EQ(g.GetCellText(0, 0), "v");
  EXPECT_EQ(g.GetCellText(1, 0), "");
  EXPECT_EQ(g.GetCellText(2, 0), "");
  EXPECT_EQ(g.GetCellText(1, 2), "v");
}

TEST(GridModelGeometry, CellRectanglesHitTestAndSizes) {
  GridModel g;
  g.Setup(3, 4, 50, 20, {}, {Col(u""), Col(u"A", 60), Col(u"B", 70), Col(u"C", 40)});
  EXPECT_EQ(g.ColumnStart(-1), 0);
  EXPECT_EQ(g.ColumnStart(2), 50 + 60 + 70);
  // Column 1, row 2: x from 110, y from 20 + 2 x 18 = 56.
  EXPECT_EQ(g.GetCellRectUnscrolled(1, 2), (GridRect{111, 57, 180, 74}));
  EXPECT_EQ(g.GetCellRect(1, 2, 10, 5), (GridRect{101, 52, 170, 69}));
  EXPECT_EQ(g.GetCellRect(-1, 2, 10, 5), (GridRect{1, 52, 50, 69}));  // row headings do not move sideways
  EXPECT_EQ(g.TotalWidth(), 50 + 60 + 70 + 40 + 1);
  EXPECT_EQ(g.RowsHeight(0), 21);
  EXPECT_EQ(g.RowsHeight(2), 20 + 36 + 1);
  EXPECT_EQ(g.TotalHeight(), 20 + 72 + 1);

  int c = 9, r = 9;
  EXPECT_TRUE(g.HitTest(111, 57, 0, 0, c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 2);
  EXPECT_FALSE(g.HitTest(110, 57, 0, 0, c, r));  // the grid line left of the cell
  EXPECT_FALSE(g.HitTest(30, 57, 0, 0, c, r));   // a row heading is no cell
  EXPECT_FALSE(g.HitTest(230, 30, 0, 0, c, r));  // right of the last column
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, -1);
}

TEST(GridModelGeometry, ScrollRanges) {
  GridModel g;
  g.Setup(2, 10, 80, 18, {}, {Col(u""), Col(u"A", 100), Col(u"B", 100)});
  // Content 18 + 10 x 18 = 198 pixels in a client of 100: positions 0 to 99.
  EXPECT_EQ(g.VerticalScrollMax(100), 99);
  EXPECT_EQ(g.VerticalScrollMax(198), 0);
  EXPECT_EQ(g.VerticalScrollMax(300), 0);
  // Total width 281; the row-heading column does not scroll.
  EXPECT_EQ(g.HorizontalScrollMax(150), 281 - 80 - 150);
  EXPECT_EQ(g.HorizontalScrollMax(400), 0);
}

TEST(GridModelGeometry, MovingBetweenCellsStopsAtTheEnds) {
  GridModel g;
  g.SetColumnCount(2);
  g.SetRowCount(2);
  int c = 1, r = 0;
  EXPECT_TRUE(g.NextCell(c, r));
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 1);
  c = 1, r = 1;
  EXPECT_FALSE(g.NextCell(c, r));
  c = 0, r = 1;
  EXPECT_TRUE(g.PreviousCell(c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 0);
  c = 0, r = 0;
  EXPECT_FALSE(g.PreviousCell(c, r));
}

TEST_F(SmallGrid, WholeGridTextHasHeadingsRowHeadingsAndNoFinalLineEnd) {
  EXPECT_EQ(g.GetGridText(false),
            "Case\tA\tB\r\n"
            "r1\ta0\tb0\r\n"
            "r2\ta1\tb1");
  EXPECT_EQ(g.GetRangeText(false, -1, -1, -1, -1), g.GetGridText(false));
}

TEST_F(SmallGrid, HeadingLinesAreJoinedBySpacesAndNothingIsQuoted) {
  g.SetColumnHeading(0, "Temp\n(C)");
  g.SetCellText(1, 1, "1,5", false);
  EXPECT_EQ(g.GetGridText(true),
            "Case,Temp (C),B\r\n"
            "r1,a0,b0\r\n"
            "r2,a1,1,5");
}

TEST_F(SmallGrid, RangesAndTheRowHeadingColumn) {
  EXPECT_EQ(g.GetRangeText(false, 1, 1, 0, 1), "b0\r\nb1");
  EXPECT_EQ(g.GetRangeText(true, -1, 0, 1, 1), "r2,a1");
  EXPECT_EQ(g.GetRectText(GridRect{0, 0, 1, 0}), "a0\tb0");
  EXPECT_EQ(g.GetRangeText(false, 0, 0, 2, 2), "Error");  // outside the grid
}

TEST(GridModelClipboard, WithoutHeadingRowOrRowHeadings) {
  GridModel g;
  g.Setup(2, 1, 0, 0, {}, {Col(u"A"), Col(u"B")});
  g.SetCellText(0, 0, "1", false);
  EXPECT_EQ(g.GetGridText(false), "1\t");
}

TEST(GridModelClipboard, CopyGoesThroughTheDisplayedText) {
  DefaultsModel g;
  g.Setup(2, 1, 0, 18, {}, {Col(u"A"), Col(u"B")});
  g.SetCellText(0, 0, "7", false);
  EXPECT_EQ(g.GetGridText(false), "A\tB\r\n7\t(empty)");
}

TEST_F(SmallGrid, PasteFillsFromTheFirstCellAndDropsWhatLiesOutside) {
  g.PasteText("1\t2\r\n3\t4\r\n5\t6\r\n");
  EXPECT_EQ(g.GetCellText(0, 0), "1");
  EXPECT_EQ(g.GetCellText(1, 0), "2");
  EXPECT_EQ(g.GetCellText(0, 1), "3");
  EXPECT_EQ(g.GetCellText(1, 1), "4");
}

TEST_F(SmallGrid, PasteStartsAtTheHighlightedCell) {
  g.SetHighlightedCell(1, -1);  // the row was cleared by a focus loss
  g.PasteText("x\ty\nz");
  EXPECT_EQ(g.GetCellText(0, 0), "a0");
  EXPECT_EQ(g.GetCellText(1, 0), "z");  // the second line lands in row 0
  EXPECT_EQ(g.GetCellText(1, 1), "b1");
}

TEST_F(SmallGrid, PasteKeepsEmptyFieldsBetweenSeparators) {
  g.PasteText("\tq\t\nw\r\r");
  EXPECT_EQ(g.GetCellText(0, 0), "");  // the empty first field clears the cell
  EXPECT_EQ(g.GetCellText(1, 0), "q");
  EXPECT_EQ(g.GetCellText(0, 1), "w");
  EXPECT_EQ(g.GetCellText(1, 1), "b1");
}

// A number column takes pasted numbers only: a field that is no number leaves its cell as it was
// and is named to the caller, which says so.
TEST(GridModelClipboard, PasteIntoANumberColumnTakesNumbersOnly) {
  GridModel g;
  ColumnDescription number;
  number.kind = kNumberText;
  g.Setup(2, 2, 0, 18, {}, {Col(u"Name"), number});
  g.SetCellText(1, 0, "5", false);
  g.SetCellText(1, 1, "6", false);
  EXPECT_EQ(g.PasteText("x\t2e+11\ny\t4.5kg\n"), "4.5kg");
  EXPECT_EQ(g.GetCellText(0, 0), "x");
  EXPECT_EQ(g.GetCellText(1, 0), "2e+11");
  EXPECT_EQ(g.GetCellText(0, 1), "y");
  EXPECT_EQ(g.GetCellText(1, 1), "6");
}

TEST(GridModelClipboard, PasteUpdatesTheEditorOfTheCurrentCell) {
  RecordingModel g;
  g.SetColumnCount(1);
  g.SetRowCount(1);
  g.PasteText("v");
  ASSERT_EQ(g.editor_texts.size(), 1u);
  EXPECT_EQ(std::get<2>(g.editor_texts[0]), "v");
}

TEST(GridEditing, CharacterFilterByColumnKind) {
  struct Case {
    int kind;
    bool listed;
    char16_t ch;
    CharAction action;
  };
  const Case cases[] = {
      {kFreeText, false, u'+', CharAction::Accept},
      {kNumberText, false, u'1', CharAction::Accept},
      {kNumberText, false, u'a', CharAction::Accept},  // judged with the whole text when stored
      {kNumberText, false, u'\b', CharAction::Accept},
      {kUpperCaseText, false, u'a', CharAction::Upper},
      {kUpperCaseText, false, u'Z', CharAction::Accept},
      {kUpperCaseText, false, u'1', CharAction::Accept},
      {kChoiceOnly, true, u'a', CharAction::Accept},  // judged against the list when stored
      {kChoiceOnly, false, u'a', CharAction::Drop},
      {7, false, u'a', CharAction::Drop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " char " << static_cast<int>(c.ch));
    EXPECT_EQ(FilterChar(c.kind, c.listed, c.ch), c.action);
  }
}

// A typed text names the choice of that text, else the only one whose first word it is.
TEST(GridEditing, ATypedTextNamesItsChoice) {
  std::vector<DropItem> items;
  for (const char* t : {"1.15", "1.2", "1.00 (>10% /24h)", "1.20 (<1%  /24h)", "SUS", "SUS2"}) items.push_back({t});
  struct Case {
    const char* typed;
    int index;
  } cases[] = {{"1.2", 1}, {" 1.15 ", 0}, {"1.00", 2}, {"1.20", 3}, {"1.1", -1}, {"1", -1},
               {"sus", 4}, {"SUS2", 5}, {"SU", -1}, {"", -1}, {"1.00 (>10% /24h)", 2}};
  for (const Case& c : cases) EXPECT_EQ(MatchDropItem(items, c.typed), c.index) << c.typed;
}

TEST(GridEditing, DropItemsSortByKeyThenText) {
  std::vector<DropItem> items = {{"b", 0, 2}, {"c", 0, 1}, {"a", 0, 2}, {"B", 0, 2}};
  SortDropItems(items);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "c");
  EXPECT_EQ(items[1].text, "B");  // byte order: upper case first
  EXPECT_EQ(items[2].text, "a");
  EXPECT_EQ(items[3].text, "b");
  EXPECT_EQ(FindDropItem(items, "a"), 2);
  EXPECT_EQ(FindDropItem(items, "A"), -1);
}

TEST(GridNotifications, CodeUnpackers) {
  int row = 0, column = 0;
  SplitCellCode(65536 * 12 + 3, row, column);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 3);
  int a = 0, b = 0, c = 0;
  SplitRGB(4 + 256 * 7 + 65536 * 1101, a, b, c);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, 1101);
  SplitRGB(Rgb(10, 20, 30), a, b, c);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(c, 30);
  int pos = 0;
  bool vertical = false;
  SplitScrollCode(256 * 45 + 1, pos, vertical);
  EXPECT_EQ(pos, 45);
  EXPECT_TRUE(vertical);
  SplitScrollCode(256 * 9, pos, vertical);
  EXPECT_EQ(pos, 9);
  EXPECT_FALSE(vertical);
}
