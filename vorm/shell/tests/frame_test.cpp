// The main frame offscreen: caption, the job file commands through scripted file dialogs and
// questions, the save question's answers, the recent jobs and the command state rules.
#include <gtest/gtest.h>

#include <set>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <memory>
#include <optional>
#include <unistd.h>

#include "doc_fixture.hpp"
#include "model_jobs.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "plat/settings.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "plat/ui_services.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "editops/editops.hpp"
#include "editops/exchange.hpp"
#include "talvtest/scoped_env.hpp"
#include "vormdoc/undo.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormbase/property_grid.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/frame_support.hpp"
#include "vormshell/main_frame.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormshell/new_job_wizard.hpp"
#include "uilib/filename.hpp"
#include "uilib/view.hpp"
#include "uiviews/gfx_view.hpp"
#include "vormshell/panes.hpp"
#include "modeldlgs/dxf_reduce_dialogs.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormviews/child_view.hpp"
#include "vormviews/opengl_view.hpp"

namespace {

using vormshell::CMainFrame;
using vormshell::CommandSnapshot;
using vormshell::ComputeCommandState;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    dir_ = std::filesystem::temp_directory_path() / ("vorm_frame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    frame_ = std::make_unique<CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
  }
  void TearDown() override {
    frame_.reset();
    std::filesystem::remove_all(dir_);
    plat::SetSettingsBackend(previous_store_);
  }
  // A job file whose stored model name is `model`.
  std::string WriteJob(const std::string& file, const std::string& model) {
    vormdoc::TDoc doc = vormtest::NewDoc();
    auto a = doc.GetAnalysisParams();
    a.model_name = model;
    doc.SetAnalysisParams(a);
    const std::string path = (dir_ / file).string();
    EXPECT_TRUE(vormdoc::SaveJobFile(doc, path, true));
    return path;
  }
  std::string Model(const std::string& path) {
    vormdoc::TDoc doc = vormtest::NewDoc();
    EXPECT_TRUE(vormdoc::LoadJobFile(path, LIBFILES_SHARE_DIR, doc));
    return std::string{doc.GetAnalysisParams().model_name.view()};
  }

  std::shared_ptr<plat::SettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_{ui_};
  std::filesystem::path dir_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FrameTest, StartsEmptyWithThePlainCaption) {
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System");
  EXPECT_FALSE(frame_->HasJob());
  EXPECT_FALSE(frame_->Action(103)->isEnabled());
  EXPECT_TRUE(frame_->Action(102)->isEnabled());
  EXPECT_EQ(frame_->Action(201)->text().toStdString(), "&Undo last command");
  for (int pane = 107; pane <= 111; ++pane) EXPECT_EQ(frame_->StatusPane(pane), "") << pane;
  EXPECT_FALSE(frame_->Action(201)->isEnabled());
  EXPECT_EQ(frame_->ModelDataPane()->windowTitle().toStdString(), "Model Data");
  EXPECT_EQ(frame_->DisplayOptionsPane()->windowTitle().toStdString(), "Display Options (Model View)");
}

TEST_F(FrameTest, OpenTakesTheFileNameAsJobNameAndMarksModified) {
  const std::string path = WriteJob("PLANT1.VWB", "OLDNAME");
  ui_.QueueFile(path);
  frame_->RunCommand(102);
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown()[0].file.filter, "VORM jobs version 6.00+ (*.VWB)|*.VWB|VORM backup files (*.VBK)|*.VBK|");
  EXPECT_EQ(ui_.shown()[0].file.default_ext, ".vwb");
  EXPECT_TRUE(ui_.shown()[0].file.must_exist);
  EXPECT_TRUE(frame_->HasJob());
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : PLANT1");
  EXPECT_TRUE(frame_->Document().IsModified());
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), path);
  EXPECT_EQ(frame_->Action(1500)->text().toStdString(), "&1. " + path);
  EXPECT_TRUE(frame_->Action(103)->isEnabled());
  EXPECT_EQ(frame_->StatusPane(107).rfind("Elevation:", 0), 0u);
}

TEST_F(FrameTest, PlacementIsStoredWhenClosingAndRestored) {
  frame_->show();
  frame_->setGeometry(40, 50, 700, 500);
  ASSERT_TRUE(frame_->close());
  const std::string stored = plat::CReg(vormshell::kWindowPosKey).GetString("WindowPos", "");
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 9) << stored;
  CMainFrame again{std::filesystem::path(LIBFILES_SHARE_DIR)};
  EXPECT_EQ(again.geometry().size(), QSize(700, 500));
}

// A place below the desktop is not taken, but the maximised state stored with it is.
TEST_F(FrameTest, AMaximisedFrameStoredOffTheDesktopOpensMaximisedInTheDefaultPlace) {
  plat::CReg(vormshell::kWindowPosKey).SetString("WindowPos", "2,3,-1,-1,-1,-1,10,500000,810,500600");
  CMainFrame again{std::filesystem::path(LIBFILES_SHARE_DIR)};
  EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
  EXPECT_LT(again.geometry().top(), 500000);
  plat::CReg(vormshell::kWindowPosKey).SetString("WindowPos", "2,1,-1,-1,-1,-1,10,500000,810,500600");
  CMainFrame normal{std::filesystem::path(LIBFILES_SHARE_DIR)};
  EXPECT_FALSE(normal.windowState() & Qt::WindowMaximized);
}

// Save rewrites the file that was opened (its name spelt as on disk), never a second file whose
// name differs only in case; Save as writes the chosen title with ".vwb".
TEST_F(FrameTest, SaveAndSaveAsRoundTrip) {
  const std::string opened = WriteJob("PLANT1.VWB", "OLDNAME");
  frame_->OpenJob(opened);
  frame_->RunCommand(103);
  EXPECT_FALSE(frame_->Document().IsModified());
  EXPECT_EQ(Model(opened), "PLANT1");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "PLANT1.vwb"));
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), opened);

  const std::string other = (dir_ / "PLANT2.VWB").string();
  ui_.Clear();
  ui_.QueueFile(other);
  frame_->RunCommand(104);
  ASSERT_FALSE(ui_.shown().empty());
  const plat::FileDialogRequest& req = ui_.shown()[0].file;
  EXPECT_EQ(req.kind, plat::FileDialogRequest::Kind::Save);
  EXPECT_EQ(req.default_ext, ".VWB");
  EXPECT_EQ(req.initial_name, "PLANT1.vwb");
  EXPECT_EQ(req.initial_folder, dir_.string());
  EXPECT_EQ(req.filter, "VORM saved jobs (*.VWB)|*.VWB|");
  EXPECT_TRUE(req.overwrite_prompt);
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : PLANT2");
  EXPECT_FALSE(frame_->Document().IsModified());
  // The file is named as it was typed.
  EXPECT_EQ(Model(other), "PLANT2");
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), other);
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string(), "PLANT2.vwb");
  // A later Save keeps that spelling, and so does Save as of a name typed in small letters.
  frame_->RunCommand(103);
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), other);
  const std::string small = (dir_ / "Edited.vwb").string();
  ui_.QueueFile(small);
  frame_->RunCommand(104);
  EXPECT_EQ(Model(small), "Edited");
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), small);
}

// Save as of a name that differs only in case from another job in the folder asks before that
// job is replaced (No shows the dialog again); the open job's own file is rewritten without a
// question, as the dialog itself asks for a file of exactly the typed name.
TEST_F(FrameTest, SaveAsAsksBeforeReplacingAnotherJobWhoseNameDiffersInCase) {
  struct Case {
    const char* typed;
    std::vector<int> answers;  // to the replace question
    bool asked;
    const char* other_model;   // OTHER.VWB afterwards
  };
  const std::vector<Case> cases = {{"other.vwb", {plat::IDNO}, true, "OTHER"},
                                   {"other.vwb", {plat::IDYES}, true, "other"},
                                   {"good.vwb", {}, false, "OTHER"}};
  for (const Case& c : cases) {
    const std::string good = WriteJob("GOOD.VWB", "GOOD");
    const std::string other = WriteJob("OTHER.VWB", "OTHER");
    frame_->OpenJob(good);
    ui_.Clear();
    ui_.QueueFile((dir_ / c.typed).string());
    for (int a : c.answers) ui_.QueueAnswer(a);
    if (c.answers == std::vector<int>{plat::IDNO}) ui_.QueueFile(std::nullopt);
    frame_->RunCommand(104);
    bool asked = false;
    for (const auto& box : ui_.shown())
      if (box.text == other + " already exists.\nDo you want to replace it?") asked = true;
    EXPECT_EQ(asked, c.asked) << c.typed;
    EXPECT_EQ(Model(other), c.other_model) << c.typed;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      EXPECT_NE(entry.path().filename().string(), c.typed) << "a second file beside the one of its name";
    frame_->Document().SetModified(false);
  }
}

TEST_F(FrameTest, TitlesOfThirtyTwoCharactersAreRefused) {
  const std::string t31(31, 'A'), t32(32, 'B');
  const std::string p31 = WriteJob(t31 + ".VWB", t31);
  ui_.QueueFile((dir_ / (t32 + ".VWB")).string());
  ui_.QueueFile(p31);
  frame_->RunCommand(102);
  ASSERT_GE(ui_.shown().size(), 3u);
  EXPECT_EQ(ui_.shown()[1].text, vormshell::MessageCatalogue(142));
  EXPECT_EQ(frame_->JobName(), t31);
}

// The save question: Discard goes on, Cancel (also Escape) stops, Save data saves the job into
// its own file and goes on.
TEST_F(FrameTest, SaveQuestionAnswers) {
  const std::string first = WriteJob("FIRST.VWB", "FIRST");
  const std::string second = WriteJob("SECOND.VWB", "SECOND");
  struct Case {
    int answer;
    bool opened;
  };
  for (const Case c : {Case{2, false}, Case{6, true}, Case{7, true}}) {
    frame_->OpenJob(first);
    frame_->Document().SetModified(true);
    ui_.Clear();
    ui_.QueueAnswer(c.answer);
    EXPECT_EQ(frame_->OpenJob(second), c.opened) << c.answer;
    EXPECT_EQ(frame_->JobName(), c.opened ? "SECOND" : "FIRST") << c.answer;
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown()[0].text, "You have not yet saved your data.");
    EXPECT_EQ(ui_.shown()[0].caption, "Unsaved Data");
    frame_->Document().SetModified(false);
  }
}

// Save data of a job read from its file writes that file again, with no file dialog and so no
// question whether to replace it (after a run has filled in its combinations, say).
TEST_F(FrameTest, SaveDataSavesAJobIntoItsOwnFileBeforeOpening) {
  const std::string first = WriteJob("FIRST.VWB", "FIRST");
  const std::string second = WriteJob("SECOND.VWB", "SECOND");
  frame_->OpenJob(first);
  auto a = frame_->Document().GetAnalysisParams();
  a.calculation_id = "EDITED";
  frame_->Document().SetAnalysisParams(a);
  frame_->Document().SetModified(true);
  ui_.Clear();
  ui_.QueueAnswer(6);
  EXPECT_TRUE(frame_->OpenJob(second));
  ASSERT_EQ(ui_.shown().size(), 1u);  // the save question only
  vormdoc::TDoc saved = vormtest::NewDoc();
  ASSERT_TRUE(vormdoc::LoadJobFile(first, LIBFILES_SHARE_DIR, saved));
  EXPECT_EQ(saved.GetAnalysisParams().calculation_id.view(), "EDITED");
}

TEST_F(FrameTest, UnreadableFileLeavesAnEmptyDocument) {
  const std::string bad = (dir_ / "BAD.VWB").string();
  std::ofstream(bad) << "not a job";
  EXPECT_FALSE(frame_->OpenJob(bad));
  EXPECT_FALSE(frame_->HasJob());
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown().back().caption, "File Open Failure");
  const std::string text = ui_.shown().back().text;
  EXPECT_EQ(text.rfind(bad + ": The job file cannot be read: the file is not a job file of this suite", 0), 0u) << text;
  EXPECT_EQ(text.find("count"), std::string::npos) << text;
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System");
  // A file that is not there: the open message with the path; the folder is the file's.
  ui_.Clear();
  const std::string missing = (dir_ / "MISSING.VWB").string();
  EXPECT_FALSE(frame_->OpenJob(missing));
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, "Unable to open file " + missing);
  EXPECT_EQ(ui_.shown()[0].caption, "File Open Failure");
  EXPECT_EQ(frame_->JobFolder(), dir_.string());
  EXPECT_EQ(frame_->JobName(), "");
  EXPECT_FALSE(frame_->Document().IsModified());
}

// A job whose header was wiped reads as a job of the first release: the open is refused, and no
// empty model takes the job's place.
TEST_F(FrameTest, AJobWithBytesBeyondItsLastSectionIsNotOpened) {
  const std::string path = WriteJob("WIPED.VWB", "WIPED");
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::fill(bytes.begin(), bytes.begin() + 32, '\0');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_FALSE(frame_->OpenJob(path));
  EXPECT_FALSE(frame_->HasJob());
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown().back().caption, "File Open Failure");
  // Read as a headerless job, an empty job's bytes give a foreign design code (a job with
  // tables ends long before the file does): either way the open is refused with the reason.
  EXPECT_NE(ui_.shown().back().text.find("WIPED.VWB: The job file cannot be read: "), std::string::npos)
      << ui_.shown().back().text;
  EXPECT_EQ(frame_->JobName(), "");
}

// A job of a later release opens with a warning that it was read with this release's layout.
TEST_F(FrameTest, AJobOfALaterReleaseOpensWithAWarning) {
  const std::string path = WriteJob("LATER.VWB", "LATER");
  {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.write("VER6.09.0.01", 12);
  }
  EXPECT_TRUE(frame_->OpenJob(path));
  EXPECT_TRUE(frame_->HasJob());
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, vormdoc::LaterReleaseWarning(path));
  EXPECT_EQ(ui_.shown()[0].caption, "File Open");
  // A job of this release opens without a word.
  ui_.Clear();
  EXPECT_TRUE(frame_->OpenJob(WriteJob("NOW.VWB", "NOW")));
  EXPECT_TRUE(ui_.shown().empty());
}

// A job whose name on disk differs only in letter case is found; the job takes that name.
TEST_F(FrameTest, AJobIsFoundWithoutRegardToLetterCase) {
  const std::string stored = WriteJob("PLANT1.VWB", "PLANT1");
  ASSERT_TRUE(frame_->OpenJob((dir_ / "plant1.vwb").string()));
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : PLANT1");
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), stored);
}

// A batch run of a job that cannot be read shows why, runs nothing and closes the frame.
TEST_F(FrameTest, ABatchRunOfAnUnreadableJobOnlyCloses) {
  frame_->show();
  frame_->RunBatch((dir_ / "MISSING.VWB").string());
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].caption, "File Open Failure");
  EXPECT_TRUE(frame_->isVisible()) << "the close comes once the event loop runs";
  for (int turn = 0; turn < 100 && frame_->isVisible(); ++turn) QApplication::processEvents();
  EXPECT_FALSE(frame_->isVisible());
  EXPECT_FALSE(frame_->HasJob());
}

// The batch run writes the job's input beside its job file, whatever the current folder is.
TEST_F(FrameTest, ABatchRunWritesTheInputInTheJobsFolder) {
  vormdoc::TDoc doc = vormtest::NewDoc();
  vormtool::BuildStraightJob(doc, "PLANT1");
  const std::string job = (dir_ / "PLANT1.VWB").string();
  ASSERT_TRUE(vormdoc::SaveJobFile(doc, job, true));
  talvtest::TempDir elsewhere("vorm_cwd");
  talvtest::CurrentFolder cwd(elsewhere.path());
  // The run stops where the analysis programs are missing; the dialog is then closed.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  closer.start(20);
  frame_->show();
  frame_->RunBatch(job);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PLANT1.INP"));
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "PLANT1.INP"));
}

TEST_F(FrameTest, CloseAsksWhenModifiedAndCancelKeepsTheWindow) {
  frame_->OpenJob(WriteJob("FIRST.VWB", "OTHER"));
  frame_->show();
  ui_.QueueAnswer(2);
  EXPECT_FALSE(frame_->close());
  ui_.QueueAnswer(7);
  EXPECT_TRUE(frame_->close());
}

// Autosave on, to the backup file, with the clock not yet started.
void AutosaveToTheBackupEvery(std::uint32_t minutes) {
  editops::TAutosaveSettings settings;
  settings.enabled = 1;
  settings.file_type = 0;
  settings.delay_minutes = minutes;
  settings.last_tick = 0;
  editops::SetAutosaveSettings(settings);
}

// Autosave with a delay of one minute to the backup beside the job: the first pass starts the
// clock, a save comes only after more than 60,000 ms, the modified flag and the job stay.
TEST_F(FrameTest, AutosaveWritesTheBackupAfterTheDelay) {
  AutosaveToTheBackupEvery(1);
  std::uint32_t now = 0xFFFFF000u;
  frame_->SetClock([&now] { return now; });
  EXPECT_FALSE(frame_->IdleAutosave());  // no job
  frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1"));
  frame_->Document().SetModified(true);
  const auto backup = dir_ / "PLANT1.VBK";
  EXPECT_FALSE(frame_->IdleAutosave());  // starts the clock
  now += 60000;
  EXPECT_FALSE(frame_->IdleAutosave());
  now += 1;  // wraps past zero: 60,001 ms since the start
  EXPECT_TRUE(frame_->IdleAutosave());
  EXPECT_TRUE(std::filesystem::exists(backup));
  EXPECT_EQ(Model(backup.string()), "PLANT1");
  EXPECT_TRUE(frame_->Document().IsModified());
  EXPECT_TRUE(frame_->RecentJobs().GetCount() == 1);
}

// Overwriting autosave of a job whose file name is in capitals: the file on disk is copied to the
// backup and rewritten; no second file differing only in case appears.
TEST_F(FrameTest, OverwritingAutosaveKeepsTheJobFilesSpelling) {
  AutosaveToTheBackupEvery(0);
  editops::TAutosaveSettings settings = editops::GetAutosaveSettings();
  settings.file_type = 1;
  editops::SetAutosaveSettings(settings);
  std::uint32_t now = 1000;
  frame_->SetClock([&now] { return now; });
  frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1"));
  EXPECT_FALSE(frame_->IdleAutosave());  // starts the clock
  ++now;
  EXPECT_TRUE(frame_->IdleAutosave());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PLANT1.VBK"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "PLANT1.vwb"));
  EXPECT_EQ(Model((dir_ / "PLANT1.VWB").string()), "PLANT1");
}

// The autosave never saves in the middle of a command, even when the command lets the event loop
// run; the pass after it saves.
TEST_F(FrameTest, AutosaveWaitsUntilTheCommandHasEnded) {
  AutosaveToTheBackupEvery(0);
  std::uint32_t now = 1000;
  frame_->SetClock([&now] { return now; });
  frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1"));
  EXPECT_FALSE(frame_->IdleAutosave());  // starts the clock
  ++now;
  constexpr int kCommand = 32916;
  bool saved_inside = true;
  vormshell::RegisterCommand(kCommand, [&saved_inside](CMainFrame& f) { saved_inside = f.IdleAutosave(); });
  frame_->RunCommand(kCommand);
  vormshell::UnregisterCommand(kCommand);
  EXPECT_FALSE(saved_inside);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "PLANT1.VBK"));
  EXPECT_TRUE(frame_->IdleAutosave());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PLANT1.VBK"));
}

// Items 1500 to 1504 open the entries of the recent jobs list.
TEST_F(FrameTest, ARecentJobItemOpensItsEntry) {
  const std::string first = WriteJob("FIRST.VWB", "FIRST");
  const std::string second = WriteJob("SECOND.VWB", "SECOND");
  ASSERT_TRUE(frame_->OpenJob(first));
  ASSERT_TRUE(frame_->OpenJob(second));
  frame_->UpdateCommandStates();
  EXPECT_EQ(frame_->Action(1501)->text().toStdString(), "&2. " + first);
  EXPECT_FALSE(frame_->Action(1502)->isEnabled());
  frame_->Action(1501)->trigger();
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : FIRST");
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), first);
  EXPECT_EQ(frame_->RecentJobs().GetEntry(1).GetFullName(), second);
  EXPECT_EQ(frame_->RecentJobs().GetCount(), 2);
}

struct StateCase {
  int command;
  CommandSnapshot snap;
  bool enabled;
  const char* text;  // nullptr: no text rule
};

CommandSnapshot Job() {
  CommandSnapshot s;
  s.job = true;
  return s;
}
CommandSnapshot With(CommandSnapshot s, void (*f)(CommandSnapshot&)) {
  f(s);
  return s;
}

TEST_F(FrameTest, LibrariesMenuOpensEveryLibraryDialog) {
  const std::vector<std::pair<int, std::string>> commands = {
      {204, "Materials Library"}, {203, "Pipe Geometry Library"}, {32893, "Flanges Library"},
      {32889, "Valves Library"},  {32917, "Rigids Library"},      {32891, "Reducer Library"},
      {32924, "Bend Library"}};
  for (const auto& [command, title] : commands) {
    QAction* action = frame_->Action(command);
    ASSERT_TRUE(action) << command;
    EXPECT_TRUE(action->isEnabled()) << command;
    std::string seen;
    QTimer::singleShot(0, [&seen] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        seen = w->windowTitle().toStdString();
        w->close();
      }
    });
    frame_->RunCommand(command);
    EXPECT_EQ(seen, title) << command;
  }
}

TEST(CommandStates, Rules) {
  const CommandSnapshot none;
  const StateCase cases[] = {
      {103, none, false, nullptr},
      {103, Job(), true, nullptr},
      {105, With(Job(), [](CommandSnapshot& s) { s.unlabelled_free_end = true; }), false, nullptr},
      {105, With(Job(), [](CommandSnapshot& s) { s.visual_group = true; }), false, nullptr},
      {105, Job(), true, nullptr},
      {106, Job(), false, nullptr},
      {106, With(Job(), [](CommandSnapshot& s) { s.hanger_points = 1; }), true, nullptr},
      {201, none, false, "&Undo last command"},
      {201, With(none, [](CommandSnapshot& s) { s.undo_text = "Add pipe"; }), true, "&Undo Add pipe"},
      {201, With(none, [](CommandSnapshot& s) { s.undo_text = "cut & paste"; }), true, "&Undo cut && paste"},
      {211, With(Job(), [](CommandSnapshot& s) { s.design_code = 8; }), false, "Code Compliance..."},
      {211, With(Job(), [](CommandSnapshot& s) { s.design_code = 6; }), true, "Pressure Effect..."},
      {211, With(Job(), [](CommandSnapshot& s) { s.design_code = 2; }), true, "Code Compliance..."},
      {1500, none, false, "&1. "},
      {1501, With(none, [](CommandSnapshot& s) { s.recent[1] = "/j/A.VWB"; }), true, "&2. /j/A.VWB"},
      {400, With(Job(), [](CommandSnapshot& s) { s.group = true; }), false, nullptr},
      {801, With(none, [](CommandSnapshot& s) { s.group = s.disjoint = true; }), false, nullptr},
      {805, With(none, [](CommandSnapshot& s) { s.group = s.disjoint = true; }), true, nullptr},
      {903, Job(), false, nullptr},
      {903, With(none, [](CommandSnapshot& s) { s.visual_group = true; }), true, nullptr},
      {32876, With(Job(), [](CommandSnapshot& s) { s.design_code = 4; }), true, nullptr},
      {1102, Job(), false, nullptr},
      {1102, With(Job(), [](CommandSnapshot& s) { s.dynamics = true; }), true, nullptr},
      {1104, With(Job(), [](CommandSnapshot& s) { s.dynamics = true; s.dynamics_type = 2; }), false, nullptr},
      {1106, With(Job(), [](CommandSnapshot& s) { s.dynamics = true; s.dynamics_type = 2; }), true, nullptr},
      {1108, With(Job(), [](CommandSnapshot& s) { s.dynamics = true; s.dynamics_type = 3; }), true, nullptr},
      {602, Job(), false, nullptr},
      {602, With(Job(), [](CommandSnapshot& s) { s.branch = 0; }), true, nullptr},
      {51690, Job(), false, nullptr},
      {302, none, false, nullptr},
      {302, With(Job(), [](CommandSnapshot& s) { s.point = 1; s.point_exists = true; s.pipes_at_point = 2; s.two_pipe_angle = 1.5708; }), true, nullptr},
      {509, With(Job(), [](CommandSnapshot& s) { s.point = 1; s.colour = true; }), false, nullptr},
      {12345, none, false, nullptr},
      {12345, With(none, [](CommandSnapshot& s) { s.handled = true; }), true, nullptr},
  };
  for (const StateCase& c : cases) {
    const auto st = ComputeCommandState(c.command, c.snap);
    EXPECT_EQ(st.enabled, c.enabled) << c.command;
    if (c.text) {
      EXPECT_TRUE(st.has_text) << c.command;
      EXPECT_EQ(st.text, c.text) << c.command;
    }
  }
  CommandSnapshot centre;
  EXPECT_TRUE(ComputeCommandState(32844, centre).checked);
  EXPECT_FALSE(ComputeCommandState(32837, centre).checked);
}

// The rules over the pipes, fittings and label at the current point.
CommandSnapshot AtPoint(int pipes, double angle) {
  CommandSnapshot s = Job();
  s.point = 3;
  s.point_exists = true;
  s.pipe_exists = true;
  s.pipes_at_point = pipes;
  s.two_pipe_angle = angle;
  return s;
}

TEST(CommandStates, GeometricRules) {
  constexpr double kInLine = 3.141592653589793, kRight = 1.5707963267948966;
  const StateCase cases[] = {
      // Straight through: SIF/marker yes, split bend no; at a bend the other way round.
      {51682, AtPoint(2, kInLine), true, "&SIF/Marker..."},
      {302, AtPoint(2, kInLine), false, nullptr},
      {51682, AtPoint(2, kRight), false, "&SIF/Marker..."},
      {302, AtPoint(2, kRight), true, nullptr},
      {51682, AtPoint(3, kRight), true, nullptr},
      {51682, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.fitting_at_point = true; }), false, nullptr},
      // A tee at the point: "Edit Tee..." whatever the pipes carry.
      {51682, With(AtPoint(2, kRight), [](CommandSnapshot& s) { s.label_tee = s.fitting_at_point = true; }), true,
       "Edit Tee..."},
      {301, With(AtPoint(2, kRight), [](CommandSnapshot& s) { s.fitting_at_point = true; }), false, nullptr},
      {303, AtPoint(2, kRight), false, nullptr},
      {303, With(AtPoint(2, kRight), [](CommandSnapshot& s) { s.point_bend = true; }), true, nullptr},
      {304, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.label_at_point = true; }), false, nullptr},
      {305, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.point_cold_pull = true; }), true, nullptr},
      {32883, AtPoint(1, 0), false, nullptr},
      // Flange pair: at a free end and a three-way junction, not beside a fitting on in-line pipes.
      {503, AtPoint(1, 0), true, nullptr},
      {503, AtPoint(3, kRight), true, nullptr},
      {503, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.fitting_on_two = true; }), false, nullptr},
      {503, AtPoint(2, kRight), false, nullptr},
      {505, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.label_at_point = s.label_nozzle = true; }), false, nullptr},
      {502, With(AtPoint(2, kRight), [](CommandSnapshot& s) { s.point_bend = true; }), false, nullptr},
      {502, AtPoint(2, kInLine), true, nullptr},
      // Delete stays on a pipe with only a rigid part; split and remove fitting count it.
      {511, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.pipe_fitting = true; }), true, nullptr},
      {509, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.pipe_fitting = true; }), false, nullptr},
      {510, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.pipe_fitting = true; }), true, nullptr},
      {511, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.pipe_fitting = s.pipe_blocks_delete = true; }),
       false, nullptr},
      // Label menu.
      {402, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.label_at_point = s.label_nozzle = true; }), false, nullptr},
      {402, With(AtPoint(2, kInLine), [](CommandSnapshot& s) { s.group = true; }), false, nullptr},
      {402, AtPoint(2, kInLine), true, nullptr},
      {405, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.branch_end = true; }), true, nullptr},
      {405, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.branch_end = s.free_end_at_point = true; }), false, nullptr},
      {406, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.label_at_point = s.label_anchor = true; }), true, nullptr},
      {406, With(AtPoint(1, 0), [](CommandSnapshot& s) { s.label_at_point = true; }), false, nullptr},
      // SRS combinations need two single response spectra loadcases.
      {1105, With(Job(), [](CommandSnapshot& s) { s.dynamics = true; s.dynamics_type = 1; s.srs_cases = 1; }), false,
       nullptr},
      {1105, With(Job(), [](CommandSnapshot& s) { s.dynamics = true; s.dynamics_type = 1; s.srs_cases = 2; }), true,
       nullptr},
      {32921, Job(), false, nullptr},
      {32921, With(Job(), [](CommandSnapshot& s) { s.geometry_file = true; }), true, nullptr},
      {1202, Job(), true, nullptr},
      {1202, With(Job(), [](CommandSnapshot& s) { s.colour_values = true; }), false, nullptr},
      {32873, Job(), false, nullptr},
      {32873, With(Job(), [](CommandSnapshot& s) { s.friction = true; }), true, nullptr},
      {32906, CommandSnapshot{}, true, nullptr},
  };
  for (const StateCase& c : cases) {
    const auto st = ComputeCommandState(c.command, c.snap);
    EXPECT_EQ(st.enabled, c.enabled) << c.command;
    if (c.text) {
      EXPECT_EQ(st.text, c.text) << c.command;
    }
  }
  // Check marks of the toggles.
  CommandSnapshot s;
  s.toolbars = {true, false, true, false};
  s.panes = {false, true};
  s.insulation_shown = s.drag_zoom = s.attributes_shown = true;
  for (const auto& [id, checked] : std::vector<std::pair<int, bool>>{{32830, true}, {32831, false}, {32832, true},
                                                                     {32833, false}, {32877, false}, {32903, true},
                                                                     {32927, true}, {1003, true}, {32856, true}}) {
    EXPECT_EQ(ComputeCommandState(id, s).checked, checked) << id;
    EXPECT_EQ(ComputeCommandState(id, s).enabled, id != 1003) << id;  // 1003 needs a job
  }
}

}  // namespace

TEST_F(FrameTest, ARegisteredHandlerEnablesAndRunsItsCommand) {
  constexpr int kCommand = 32916;  // Reports, Locations: no handler in the frame itself
  vormshell::UnregisterCommand(kCommand);
  frame_->UpdateCommandStates();
  EXPECT_FALSE(frame_->Action(kCommand)->isEnabled());
  int runs = 0;
  vormshell::CommandHandler h;
  h.run = [&runs](CMainFrame&) { ++runs; };
  h.update = [](CMainFrame&, vormshell::CommandState& c) { c.has_text = true, c.text = "Locations now"; };
  vormshell::RegisterCommand(kCommand, h);
  auto path = WriteJob("PLANT1.VWB", "PLANT1");
  ASSERT_TRUE(frame_->OpenJob(path));
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->Action(kCommand)->isEnabled());
  EXPECT_EQ(frame_->Action(kCommand)->text().toStdString(), "Locations now");
  frame_->Action(kCommand)->trigger();
  EXPECT_EQ(runs, 1);
  vormshell::UnregisterCommand(kCommand);
  frame_->UpdateCommandStates();
  EXPECT_FALSE(frame_->Action(kCommand)->isEnabled());
}

TEST_F(FrameTest, TheViewSwitchTakesTheThreeDimensionalViewAndBack) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  EXPECT_TRUE(frame_->IsCentreLineView());
  EXPECT_EQ(frame_->CurrentView(), static_cast<vormviews::CVormView*>(frame_->CentreLineView()));
  EXPECT_TRUE(frame_->Action(32844)->isChecked());
  EXPECT_FALSE(frame_->Action(32837)->isChecked());
  frame_->RunCommand(32837);
  EXPECT_FALSE(frame_->IsCentreLineView());
  EXPECT_NE(dynamic_cast<vormviews::COpenGLView*>(frame_->CurrentView()), nullptr);
  EXPECT_FALSE(frame_->Action(32844)->isChecked());
  EXPECT_TRUE(frame_->Action(32837)->isChecked());
  // Closing stores which view was current: 0 for the three-dimensional view.
  frame_->show();
  ui_.QueueAnswer(7);
  ASSERT_TRUE(frame_->close());
  EXPECT_EQ(vormdoc::CVormReg("Display").GetInt("Model View", -1), 0);
  frame_->RunCommand(32844);
  EXPECT_TRUE(frame_->IsCentreLineView());
  EXPECT_TRUE(frame_->Action(32844)->isChecked());
}

// An edit made while the centre-line view is shown reaches the 3D view too: it compiles its
// lists again when it is next shown, instead of drawing the model as it was.
TEST_F(FrameTest, AnEditShowsInTheViewNotShown) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  frame_->RunCommand(32837);
  auto* view3d = dynamic_cast<vormviews::COpenGLView*>(frame_->CurrentView());
  ASSERT_NE(view3d, nullptr);
  frame_->RunCommand(32844);
  view3d->listsDirty = false;  // as after the frame that showed its lists
  frame_->RefreshView();       // what every editing command does after its change
  EXPECT_TRUE(view3d->listsDirty);
  view3d->listsDirty = false;
  frame_->RunCommand(32837);  // shown again: built from the document as it is now
  EXPECT_TRUE(view3d->listsDirty);
}

TEST_F(FrameTest, CodeComplianceAndDataGenerationOptionsOpenTheirDialogs) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  auto params = frame_->Document().GetAnalysisParams();
  params.design_code = 2;
  frame_->Document().SetAnalysisParams(params);
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->Action(211)->isEnabled());
  EXPECT_EQ(frame_->Action(211)->text().toStdString(), "Code Compliance...");
  EXPECT_TRUE(frame_->Action(1203)->isEnabled());
  for (const int command : {1203, 211}) {
    std::string shown;
    QTimer::singleShot(0, [&shown] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        shown = w->windowTitle().toStdString();
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      }
    });
    frame_->RunCommand(command);
    EXPECT_FALSE(shown.empty()) << command;
  }
}

// Print view twice: the second dialog shows what the first stored; the bitmap options stay apart.
TEST_F(FrameTest, PrintOptionsAreStoredPerKindAndTheBrowserStartsFromAnArgumentList) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  std::vector<uilib::PrintViewSettings> seen;
  auto old = vormshell::SetPrintOptionsRunner([&seen](QWidget*, uilib::PrintViewSettings& o) {
    seen.push_back(o);
    o.left_margin = 2.5;
    return seen.size() == 1;  // OK the first time, cancel after
  });
  auto chooser = uilib::CGfxView::SetPrinterChooser([](QPrinter&) { return false; });
  frame_->RunCommand(32846);
  frame_->RunCommand(32846);
  auto bitmap_dialog = vormviews::CVormView::SetBitmapDialogRunner([](uilib::BitmapSettings&) { return false; });
  frame_->RunCommand(32864);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_DOUBLE_EQ(seen[0].left_margin, 1.0);
  EXPECT_TRUE(seen[0].printing);
  EXPECT_EQ(seen[0].colour_map, "Print");
  EXPECT_DOUBLE_EQ(seen[1].left_margin, 2.5);
  EXPECT_FALSE(seen[2].printing);
  EXPECT_DOUBLE_EQ(seen[2].left_margin, 0.0);  // the bitmap copy has no margins
  vormviews::CVormView::SetBitmapDialogRunner(bitmap_dialog);
  uilib::CGfxView::SetPrinterChooser(chooser);
  vormshell::SetPrintOptionsRunner(old);

  std::vector<std::vector<std::string>> started;
  auto starter = vormshell::SetBrowserStarter([&started](const std::vector<std::string>& a) { started.push_back(a); });
  frame_->RunCommand(51689);
  frame_->RunCommand(51689);
  vormshell::SetBrowserStarter(starter);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], vormshell::BrowserArguments(uilib::GetProgramFolder()));
  // A folder with blanks stays one argument.
  EXPECT_EQ(vormshell::BrowserArguments("/opt/my talv"),
            (std::vector<std::string>{"/opt/my talv/browser", "/TALV"}));
}

// The new-job wizard with stand-in pages: each records its visit and answers from a script.
class WizardTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    for (int page = 0; page < vormshell::kWizardPages; ++page)
      previous_[static_cast<std::size_t>(page)] =
          vormshell::SetWizardPage(page, [this, page](QWidget*, vormdoc::TDoc& doc, bool has_back) {
            visits_.push_back(page);
            backs_.push_back(has_back);
            if (page == vormshell::kAnalysisParamsPage) {
              auto a = doc.GetAnalysisParams();
              a.model_name = "NEWJOB";
              doc.SetAnalysisParams(a);
            }
            if (answers_.empty()) return 1;
            const int a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
          });
  }
  void TearDown() override {
    for (int page = 0; page < vormshell::kWizardPages; ++page)
      vormshell::SetWizardPage(page, previous_[static_cast<std::size_t>(page)]);
    FrameTest::TearDown();
  }
  std::array<vormshell::WizardPageRunner, vormshell::kWizardPages> previous_;
  std::vector<int> answers_, visits_;
  std::vector<bool> backs_;
};

// The frame installs the page dialogs of the dialog libraries, one for every page.
TEST_F(FrameTest, TheWizardHasItsPageDialogs) {
  for (int page = 0; page < vormshell::kWizardPages; ++page) EXPECT_TRUE(vormshell::HasWizardPage(page)) << page;
}

// The branch data page runs the branch data dialog for the first branch still to be drawn.
TEST_F(FrameTest, TheBranchDataPageRunsTheBranchDataDialog) {
  int template_id = 0;
  bool number_shown = true;
  QTimer::singleShot(0, [&] {
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) {
      template_id = d->TemplateId();
      number_shown = d->IsShown(1320);
      d->SendCommand(vormshell::kWizardBack);
    }
  });
  vormshell::WizardPageRunner runner = vormshell::SetWizardPage(vormshell::kBranchDataPage, {});
  vormshell::SetWizardPage(vormshell::kBranchDataPage, runner);
  EXPECT_EQ(runner(frame_.get(), frame_->Document(), true), vormshell::kWizardBack);
  EXPECT_EQ(template_id, 12);
  EXPECT_FALSE(number_shown);
}

// The user manual's first job lists the windows of a new job in the order the wizard shows them:
// the title of each registered page's own window, page by page, against the manual's list.
TEST_F(FrameTest, TheManualListsTheNewJobWindowsInTheWizardsOrder) {
  std::vector<std::string> shown;
  for (int page = 0; page < vormshell::kWizardPages; ++page) {
    vormshell::WizardPageRunner runner = vormshell::SetWizardPage(page, {});
    vormshell::SetWizardPage(page, runner);
    ASSERT_TRUE(runner) << page;
    QTimer::singleShot(0, [&shown] {
      if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) {
        shown.push_back(d->windowTitle().trimmed().toStdString());
        d->SendCommand(vormshell::kWizardBack);
      }
    });
    EXPECT_EQ(runner(frame_.get(), frame_->Document(), true), vormshell::kWizardBack) << page;
  }
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(vormshell::kWizardPages));

  std::ifstream in(std::filesystem::path(MANUAL_SOURCE_DIR) / "first_job.htm");
  const std::string manual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t section = manual.find("A new job</h2>");
  ASSERT_NE(section, std::string::npos);
  const std::size_t from = manual.find("<ul>", section), to = manual.find("</ul>", section);
  ASSERT_LT(from, to);
  const std::string list = manual.substr(from, to - from);
  std::vector<std::string> listed;
  const std::regex item(R"(<li><b>([^<]+)</b>)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it)
    listed.push_back((*it)[1]);
  EXPECT_EQ(listed, shown);
}

// "&Input units..." runs the dialog stand-alone; the data pane follows whatever closed it.
TEST_F(FrameTest, InputUnitsOpensItsDialogOutsideTheWizard) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  int template_id = 0;
  bool back_shown = true;
  QTimer::singleShot(0, [&] {
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) {
      template_id = d->TemplateId();
      back_shown = d->IsShown(vormshell::kWizardBack);
      d->SendCommand(uilib::kIdCancel);
    }
  });
  frame_->RunCommand(208);
  EXPECT_EQ(template_id, 20);
  EXPECT_FALSE(back_shown);
}

TEST_F(WizardTest, PagesInTurnWithBackAndTheFirstPipeAskedForAfterTheLast) {
  int add_pipe = 0;
  vormshell::RegisterCommand(501, [&add_pipe](CMainFrame&) { ++add_pipe; });
  answers_ = {1, 1, 996, 1, 1, 1, 1, 1, 7, 1, 1};  // Back on page 2; 7 shows page 6 again
  frame_->RunCommand(101);
  vormshell::UnregisterCommand(501);
  EXPECT_EQ(visits_, (std::vector<int>{0, 1, 2, 1, 2, 3, 4, 5, 6, 6, 7}));
  EXPECT_FALSE(backs_[0]);
  EXPECT_TRUE(backs_[1]);
  EXPECT_TRUE(frame_->HasJob());
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : NEWJOB");
  EXPECT_EQ(add_pipe, 1);
}

TEST_F(WizardTest, CancelOnTheFirstPageAbandonsWithoutAQuestion) {
  answers_ = {2};
  frame_->RunCommand(101);
  EXPECT_EQ(visits_, (std::vector<int>{0}));
  EXPECT_TRUE(ui_.shown().empty());
  EXPECT_FALSE(frame_->HasJob());
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System");
}

TEST_F(WizardTest, CancelOnALaterPageAsksAndNoShowsThePageAgain) {
  answers_ = {1, 1, 2, 2};
  ui_.QueueAnswer(7);  // No: page 2 again
  ui_.QueueAnswer(6);  // Yes: abandoned
  frame_->RunCommand(101);
  EXPECT_EQ(visits_, (std::vector<int>{0, 1, 2, 2}));
  ASSERT_EQ(ui_.shown().size(), 2u);
  EXPECT_EQ(ui_.shown()[0].text, "This will cancel the entire new job. Are you sure ?");
  EXPECT_EQ(ui_.shown()[0].instruction, "Warning");
  EXPECT_FALSE(frame_->HasJob());
  EXPECT_EQ(frame_->Document().GetAnalysisParams().model_name.view(), "");
}

// A new job never saved has no folder of its own: Run analysis asks for it to be saved first, and
// a Save as cancelled runs nothing (no input is written under the model name in the current folder).
TEST_F(WizardTest, AnUnsavedJobIsSavedBeforeItRuns) {
  vormshell::RegisterCommand(501, [](CMainFrame&) {});
  frame_->RunCommand(101);
  vormshell::UnregisterCommand(501);
  ASSERT_TRUE(frame_->HasJob());
  talvtest::TempDir here_dir("frame_unsaved_run");
  talvtest::CurrentFolder here(here_dir.path());
  ui_.QueueFile(std::nullopt);
  frame_->RunCommand(105);
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown()[0].text,
            "This job has not been saved yet. Please save it first: the run writes its files beside the job file.");
  EXPECT_FALSE(std::filesystem::exists(here_dir.file("NEWJOB.INP")));
  EXPECT_TRUE(std::filesystem::is_empty(here_dir.path()));
}

TEST_F(WizardTest, PagesNotRegisteredArePassedOver) {
  for (int page : {3, 4}) vormshell::SetWizardPage(page, {});
  answers_ = {1, 1, 1, 996, 996, 1, 1, 1, 1};
  frame_->RunCommand(101);
  // Back from the branch data page goes to the static loadcases page.
  EXPECT_EQ(visits_, (std::vector<int>{0, 1, 2, 5, 2, 1, 2, 5, 6, 7}));
  EXPECT_TRUE(frame_->HasJob());
}

TEST_F(FrameTest, AHeldZoomButtonRepeatsThroughTheTimer) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  int zooms = 0;
  // Zoom in is the view's own command.
  vormshell::RegisterViewCommand(1004, [&zooms](vormviews::CVormView&) { ++zooms; });
  auto* button = qobject_cast<QToolButton*>(frame_->Toolbar(1)->widgetForAction(frame_->Action(1004)));
  ASSERT_NE(button, nullptr);
  button->setDown(true);
  for (int tick = 0; tick <= 50; ++tick) frame_->RepeatTick();
  button->setDown(false);
  for (int tick = 0; tick < 20; ++tick) frame_->RepeatTick();
  vormshell::InstallViewCommands();
  EXPECT_EQ(zooms, 21);
}

TEST_F(FrameTest, RegisteredCommandMessage1034BarStateAndIcons) {
  int jumps = 0;
  vormshell::RegisterCommand(904, [&jumps](CMainFrame& f) {
    ++jumps;
    EXPECT_TRUE(f.LastRegisteredCommand().from_property);
  });
  frame_->OnRegisteredCommand(65536u + 904u, 0);
  frame_->PostRegisteredCommand(65536u + 904u, 0);
  EXPECT_EQ(jumps, 1);
  QApplication::processEvents();
  EXPECT_EQ(jumps, 2);
  vormshell::UnregisterCommand(904);

  QPointer<QWidget> group = new QWidget;
  frame_->SetVisualGroupWindow(group);
  frame_->PostVisualGroupDone();
  EXPECT_FALSE(group.isNull());
  QApplication::processEvents();
  EXPECT_TRUE(group.isNull());
  EXPECT_EQ(frame_->VisualGroupWindow(), nullptr);
  frame_->OnVisualGroupDone();  // none: nothing happens

  frame_->show();
  frame_->Toolbar(2)->hide();
  frame_->SaveBarState();
  CMainFrame again{std::filesystem::path(LIBFILES_SHARE_DIR)};
  again.show();
  EXPECT_FALSE(again.Toolbar(2)->isVisible());
  EXPECT_TRUE(again.Toolbar(0)->isVisible());

  for (int id : {101, 102, 103, 1004, 32837, 904, 501, 405}) {
    EXPECT_FALSE(frame_->Action(id)->icon().isNull()) << id;
  }
  EXPECT_TRUE(vormshell::CommandIcon(57665).isNull());
}

namespace {

// Every command of the menus and toolbars reaches a handler: the view's, the frame's table or a
// dialog entry. A command left without one would show disabled for good.
TEST_F(FrameTest, EveryMenuAndToolbarCommandHasAHandler) {
  std::vector<int> missing;
  int commands = 0;
  for (int id = 1; id < 65536; ++id) {
    if (!frame_->Action(id)) continue;
    ++commands;
    if (!frame_->Snapshot(id).handled) missing.push_back(id);
  }
  EXPECT_GT(commands, 100);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace

namespace {

// Menu 128: the menus in their order and the texts of the items, mnemonics included. Code
// compliance keeps its menu text while no job gives it one of the rule's texts.
TEST_F(FrameTest, MenusInOrderWithTheirItemTexts) {
  std::vector<std::string> titles;
  for (QAction* menu : frame_->menuBar()->actions()) titles.push_back(menu->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Libraries", "&Point", "L&abel", "P&ipe", "&Branch",
                                              "L&oadcase", "&Substructure", "&Move", "&View", "&Dynamics",
                                              "&Reports", "Op&tions", "&Help"}));
  // Each menu of the bar has a keyboard letter of its own.
  std::set<QChar> letters;
  for (const std::string& t : titles) {
    const std::size_t at = t.find('&');
    ASSERT_LT(at + 1, t.size()) << t;
    EXPECT_TRUE(letters.insert(QChar(t[at + 1]).toLower()).second) << t;
  }
  // Ctrl+S saves.
  EXPECT_EQ(frame_->Action(103)->shortcut(), QKeySequence(QKeySequence::Save));
  const std::pair<int, const char*> items[] = {
      {106, "Run &hanger selection..."},
      {207, "Default &bend..."},
      {211, "&Code compliance..."},
      {32883, "Remove SI&F/marker"},
      {406, "Anchor/nozzle &displacement..."},
      {32861, "Restore &label text positions"},
      {503, "F&lange pair..."},
      {505, "Flanged v&alve..."},
      {510, "R&emove fitting"},
      {602, "D&elete"},
      {700, "&Loadcase names..."},
      {32834, "Override dead &weight directions..."},
      {701, "&Override live weight directions..."},
      {32876, "&ASME III thermal and transient data..."},
      {801, "C&opy..."},
      {51683, "&Cancel selection"},
      {805, "D&elete branches"},
      {903, "Jump (do&n't include)"},
      {51688, "&Centre current point"},
      {1003, "&Zoom by dragging"},
      {1007, "Colour co&ding..."},
      {51690, "C&ancel colour coding"},
      {1001, "Edit user &views..."},
      {32844, "Centre-line representation"},
      {32837, "3D visualisation (OpenGL)"},
      {32903, "Display options"},
      {1106, "Seismic r&afts..."},
      {32926, "F&ile management..."},
      {1203, "Data &generation..."},
      {32933, "&TALV User Manual"},
      {1303, "&About"},
  };
  for (const auto& [id, text] : items) {
    ASSERT_NE(frame_->Action(id), nullptr) << id;
    EXPECT_EQ(frame_->Action(id)->text().toStdString(), text) << id;
  }
  // An empty recent jobs list shows five disabled items "&1. " to "&5. ".
  for (int k = 0; k < 5; ++k) {
    QAction* recent = frame_->Action(1500 + k);
    EXPECT_TRUE(recent->isVisible()) << k;
    EXPECT_FALSE(recent->isEnabled()) << k;
    EXPECT_EQ(recent->text().toStdString(), "&" + std::to_string(k + 1) + ". ") << k;
  }
}

// The toolbar commands without a menu item show their status texts; the Undo button's tip
// names the newest undo step, or is the plain "Undo" without one.
TEST_F(FrameTest, ToolbarOnlyCommandsAndTheUndoTip) {
  const std::pair<int, const char*> named[] = {{32800, "Lower the elevation of the viewpoint"},
                                               {32803, "Raise the elevation of the viewpoint"},
                                               {32801, "Rotate the view of the system to the left"},
                                               {32802, "Rotate the view of the system to the right"},
                                               {32927, "Display of cladding/insulation (3D mode)"},
                                               {403, "Add or edit a nozzle at the current point"}};
  for (const auto& [id, text] : named) EXPECT_EQ(frame_->Action(id)->text().toStdString(), text) << id;
  EXPECT_EQ(frame_->Action(201)->toolTip().toStdString(), "Undo");
  EXPECT_EQ(frame_->Action(201)->statusTip().toStdString(), "Undo the previous command");
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  vormdoc::PushUndo("Add pipe");
  frame_->UpdateCommandStates();
  EXPECT_EQ(frame_->Action(201)->toolTip().toStdString(), "Undo Add pipe");
  EXPECT_EQ(frame_->Action(201)->text().toStdString(), "&Undo Add pipe");
}

// Closing an unmodified job asks nothing; the job is gone from the frame once it closed. The
// look value of the profile is written back as read (214 by default).
TEST_F(FrameTest, ClosingAnUnmodifiedJobAsksNothingAndDropsIt) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  frame_->Document().SetModified(false);
  frame_->show();
  ui_.Clear();
  ASSERT_TRUE(frame_->close());
  EXPECT_TRUE(ui_.shown().empty());
  EXPECT_FALSE(frame_->HasJob());
  EXPECT_EQ(frame_->ModelDataPane()->Grid()->GetPropertyCount(), 0);
  EXPECT_EQ(plat::CReg("VORM608\\Workspace").GetInt("ApplicationLook", 0), 214);
}

// The frame reads the drawing interface's display settings that the panes stored.
TEST_F(FrameTest, DisplaySettingsAreReadWhenTheFrameIsBuilt) {
  auto& gfx = vormviews::GetGfxInterface();
  gfx.ModelViewSettings().insulation = 2;
  ASSERT_TRUE(gfx.SaveDisplaySettings());
  gfx.ModelViewSettings().insulation = 0;
  CMainFrame again{std::filesystem::path(LIBFILES_SHARE_DIR)};
  EXPECT_EQ(gfx.ModelViewSettings().insulation, 2);
}

// Import of a substructure is offered while the exchange file that the export writes exists.
TEST_F(FrameTest, SubstructureImportFollowsTheExchangeFile) {
  talvtest::ScopedEnv data{"TALV_DATA_DIR", dir_.string()};
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  frame_->UpdateCommandStates();
  EXPECT_FALSE(frame_->Action(32921)->isEnabled());
  std::ofstream(editops::ExchangeFilePath()) << "x";
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->Action(32921)->isEnabled());
}

// A view button seen held resets the view's drag state at once.
TEST_F(FrameTest, AHeldViewButtonEndsADragOfTheView) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  vormviews::CVormView* view = frame_->CurrentView();
  view->panning = true;
  auto* button = qobject_cast<QToolButton*>(frame_->Toolbar(1)->widgetForAction(frame_->Action(32801)));
  ASSERT_NE(button, nullptr);
  button->setDown(true);
  frame_->RepeatTick();
  EXPECT_FALSE(view->panning);
  button->setDown(false);
  frame_->RepeatTick();
}

// A click in the model view gives it the keyboard: the arrow keys turn the view afterwards.
TEST_F(FrameTest, AClickInTheViewGivesItTheArrowKeys) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  frame_->resize(1280, 800);
  frame_->show();
  QApplication::setActiveWindow(frame_.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  QWidget* view = frame_->CurrentViewWidget();
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(frame_->focusWidget(), view);
  const double before = uilib::ViewCamera().orientation.GetRotation();
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_NE(uilib::ViewCamera().orientation.GetRotation(), before);
}

// A job that has no file of its own yet goes through Save as from the save question. A save
// that cannot write its file: the "File Create" box with the file name, then "Unable to open
// file"; the job stays and so does the modified flag. A failed or cancelled Save as stops the
// Open that asked.
TEST_F(WizardTest, AFailedSaveKeepsTheFlagAndStopsTheCommandThatAsked) {
  const std::string second = WriteJob("SECOND.VWB", "SECOND");
  const std::string target = (dir_ / "missing" / "KEPT.VWB").string();
  for (const std::optional<std::string>& chosen : {std::optional<std::string>(target), std::optional<std::string>()}) {
    vormshell::RegisterCommand(501, [](CMainFrame&) {});
    frame_->RunCommand(101);
    vormshell::UnregisterCommand(501);
    ASSERT_TRUE(frame_->HasJob());
    frame_->Document().SetModified(true);
    ui_.Clear();
    ui_.QueueAnswer(6);
    ui_.QueueFile(chosen);
    EXPECT_FALSE(frame_->OpenJob(second));
    EXPECT_TRUE(frame_->Document().IsModified());
    EXPECT_EQ(Model(second), "SECOND");
    EXPECT_FALSE(std::filesystem::exists(target));
    ASSERT_GE(ui_.shown().size(), 2u);
    EXPECT_EQ(ui_.shown()[1].file.kind, plat::FileDialogRequest::Kind::Save);
    if (!chosen) {
      EXPECT_EQ(frame_->JobName(), "NEWJOB");
      frame_->Document().SetModified(false);
      continue;
    }
    ASSERT_EQ(ui_.shown().size(), 4u);  // the question, the file dialog and the two boxes
    EXPECT_EQ(ui_.shown()[2].text, target);
    EXPECT_EQ(ui_.shown()[2].caption, "File Create");
    EXPECT_EQ(ui_.shown()[3].text, "Unable to open file");
    EXPECT_EQ(ui_.shown()[3].caption, "File Save");
    EXPECT_EQ(frame_->Document().GetAnalysisParams().model_name.view(), "KEPT");
    frame_->Document().SetModified(false);
  }
}

// A job file the user may not write is not replaced (the superuser may write anything).
TEST_F(FrameTest, AReadOnlyJobFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
  const std::string path = WriteJob("PLANT1.vwb", "OLDNAME");
  ASSERT_TRUE(frame_->OpenJob(path));
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  ui_.Clear();
  frame_->RunCommand(103);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_EQ(ui_.shown().size(), 2u);
  EXPECT_EQ(ui_.shown()[1].text, "Unable to open file");
  EXPECT_TRUE(frame_->Document().IsModified());
  EXPECT_EQ(Model(path), "OLDNAME");
}

// Without its libraries the frame is not made: their message under "VORM"; the next frame works.
TEST_F(FrameTest, AFrameWithoutLibrariesShowsWhyAndIsNotMade) {
  frame_.reset();
  const std::filesystem::path empty = dir_ / "nolibs";
  std::filesystem::create_directories(empty);
  EXPECT_THROW(CMainFrame{empty}, vormdoc::TDoc::CDocException);
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, "Error: Unable to load libraries from " + empty.string());
  EXPECT_EQ(ui_.shown()[0].caption, "VORM");
  frame_ = std::make_unique<CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
  EXPECT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  EXPECT_EQ(editops::CurrentDocument(), &frame_->Document());
}

// Libraries gone while the editor runs: New shows why and the editor closes, without asking again.
TEST_F(FrameTest, LibrariesGoneDuringTheRunEndTheProgram) {
  frame_.reset();
  const std::filesystem::path libs = dir_ / "libs";
  std::filesystem::copy(LIBFILES_SHARE_DIR, libs, std::filesystem::copy_options::recursive);
  frame_ = std::make_unique<CMainFrame>(libs);
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "OLDNAME")));
  frame_->show();
  std::filesystem::remove_all(libs);
  ui_.Clear();
  ui_.QueueAnswer(7);  // discard the changes
  frame_->RunCommand(101);
  ASSERT_EQ(ui_.shown().size(), 2u);
  EXPECT_EQ(ui_.shown()[1].text, "Error: Unable to load libraries from " + libs.string());
  EXPECT_EQ(ui_.shown()[1].caption, "VORM");
  EXPECT_FALSE(frame_->HasJob());
  QApplication::processEvents();
  EXPECT_FALSE(frame_->isVisible());
  EXPECT_EQ(ui_.shown().size(), 2u);
}

// Run analysis and Run hanger selection open the data generation dialog in its two modes, never
// in batch mode, and nothing of it stays; Save view as DXF opens the DXF options dialog.
TEST_F(FrameTest, RunCommandsOpenTheDataGenerationDialogInTheirModesAndDxfItsOptions) {
  ASSERT_TRUE(frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1")));
  struct Seen {
    bool datagen = false, hanger = false, batch = true, dxf = false;
    QPointer<QWidget> dialog;
  };
  auto run = [this](int command) {
    Seen seen;
    QTimer::singleShot(0, [&seen] {
      QWidget* w = QApplication::activeModalWidget();
      seen.dialog = w;
      if (auto* d = dynamic_cast<vormdatagenui::TDatagenDlg*>(w)) {
        seen.datagen = true;
        seen.hanger = d->Run().HangerMode();
        seen.batch = d->Run().BatchMode();
      }
      seen.dxf = dynamic_cast<modeldlgs::TDXFOptionsDlg*>(w) != nullptr;
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    frame_->RunCommand(command);
    return seen;
  };
  const Seen analysis = run(105);
  EXPECT_TRUE(analysis.datagen);
  EXPECT_FALSE(analysis.hanger);
  EXPECT_FALSE(analysis.batch);
  EXPECT_TRUE(analysis.dialog.isNull());
  const Seen hangers = run(106);
  EXPECT_TRUE(hangers.datagen);
  EXPECT_TRUE(hangers.hanger);
  EXPECT_FALSE(hangers.batch);
  EXPECT_TRUE(hangers.dialog.isNull());
  EXPECT_TRUE(run(32849).dxf);
}

// Imports the keyword file through the File menu, closing the import options dialog.
void ImportKeywordFile(CMainFrame& frame, plat::ScriptedUiServices& ui, const std::string& path) {
  std::function<void()> close_options = [&close_options] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      d->accept();
    else
      QTimer::singleShot(10, close_options);
  };
  QTimer::singleShot(0, close_options);
  ui.QueueFile(path);
  frame.RunCommand(51684);
}

constexpr const char* kLineKeywords =
    "CALC=LINE1\nINPUTUNIT=PROJ_LENGTH,mm\nLABEL=A,0,0,0\nSTARTLABEL=A\n"
    "BRANCHDATA=CS,1000,,,50,120,,,\nPIPEDATA=6IN,40,150,1.5,12.5\nPROJ=1000,0,0\n";

// Import of a keyword file: a job in the folder of the imported file but without a job file of
// its own, so Save goes through Save as (cancelled: nothing written, and another job of the
// imported file's name is left alone); a file that cannot be imported gives message 219 and an
// empty document.
TEST_F(FrameTest, ImportGivesAJobWithoutAJobFileAndAFailedImportAnEmptyDocument) {
  const std::string cnv = (dir_ / "LINE1.CNV").string();
  const std::string other = WriteJob("LINE1.VWB", "EARLIER");
  std::ofstream(cnv) << kLineKeywords << "LABEL=B,1000,0,0\nENDLABEL=B\n";
  ImportKeywordFile(*frame_, ui_, cnv);
  EXPECT_TRUE(frame_->HasJob());
  EXPECT_EQ(frame_->JobFolder(), dir_.string());
  // LINE1.VWB is another job's: the imported one takes a name of its own.
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : LINE1_1");
  EXPECT_GT(frame_->Document().GetPointCount(), 0);
  ui_.Clear();
  ui_.QueueFile(std::nullopt);
  frame_->RunCommand(103);
  ASSERT_EQ(ui_.shown().size(), 1u) << ui_.shown()[0].text;
  EXPECT_EQ(ui_.shown()[0].kind, plat::ShownBox::Kind::File);
  EXPECT_EQ(ui_.shown()[0].file.filter, "VORM saved jobs (*.VWB)|*.VWB|");
  EXPECT_EQ(ui_.shown()[0].file.initial_folder, dir_.string());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "LINE1.vwb"));
  EXPECT_EQ(Model(other), "EARLIER");
  EXPECT_EQ(frame_->JobFile(), "");  // nothing for the autosave to write over

  frame_->Document().SetModified(false);
  ui_.Clear();
  const std::filesystem::path folder = dir_ / "folder.CNV";
  std::filesystem::create_directory(folder);
  ui_.QueueFile(folder.string());
  frame_->RunCommand(51684);
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown().back().text, vormshell::MessageCatalogue(219));
  EXPECT_EQ(ui_.shown().back().caption, "VORM");
  EXPECT_FALSE(frame_->HasJob());
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System");
  EXPECT_EQ(frame_->Document().GetPointCount(), 0);
}

// The current point at a branch end without a label: Save and Save as show only message 146.
TEST_F(FrameTest, SaveAndSaveAsAtAnUnlabelledBranchEndShowOnlyMessage146) {
  const std::string cnv = (dir_ / "LINE1.CNV").string();
  std::ofstream(cnv) << kLineKeywords;
  ImportKeywordFile(*frame_, ui_, cnv);
  ASSERT_TRUE(frame_->HasJob());
  for (const int command : {103, 104}) {
    ui_.Clear();
    frame_->RunCommand(command);
    ASSERT_EQ(ui_.shown().size(), 1u) << command;
    EXPECT_EQ(ui_.shown()[0].text, vormshell::MessageCatalogue(146)) << command;
    EXPECT_EQ(ui_.shown()[0].caption, "VORM") << command;
  }
}

}  // namespace
