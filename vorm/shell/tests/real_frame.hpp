// The surroundings of the tests that drive the editor's real windows offscreen: a main frame of
// 1280 x 800 on the shipped libraries, settings in memory, scripted answers to every box, and the
// Run dialog set to run the analysis programs of this build.
#pragma once
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"

namespace vormshell_test {

class RealFrameTest : public ::testing::Test {
 public:
  explicit RealFrameTest(const std::string& dir_name) : dir_(dir_name) {}
  void SetUp() override {
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    frame_ = std::make_unique<vormshell::CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
    frame_->resize(1280, 800);
    frame_->show();
  }
  void TearDown() override {
    frame_.reset();
    plat::SetSettingsBackend(previous_store_);
  }
  void Pump(int ms) { QTest::qWait(ms); }

  talvtest::TempDir dir_;
  std::shared_ptr<plat::MemorySettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_{ui_};
  std::unique_ptr<vormshell::CMainFrame> frame_;
};

// Types the text into the grid's cell as a user does: a click on the cell, the keys, then Tab.
inline void TypeIntoCell(uilib::SGrid& grid, int column, int row, const std::string& text) {
  const uilib::GridRect g = grid.GetCellRect(column, row, grid.HorizontalPosition(), grid.VerticalPosition());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
  QTest::keyClicks(grid.Editor(), QString::fromStdString(text));
  QTest::keyClick(grid.Editor(), Qt::Key_Tab);
}

// Presses Run in the open Run dialog with the programs of this build (no output browser) and
// waits for the last of them to end.
inline void RunWithTheBuildsPrograms(vormdatagenui::TDatagenDlg& run) {
  run.Run().program_folder = TALV_BIN_DIR;
  run.program_starter = [](const std::vector<std::string>&, bool) {};
  uilib::dlgtest::Click(run, vormdatagenui::kRunId);
  for (int i = 0; i < 3000 && run.ChildRunning(); ++i) QTest::qWait(20);
}

}  // namespace vormshell_test
