// Surroundings of the dialog tests: the dialog helpers' application, scripted boxes and
// in-memory settings, with the data folders in a temporary folder.
#pragma once
#include "test_env.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace gtest_env {

class DialogSurroundings {
 public:
  DialogSurroundings() : data_("TALV_DATA_DIR", folder.path()), user_("TALV_USER_DATA_DIR", folder.path()) {}
  TempFolder folder;

 private:
  ScopedEnv data_;
  ScopedEnv user_;

 public:
  uilib::dlgtest::DialogTestEnv env;
};

}  // namespace gtest_env
