#include "uiviews/viewing_direction_dialog.hpp"

#include <gtest/gtest.h>

#include <QListWidget>

#include "gui_app.hpp"
#include "test_env.hpp"

namespace {

struct Recorder : uilib::ViewDirectionActions {
  std::vector<int> along;
  std::vector<std::pair<double, double>> user;
  void ViewAlong(int d) override { along.push_back(d); }
  void ApplyUserView(double r, double e) override { user.emplace_back(r, e); }
};

TEST(ViewingDirection, ThePlanEntryLooksDownTheVerticalAxis) {
  const auto z = uilib::FixedViewingDirections("Z");
  EXPECT_EQ(z[6], "View along -Z (Plan)");
  EXPECT_EQ(z[4], "View along -Y");
  EXPECT_EQ(uilib::FixedViewingDirections("Y")[4], "View along -Y (Plan)");
  EXPECT_EQ(uilib::FixedViewingDirections("X")[2], "View along -X (Plan)");
  for (const std::string& t : uilib::FixedViewingDirections("Q")) EXPECT_EQ(t.find("(Plan)"), std::string::npos);
  EXPECT_EQ(uilib::FixedViewingDirections("Y")[0], "Isometric");
}

TEST(ViewingDirection, UserViewsFollowTheFixedEntries) {
  views_test::GuiApp();
  views_test::Surroundings env;
  uilib::UserViewList views;
  uilib::UserView a, b;
  a.name = "North";
  a.SetRotation(10);
  a.SetElevation(20);
  b.name = "South";
  b.SetRotation(-170);
  b.SetElevation(5);
  views.Add(a);
  views.Add(b);
  ASSERT_TRUE(views.Save("VORM"));

  Recorder actions;
  uilib::CViewingDirectionDlg dlg(nullptr, "VORM", "Y", actions);
  dlg.Open();
  QListWidget* list = dlg.List(1035);
  ASSERT_EQ(list->count(), 9);
  EXPECT_EQ(list->item(8)->text().toStdString(), "South");
  dlg.ApplyChoice(8);
  ASSERT_EQ(actions.user.size(), 1u);
  EXPECT_EQ(actions.user[0].first, -170.0);
  EXPECT_EQ(actions.user[0].second, 5.0);
  dlg.ApplyChoice(-1);
  dlg.ApplyChoice(9);
  EXPECT_TRUE(actions.along.empty());
  EXPECT_EQ(actions.user.size(), 1u);

  // OK without a selection changes nothing.
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_TRUE(actions.along.empty());
}

TEST(ViewingDirection, DoubleClickingIsometricEndsWithEight) {
  views_test::GuiApp();
  views_test::Surroundings env;
  Recorder actions;
  uilib::CViewingDirectionDlg dlg(nullptr, "VORM", "Z", actions);
  dlg.Open();
  QListWidget* list = dlg.List(1035);
  ASSERT_EQ(list->count(), 7);
  list->setCurrentRow(0);
  emit list->itemDoubleClicked(list->item(0));
  ASSERT_EQ(actions.along, std::vector<int>{0});
  EXPECT_EQ(dlg.ResultCode(), 8);

  uilib::CViewingDirectionDlg again(nullptr, "VORM", "Z", actions);
  again.Open();
  again.List(1035)->setCurrentRow(6);
  again.SendCommand(uilib::kIdOk);
  EXPECT_EQ(actions.along.back(), 6);
}

}  // namespace
