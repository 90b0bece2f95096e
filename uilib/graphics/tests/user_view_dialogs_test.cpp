#include <gtest/gtest.h>

#include <QListWidget>

#include "dialog_env.hpp"
#include "plat/settings.hpp"
#include "uigraphics/user_view_dialogs.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {
namespace {

using gtest_env::DialogSurroundings;
using namespace dlgtest;

class UserViewsDialog : public ::testing::Test {
 protected:
  UserViewsDialog() {
    plat::CReg reg("VORM\\Views");
    reg.SetString("Front", "0,0");
    reg.SetString("RRR", "45,30");
  }
  std::string Stored(const std::string& name) {
    plat::CReg reg("VORM\\Views");
    return reg.GetString(name, "<absent>");
  }
  DialogSurroundings s;
};

TEST_F(UserViewsDialog, EditWithoutSelectionCannotFindTheView) {
  CUserViewsDlg dlg(nullptr, "VORM");
  ShowDialog(dlg);
  EXPECT_EQ(dlg.List(3004)->count(), 2);
  EXPECT_EQ(dlg.List(3004)->item(1)->text().toStdString(), "RRR R:45.0 E:30.0");
  dlg.SendCommand(3001);
  ASSERT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(s.env.ui.shown()[0].text, "Cannot find this view");
  EXPECT_EQ(s.env.ui.shown()[0].caption, "User Views");
}

TEST_F(UserViewsDialog, EditKeepsOrderAndOkSaves) {
  CUserViewsDlg dlg(nullptr, "VORM");
  dlg.SetEditRunner([](CEditUserViewDlg& e) {
    ShowDialog(e);
    e.SetText(3010, "0");
    e.SetText(3011, "");  // an empty box keeps the angle
    e.SetText(3012, "10");
    e.SendCommand(kIdOk);
    return e.ResultCode();
  });
  ShowDialog(dlg);
  dlg.List(3004)->setCurrentRow(1);  // a name of R letters is found by its line
  dlg.SendCommand(3001);
  EXPECT_EQ(dlg.List(3004)->item(1)->text().toStdString(), "0 R:45.0 E:10.0");
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(Stored("0"), "45,10");
  EXPECT_EQ(Stored("RRR"), "<absent>");
}

TEST_F(UserViewsDialog, DuplicateNameRefusedOwnNameAccepted) {
  UserViewList list;
  list.Load("VORM");
  UserView v;
  list.GetView(0, v);  // "Front"
  {
    CEditUserViewDlg e(nullptr, v, list);
    ShowDialog(e);
    e.SetText(3010, "RRR");
    e.SendCommand(kIdOk);
    ASSERT_EQ(s.env.ui.shown().size(), 1u);
    EXPECT_EQ(s.env.ui.shown()[0].text, "This user view already exists. Please enter a different name.");
    EXPECT_EQ(s.env.ui.shown()[0].caption, "User View");
    EXPECT_EQ(e.ResultCode(), 0);
    EXPECT_EQ(v.name, "Front");
  }
  CEditUserViewDlg e(nullptr, v, list);
  ShowDialog(e);
  e.SetText(3011, "200");
  e.SendCommand(kIdOk);
  EXPECT_EQ(e.ResultCode(), kIdOk);
  EXPECT_EQ(v.GetRotation(), -160);
}

TEST_F(UserViewsDialog, CancelAfterDeleteLeavesTheStore) {
  CUserViewsDlg dlg(nullptr, "VORM");
  ShowDialog(dlg);
  dlg.List(3004)->setCurrentRow(0);
  EXPECT_TRUE(dlg.Button(3003)->isEnabled());
  dlg.SendCommand(3003);
  EXPECT_EQ(dlg.List(3004)->count(), 1);
  EXPECT_FALSE(dlg.Button(3003)->isEnabled());
  EXPECT_FALSE(dlg.Button(3001)->isEnabled());
  dlg.SendCommand(kIdCancel);
  EXPECT_EQ(Stored("Front"), "0,0");
}

}  // namespace
}  // namespace uilib
