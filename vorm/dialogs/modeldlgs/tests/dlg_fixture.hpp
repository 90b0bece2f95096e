// The surroundings of a model dialog test: a current document built in code with the undo list's
// host, the settings store in memory, scripted answers to every box and a beep counter.
#pragma once
#include <gtest/gtest.h>

#include "editops_fixture.hpp"
#include "modeldlgs/frame_services.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs_test {

namespace dt = uilib::dlgtest;
using namespace vormdoc;

class DialogTest : public editops_test::EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    modeldlgs::ResetFrameServices();
    SetLengthUnit("mm");
  }
  void TearDown() override {
    modeldlgs::ResetFrameServices();
    EditopsTest::TearDown();
  }
  void SetLengthUnit(const std::string& unit) {
    TCurrentState s;
    Doc().GetCurrentState(s);
    s.units[2] = unit;
    Doc().SetCurrentState(s);
  }
  void SetCurrent(int point, int pipe) { Doc().SetCurrentPoint(point, pipe); }
  // The texts of the boxes shown so far.
  std::vector<std::string> Shown() const { return env.Texts(); }
  static std::string Msg(int code) { return vormshell::MessageCatalogue(code); }

  dt::DialogTestEnv env;
};

}  // namespace modeldlgs_test
