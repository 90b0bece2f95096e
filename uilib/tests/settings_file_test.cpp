#include <gtest/gtest.h>

#include "temp_folder.hpp"
#include "plat/folders.hpp"
#include "uilib/settings_file.hpp"

using namespace uilib;

namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  TempFolder dir;
};

}  // namespace

TEST_F(SettingsFileTest, MissingFileThenOneNumberWritesTwoLines) {
  {
    SettingsFile s("Graph", "Graph.ini", dir.path());
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetNumber("LineWidth", 5), 5);
    s.SetNumber("LineWidth", 2);
  }
  EXPECT_EQ(dir.read("Graph.ini"), "**[Graph]**\nLineWidth=2\n");
}

TEST_F(SettingsFileTest, RoundTripKeepsEntriesInKeyOrder) {
  {
    SettingsFile s("Graph", "Graph.ini", dir.path());
    s.SetString("b", "two words");
    s.SetNumber("a", -7);
    s.SetString("C", "");
  }
  EXPECT_EQ(dir.read("Graph.ini"), "**[Graph]**\nC=\na=-7\nb=two words\n");
  SettingsFile s("Graph", "Graph.ini", dir.path());
  EXPECT_EQ(s.GetCount(), 3);
  EXPECT_EQ(s.GetNumber("a", 0), -7);
  EXPECT_EQ(s.GetString("b", ""), "two words");
  EXPECT_EQ(s.GetString("C", "default"), "");
  std::string k, v;
  s.GetEntry(1, k, v);
  EXPECT_EQ(k, "C");
  s.GetEntry(3, k, v);
  EXPECT_EQ(k + "=" + v, "b=two words");
  s.GetEntry(4, k, v);
  EXPECT_EQ(k + v, "");
  s.GetEntry(0, k, v);
  EXPECT_EQ(k, "C");
  s.GetEntry(-3, k, v);
  EXPECT_EQ(k, "C");
}

TEST_F(SettingsFileTest, RewrittenSectionComesFirstAndOtherSectionsStay) {
  dir.write("Graph.ini", "**[Other]**\nx=1\n**[Graph]**\nLineWidth=1\n");
  {
    SettingsFile s("Graph", "Graph.ini", dir.path());
    EXPECT_EQ(s.GetNumber("LineWidth", 0), 1);
    s.SetNumber("LineWidth", 3);
  }
  EXPECT_EQ(dir.read("Graph.ini"), "**[Graph]**\nLineWidth=3\n**[Other]**\nx=1\n");
}

TEST_F(SettingsFileTest, OtherLinesAreCopiedUnchangedAndADoubleSectionGoesOnce) {
  dir.write("s.ini",
            "; remark before any section\n"
            "**[Graph]**\nA=1\n"
            "  **[Other]**  \n  y = 2 \n"
            "**[Graph]**\nA=9\nB=2\n");
  {
    SettingsFile s("Graph", "s.ini", dir.path());
    EXPECT_EQ(s.GetString("A", ""), "1") << "only the first section of the name is read";
    EXPECT_EQ(s.GetString("B", "none"), "none");
    s.SetString("A", "1");
  }
  EXPECT_EQ(dir.read("s.ini"), "**[Graph]**\nA=1\n; remark before any section\n  **[Other]**  \n  y = 2 \n");
}

TEST_F(SettingsFileTest, HeaderAndEntryLinesAreTrimmedOfBlanks) {
  dir.write("s.ini", "   **[Graph]**   \r\n   Gridlines=1   \r\na = b\r\nnoequals\r\n\r\nk=v=w\r\nk2=\r\nGridlines=2x\r\n");
  SettingsFile s("Graph", "s.ini", dir.path());
  EXPECT_EQ(s.GetString("Gridlines", ""), "2x") << "a later line replaces the earlier value";
  EXPECT_EQ(s.GetNumber("Gridlines", 0), 2);
  EXPECT_EQ(s.GetString("a ", ""), " b");
  EXPECT_EQ(s.GetString("k", ""), "v=w");
  EXPECT_EQ(s.GetString("k2", "default"), "");
  EXPECT_EQ(s.GetCount(), 4);
}

TEST_F(SettingsFileTest, SectionNamesAreCaseSensitive) {
  dir.write("s.ini", "**[graph]**\nLineWidth=4\n");
  SettingsFile s("Graph", "s.ini", dir.path());
  EXPECT_EQ(s.GetCount(), 0);
}

TEST_F(SettingsFileTest, NumbersAreReadFromTheStartOfTheValue) {
  dir.write("s.ini", "**[Graph]**\na=12abc\nb= 7\nc=abc\nd=\ne=99999999999\n");
  SettingsFile s("Graph", "s.ini", dir.path());
  EXPECT_EQ(s.GetNumber("a", 0), 12);
  EXPECT_EQ(s.GetNumber("b", 0), 7);
  EXPECT_EQ(s.GetNumber("c", -1), -1);
  EXPECT_EQ(s.GetNumber("d", -1), -1);
  EXPECT_EQ(s.GetNumber("e", -1), -1);
  EXPECT_EQ(s.GetNumber("missing", 3), 3);
}

TEST_F(SettingsFileTest, UnchangedSectionIsNotWritten) {
  dir.write("s.ini", "**[Graph]**\nb=1\na=2\n");
  {
    SettingsFile s("Graph", "s.ini", dir.path());
    s.Remove("a");
    s.Clear();
  }
  EXPECT_EQ(dir.read("s.ini"), "**[Graph]**\nb=1\na=2\n");
  {
    SettingsFile s("Graph", "s.ini", dir.path());
    s.Remove("a");
    s.SetString("b", "1");
  }
  EXPECT_EQ(dir.read("s.ini"), "**[Graph]**\nb=1\n");
}

TEST_F(SettingsFileTest, UnwritableFolderLosesChangesQuietly) {
  {
    SettingsFile s("Graph", "s.ini", dir.file("no-such-folder"));
    s.SetNumber("a", 1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST_F(SettingsFileTest, DefaultFolderIsTheUserDataFolder) {
  ScopedEnv env("TALV_USER_DATA_DIR", dir.path());
  const std::string folder = plat::GetUserDataFolder();
  ASSERT_EQ(folder.rfind(dir.path() + "/TALV_", 0), 0u) << folder;
  {
    SettingsFile s("Graph", "Graph.ini");
    EXPECT_EQ(s.GetPath(), folder + "/Graph.ini");
    s.SetNumber("Monochrome", 1);
  }
  std::ifstream in(folder + "/Graph.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "**[Graph]**\nMonochrome=1\n");
}
