// The data generation dialog and its options dialog offscreen: runs with scripted answers and
// the stand-in child programs (vorm/datagen/tests/fake_child.cpp), lines, colours and counts,
// Close refused while a child runs, options stored, output files listed and viewed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "editops/editops.hpp"
#include "plat/captured_process.hpp"
#include "model_jobs.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/list_box.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdatagenui/options_dialog.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace {

using namespace vormdatagenui;
namespace fs = std::filesystem;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;

const QColor kBlack(0, 0, 0), kBlue(0, 0, 255), kRed(255, 0, 0), kDarkRed(200, 0, 0);

class DatagenDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin_);
    for (const char* p : {"free", "xdata", "tlrun", "statics", "hanger", "hangercheck"})
      fs::create_symlink(fs::path(TALV_TEST_DIR) / "datagen_fake_child", fs::path(bin_) / p);
    vormtool::BuildStraightJob(doc_, "DLG");
    editops::SetCurrentDocument(&doc_);
  }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }

  std::unique_ptr<TDatagenDlg> Make(bool hangers = false, bool batch = false, int process = 0) {
    auto dlg = std::make_unique<TDatagenDlg>(nullptr, doc_, hangers, batch);
    dlg->Run().SetJobPath(job_);
    dlg->Run().program_folder = bin_;
    dlg->Run().options = vormdatagen::DatagenOptions{};
    dlg->Run().options.process = process;
    dlg->program_starter = [this](const std::vector<std::string>& args, bool wait) {
      started.push_back(args);
      waited.push_back(wait);
      if (on_start) on_start(args);
    };
    dlg->beep = [this] { ++beeps; };
    return dlg;
  }
  void Script(const std::string& program, const std::string& text) {
    std::ofstream(dir_.file("fake_" + program + ".txt")) << text;
  }
  static std::vector<std::string> Texts(const TDatagenDlg& dlg) {
    std::vector<std::string> t;
    for (const auto& l : dlg.Messages()->Lines()) t.push_back(l.text);
    return t;
  }
  static const uilib::SListBoxLine* Line(const TDatagenDlg& dlg, const std::string& text) {
    for (const auto& l : dlg.Messages()->Lines())
      if (l.text == text) return &l;
    return nullptr;
  }
  static std::vector<std::string> Files(TDatagenDlg& dlg) {
    std::vector<std::string> t;
    QListWidget* list = dlg.List(kOutputFilesId);
    for (int i = 0; i < list->count(); ++i) t.push_back(list->item(i)->text().toStdString());
    return t;
  }

  uilib::dlgtest::DialogTestEnv env;
  talvtest::TempDir dir_{"datagen_dialog"};
  std::string bin_ = dir_.file("bin");
  std::string job_ = dir_.file("DLG");
  vormdoc::TDoc doc_ = vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR));
  std::vector<std::vector<std::string>> started;
  std::vector<bool> waited;
  std::function<void(const std::vector<std::string>&)> on_start;
  int beeps = 0;
};

TEST_F(DatagenDialog, OrdinaryRunWithColouredLines) {
  Script("free",
         "out  *** WARNING- odd card\nout         continued\nout         not continued\nout  *** ERROR- bad\n"
         "out         its reason\nout TALV not bold here\nfile BIN\nfile TL1\n");
  Script("tlrun", "out TALV Statics Analysis\nout a WARNING line\nout WARNING and ERROR\nout plain\n"
         "out  NO OF ERROR MESSAGES -    0\nout  NO OF WARNING MESSAGES -    0\nout  NO OF ERROR MESSAGES -    2\n"
         "out  NO OF WARNING MESSAGES -   10\nfile SV1\nfile TL2\n");
  auto dlg = Make();
  ShowDialog(*dlg);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "TALV Analysis");
  EXPECT_EQ(dlg->GetText(kRunId), "&Run analysis");
  EXPECT_FALSE(dlg->Button(kPrintId)->isEnabled());
  EXPECT_TRUE(Files(*dlg).empty());
  env.ui.QueueAnswer(plat::IDYES);
  env.ui.QueueAnswer(plat::IDYES);
  ASSERT_TRUE(Click(*dlg, kRunId));
  EXPECT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(dlg->Button(kPrintId)->isEnabled());
  EXPECT_TRUE(dlg->isVisible());

  // The list shows the model's lines as they stand, progress lines replaced.
  std::vector<std::string> model;
  for (const auto& l : dlg->Run().Messages().Lines()) model.push_back(l.text);
  EXPECT_EQ(Texts(*dlg), model);
  EXPECT_EQ(Line(*dlg, "Branch 1 A to B"), nullptr);
  ASSERT_NE(Line(*dlg, "Analysis complete"), nullptr);
  EXPECT_TRUE(Line(*dlg, "Analysis complete")->bold);
  EXPECT_TRUE(Line(*dlg, "Analysis... ")->heading);
  EXPECT_EQ(Line(*dlg, "WARNING:Initial branch end label is not a nozzle.")->colour, kBlue);

  EXPECT_EQ(Line(*dlg, " *** WARNING- odd card")->colour, kBlue);
  EXPECT_EQ(Line(*dlg, "        continued")->colour, kBlue);
  EXPECT_EQ(Line(*dlg, "        not continued")->colour, kBlack);
  EXPECT_EQ(Line(*dlg, " *** ERROR- bad")->colour, kRed);
  EXPECT_EQ(Line(*dlg, "        its reason")->colour, kRed);
  EXPECT_FALSE(Line(*dlg, "TALV not bold here")->bold);
  EXPECT_TRUE(Line(*dlg, "TALV Statics Analysis")->bold);
  EXPECT_EQ(Line(*dlg, "a WARNING line")->colour, kBlue);
  EXPECT_EQ(Line(*dlg, "WARNING and ERROR")->colour, kRed);
  EXPECT_EQ(Line(*dlg, "plain")->colour, kBlack);
  // The run's closing count of no messages reports no fault; a count above zero does.
  EXPECT_EQ(Line(*dlg, " NO OF ERROR MESSAGES -    0")->colour, kBlack);
  EXPECT_EQ(Line(*dlg, " NO OF WARNING MESSAGES -    0")->colour, kBlack);
  EXPECT_EQ(Line(*dlg, " NO OF ERROR MESSAGES -    2")->colour, kRed);
  EXPECT_EQ(Line(*dlg, " NO OF WARNING MESSAGES -   10")->colour, kBlue);
  // Captured lines count neither as errors nor as warnings.
  EXPECT_EQ(dlg->Run().Messages().Errors(), 0);
  EXPECT_EQ(dlg->Run().Messages().Warnings(), 1);
  EXPECT_EQ(dlg->Progress()->value(), 200);
  EXPECT_EQ(Files(*dlg), (std::vector<std::string>{"Validation output file (.TL1)",
                                                   "Static analysis output file (.TL2)", "OXEL results file (.SV1)"}));
  // Idle: Escape closes with 8.
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->ResultCode(), kCloseId);
}

TEST_F(DatagenDialog, FailedChildGivesItsResultLineAndTheErrorCountRises) {
  Script("free", "out ERROR- no anchor\nexit 3\n");
  auto dlg = Make();
  ShowDialog(*dlg);
  env.ui.QueueAnswer(plat::IDYES);
  ASSERT_TRUE(Click(*dlg, kRunId));
  const auto t = Texts(*dlg);
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[t.size() - 2], "ERROR:Unexpected process failure : returned 3");
  EXPECT_EQ(t.back(), "ERROR:Validation failed.");
  EXPECT_EQ(Line(*dlg, "ERROR:Validation failed.")->colour, kDarkRed);
  EXPECT_TRUE(Line(*dlg, "ERROR:Validation failed.")->bold);
  EXPECT_EQ(dlg->Run().Messages().Errors(), 2);
  // The counts start again at the next Run command; the lines of the first run stay above.
  const auto before = t.size();
  env.ui.QueueAnswer(plat::IDNO);
  ASSERT_TRUE(Click(*dlg, kRunId));
  EXPECT_EQ(dlg->Run().Messages().Errors(), 0);
  EXPECT_GT(Texts(*dlg).size(), before);
  EXPECT_EQ(Texts(*dlg).front(), "Generating data for job " + job_);
}

// Close, Escape, the close box and the posted close request are refused while a Normal-mode
// child runs; the buttons are disabled meanwhile.
TEST_F(DatagenDialog, CloseRefusedWhileAChildRuns) {
  const std::string go = dir_.file("go");
  Script("tlrun", "out started\nwait " + go + "\nfile SV1\n");
  auto dlg = Make(false, true);
  bool checked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (checked || !dlg->CaptureRunning() || !Line(*dlg, "started")) return;
    checked = true;
    EXPECT_FALSE(dlg->Button(kCloseId)->isEnabled());
    EXPECT_FALSE(dlg->Button(kRunId)->isEnabled());
    EXPECT_FALSE(dlg->Button(kOptionsId)->isEnabled());
    EXPECT_FALSE(dlg->Button(kPrintId)->isEnabled());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    dlg->close();
    dlg->SendCommand(kCloseId);
    EXPECT_TRUE(dlg->isVisible());
    std::ofstream(go) << "";
  });
  poll.start(5);
  // Batch mode: the run starts by itself and the dialog closes after "Analysis complete".
  const int result = dlg->DoModal();
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, kCloseId);
  EXPECT_EQ(Texts(*dlg).back(), "Analysis complete");
  int notices = 0;
  for (const auto& t : Texts(*dlg))
    notices += t == "A program is still running: the dialog can be closed when it has ended.";
  EXPECT_EQ(notices, 3);
  EXPECT_TRUE(env.ui.shown().empty());
}

// Simple mode: a close request during the run is kept until the run has ended.
TEST_F(DatagenDialog, SimpleModeClosesAfterTheRun) {
  Script("free", "out validating\nfile BIN\nfile TL1\n");
  auto dlg = Make(false, false, 1);
  ShowDialog(*dlg);
  env.ui.QueueAnswer(plat::IDYES);
  env.ui.QueueAnswer(plat::IDYES);
  bool asked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (asked || !dlg->ChildRunning()) return;
    asked = true;
    dlg->close();
    EXPECT_TRUE(dlg->isVisible());
  });
  poll.start(1);
  ASSERT_TRUE(Click(*dlg, kRunId));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->ResultCode(), kCloseId);
  EXPECT_EQ(Texts(*dlg).back(), "Analysis complete");
}

TEST_F(DatagenDialog, BatchModeWithAFailedValidationStaysOpen) {
  Script("free", "exit 1\n");
  auto dlg = Make(false, true);
  ShowDialog(*dlg);
  for (int i = 0; i < 200 && !Line(*dlg, "ERROR:Validation failed."); ++i) QTest::qWait(5);
  ASSERT_NE(Line(*dlg, "ERROR:Validation failed."), nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(DatagenDialog, OutputFilesViewedAndTheirMarksKept) {
  auto dlg = Make();
  dlg->Run().options.auto_validate = dlg->Run().options.auto_analyse = true;
  ShowDialog(*dlg);
  dlg->OnRun();
  QListWidget* files = dlg->List(kOutputFilesId);
  ASSERT_EQ(files->count(), 3);
  EXPECT_EQ(files->item(1)->checkState(), Qt::Unchecked);
  files->item(1)->setCheckState(Qt::Checked);  // .TL2
  files->item(2)->setCheckState(Qt::Checked);  // .SV1
  started.clear();
  ASSERT_TRUE(Click(*dlg, kViewId));
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], (std::vector<std::string>{bin_ + "/browser", "/TALV", job_ + ".TL2"}));
  EXPECT_EQ(started[1], (std::vector<std::string>{bin_ + "/Oxel", job_}));
  EXPECT_FALSE(waited[0]);
  EXPECT_FALSE(waited[1]);
  // A later dialog (or program run) marks them again after its run.
  auto again = Make();
  again->Run().options.auto_validate = again->Run().options.auto_analyse = true;
  ShowDialog(*again);
  again->OnRun();
  QListWidget* list = again->List(kOutputFilesId);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  // View with nothing marked starts nothing and empties the section.
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
  started.clear();
  ASSERT_TRUE(Click(*again, kViewId));
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(vormdoc::CVormReg("ViewFiles").GetValueCount(), 0);
}

TEST_F(DatagenDialog, PrintHandsTheLinesToTheBrowserAndDeletesTheFile) {
  auto dlg = Make();
  dlg->Run().options.auto_validate = dlg->Run().options.auto_analyse = true;
  ShowDialog(*dlg);
  dlg->OnRun();
  std::string printed;
  on_start = [&](const std::vector<std::string>& args) {
    if (args.size() == 4 && args[3] == "tlprint.tmp") printed = talvtest::read_file(dir_.file("tlprint.tmp"));
  };
  started.clear();
  ASSERT_TRUE(Click(*dlg, kPrintId));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{bin_ + "/browser", "/TALV", "/HIDDEN", "tlprint.tmp"}));
  EXPECT_TRUE(waited[0]);
  std::string want;
  for (const auto& t : Texts(*dlg)) want += t + "\n";
  EXPECT_EQ(printed, want);
  EXPECT_FALSE(fs::exists(dir_.file("tlprint.tmp")));
}

// A link placed where the printed messages go is replaced, not written through: the file it
// names stays as it was, and the browser gets the messages.
TEST_F(DatagenDialog, PrintWritesNoFileThroughALinkPlacedThere) {
  auto dlg = Make();
  ShowDialog(*dlg);
  dlg->OnRun();
  talvtest::write_file(dir_.file("other.txt"), "a file of the engineer's\n");
  fs::create_symlink(dir_.file("other.txt"), dir_.file("tlprint.tmp"));
  std::string printed;
  on_start = [&](const std::vector<std::string>& args) {
    if (args.size() == 4 && args[3] == "tlprint.tmp") printed = talvtest::read_file(dir_.file("tlprint.tmp"));
  };
  started.clear();
  ASSERT_TRUE(Click(*dlg, kPrintId));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(talvtest::read_file(dir_.file("other.txt")), "a file of the engineer's\n");
  EXPECT_FALSE(fs::exists(dir_.file("tlprint.tmp")));
  EXPECT_FALSE(fs::is_symlink(dir_.file("tlprint.tmp")));
}

TEST_F(DatagenDialog, HangerSelectionModeTitles) {
  auto dlg = Make(true);
  ShowDialog(*dlg);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Automatic Hanger Selection");
  EXPECT_EQ(dlg->GetText(kRunId), "&Select Hangers");
  EXPECT_EQ(dlg->HelpId(), 91);
  int shown = 0;
  dlg->hanger_parameters_dialog = [&](QWidget*) { return ++shown, false; };
  ASSERT_TRUE(Click(*dlg, kOptionsId));
  EXPECT_EQ(shown, 1);
}

TEST_F(DatagenDialog, SmallClientAreaKeepsCloseAndViewAtTheBottomRight) {
  auto dlg = Make();
  ShowDialog(*dlg);
  dlg->resize(dlg->minimumSize());
  QApplication::processEvents();
  const QWidget* close = dlg->Control(kCloseId);
  const QWidget* view = dlg->Control(kViewId);
  const int m = dlg->Control(kRunId)->y();
  EXPECT_EQ(close->x() + close->width(), dlg->width() - m);
  EXPECT_EQ(close->y() + close->height(), dlg->height() - m);
  EXPECT_EQ(view->x(), close->x());
  EXPECT_GE(dlg->Control(kMessageListId)->height(), 0);
  dlg->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(close->y() + close->height(), 700 - m);
  EXPECT_EQ(dlg->Control(kMessageListId)->width(), 900 - 2 * m);
  EXPECT_EQ(dlg->Progress()->width(), 900 - 2 * m);
}

// ---- options

TEST_F(DatagenDialog, OptionsOfAFreshUserAndStoredOnOk) {
  TDatagenOptionsDlg dlg(nullptr);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Analysis Options");
  for (int id : {kFailIfWarningsId, kAutoValidateId, kDisplayTl1Id, kAutoAnalyseId}) EXPECT_FALSE(dlg.IsChecked(id));
  EXPECT_EQ(dlg.Combo(kProcessId)->currentText().toStdString(), "Normal (multi-threaded)");
  ASSERT_TRUE(Click(dlg, kAutoValidateId));
  dlg.Combo(kProcessId)->setCurrentIndex(2);
  ASSERT_TRUE(Click(dlg, uilib::kIdOk));
  vormdoc::CVormReg reg("Data Generation");
  EXPECT_EQ(reg.GetInt("AutoValidate", -5), 1);
  EXPECT_EQ(reg.GetInt("FailIfWarnings", -5), 0);
  EXPECT_EQ(reg.GetInt("Process", -5), 2);
  const auto o = vormdatagen::DatagenOptions::Read();
  EXPECT_TRUE(o.auto_validate);
  EXPECT_EQ(o.process, 2);
}

TEST_F(DatagenDialog, OptionsCancelAndEscapeStoreNothing) {
  for (bool escape : {false, true}) {
    TDatagenOptionsDlg dlg(nullptr);
    ShowDialog(dlg);
    ASSERT_TRUE(Click(dlg, kFailIfWarningsId));
    if (escape)
      QTest::keyClick(&dlg, Qt::Key_Escape);
    else
      ASSERT_TRUE(Click(dlg, uilib::kIdCancel));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(vormdoc::CVormReg("Data Generation").GetValueCount(), 0);
  }
}

TEST_F(DatagenDialog, StoredValuesOutsideTheirRange) {
  {
    vormdoc::CVormReg reg("Data Generation");
    reg.SetInt("FailIfWarnings", 2);
    reg.SetInt("Process", 7);
  }
  EXPECT_FALSE(vormdatagen::DatagenOptions::Read().fail_if_warnings);
  TDatagenOptionsDlg dlg(nullptr);
  ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsChecked(kFailIfWarningsId));
  EXPECT_EQ(dlg.Combo(kProcessId)->currentIndex(), -1);
  ASSERT_TRUE(Click(dlg, uilib::kIdOk));
  EXPECT_EQ(vormdoc::CVormReg("Data Generation").GetInt("Process", 0), -1);  // runs as Normal
  EXPECT_EQ(plat::ProcessModeFromSetting(-1), plat::ProcessMode::Normal);
}

// The data generation dialog reads the options again after its options dialog, whichever
// button closed it.
TEST_F(DatagenDialog, OptionsCommandReadsTheOptionsAgain) {
  auto dlg = Make();
  ShowDialog(*dlg);
  QTimer::singleShot(0, [&] {
    auto* options = dynamic_cast<TDatagenOptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(options, nullptr);
    Click(*options, kAutoAnalyseId);
    Click(*options, uilib::kIdOk);
  });
  ASSERT_TRUE(Click(*dlg, kOptionsId));
  EXPECT_TRUE(dlg->Run().options.auto_analyse);
}

}  // namespace
