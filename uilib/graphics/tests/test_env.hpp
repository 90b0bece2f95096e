// Test surroundings: a fresh temporary folder, environment variables for a scope, the one
// application object (offscreen), scripted boxes and an in-memory settings store.
#pragma once
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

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

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "uigraphics-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& contents) const {
    std::ofstream(file(name), std::ios::binary) << contents;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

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
