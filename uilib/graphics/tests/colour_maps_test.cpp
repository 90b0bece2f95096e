#include <gtest/gtest.h>

#include <filesystem>

#include "test_env.hpp"
#include "uigraphics/colour_maps.hpp"

namespace uilib {
namespace {

using gtest_env::ScopedEnv;
using gtest_env::TempFolder;

// 21 colour lines for the slots 0..20, slot i holding colour base + i.
std::string Block(const std::string& name, unsigned base, bool upper = false, bool comments = true) {
  std::string s = name + "\n";
  char buf[64];
  for (int i = 0; i < kColourSlots; ++i) {
    std::snprintf(buf, sizeof buf, upper ? "%06X" : "%06x", base + static_cast<unsigned>(i));
    s += buf;
    if (comments) s += std::string(" // ") + ColourSlotNames()[static_cast<std::size_t>(i)];
    s += "\n";
  }
  return s;
}

TEST(ColourMaps, RoundTripWritesMapsInNameOrderAndEndsWithStar) {
  TempFolder dir;
  dir.write("colours.dat", Block("Screen", 0x100) + Block("Black on white", 0x200) + "*\n");
  ColourMapList maps(dir.file("colours.dat"));
  ASSERT_EQ(maps.GetMapNames(), (std::vector<std::string>{"Black on white", "Screen"}));
  EXPECT_EQ(maps.GetColour(0), 0x100u);  // current map "Screen"
  EXPECT_EQ(maps.GetColour(20), 0x114u);

  std::string error;
  ASSERT_TRUE(maps.Save(&error)) << error;
  EXPECT_EQ(dir.read("colours.dat"), Block("Black on white", 0x200) + Block("Screen", 0x100) + "*\n");
  ColourMapList back(dir.file("colours.dat"));
  ASSERT_TRUE(back.SetCurrentMap("Black on white"));
  EXPECT_EQ(back.GetColour(5), 0x205u);
}

TEST(ColourMaps, ColourLineForm) {
  TempFolder dir;
  ColourMapList maps(dir.file("colours.dat"));
  ColourMapList::SlotMap m;
  m[2] = MakeRgb(255, 0, 0);
  maps.SetMap("Red", m);
  EXPECT_EQ(maps.Format(), "Red\n0000ff // Supports\n*\n");
}

TEST(ColourMaps, ReadingRules) {
  TempFolder dir;
  // Upper-case digits and lines without comments read the same; a damaged line reads as black;
  // the slot follows the line position, not the comment.
  std::string damaged = Block("Damaged", 0x300);
  damaged.replace(damaged.find("000305 // "), 6, "xyz123");
  std::string swapped = "Swapped\n00aa00 // 3D supports\n";
  for (int i = 1; i < kColourSlots; ++i) swapped += "  0000bb\n";
  dir.write("colours.dat", Block("Upper", 0xABC0, true) + Block("Bare", 0x400, false, false) + damaged + swapped +
                               Block("Upper", 0xEE00) + Block("Short", 0x500).substr(0, 200));
  ColourMapList maps(dir.file("colours.dat"));
  EXPECT_EQ(maps.GetMapNames(), (std::vector<std::string>{"Bare", "Damaged", "Swapped", "Upper"}));
  ASSERT_TRUE(maps.SetCurrentMap("Bare"));
  EXPECT_EQ(maps.GetColour(1), 0x401u);
  ASSERT_TRUE(maps.SetCurrentMap("Damaged"));
  EXPECT_EQ(maps.GetColour(5), 0u);
  EXPECT_EQ(maps.GetColour(6), 0x306u);
  ASSERT_TRUE(maps.SetCurrentMap("Swapped"));
  EXPECT_EQ(maps.GetColour(0), 0x00aa00u);
  EXPECT_EQ(maps.GetColour(20), 0xbbu);
  ASSERT_TRUE(maps.SetCurrentMap("Upper"));  // the later block of that name replaced the first
  EXPECT_EQ(maps.GetColour(0), 0xEE00u);
}

TEST(ColourMaps, TwentyColourLinesAtTheEndAreDropped) {
  TempFolder dir;
  std::string last = Block("Last", 0x600);
  last = last.substr(0, last.rfind("\n", last.size() - 2) + 1);  // 20 colour lines
  dir.write("colours.dat", Block("First", 0x700) + last);
  ColourMapList maps(dir.file("colours.dat"));
  EXPECT_EQ(maps.GetMapNames(), (std::vector<std::string>{"First"}));
}

TEST(ColourMaps, MissingFileAndMissingMapGiveWhite) {
  TempFolder dir;
  ColourMapList maps(dir.file("none.dat"));
  EXPECT_TRUE(maps.GetMapNames().empty());
  EXPECT_EQ(maps.GetColour(3), MakeRgb(255, 255, 255));
  EXPECT_FALSE(maps.SetCurrentMap("Printing Default"));
  EXPECT_EQ(maps.CurrentMap(), "Screen");
}

TEST(ColourMaps, FailedSaveIsReportedAndKeepsTheOldFile) {
  TempFolder dir;
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_directory(dir.file("sub/colours.dat"));  // cannot be replaced
  ColourMapList maps(dir.file("sub/colours.dat"));
  maps.SetMap("Screen", {{0, 1}});
  std::string error;
  EXPECT_FALSE(maps.Save(&error));
  EXPECT_EQ(error, "Unable to save the colour maps to " + dir.file("sub/colours.dat"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub/colours.dat")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("sub")), {}), 1);  // no leftovers
}

}  // namespace
}  // namespace uilib

namespace uilib {
namespace {

// The user's copy is read once it exists; until then the shipped file. Changes always go to the
// user's copy, whose folder is made on the first save; the shipped file is never written.
TEST(ColourMaps, ChangesGoToTheUsersCopyNeverToTheShippedFile) {
  TempFolder dir;
  dir.write("colours.dat", Block("Screen", 0x100) + "*\n");
  const std::string shipped = dir.file("colours.dat"), user = dir.file("user/TALV_608/colours.dat");
  ColourMapList maps(user, shipped);
  ASSERT_EQ(maps.GetMapNames(), (std::vector<std::string>{"Screen"}));
  ColourMapList::SlotMap mine;
  for (int i = 0; i < kColourSlots; ++i) mine[i] = 7;
  maps.SetMap("Mine", mine);
  ASSERT_TRUE(maps.Save());
  EXPECT_EQ(dir.read("colours.dat"), Block("Screen", 0x100) + "*\n");
  EXPECT_EQ(ColourMapList(user, shipped).GetMapNames(), (std::vector<std::string>{"Mine", "Screen"}));
  // The default list: the user data folder's copy over the common data folder's file.
  ScopedEnv data("TALV_DATA_DIR", dir.file("common"));
  ScopedEnv users("TALV_USER_DATA_DIR", dir.file("user"));
  std::filesystem::create_directories(dir.file("common/TALV_608"));
  dir.write("common/TALV_608/colours.dat", Block("Print", 0x300) + "*\n");
  EXPECT_EQ(ColourMapList().GetMapNames(), (std::vector<std::string>{"Mine", "Screen"}));
  std::filesystem::remove(user);
  ColourMapList fresh;
  EXPECT_EQ(fresh.GetMapNames(), (std::vector<std::string>{"Print"}));
  EXPECT_EQ(fresh.Path(), user);
  ASSERT_TRUE(fresh.Save());
  EXPECT_TRUE(std::filesystem::exists(user));
}

TEST(ColourMaps, TheMapOfAnOutput) {
  TempFolder dir;
  dir.write("colours.dat", Block("Screen", 0x100) + Block("Print", 0x200) + Block("Grey", 0x300) + "*\n");
  const ColourMapList maps(dir.file("colours.dat"));
  const struct {
    const char* requested;
    bool black;
    const char* used;
  } cases[] = {{"Grey", false, "Grey"},  {"Grey", true, "Grey"},     {"", false, "Print"},
               {"", true, "Screen"},     {"Printing Default", false, "Print"},
               {"Gone", true, "Screen"}, {"Screen", false, "Screen"}};
  for (const auto& c : cases) EXPECT_EQ(OutputColourMap(maps, c.requested, c.black), c.used) << c.requested;
}

}  // namespace
}  // namespace uilib

namespace uilib {
namespace {

// A damaged file still reads as the reading rules say, and the first damage is named by file and
// line: a colour line that is no colour (drawn black), a map cut short (left out); a sound file
// and its closing "*" are no damage.
TEST(ColourMaps, DamageIsNamedByFileAndLine) {
  TempFolder dir;
  dir.write("sound.dat", Block("Screen", 0x100) + "*\n");
  EXPECT_EQ(ColourMapList(dir.file("sound.dat")).Problem(), "");
  std::string damaged = Block("Damaged", 0x300);
  damaged.replace(damaged.find("000305 // "), 6, "xyz123");  // slot 5: after 22 lines, name and 6 colour lines
  dir.write("bad.dat", Block("First", 0x100) + damaged + "*\n");
  const ColourMapList bad(dir.file("bad.dat"));
  EXPECT_EQ(bad.GetMapNames(), (std::vector<std::string>{"Damaged", "First"}));
  EXPECT_EQ(bad.GetMap("Damaged")->at(5), 0u);
  EXPECT_EQ(bad.Problem(), dir.file("bad.dat") + ", line 29: \"xyz123 // Anchor displacement tags\" is no colour: "
                                                 "Anchor displacement tags of the map \"Damaged\" is drawn black");
  std::string cut = Block("Cut", 0x200);
  cut = cut.substr(0, cut.find("000205"));  // five colour lines
  dir.write("cut.dat", Block("First", 0x100) + cut);
  const ColourMapList short_file(dir.file("cut.dat"));
  EXPECT_EQ(short_file.GetMapNames(), (std::vector<std::string>{"First"}));
  EXPECT_EQ(short_file.Problem(),
            dir.file("cut.dat") + ", line 28: the map \"Cut\" ends after 5 of its 21 colours and is left out");
}

}  // namespace
}  // namespace uilib
