// User views, print view settings and bitmap settings in the settings store.
#include <gtest/gtest.h>

#include "plat/settings.hpp"
#include "test_env.hpp"
#include "uigraphics/bitmap_settings.hpp"
#include "uigraphics/print_view.hpp"
#include "uigraphics/user_views.hpp"

namespace uilib {
namespace {

using gtest_env::Surroundings;

std::string Value(const std::string& key, const std::string& name) {
  plat::CReg reg(key);
  return reg.GetString(name, "<absent>");
}
void Put(const std::string& key, const std::string& name, const std::string& value) {
  plat::CReg reg(key);
  reg.SetString(name, value);
}

TEST(UserViews, SavedAsRotationCommaElevationAndLoadedBack) {
  Surroundings env;
  UserViewList list;
  UserView front;
  front.name = "Front";
  UserView iso;
  iso.name = "Iso";
  iso.SetRotation(45);
  iso.SetElevation(30);
  UserView odd;
  odd.name = "Odd";
  odd.SetRotation(-12.345678);
  list.Add(iso);
  list.Add(front);
  list.Add(odd);
  ASSERT_TRUE(list.Save("VORM"));
  EXPECT_EQ(Value("VORM\\Views", "Front"), "0,0");
  EXPECT_EQ(Value("VORM\\Views", "Iso"), "45,30");
  EXPECT_EQ(Value("VORM\\Views", "Odd"), "-12.3457,0");
  EXPECT_EQ(iso.ListLine(), "Iso R:45.0 E:30.0");

  UserViewList back;
  back.Load("VORM");
  ASSERT_EQ(back.Count(), 3);
  int i = -1;
  ASSERT_TRUE(back.Find("Iso", i));
  UserView v;
  ASSERT_TRUE(back.GetView(i, v));
  EXPECT_EQ(v.GetRotation(), 45);
  EXPECT_EQ(v.GetElevation(), 30);

  back.Remove(i);
  ASSERT_TRUE(back.Save("VORM"));  // the key is rewritten as a whole
  EXPECT_EQ(Value("VORM\\Views", "Iso"), "<absent>");
}

TEST(UserViews, LoadWrapsAndClampsAndReadsBadDataAsZero) {
  Surroundings env;
  Put("OXEL\\Views", "Far", "200,100");
  Put("OXEL\\Views", "Junk", "abc");
  Put("OXEL\\Views", "Half", "30");
  UserViewList list;
  list.Load("OXEL");
  int i;
  UserView v;
  ASSERT_TRUE(list.Find("Far", i) && list.GetView(i, v));
  EXPECT_EQ(v.GetRotation(), -160);
  EXPECT_EQ(v.GetElevation(), 90);
  ASSERT_TRUE(list.Find("Junk", i) && list.GetView(i, v));
  EXPECT_EQ(v.GetRotation(), 0);
  EXPECT_EQ(v.GetElevation(), 0);
  ASSERT_TRUE(list.Find("Half", i) && list.GetView(i, v));
  EXPECT_EQ(v.GetRotation(), 30);
  EXPECT_EQ(v.GetElevation(), 0);
}

TEST(UserViews, AngleRules) {
  const struct {
    double in, rotation;
  } wraps[] = {{180, 180}, {181, -179}, {540, 180}, {-540, -180}, {360, 0}, {-181, 179}, {725, 5}};
  for (const auto& w : wraps) {
    UserView v;
    v.SetRotation(w.in);
    EXPECT_DOUBLE_EQ(v.GetRotation(), w.rotation) << w.in;
  }
  UserView v;
  v.SetElevation(-120);
  EXPECT_EQ(v.GetElevation(), -90);
}

TEST(UserViews, AddSortsReplaceAndRemoveKeepOrder) {
  UserViewList list;
  for (const char* n : {"C", "A"}) {
    UserView v;
    v.name = n;
    list.Add(v);
  }
  UserView b;
  b.name = "B";
  list.Add(b);
  UserView zero;
  zero.name = "0";
  ASSERT_TRUE(list.Replace(2, zero));  // C renamed "0" stays last until the next Add
  std::vector<std::string> names;
  for (const auto& v : list.Views()) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "0"}));
  EXPECT_FALSE(list.Replace(3, zero));
  EXPECT_FALSE(list.Remove(-1));
  int i = 7;
  EXPECT_FALSE(list.Find("C", i));
  EXPECT_EQ(i, -1);
}

TEST(PrintViewSettingsStore, DefaultsDifferBetweenConstructionAndLoad) {
  Surroundings env;
  PrintViewSettings built;
  EXPECT_FALSE(built.portrait);
  EXPECT_EQ(built.left_margin, 1.0);
  EXPECT_EQ(built.right_margin, 0.75);
  EXPECT_EQ(built.quality, 2);
  EXPECT_EQ(built.line_thickness, 1);
  PrintViewSettings loaded;
  loaded.Load("VORM", true);
  EXPECT_TRUE(loaded.portrait);
  EXPECT_EQ(loaded.right_margin, 1.0);
  EXPECT_EQ(loaded.pipe_highlight, 1.0);
  EXPECT_EQ(loaded.quality, 1);
  EXPECT_EQ(loaded.line_thickness, 3);
  EXPECT_EQ(loaded.colour_map, "Print");
  PrintViewSettings bitmap;
  bitmap.Load("VORM", false);
  EXPECT_FALSE(bitmap.printing);
  EXPECT_FALSE(bitmap.portrait);
  EXPECT_EQ(bitmap.left_margin, 0.0);
}

TEST(PrintViewSettingsStore, ThousandthsAndFlags) {
  Surroundings env;
  PrintViewSettings s;
  s.left_margin = 0.6666;
  s.pipe_highlight = 2.5;
  s.text = "Rev B";
  ASSERT_TRUE(s.Save("VORM"));
  EXPECT_EQ(Value("VORM\\PrintView", "LeftMargin"), "666");
  EXPECT_EQ(Value("VORM\\PrintView", "HiPipeFactor"), "2500");
  EXPECT_EQ(Value("VORM\\PrintView", "Portrait"), "0");
  Put("VORM\\PrintView", "ShowBorder", "2");  // only 1 counts as set
  PrintViewSettings back;
  back.Load("VORM", true);
  EXPECT_DOUBLE_EQ(back.left_margin, 0.666);
  EXPECT_DOUBLE_EQ(back.pipe_highlight, 2.5);
  EXPECT_FALSE(back.show_border);
  EXPECT_EQ(back.text, "Rev B");

  PrintViewSettings bitmap;
  bitmap.printing = false;
  ASSERT_TRUE(bitmap.Save("VORM"));
  EXPECT_EQ(Value("VORM\\Bitmap", "LeftMargin"), "1000");  // written for the bitmap copy too
}

TEST(PrintViewSettingsStore, FailedWriteIsReported) {
  Surroundings env;
  env.store->FailWrites(5);
  PrintViewSettings s;
  EXPECT_FALSE(s.Save("VORM"));
  ASSERT_FALSE(env.ui.shown().empty());
  EXPECT_EQ(env.ui.shown()[0].text, "Registry access failure");
}

TEST(PrintLayoutArea, MarginsInDevicePixels) {
  PrintViewSettings s;  // left 1.0, right, top, bottom 0.75 inches
  PrintLayout layout(s);
  layout.page_width = 5100;   // 8.5 inches at 600 dpi
  layout.page_height = 6600;  // 11 inches
  layout.ComputePrintArea(600, 600);
  EXPECT_EQ(layout.left_offset, 600);
  EXPECT_EQ(layout.printable_width, 5100 - 600 - 450);
  EXPECT_EQ(layout.top_offset, 450);
  EXPECT_EQ(layout.printable_height, 6600 - 450 - 450);
}

TEST(BitmapSettingsStore, DefaultsRoundTripAndFileNameField) {
  Surroundings env;
  BitmapSettings b;
  b.Load("VORM");
  EXPECT_EQ(b.copy_to_clipboard, 1);
  EXPECT_EQ(b.black_background, 0);
  EXPECT_EQ(b.monochrome, 0);
  EXPECT_EQ(b.width, 2500);
  EXPECT_EQ(b.font_scale, 28);
  ASSERT_TRUE(b.SetFileName("/tmp/view.bmp"));
  b.monochrome = 1;
  b.width = 800;
  ASSERT_TRUE(b.Save("VORM"));
  Put("VORM\\Bitmap", "Black", "3");
  BitmapSettings back;
  back.Load("VORM");
  EXPECT_EQ(back.FileName(), "");  // never stored
  EXPECT_EQ(back.monochrome, 1);
  EXPECT_EQ(back.width, 800);
  EXPECT_EQ(back.black_background, 0);

  EXPECT_TRUE(back.SetFileName(std::string(1023, 'a')));
  EXPECT_FALSE(back.SetFileName(std::string(1024, 'b')));  // refused, not cut
  EXPECT_EQ(back.FileName(), std::string(1023, 'a'));
}

}  // namespace
}  // namespace uilib
