// The main frame offscreen: caption, the job file commands through scripted file dialogs and
// questions, the save question's answers, the recent jobs and the command state rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDockWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "doc_fixture.hpp"
#include "plat/settings.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "plat/ui_services.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "editops/editops.hpp"
#include "vormshell/frame_support.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/message_catalogue.hpp"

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
  EXPECT_EQ(frame_->Action(201)->text().toStdString(), "Undo last command");
  for (int pane = 107; pane <= 111; ++pane) EXPECT_EQ(frame_->StatusPane(pane), "") << pane;
  EXPECT_FALSE(frame_->Action(201)->isEnabled());
  EXPECT_EQ(frame_->ModelDataPane()->windowTitle().toStdString(), "Model Data");
  EXPECT_EQ(frame_->DisplayOptionsPane()->windowTitle().toStdString(), "Display Options");
}

TEST_F(FrameTest, OpenTakesTheFileNameAsJobNameAndMarksModified) {
  const std::string path = WriteJob("PLANT1.VWB", "OLDNAME");
  ui_.QueueFile(path);
  frame_->RunCommand(102);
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

TEST_F(FrameTest, SaveAndSaveAsRoundTrip) {
  frame_->OpenJob(WriteJob("PLANT1.VWB", "PLANT1"));
  frame_->Document().SetModified(true);
  frame_->RunCommand(103);
  EXPECT_FALSE(frame_->Document().IsModified());
  EXPECT_EQ(Model((dir_ / "PLANT1.vwb").string()), "PLANT1");

  const std::string other = (dir_ / "PLANT2.VWB").string();
  ui_.QueueFile(other);
  frame_->RunCommand(104);
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System : PLANT2");
  EXPECT_FALSE(frame_->Document().IsModified());
  EXPECT_EQ(Model((dir_ / "PLANT2.vwb").string()), "PLANT2");
  EXPECT_EQ(frame_->RecentJobs().GetEntry(0).GetFullName(), (dir_ / "PLANT2.vwb").string());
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

// The save question: Discard goes on, Cancel (also Escape) stops, Save data with a cancelled
// Save as stops too, so the changes are never lost.
TEST_F(FrameTest, SaveQuestionAnswers) {
  const std::string first = WriteJob("FIRST.VWB", "FIRST");
  const std::string second = WriteJob("SECOND.VWB", "SECOND");
  struct Case {
    int answer;
    bool opened;
  };
  for (const Case c : {Case{2, false}, Case{6, false}, Case{7, true}}) {
    frame_->OpenJob(first);
    frame_->Document().SetModified(true);
    ui_.Clear();
    ui_.QueueAnswer(c.answer);
    if (c.answer == 6) ui_.QueueFile(std::nullopt);
    EXPECT_EQ(frame_->OpenJob(second), c.opened) << c.answer;
    EXPECT_EQ(frame_->JobName(), c.opened ? "SECOND" : "FIRST") << c.answer;
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown()[0].text, "You have not yet saved your data.");
    EXPECT_EQ(ui_.shown()[0].caption, "Unsaved Data");
    frame_->Document().SetModified(false);
  }
}

TEST_F(FrameTest, SaveDataSavesBeforeOpening) {
  const std::string first = WriteJob("FIRST.VWB", "FIRST");
  const std::string second = WriteJob("SECOND.VWB", "SECOND");
  frame_->OpenJob(first);
  frame_->Document().SetModified(true);
  ui_.QueueAnswer(6);
  ui_.QueueFile((dir_ / "KEPT.VWB").string());
  EXPECT_TRUE(frame_->OpenJob(second));
  EXPECT_EQ(Model((dir_ / "KEPT.vwb").string()), "KEPT");
}

TEST_F(FrameTest, UnreadableFileLeavesAnEmptyDocument) {
  const std::string bad = (dir_ / "BAD.VWB").string();
  std::ofstream(bad) << "not a job";
  EXPECT_FALSE(frame_->OpenJob(bad));
  EXPECT_FALSE(frame_->HasJob());
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_EQ(ui_.shown().back().caption, "File Open Failure");
  EXPECT_EQ(frame_->Caption(), "TALV Interactive Data Entry System");
}

TEST_F(FrameTest, CloseAsksWhenModifiedAndCancelKeepsTheWindow) {
  frame_->OpenJob(WriteJob("FIRST.VWB", "OTHER"));
  frame_->show();
  ui_.QueueAnswer(2);
  EXPECT_FALSE(frame_->close());
  ui_.QueueAnswer(7);
  EXPECT_TRUE(frame_->close());
}

// Autosave with a delay of one minute to the backup beside the job: the first pass starts the
// clock, a save comes only after more than 60,000 ms, the modified flag and the job stay.
TEST_F(FrameTest, AutosaveWritesTheBackupAfterTheDelay) {
  editops::TAutosaveSettings settings;
  settings.enabled = 1;
  settings.file_type = 0;
  settings.delay_minutes = 1;
  settings.last_tick = 0;
  editops::SetAutosaveSettings(settings);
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
      {201, none, false, "Undo last command"},
      {201, With(none, [](CommandSnapshot& s) { s.undo_text = "Add pipe"; }), true, "Undo Add pipe"},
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
      {302, With(Job(), [](CommandSnapshot& s) { s.point = 1; }), true, nullptr},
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

}  // namespace
