#include "dyn_fixture.hpp"
#include "dyndlgs/batch_loader.hpp"
#include "dyndlgs/time_history_dialogs.hpp"
#include "talvtest/temp_dir.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;
using M = CTimeHistoryManagementDlg;

namespace {

class TimeHistory : public DynTest {
 protected:
  void SetUp() override {
    DynTest::SetUp();
    SetType(3);
    Branch(2, "A1", "A2");
    Branch(1, "", "A3", -1, 0.0, 500.0);
  }
  static void Row(CDynGridDlg& dlg, int row, int column, const std::string& text) {
    dlg.Grid().SetCellText(column, row, text, false);
    emit dlg.Grid().cellChanged(CDynGridDlg::kGrid, column, row);
  }
  bool Load(const std::string& folder, bool csv, std::vector<LoadedFunction>& out, std::vector<std::string>& report) {
    return LoadFunctionFiles(folder, csv, [this](const std::string& n) { return Doc().FindLabel(n) != -1; }, out, report);
  }
  talvtest::TempDir dir{"thload"};
};

}  // namespace

TEST_F(TimeHistory, DirectionsAndCosinesFollowEachOther) {
  CTimeHistoryLoadDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 1000);
  Row(dlg, 0, 4, "-Y");
  EXPECT_EQ(dlg.Grid().GetCellText(5, 0), "0");
  EXPECT_EQ(dlg.Grid().GetCellText(6, 0), "-1");
  EXPECT_EQ(dlg.Grid().GetCellText(7, 0), "0");
  Row(dlg, 1, 5, "0");
  Row(dlg, 1, 6, "0");
  Row(dlg, 1, 7, "2");
  EXPECT_EQ(dlg.Grid().GetCellText(4, 1), "Z");
  Row(dlg, 1, 6, "1");
  EXPECT_EQ(dlg.Grid().GetCellText(4, 1), "");
}

TEST_F(TimeHistory, OkStoresEveryNonEmptyRowAsTyped) {
  AddPointwise(4, "Trig 2");  // a description equal to a trigonometric name
  CTrig t;
  t.number = 2;
  Doc().Trigs().Add(t);
  TTimeHistDef d;
  d.label = "A2";
  d.function = 4;
  d.pointwise = 1;
  d.time_shift = 0.0;
  d.direction = "X";
  Doc().TimeHistoryDefinitions().Add(d);
  CTimeHistoryLoadDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Grid().GetCellText(0, 0), "A2");
  EXPECT_EQ(dlg.Grid().GetCellText(1, 0), "Trig 2");
  EXPECT_EQ(dlg.Grid().GetCellText(2, 0), "");  // a time shift of 0 shows blank
  EXPECT_EQ(dlg.LabelNames(), (std::vector<std::string>{"A1", "A2", "A3"}));
  dlg.Grid().SetCellText(0, 2, " A3 ", false);  // a row holding a label only
  ASSERT_TRUE(PressOk(dlg));
  auto& defs = Doc().TimeHistoryDefinitions();
  ASSERT_EQ(defs.CountInUse(), 2);
  EXPECT_EQ(defs.Slot(0).pointwise, 0);  // the first match is the trigonometric function
  EXPECT_EQ(defs.Slot(0).function, 2);
  EXPECT_FALSE(IsGiven(defs.Slot(0).time_shift));
  EXPECT_EQ(defs.Slot(1).label.str(), "A3");
  EXPECT_EQ(defs.Slot(1).function, -1);
  EXPECT_TRUE(defs.Slot(1).direction.empty());
  EXPECT_FALSE(IsGiven(defs.Slot(1).cosines[0]));
  EXPECT_EQ(GetLastUndoText(), "modify Time History load definitions");
}

TEST_F(TimeHistory, AJobWithMoreDefinitionsThanRowsKeepsThemAll) {
  for (int i = 0; i < 1005; ++i) AddDefinition("A1", -1, 0);
  CTimeHistoryLoadDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(PressOk(dlg));
  EXPECT_EQ(Doc().TimeHistoryDefinitions().CountInUse(), 1005);
}

TEST_F(TimeHistory, TheLoaderReportsWhatIsWrongAndStopsThere) {
  std::vector<LoadedFunction> out;
  struct Case {
    std::string csv;
    std::vector<std::string> report;
  };
  for (const Case& c : {Case{"Time,A1,B2\nF,F\n", {"These items from the first line are not branch end labels:", "     B2"}},
                        Case{"Time\n", {"No end labels found on the first line"}},
                        Case{"Time,A1,A2\nType,F,M\n0,1\n", {"Incorrect number of items on line 3"}},
                        Case{"Time,A1\n", {"Incorrect number of items on line 2"}}}) {
    dir.write("FUNCTIONS.CSV", c.csv);
    std::vector<std::string> report;
    EXPECT_FALSE(Load(dir.path(), true, out, report)) << c.csv;
    EXPECT_EQ(report, c.report) << c.csv;
  }
  std::vector<std::string> report;
  EXPECT_FALSE(Load("Undefined", true, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"Source folder is undefined."}));
  report.clear();
  talvtest::TempDir empty("thempty");
  EXPECT_FALSE(Load(empty.path(), true, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"Functions definition file " + empty.file("FUNCTIONS.CSV") + " not found."}));
  report.clear();
  EXPECT_FALSE(Load(empty.path(), false, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"No end label function files (*.TXT) found"}));
  for (const char* n : {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7"}) empty.write(std::string(n) + ".txt", "F\n0,1\n");
  report.clear();
  EXPECT_FALSE(Load(empty.path(), false, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"These .TXT files do not match branch end labels:", "     Q1,Q2,Q3,Q4,Q5"}));
}

TEST_F(TimeHistory, TheCsvFormGivesOneFunctionPerColumn) {
  std::vector<LoadedFunction> out;
  std::vector<std::string> report;
  dir.write("FUNCTIONS.CSV", "Time,A1,A2\nType,F,m\n0,1,2\nx,5,5\n0.5,,4\n");
  ASSERT_TRUE(Load(dir.path(), true, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"2 forcing functions found.", "OK to proceed\n"}));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0].moment);
  EXPECT_TRUE(out[1].moment);
  EXPECT_EQ(out[0].points, (std::vector<std::pair<double, double>>{{0, 1}}));
  EXPECT_EQ(out[1].points, (std::vector<std::pair<double, double>>{{0, 2}, {0.5, 4}}));
  dir.write("FUNCTIONS.CSV", "Time,A1,A2\nType,F,m\n0,1,2\nx,5,5\n0.5,,4");  // without the last line break
  std::vector<LoadedFunction> again;
  report.clear();
  ASSERT_TRUE(Load(dir.path(), true, again, report));
  EXPECT_EQ(again[1].points, out[1].points);
}

TEST_F(TimeHistory, LabelFilesAreMatchedInAnyCase) {
  dir.write("A1.TXT", "M\n0,10\n1,20\nbad,3\n");
  dir.write("A3.txt", "F\n0,5\n");
  std::vector<LoadedFunction> out;
  std::vector<std::string> report;
  ASSERT_TRUE(Load(dir.path(), false, out, report));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].label, "A1");
  EXPECT_TRUE(out[0].moment);
  EXPECT_EQ(out[0].points.size(), 2u);
  dir.write("A2.txt", "F\n0,5,6\n");
  report.clear();
  EXPECT_FALSE(Load(dir.path(), false, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"Incorrect number of items on line 2"}));
  dir.write("A2.txt", "F\nx,y\n");
  report.clear();
  EXPECT_FALSE(Load(dir.path(), false, out, report));
  EXPECT_EQ(report, (std::vector<std::string>{"No time/load points found for label A2"}));
}

TEST_F(TimeHistory, DeletingExistingFunctionsGivesTheDefinitionsNewOnes) {
  for (int n : {1, 2, 3}) AddPointwise(n, "old" + std::to_string(n));
  AddDefinition("A1", 3, 1);
  AddDefinition("A2", 1, 1);
  dir.write("FUNCTIONS.CSV", "Time,A1,A2\nType,F,F\n0,1,2\n1,3,4\n");
  M dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SetText(M::kFolder, dir.path());
  dt::Click(dlg, M::kDeleteFunctions);
  dt::Click(dlg, M::kLoad);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].caption, "Batch Load of Forcing Functions");
  EXPECT_EQ(Shown()[0], "2 forcing functions found.\nOK to proceed\n\nLoad completed successfully\n"
                        "Please review pointwise forcing functions and load definitions.\n");
  EXPECT_EQ(PointwiseNumbersInUse(Doc()), (std::vector<int>{1, 2}));
  auto& defs = Doc().TimeHistoryDefinitions();
  EXPECT_EQ(defs.Slot(0).function, 1);
  EXPECT_EQ(defs.Slot(1).function, 2);
  TForcingFunction f;
  ASSERT_TRUE(Doc().GetForcingFunction(Doc().FindForcingFunction(2), f));
  EXPECT_EQ(f.description.str(), "A2 load");
  EXPECT_EQ(f.points, (std::vector<std::pair<double, double>>{{2, 0}, {4, 1}}));  // value, time
  EXPECT_EQ(GetLastUndoText(), "load time history definitions");
}

TEST_F(TimeHistory, KeptFunctionsTakeTheLoadedDataUnderTheirNumbers) {
  AddPointwise(2, "old");
  AddDefinition("A1", 2, 1);
  AddDefinition("A2", 9, 1);    // names no pointwise function: a new number, not a lost load
  AddDefinition("A3", 4, 0);    // a trigonometric definition for a label not in the files
  dir.write("FUNCTIONS.CSV", "Time,A1,A2\nType,F,F\n0,1,2\n");
  std::vector<LoadedFunction> loaded;
  std::vector<std::string> report;
  ASSERT_TRUE(Load(dir.path(), true, loaded, report));
  TTimeHistoryImport settings;
  settings.delete_functions = 0;
  ApplyBatchLoad(Doc(), loaded, settings);
  auto& defs = Doc().TimeHistoryDefinitions();
  EXPECT_EQ(defs.Slot(0).function, 2);
  TForcingFunction f;
  ASSERT_TRUE(Doc().GetForcingFunction(Doc().FindForcingFunction(2), f));
  EXPECT_EQ(f.description.str(), "A1 load");
  EXPECT_EQ(defs.Slot(1).function, 1);  // the smallest free number
  ASSERT_NE(Doc().FindForcingFunction(1), -1);
  EXPECT_EQ(defs.Slot(2).function, 4);
  EXPECT_EQ(defs.Slot(2).pointwise, 0);
  EXPECT_EQ(defs.CountInUse(), 3);
}

TEST_F(TimeHistory, LabelsWithoutDefinitionsGetOneOnlyWhenAsked) {
  dir.write("FUNCTIONS.CSV", "Time,A1\nType,F\n0,1\n");
  for (int add : {0, 1}) {
    Doc().ClearTimeHistoryDefinitions();
    std::vector<LoadedFunction> loaded;
    std::vector<std::string> report;
    ASSERT_TRUE(Load(dir.path(), true, loaded, report));
    TTimeHistoryImport settings;
    settings.add_definitions = add;
    ApplyBatchLoad(Doc(), loaded, settings);
    EXPECT_EQ(Doc().TimeHistoryDefinitions().CountInUse(), add);
  }
  const TTimeHistDef& d = Doc().TimeHistoryDefinitions().Slot(0);
  EXPECT_EQ(d.label.str(), "A1");
  EXPECT_EQ(d.pointwise, 1);
  EXPECT_FALSE(IsGiven(d.time_shift));
  EXPECT_TRUE(d.direction.empty());
  EXPECT_EQ(PointwiseNumbersInUse(Doc()).size(), 2u);  // the loaded functions are kept either way
}

TEST_F(TimeHistory, TestChangesNothingAndCloseStoresTheSettings) {
  dir.write("FUNCTIONS.CSV", "Time,A1,B2\nF,F\n");
  M dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(M::kFolder), "Undefined");
  EXPECT_TRUE(dlg.IsChecked(M::kSingleCsv));
  env.ui.QueueFile(dir.path());
  dt::Click(dlg, M::kBrowse);
  EXPECT_EQ(dlg.GetText(M::kFolder), dir.path());
  dt::Click(dlg, M::kTest);
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[1].caption, "Test before Load");
  EXPECT_EQ(env.ui.shown()[1].text, "These items from the first line are not branch end labels:\n     B2\n");
  EXPECT_EQ(GetUndoCount(), 0);
  dt::Click(dlg, M::kLabelFiles);
  dt::Click(dlg, M::kDeleteDefinitions);
  dt::Click(dlg, uilib::kIdCancel);
  const TTimeHistoryImport& s = Doc().GetTimeHistoryImport();
  EXPECT_EQ(s.folder, dir.path());
  EXPECT_EQ(s.single_file, 0);
  EXPECT_EQ(s.delete_definitions, 1);
  M cancelled(nullptr);
  dt::ShowDialog(cancelled);
  dt::Click(cancelled, M::kBrowse);  // the chooser cancelled: an empty folder
  EXPECT_EQ(cancelled.GetText(M::kFolder), "");
}
