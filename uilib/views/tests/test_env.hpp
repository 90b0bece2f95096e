// Test surroundings of the views: the offscreen application, an in-memory settings store,
// scripted boxes, a fresh camera, and a drawing interface over a list of points.
#pragma once
#include <QCoreApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../../tests/support/include/talvtest/temp_dir.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "uiviews/base_gfx.hpp"

namespace views_test {

// The views' tests make their application before any surroundings (gui_app.hpp); the tests of
// the core need none.

class Surroundings {
 public:
  Surroundings()
      : store(std::make_shared<plat::MemorySettingsBackend>()),
        previous_store_(plat::SetSettingsBackend(store)),
        use_ui_(ui) {
    uilib::ResetCamera();
  }
  ~Surroundings() { plat::SetSettingsBackend(previous_store_); }

  talvtest::TempDir folder;
  std::shared_ptr<plat::MemorySettingsBackend> store;

 private:
  std::shared_ptr<plat::SettingsBackend> previous_store_;

 public:
  plat::ScriptedUiServices ui;

 private:
  plat::ScopedUiServices use_ui_;
};

// Points by slot; an empty slot is not in use.
class PointsGfx : public uilib::Base_Gfx {
 public:
  explicit PointsGfx(std::string name = "VORM", std::string program = "TALV")
      : Base_Gfx(std::move(name)), program_(std::move(program)) {}

  std::vector<std::optional<uilib::Vector3D>> points;
  int current = -1;

  int GetCurrentPoint() const override { return current; }
  int GetPointCount() const override { return static_cast<int>(points.size()); }
  uilib::Vector3D GetPointCoordinates(int i) const override {
    if (i < 0 || i >= GetPointCount() || !points[static_cast<std::size_t>(i)]) throw InvalidIndex();
    return *points[static_cast<std::size_t>(i)];
  }
  std::string GetProgramName() const override { return program_; }
  std::string GetCalculationId() const override { return "CALC-1"; }
  std::string GetModelName() const override { return "MODEL"; }
  std::string GetCaption() const override { return "Branch 1"; }
  uilib::ColourRef GetColour(int index) const override {
    return index == 7 ? 0x00FFFFu : 0xFFFFFFu;  // yellow, white
  }

 private:
  std::string program_;
};

}  // namespace views_test
