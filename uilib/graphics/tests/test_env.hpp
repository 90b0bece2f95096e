// Test surroundings: a fresh temporary folder, environment variables for a scope, the one
// application object (offscreen), scripted boxes and an in-memory settings store.
#pragma once
#include <QApplication>
#include <memory>
#include <string>

#include "../../../tests/support/include/talvtest/scoped_env.hpp"
#include "../../../tests/support/include/talvtest/temp_dir.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"

namespace gtest_env {

inline QApplication& App() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "uigraphics_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

using TempFolder = talvtest::TempDir;
using talvtest::ScopedEnv;

// Data folders in a temporary folder, an in-memory settings store and scripted boxes.
class Surroundings {
 public:
  Surroundings()
      : data_env_("TALV_DATA_DIR", folder.path()),
        user_env_("TALV_USER_DATA_DIR", folder.path()),
        store(std::make_shared<plat::MemorySettingsBackend>()),
        previous_store_(plat::SetSettingsBackend(store)),
        use_ui_(ui) {
    App();
  }
  ~Surroundings() { plat::SetSettingsBackend(previous_store_); }

  TempFolder folder;

 private:
  ScopedEnv data_env_;
  ScopedEnv user_env_;

 public:
  std::shared_ptr<plat::MemorySettingsBackend> store;
  plat::ScriptedUiServices ui;

 private:
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScopedUiServices use_ui_;
};

}  // namespace gtest_env
