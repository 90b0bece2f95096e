// Result types, parameters, windows and the result manager over the test family (test_family.hpp)
// and the small job of the results library's tests (windows of the grid model alone).
#include <gtest/gtest.h>

#include "dy_writer.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_manager.hpp"
#include "plat/ui_services.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_family.hpp"

using oxfw::CConfigFile;
using oxfw::Data;
using oxfw::FormRect;

namespace {

struct ResultWindows : ::testing::Test {
  talvtest::TempDir dir{"reswin"};
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  sample::Messages messages{oxfw::Data::Job};
  Data model;

  void SetUp() override {
    testfamily::Register();
    const std::string path = dir.file("JOB.SV1");
    sv1build::build(sample::job()).save(path);
    ASSERT_TRUE(Data::LoadJobResults(path));
    oxfw::GetGfxInterface().MakePositionValid();  // pipe 0 at A10: branch 1, first piece, its start
  }
  void TearDown() override { testfamily::Unregister(); }
  static oxfw::ModelFormWindow& WindowOf(oxfw::CResSet& s) {
    return dynamic_cast<oxfw::ModelFormWindow&>(*s.form()->Window());
  }
};

struct PlainParams : oxfw::CResParams {
  bool Configure() override { return false; }
  void GetDefaultColumns(std::vector<int>& c) override { c.insert(c.end(), {1, 3}); }
};

TEST(ResultParams, FlagsAndTheirBounds) {
  PlainParams p;
  for (int n : {0, 1, 49}) EXPECT_FALSE(p.IsColumnSelected(n));
  for (int n : {0, 499}) EXPECT_TRUE(p.IsCaseSelected(n));
  EXPECT_FALSE(p.IsColumnSelected(50));
  EXPECT_FALSE(p.IsCaseSelected(500));
  EXPECT_FALSE(p.IsCaseSelected(-1));
  p.SetColumnSelected(50, true);
  p.SetCaseSelected(500, false);
  EXPECT_FALSE(p.IsColumnSelected(50));
  p.SetColumnSelected(2, true);
  p.SetDefaultColumns();
  EXPECT_TRUE(p.IsColumnSelected(1));
  EXPECT_TRUE(p.IsColumnSelected(2));  // not a default: kept
  EXPECT_TRUE(p.IsColumnSelected(3));
}

TEST(ResultParams, SavedAsTheClearedFlagsOnly) {
  talvtest::TempDir dir{"resparams"};
  CConfigFile f(dir.file("JOB.OXS"));
  PlainParams all;
  for (int n = 0; n < 50; ++n) all.SetColumnSelected(n, true);
  all.Save(f, "B313");
  EXPECT_TRUE(f.group_names().empty());
  PlainParams p;
  p.SetColumnSelected(1, true);
  p.SetCaseSelected(7, false);
  p.Save(f, "B313");
  EXPECT_EQ(f.GetString("B313", "Col0"), "N");
  EXPECT_EQ(f.GetString("B313", "Col1"), CConfigFile::kNoEntry);
  EXPECT_EQ(f.GetString("B313", "Row7"), "N");
  EXPECT_EQ(f.GetString("B313", "Row0"), CConfigFile::kNoEntry);
  // Loading replaces the defaults by the saved selection; "Y", a number or nothing reads as set.
  f.SetString("B313", "Col0", "Y");
  f.SetInt("B313", "Col2", 0);
  PlainParams q;
  q.SetColumnSelected(3, true);
  q.Load(f, "B313");
  EXPECT_TRUE(q.IsColumnSelected(0));
  EXPECT_TRUE(q.IsColumnSelected(2));
  EXPECT_FALSE(q.IsColumnSelected(3));
  EXPECT_TRUE(q.IsColumnSelected(1));   // not written: set
  EXPECT_FALSE(q.IsColumnSelected(49));
  EXPECT_FALSE(q.IsCaseSelected(7));
  EXPECT_TRUE(q.IsCaseSelected(8));
  // No group: every flag stays.
  PlainParams r;
  r.SetCaseSelected(4, false);
  r.Load(f, "Anchor");
  EXPECT_FALSE(r.IsCaseSelected(4));
  EXPECT_FALSE(r.IsColumnSelected(0));
}

TEST_F(ResultWindows, TheWindowShowsTheCurrentPipeEnd) {
  testfamily::Set set("PipePoint");
  set.ShowForm();
  ASSERT_NE(set.form(), nullptr);
  oxfw::ModelFormWindow& w = WindowOf(set);
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(w.title(), "Test Results");
  const uilib::GridModel& g = w.Grid();
  ASSERT_EQ(g.GetColumnCount(), 6);  // dx dy dz Fx Fy Fz
  ASSERT_EQ(g.GetRowCount(), 2);     // SUS, HOT
  EXPECT_EQ(g.GetColumnHeading(0), "dx\n(mm)");
  EXPECT_EQ(g.GetColumnHeading(3), "Fx\n(N)");
  EXPECT_EQ(g.RowHeading(0), "SUS");
  EXPECT_EQ(g.RowHeading(1), "HOT");
  EXPECT_EQ(g.GetHeadingHeight(), 34);  // corner "\nLoadcase": 16 x 2 + 2
  // A10 in case SUS: deflections (1, 2, 3), forces (1, 2, 3); HOT: forces (10, 20, 30).
  EXPECT_EQ(g.GetCellText(0, 0), "1.000");
  EXPECT_EQ(g.GetCellText(3, 0), "1");
  EXPECT_EQ(g.GetCellTextColour(3, 0), uilib::Rgb(0, 0, 0));
  EXPECT_EQ(g.GetCellText(3, 1), "10");  // above the limit 5: white on magenta
  EXPECT_EQ(g.GetCellTextColour(3, 1), uilib::Rgb(255, 255, 255));
  EXPECT_EQ(g.GetCellBackColour(3, 1), oxfw::kHighlightBack);
  EXPECT_EQ(g.GetCellText(4, 1), "20");
  // Copy: the heading line (lines of a heading joined by a blank), then the rows, tab-separated.
  set.form()->OnCommand(oxfw::kCmdCopy);
  EXPECT_EQ(w.clipboard(),
            " Loadcase\tdx (mm)\tdy (mm)\tdz (mm)\tFx (N)\tFy (N)\tFz (N)\r\n"
            "SUS\t1.000\t2.000\t3.000\t1\t2\t3\r\n"
            "HOT\t0.000\t0.000\t0.000\t10\t20\t30");
  // The other end of the pipe: its second end (deflections 4, 5, 6).
  ASSERT_TRUE(oxfw::GetGfxInterface().SetCurrent(0, 2));
  set.RefreshForm();
  EXPECT_EQ(w.Grid().GetCellText(0, 0), "4.000");
  EXPECT_EQ(w.Grid().GetCellTextColour(3, 1), uilib::Rgb(0, 0, 0));  // cleared to the normal colours
}

// A family whose values the test gives, to see one cell written.
struct ValueForm : testfamily::Form {
  using Form::Form;
  double value = 0;
  int header = 75;
  std::string corner = "\nLoadcase";
  int GetRowHeaderWidth() override { return header; }
  std::string GetCornerText() override { return corner; }
  void FillGrid() override { SetCellValue(0, 0, 6, value); }
};
struct ValueSet : testfamily::Set {
  ValueSet() : Set("PipePoint") {}
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<ValueForm>(this); }
};

// The statics window of a time-history run: the two extreme cases after the loadcases, named by
// quantity with the time column, else "TH Ext1" and "TH Ext2".
struct TimeForm : testfamily::Form {
  using Form::Form;
  bool time = true;
  bool HasTimeColumn() override { return time; }
};

// A number wider than its column's default width: the column widens to show it whole (never the
// last digits alone), the other columns keep their width, and the window follows the grid.
TEST_F(ResultWindows, AColumnWidensToANumberTooWideForIt) {
  sv1build::Job j = sample::job();
  j.branches[0].pieces[0].disp[0][0] = 843008.0f;  // dx of SUS at either end of the first pipe
  j.branches[0].pieces[0].disp[0][6] = 843008.0f;
  const std::string path = dir.file("WIDE.SV1");
  sv1build::build(j).save(path);
  ASSERT_TRUE(Data::LoadJobResults(path));
  const results::ResultPipe& pipe = oxfw::Data::Job.GetResultModel().pipes.at(0);
  ASSERT_TRUE(oxfw::GetGfxInterface().SetCurrent(0, pipe.point1));
  testfamily::Set set("PipePoint");
  set.ShowForm();
  ASSERT_NE(set.form(), nullptr);
  oxfw::ModelFormWindow& w = WindowOf(set);
  const uilib::GridModel& g = w.Grid();
  ASSERT_EQ(g.GetCellText(0, 0), "843008.000");
  EXPECT_GE(g.GetColumnWidth(0), w.TextWidth("843008.000") + 2);
  EXPECT_EQ(g.GetColumnWidth(1), 66);
  EXPECT_EQ(w.GetRect().right - w.GetRect().left, g.TotalWidth() + 8);
}

TEST_F(ResultWindows, TheStaticsRowsOfATimeHistoryRun) {
  dywrite::HistoryPipe p;
  p.id = 1;
  dywrite::Dy2History({{p}}).write(dir.file("JOB.DY2"));
  ASSERT_TRUE(Data::LoadJobResults(dir.file("JOB.SV1")));
  Data::LoadDynamicResults();
  ASSERT_EQ(Data::DynamicResults.type, 3);
  testfamily::Set set("PipePoint");
  TimeForm form(&set);
  std::vector<std::string> rows;
  form.GetRowNames(rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"SUS", "HOT", "TH MxMomt", "TH MxDefl"}));
  EXPECT_EQ(form.GetRowCount(), 4);
  EXPECT_EQ(form.GetColumnCount(), 13);
  std::vector<std::string> headings;
  form.GetColumnHeadings(headings);
  EXPECT_EQ(headings.back(), "Time\nOccurred");
  std::vector<int> decimals;
  form.GetColumnDecimals(decimals);
  EXPECT_EQ(decimals, (std::vector<int>{3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 3}));
  form.time = false;
  form.GetRowNames(rows);
  EXPECT_EQ(rows, (std::vector<std::string>{"SUS", "HOT", "TH Ext1", "TH Ext2"}));
  EXPECT_EQ(form.GetColumnCount(), 12);
}

TEST_F(ResultWindows, UndefinedValuesAndTheLimit) {
  ValueSet set;
  set.ShowForm();
  auto& form = dynamic_cast<ValueForm&>(*set.form());
  const struct {
    double value;
    const char* text;
    bool red;
  } cases[] = {{1.998e27, "*", true},
               {1.9981e27, "", false},
               {static_cast<double>(2e27f), "", false},  // the stored mark, widened
               {5.0, "5", false},                       // equal to the limit
               {5.4, "5", true},                        // above it
               {-3.6, "-4", false}};
  for (const auto& c : cases) {
    form.value = c.value;
    form.Refresh();
    const std::string text = form.Grid().GetCellText(0, 0);
    if (std::string(c.text) == "*") {
      EXPECT_EQ(text.size(), 28u) << text;  // shown, whole, without a point
    } else {
      EXPECT_EQ(text, c.text) << c.value;
    }
    EXPECT_EQ(form.Grid().GetCellBackColour(0, 0) == oxfw::kHighlightBack, c.red) << c.value;
  }
  EXPECT_EQ(oxfw::CResForm::HeaderHeight("\n\n"), 50);
  // No row-heading width: no row headings and no corner text.
  form.header = 0;
  form.BuildGrid();
  EXPECT_EQ(form.Grid().GetRowHeadingWidth(), 0);
  EXPECT_EQ(form.Grid().GetGridText(false).substr(0, 8), "dx (mm)\t");
  // No column shown: no columns.
  for (int c = 0; c < 12; ++c) set.params()->SetColumnSelected(c, false);
  form.BuildGrid();
  EXPECT_EQ(form.Grid().GetColumnCount(), 0);
}

// A family that reads a branch the job does not have, for every cell.
struct OutOfRangeForm : testfamily::Form {
  using Form::Form;
  void FillGrid() override {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 6; ++c) {
        double f[6];
        oxfw::Data::Job.GetForces(99, 0, true, r, f);
        SetCellValue(r, c, c, f[0]);
      }
  }
};
struct OutOfRangeSet : testfamily::Set {
  OutOfRangeSet() : Set("PipePoint") {}
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<OutOfRangeForm>(this); }
};

TEST_F(ResultWindows, OneMessageForARefresh) {
  OutOfRangeSet set;
  messages.shown.clear();
  set.ShowForm();  // the window's opening refresh
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "out_of_range in GetForces");
  set.RefreshForm();
  EXPECT_EQ(messages.shown.size(), 2u);
  // The sink is the test's again.
  oxfw::Data::Job.ReportOutOfRange("X");
  EXPECT_EQ(messages.shown.size(), 3u);
}

TEST_F(ResultWindows, ConfigureExitAndTheStateOfTheSettingsFile) {
  testfamily::Set set("B313");
  CConfigFile f(dir.file("JOB.OXS"));
  set.SaveState(f);  // never shown: nothing
  EXPECT_TRUE(f.group_names().empty());
  set.ShowForm();
  // Configure: the parameters' dialog, then a new layout.
  set.params()->SetColumnSelected(0, false);
  set.form()->OnCommand(oxfw::kCmdConfigure);
  EXPECT_EQ(testfamily::S().configured, 1);
  EXPECT_EQ(set.form()->Grid().GetColumnCount(), 5);
  set.MoveForm({10, 20, 330, 260});
  set.SaveState(f);
  EXPECT_EQ(f.GetInt("B313", "Left"), 10);
  EXPECT_EQ(f.GetInt("B313", "Bottom"), 260);
  EXPECT_EQ(f.GetString("B313", "Col0"), "N");
  // Exit: the form goes, the selection stays.
  set.form()->OnCommand(oxfw::kCmdExit);
  EXPECT_EQ(set.form(), nullptr);
  ASSERT_NE(set.params(), nullptr);
  EXPECT_FALSE(set.params()->IsColumnSelected(0));
  // Read back into a new result type: the window at its place with the saved flags.
  testfamily::Set again("B313");
  again.LoadState(f);
  ASSERT_NE(again.form(), nullptr);
  EXPECT_EQ(again.GetFormRect(), (FormRect{10, 20, 330, 260}));
  EXPECT_FALSE(again.params()->IsColumnSelected(0));
  EXPECT_TRUE(again.params()->IsColumnSelected(1));
  EXPECT_FALSE(again.params()->IsColumnSelected(11));  // not a default: saved off
  // A closed form stores no position; read back, its window opens and goes again.
  CConfigFile closed(dir.file("CLOSED.OXS"));
  set.SaveState(closed);
  EXPECT_EQ(closed.GetInt("B313", "Left"), CConfigFile::kMissingInt);
  testfamily::Set third("B313");
  third.LoadState(closed);
  EXPECT_EQ(third.form(), nullptr);
  EXPECT_FALSE(third.params()->IsColumnSelected(0));
}

TEST_F(ResultWindows, TheManagerOpensWhatIsRegisteredAndAvailable) {
  oxfw::CResManager m;
  EXPECT_EQ(m.resultSets().size(), 3u);
  EXPECT_FALSE(m.AnyFormOpen());
  m.OpenResultSet(0);
  ASSERT_NE(m.resultSet(0)->form(), nullptr);
  // One statics window at a time.
  m.OpenResultSet(1);
  EXPECT_EQ(m.resultSet(0)->form(), nullptr);
  EXPECT_NE(m.resultSet(1)->form(), nullptr);
  // Reopening the same one gives a fresh window at the default place.
  m.resultSet(1)->MoveForm({0, 0, 50, 50});
  m.OpenResultSet(1);
  EXPECT_EQ(m.resultSet(1)->GetFormRect().left, 100);
  m.OpenResultSet(2);  // no family: nothing, and the anchor window is closed
  EXPECT_FALSE(m.AnyFormOpen());
  testfamily::S().available = false;
  m.OpenStressResults();
  EXPECT_EQ(m.resultSet(3)->form(), nullptr);
  testfamily::S().available = true;
  m.OpenStressResults();
  EXPECT_NE(m.resultSet(3)->form(), nullptr);
  EXPECT_TRUE(m.AnyFormOpen());
  // The settings of the available types, read back by a new manager.
  CConfigFile f(dir.file("JOB.OXS"));
  m.SaveStates(f);
  EXPECT_EQ(f.group_names(), (std::vector<std::string>{"PipePoint", "Anchor", "B313"}));
  m.DestroyAllForms();
  EXPECT_FALSE(m.AnyFormOpen());
  oxfw::CResManager again;
  again.LoadStates(f);
  EXPECT_EQ(again.resultSet(0)->form(), nullptr);
  EXPECT_EQ(again.resultSet(1)->form(), nullptr);  // closed when saved
  EXPECT_NE(again.resultSet(3)->form(), nullptr);
  // A type without a group in the file stays untouched: no parameters, no window.
  CConfigFile empty(dir.file("EMPTY.OXS"));
  oxfw::CResManager third;
  third.LoadStates(empty);
  EXPECT_EQ(third.resultSet(0)->params(), nullptr);
  EXPECT_FALSE(third.AnyFormOpen());
  m.ShowHighTable();  // no selector installed: nothing
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ResultWindows, TilingInRowsAndColumns) {
  oxfw::CResManager m;
  int edge = 0;
  m.TileFormsInRows({0, 0, 1000, 800}, edge);
  EXPECT_EQ(edge, 800);
  m.TileFormsInColumns({0, 0, 1000, 800}, edge);
  EXPECT_EQ(edge, 1000);
  // Three windows of equal height, 300, 300 and 500 wide in type order.
  m.OpenResultSet(0);
  m.OpenStressResults();
  m.resultSet(0)->MoveForm({0, 0, 300, 200});
  m.resultSet(3)->MoveForm({0, 0, 300, 200});
  // A third window: the anchor type cannot share the screen with pipe/point, so use the high table.
  oxfw::CHighManager& h = *m.highManager();
  h.SetActive(0);
  ASSERT_NE(h.form(), nullptr);
  h.form()->Window()->Move({0, 0, 500, 200});
  m.TileFormsInRows({0, 0, 1000, 800}, edge);
  EXPECT_EQ(m.resultSet(0)->GetFormRect(), (FormRect{0, 600, 300, 800}));
  EXPECT_EQ(m.resultSet(3)->GetFormRect(), (FormRect{300, 600, 600, 800}));
  EXPECT_EQ(h.form()->GetWindowRect(), (FormRect{0, 400, 500, 600}));
  EXPECT_EQ(edge, 400);
  // Columns, widest first from the right: 500, then 300 and 300 below it.
  m.TileFormsInColumns({0, 0, 1000, 500}, edge);
  EXPECT_EQ(h.form()->GetWindowRect(), (FormRect{500, 0, 1000, 200}));
  EXPECT_EQ(m.resultSet(0)->GetFormRect(), (FormRect{700, 200, 1000, 400}));
  EXPECT_EQ(m.resultSet(3)->GetFormRect(), (FormRect{200, 0, 500, 200}));
  EXPECT_EQ(edge, 200);
}

}  // namespace
