#include <gtest/gtest.h>

#include <QComboBox>

#include "uiwidgets/dialog_testing.hpp"
#include "vormgroups/orientation.hpp"

namespace {

using namespace vormgroups;
namespace dt = uilib::dlgtest;
using uilib::Kind;

TEST(DirectionNameTest, NamesByTheUnitDirection) {
  struct Case {
    PickerKind kind;
    Direction d;
    const char* name;
  };
  const Case cases[] = {
      {PickerKind::Nozzle, {0, 2, 0}, "Positive Y"},
      {PickerKind::Nozzle, {0, 0, -3}, "Negative Z"},
      {PickerKind::Nozzle, {0.000001, 0, 0}, "Positive X"},  // scaled before the test
      {PickerKind::Nozzle, {0, 0, 0}, "Not defined"},
      {PickerKind::Nozzle, {1, 1, 0}, "(1,1,0)"},
      {PickerKind::Nozzle, {1, 0.0000001, 0}, "Positive X"},
      {PickerKind::Vessel, {0, -1, 0}, "Along global Y"},  // the sign does not count
      {PickerKind::Vessel, {0.5, 0, 2.25}, "(0.5,0,2.25)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionName(c.kind, c.d), c.name) << c.name;
}

TEST(PickerPicturesTest, FollowTheVerticalAxis) {
  EXPECT_EQ(PickerPictures(PickerKind::Nozzle, "X"), (std::vector<int>{280, 277, 278, 279, 281, 282}));
  EXPECT_EQ(PickerPictures(PickerKind::Nozzle, "Y"), (std::vector<int>{278, 280, 277, 282, 279, 281}));
  EXPECT_EQ(PickerPictures(PickerKind::Nozzle, "Z"), (std::vector<int>{277, 278, 280, 281, 282, 279}));
  EXPECT_EQ(PickerPictures(PickerKind::Vessel, "X"), (std::vector<int>{241, 240, 239}));
  EXPECT_EQ(PickerPictures(PickerKind::Vessel, "Y"), (std::vector<int>{239, 241, 240}));
  EXPECT_EQ(PickerPictures(PickerKind::Vessel, "Z"), (std::vector<int>{240, 239, 241}));
  EXPECT_TRUE(PickerPictures(PickerKind::Nozzle, "W").empty());
}

class PickerTest : public ::testing::Test {
 protected:
  static const uilib::DialogTemplate& Template() {
    static const uilib::DialogTemplate t{43, "Pickers", {
        {1070, Kind::Radio, "Along a global axis:", 0, uilib::kGroupStart}, {1151, Kind::DropList},
        {1071, Kind::Radio, "Use direction ratios:"},
        {1025, Kind::Edit, "X"}, {1026, Kind::Edit, "Y"}, {1027, Kind::Edit, "Z"},
        {1072, Kind::Radio, "Along a global axis:", 0, uilib::kGroupStart}, {1152, Kind::DropList},
        {1073, Kind::Radio, "Use direction ratios:"},
        {1147, Kind::Edit, "X"}, {1148, Kind::Edit, "Y"}, {1229, Kind::Edit, "Z"}}};
    return t;
  }
  dt::DialogTestEnv env;
  uilib::CTableDialog dlg{Template(), nullptr};
};

TEST_F(PickerTest, NewNozzleOpensOnRatiosAndDefaultVesselOnGlobalY) {
  dt::ShowDialog(dlg);
  NozzlePicker().Fill(dlg, "Y");
  VesselPicker().Fill(dlg, "Y");
  NozzlePicker().Show(dlg, {0, 0, 0});
  VesselPicker().Show(dlg, {0, 1, 0});
  EXPECT_TRUE(dlg.IsChecked(1071));
  EXPECT_FALSE(dlg.Control(1151)->isEnabled());
  EXPECT_TRUE(dlg.Control(1025)->isEnabled());
  EXPECT_EQ(dlg.GetText(1025), "0");
  EXPECT_TRUE(dlg.IsChecked(1072));
  EXPECT_EQ(dlg.Combo(1152)->currentText().toStdString(), "Along global Y");
  EXPECT_FALSE(dlg.Control(1147)->isEnabled());
  EXPECT_EQ(dlg.Combo(1151)->itemIcon(0).isNull(), false);
}

TEST_F(PickerTest, ChosenEntryStaysInTheEditsOnTheRatioSide) {
  dt::ShowDialog(dlg);
  const DirectionPicker& p = NozzlePicker();
  p.Fill(dlg, "W");  // no pictures for an unknown vertical axis
  EXPECT_TRUE(dlg.Combo(1151)->itemIcon(0).isNull());
  p.Show(dlg, {0, 2, 0});
  EXPECT_EQ(dlg.Combo(1151)->currentText().toStdString(), "Positive Y");
  EXPECT_EQ(dlg.GetText(1026), "2");
  p.Choose(dlg, 5);
  p.Choose(dlg, 6);  // outside the list: nothing
  dlg.SetChecked(1071, true);
  p.RatioSide(dlg);
  EXPECT_EQ(dlg.GetText(1025) + "," + dlg.GetText(1026) + "," + dlg.GetText(1027), "0,0,-1");
  EXPECT_EQ(dlg.Combo(1151)->currentIndex(), -1);
  EXPECT_TRUE(dlg.Control(1027)->isEnabled());
}

}  // namespace
