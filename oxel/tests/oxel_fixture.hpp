// The surroundings of the results program's tests on the sample job: the application, an
// in-memory settings store, scripted boxes, a fresh camera and no per-job settings file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "oxel/framework/shapes_params.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "sample_run.hpp"
#include "uilib/view.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace oxeltest {

// The shapes settings showing one loadcase's still displaced shape.
inline void ShowOneStillShape(oxfw::CShapesParams& params, int loadcase) {
  params.display = true;
  params.animate = false;
  params.loadcaseShown.assign(params.loadcaseShown.size(), false);
  params.loadcaseShown[static_cast<std::size_t>(loadcase)] = true;
}

class OxelJobTest : public SampleJobSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ran_);
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    std::filesystem::remove(dir_->file("SAMPLE.OXS"));
    uilib::ResetCamera();
  }
  void TearDown() override { plat::SetSettingsBackend(previous_store_); }
  std::string Sample() const { return dir_->file("SAMPLE.SV1"); }

  std::shared_ptr<plat::MemorySettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
};

}  // namespace oxeltest
