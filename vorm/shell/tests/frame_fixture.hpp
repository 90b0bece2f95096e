// The editor's main frame over the system library, with the settings kept in memory and the
// model notes not shown on opening a job.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "plat/settings.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"

namespace shelltest {

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    frame_ = std::make_unique<vormshell::CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
  }
  void TearDown() override {
    frame_.reset();
    plat::SetSettingsBackend(previous_store_);
  }
  std::shared_ptr<plat::MemorySettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  std::unique_ptr<vormshell::CMainFrame> frame_;
};

}  // namespace shelltest
