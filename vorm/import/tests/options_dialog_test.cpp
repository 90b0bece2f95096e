// The Import Options dialog, scripted, and the import command's pieces around it.
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include "editops/editops.hpp"
#include "import_fixture.hpp"
#include "plat/settings.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/loadcase_layouts.hpp"
#include "vormimport/import_command.hpp"
#include "vormimport/import_options_dialog.hpp"
#include "vormviews/defaulting_grid.hpp"

using namespace vormdoc;
using vormimport::CImportOptionsDlg;
namespace dt = uilib::dlgtest;

namespace {

class ImportOptionsDialog : public importtest::ImportTest {
 protected:
  void SetUp() override { editops::SetCurrentDocument(&doc); }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }
  std::vector<std::string> Warnings(const CImportOptionsDlg& dlg) const {
    std::vector<std::string> out;
    QListWidget* list = dlg.List(CImportOptionsDlg::kWarnings);
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  std::optional<std::string> Stored(const char* name) {
    return env.settings().Get(plat::SplitKeyPath(plat::ProgramRegistryKey() + "VORM\\Import"), name);
  }
  void AddLoadcase(const char* name, int type, int mode) { doc.AddLoadcase(CLoadcase(name, type, 0, mode)); }
};

}  // namespace

TEST_F(ImportOptionsDialog, WithoutADefaultBendOneWarningAndTheFirstUseSettings) {
  CImportOptionsDlg dlg(nullptr, "ERROR");
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Import Options");
  EXPECT_EQ(dlg.TemplateId(), 302);
  EXPECT_EQ(Warnings(dlg), (std::vector<std::string>{"Default bend radius not set."}));
  // First use: both boxes show what the import applies when nothing is stored.
  EXPECT_TRUE(dlg.IsChecked(CImportOptionsDlg::kNozzles));
  EXPECT_TRUE(dlg.IsChecked(CImportOptionsDlg::kTees));
  EXPECT_EQ(dlg.Control(uilib::kIdCancel), nullptr);
}

TEST_F(ImportOptionsDialog, ADefaultBendGivesThreeLines) {
  CImportOptionsDlg dlg(nullptr, "1.5D");
  dt::ShowDialog(dlg);
  EXPECT_EQ(Warnings(dlg), (std::vector<std::string>{"Default bend radius set to 1.5D.",
                                                    "This applies to all changes of direction",
                                                    "for which the radius is not explicitly specified."}));
}

TEST_F(ImportOptionsDialog, TheGridShowsTheLoadcasesAndOkStoresThem) {
  AddLoadcase("SUS", 8, 2);  // no type yet: shown as Operational
  AddLoadcase("EXP", 4, 9);  // a modulus choice the names lack: an empty cell
  plat::CReg("VORM\\Import").SetInt("TeeAssign", 1);
  CImportOptionsDlg dlg(nullptr, "zero");
  dt::ShowDialog(dlg);
  vormviews::DefaultingGrid* grid = dlg.Grid();
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetColumnHeading(0), "Type");
  EXPECT_EQ(grid->GetColumnHeading(1), "Modulus");
  const std::string all = grid->GetRangeText(false, -1, -1, -1, -1);
  EXPECT_EQ(all.substr(0, all.find('\r')), "  Loadcase\tType\tModulus");  // the corner names the rows
  EXPECT_EQ(grid->GetCellText(0, 0), "Operational");
  EXPECT_EQ(grid->GetCellText(1, 0), "User-defined");
  EXPECT_EQ(grid->GetCellText(0, 1), "Thermal");
  EXPECT_EQ(grid->GetCellText(1, 1), "");
  EXPECT_TRUE(dlg.IsChecked(CImportOptionsDlg::kTees));
  EXPECT_EQ(dlg.GridChoices(1), (std::vector<std::string>{"Ambient", "At temperature", "User-defined"}));
  EXPECT_TRUE(dlg.GridChoices(2).empty());

  grid->SetCellText(0, 0, "Sustained", false);
  grid->SetCellText(1, 1, "At temperature", false);
  dt::Click(dlg, CImportOptionsDlg::kNozzles);
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Stored("Nozzles"), "0");
  EXPECT_EQ(Stored("TeeAssign"), "1");
  CLoadcase sus, exp;
  ASSERT_TRUE(doc.GetLoadcase(0, sus) && doc.GetLoadcase(1, exp));
  EXPECT_EQ(sus.type, 1);
  EXPECT_EQ(sus.modulus_mode, 2);
  EXPECT_EQ(exp.type, 4);
  EXPECT_EQ(exp.modulus_mode, 1);
}

TEST_F(ImportOptionsDialog, TheTypeChoicesFollowTheDesignCode) {
  TAnalysisParams a = doc.GetAnalysisParams();
  a.design_code = 2;
  a.code_year = FindEditionSlot(2, 2018);
  doc.SetAnalysisParams(a);
  CImportOptionsDlg dlg(nullptr, "ERROR");
  dt::ShowDialog(dlg);
  const int year = 2018;
  std::vector<std::string> expected;
  const char* names[] = {"Sustained", "Non-intensified deadweight", "Occasional", "Thermal",
                         "Hot Stress", "Operational", "Hydro-test"};
  for (int t = 1; t <= 7; ++t)
    if (IsLoadcaseTypeAllowed(t, 2, year, false)) expected.push_back(names[t - 1]);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(dlg.GridChoices(0), expected);
}

TEST_F(ImportOptionsDialog, TheCommandRunsTheDialogAndMakesNozzlesAndTeesAsItWasAnswered) {
  // The dialog is answered with OK after clearing "Make end-point anchors into nozzles" and
  // leaving the tees as the box showed them on first use: no nozzles, a T3 tee at J.
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CImportOptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    EXPECT_EQ(Warnings(*dlg).front(), "Default bend radius set to LR.");
    dt::Click(*dlg, CImportOptionsDlg::kNozzles);
    dt::Click(*dlg, uilib::kIdOk);
  });
  const std::string path = Write("job.CNV",
                                 "DEFBEND=LR\nVERTICAL=Z\nLOADCASE=OPE\nLABEL=A,0,0,0\nLABEL=J,1000,0,0\n"
                                 "LABEL=B,2000,0,0\nLABEL=C,1000,0,1000\n"
                                 "STARTLABEL=A\nENDLABEL=J\nENDLABEL=B\nSTARTLABEL=J\nENDLABEL=C\n");
  std::string vertical;
  ASSERT_TRUE(vormimport::RunImport(nullptr, doc, path, false, &vertical));
  EXPECT_TRUE(shown);
  EXPECT_EQ(vertical, "Z");
  EXPECT_EQ(doc.Nozzles().CountInUse(), 0);
  EXPECT_EQ(Stored("TeeAssign"), "1");
  CTee tee;
  ASSERT_TRUE(doc.GetTee(LabelNamed("J").tee, tee));
  EXPECT_EQ(tee.type.str(), "T3");
  CLoadcase lc;
  ASSERT_TRUE(doc.GetLoadcase(0, lc));
  EXPECT_EQ(lc.type, 6);  // Operational, as the dialog showed it
}

TEST_F(ImportOptionsDialog, ClosingTheDialogWithoutOkStillMakesNozzles) {
  QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });
  const std::string path = Write("job.CNV", "LABEL=A,0,0,0\nLABEL=B,1000,0,0\nSTARTLABEL=A\nENDLABEL=B\n");
  ASSERT_TRUE(vormimport::RunImport(nullptr, doc, path, false));
  EXPECT_EQ(doc.Nozzles().CountInUse(), 2);
  EXPECT_FALSE(Stored("Nozzles").has_value());
}

TEST_F(ImportOptionsDialog, AFailedImportShowsItsBoxesAndSkipsTheDialog) {
  const std::string path = Write("job.CNV", "LABEL=A,0,0,0\nPROJ=1,2\n");
  EXPECT_FALSE(vormimport::RunImport(nullptr, doc, path, false));
  EXPECT_EQ(env.Texts(), (std::vector<std::string>{"Projection coordinates missing", "Import command (PROJ=1,2) failed"}));
  EXPECT_NE(doc.FindLabel("A"), -1);
}

TEST_F(ImportOptionsDialog, FileChoiceAndMergeQuestion) {
  env.ui.QueueFile(dir.path() + "/x.INP");
  EXPECT_EQ(vormimport::AskImportFile(nullptr), dir.path() + "/x.INP");
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].file.filter, vormimport::kImportFilter);
  EXPECT_TRUE(env.ui.shown()[0].file.must_exist);
  EXPECT_FALSE(vormimport::AskMergeImport(nullptr, "a.INP", true));
  EXPECT_FALSE(vormimport::AskMergeImport(nullptr, "a.pxf", false));
  EXPECT_EQ(env.ui.shown().size(), 1u);
  env.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(vormimport::AskMergeImport(nullptr, "a.pxf", true));
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[1].text, "Attempt to merge with existing job?");
  EXPECT_EQ(env.ui.shown()[1].caption, "Import File");
}

// 25 loadcases: twenty rows shown with a scroll bar, every row stored back into its own slot.
TEST_F(ImportOptionsDialog, TwentyFiveLoadcasesScrollInTwentyRows) {
  for (int i = 0; i < 25; ++i) AddLoadcase(("L" + std::to_string(i)).c_str(), 1, 0);
  CImportOptionsDlg dlg(nullptr, "ERROR");
  dt::ShowDialog(dlg);
  vormviews::DefaultingGrid* grid = dlg.Grid();
  ASSERT_EQ(grid->GetRowCount(), 25);
  EXPECT_NE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(grid->verticalScrollBar()->maximum(), 0);
  grid->SetCellText(0, 24, "Thermal", false);
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  CLoadcase lc;
  ASSERT_TRUE(doc.GetLoadcase(24, lc));
  EXPECT_EQ(lc.type, 4);
  ASSERT_TRUE(doc.GetLoadcase(23, lc));
  EXPECT_EQ(lc.type, 1);
}
