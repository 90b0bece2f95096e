#include <gtest/gtest.h>

#include "plat/settings.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormbase/undo_options.hpp"

using vormshell::CUndoOptionsDlg;
namespace dt = uilib::dlgtest;

namespace {

class UndoOptions : public ::testing::Test {
 protected:
  void SetUp() override { vormdoc::SetUndoLimit(vormdoc::kDefaultUndoLimit); }
  void TearDown() override { vormdoc::SetUndoLimit(vormdoc::kDefaultUndoLimit); }
  std::optional<std::string> Stored(const char* name) {
    return env.settings().Get(plat::SplitKeyPath(plat::ProgramRegistryKey() + "VORM\\Undo"), name);
  }
  void Store(const char* name, int v) { plat::CReg("VORM\\Undo").SetInt(name, v); }
  dt::DialogTestEnv env;
};

}  // namespace

TEST_F(UndoOptions, WithNothingStoredTheBoxIsSetAndShows20) {
  CUndoOptionsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Undo Options");
  EXPECT_EQ(dlg.TemplateId(), 365);
  EXPECT_TRUE(dlg.IsChecked(CUndoOptionsDlg::kBeyond));
  EXPECT_EQ(dlg.GetText(CUndoOptionsDlg::kMax), "20");
  EXPECT_EQ(dlg.HelpId(), 0);
}

TEST_F(UndoOptions, StoredValuesAreShown) {
  Store("Beyond", 0);
  Store("Max", 35);
  CUndoOptionsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsChecked(CUndoOptionsDlg::kBeyond));
  EXPECT_EQ(dlg.GetText(CUndoOptionsDlg::kMax), "35");
}

TEST_F(UndoOptions, TheLimitsOfTheRangeAreAccepted) {
  for (int v : {5, 100}) {
    CUndoOptionsDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dt::Type(dlg, CUndoOptionsDlg::kMax, std::to_string(v), true);
    if (dlg.IsChecked(CUndoOptionsDlg::kBeyond)) dt::Click(dlg, CUndoOptionsDlg::kBeyond);  // cleared
    ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk) << v;
    EXPECT_EQ(Stored("Max"), std::to_string(v));
    EXPECT_EQ(Stored("Beyond"), "0");
    EXPECT_EQ(vormdoc::GetUndoLimit(), v);
  }
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(UndoOptions, ValuesOutsideTheRangeAndEmptyTextAreRefused) {
  for (const char* text : {"4", "101", "-1", ""}) {
    env.ui.Clear();
    CUndoOptionsDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dt::Type(dlg, CUndoOptionsDlg::kMax, text, true);
    if (*text == '\0') dlg.SetText(CUndoOptionsDlg::kMax, "");
    ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
    EXPECT_TRUE(dlg.isVisible()) << text;
    EXPECT_EQ(dlg.ResultCode(), 0) << text;
    ASSERT_EQ(env.ui.shown().size(), 1u) << text;
    EXPECT_EQ(env.ui.shown()[0].text, vormshell::MessageCatalogue(246));
    EXPECT_EQ(env.ui.shown()[0].caption, "Undo Options");
    EXPECT_TRUE(dlg.Control(CUndoOptionsDlg::kMax)->hasFocus()) << text;
    EXPECT_FALSE(Stored("Max").has_value()) << text;
    EXPECT_FALSE(Stored("Beyond").has_value()) << text;
    EXPECT_EQ(vormdoc::GetUndoLimit(), 20);
  }
}

TEST_F(UndoOptions, CancelStoresNothing) {
  Store("Max", 30);
  vormshell::LoadUndoLimit();
  CUndoOptionsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Type(dlg, CUndoOptionsDlg::kMax, "50", true);
  dt::Click(dlg, CUndoOptionsDlg::kBeyond);
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdCancel));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  EXPECT_EQ(Stored("Max"), "30");
  EXPECT_FALSE(Stored("Beyond").has_value());
  EXPECT_EQ(vormdoc::GetUndoLimit(), 30);
}

TEST_F(UndoOptions, LoadUndoLimitTakesTheStoredValueAndCountsABadOneAs20) {
  vormshell::LoadUndoLimit();
  EXPECT_EQ(vormdoc::GetUndoLimit(), 20);
  struct Case {
    int stored;
    int limit;
  };
  for (const Case& c : {Case{5, 5}, Case{100, 100}, Case{57, 57}, Case{4, 20}, Case{101, 20}, Case{0, 20},
                        Case{-3, 20}, Case{1000000, 20}}) {
    Store("Max", c.stored);
    vormshell::LoadUndoLimit();
    EXPECT_EQ(vormdoc::GetUndoLimit(), c.limit) << c.stored;
  }
}
