#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "oxel/framework/config_file.hpp"
#include "talvtest/temp_dir.hpp"

using oxfw::CConfigFile;

namespace {

struct ConfigFileTest : ::testing::Test {
  talvtest::TempDir dir{"oxs"};
  std::string path = dir.file("JOB.OXS");
  CConfigFile Read(const std::string& text) {
    talvtest::write_file(path, text);
    CConfigFile f(path);
    EXPECT_TRUE(f.Read());
    return f;
  }
};

}  // namespace

TEST_F(ConfigFileTest, WriteReadWriteGivesTheSameFile) {
  CConfigFile f(path);
  f.SetDouble("Zoom", "Scale", 1234.5678);
  f.SetInt("Current", "Point", 17);
  f.SetString("Current", "Text", "a=b");
  f.SetInt("Current", "Point", -3);  // replaces, keeps the place
  f.SetString("PipePoint", "Col4", "N");
  EXPECT_TRUE(f.modified());
  ASSERT_TRUE(f.Write());
  const std::string first = talvtest::read_file(path);
  EXPECT_EQ(first,
            "OXS_FILE_606\r\n[Zoom]\r\nScale=D1234.57\r\n[Current]\r\nPoint=I-3\r\nText=Sa=b\r\n"
            "[PipePoint]\r\nCol4=SN\r\n");
  CConfigFile g(path);
  ASSERT_TRUE(g.Read());
  EXPECT_FALSE(g.modified());
  EXPECT_DOUBLE_EQ(g.GetDouble("Zoom", "Scale"), 1234.57);
  EXPECT_EQ(g.GetInt("Current", "Point"), -3);
  EXPECT_EQ(g.GetString("Current", "Text"), "a=b");
  ASSERT_TRUE(g.Write());
  EXPECT_EQ(talvtest::read_file(path), first);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(ConfigFileTest, GettersReportWhatIsMissing) {
  CConfigFile f(path);
  f.SetString("G", "k", "text");
  EXPECT_EQ(f.GetString("H", "k"), "Error - No Group");
  EXPECT_EQ(f.GetString("G", "x"), "Error - No Entry");
  EXPECT_EQ(f.GetInt("G", "k"), -325381818);
  EXPECT_EQ(f.GetDouble("G", "k"), -0.325381818);
  EXPECT_EQ(f.GetInt("H", "k"), -325381818);
  f.SetInt("G", "k", 5);
  EXPECT_EQ(f.GetString("G", "k"), "Error - Wrong Type");
  EXPECT_TRUE(CConfigFile::IsError(f.GetString("G", "k")));
  EXPECT_FALSE(CConfigFile::IsError("N"));
  EXPECT_EQ(CConfigFile::GetTag(), "OXS_FILE_606");
  f.Clear();
  EXPECT_FALSE(f.modified());
  EXPECT_TRUE(f.groups().empty());
}

TEST_F(ConfigFileTest, MalformedLinesAreSkipped) {
  const CConfigFile f = Read(
      "OXS_FILE_606\n"
      "[Empty]\n"
      "[G]\n"
      "\n"
      "noequals\n"
      "=SX\n"
      "short=S\n"
      "eq=Sx=y=z\n"
      "odd=Qvalue\n"
      "bad=Iabc\n"
      "real=Dx\n"
      "num=I42\r\n"
      "[G]\n"
      "num=I7\n"
      "[\n"
      "blank=SZ\n");
  EXPECT_EQ(f.group_names(), (std::vector<std::string>{"G", "G", ""}));
  EXPECT_EQ(f.GetString("G", "short"), "Error - No Entry");
  EXPECT_EQ(f.GetString("G", "eq"), "x=y=z");
  EXPECT_EQ(f.GetString("G", "odd"), "");
  EXPECT_EQ(f.GetInt("G", "bad"), 0);
  EXPECT_EQ(f.GetDouble("G", "real"), 0.0);
  EXPECT_EQ(f.GetInt("G", "num"), 42);  // the first group of the name
  EXPECT_EQ(f.GetString("", "blank"), "Z");
  EXPECT_EQ(f.GetString("Empty", "x"), "Error - No Group");
}

TEST_F(ConfigFileTest, OtherTagsAreRefusedAndAnEmptyFilePasses) {
  talvtest::write_file(path, "OXS_FILE_605\r\n[G]\r\nk=I1\r\n");
  CConfigFile f(path);
  EXPECT_FALSE(f.Read());
  EXPECT_TRUE(f.groups().empty());
  talvtest::write_file(path, "");
  EXPECT_TRUE(f.Read());
  EXPECT_FALSE(CConfigFile(dir.file("none.OXS")).Read());
}

TEST_F(ConfigFileTest, AReadOnlyFileIsRead) {
  talvtest::write_file(path, "OXS_FILE_606\r\n[G]\r\nk=I1\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  CConfigFile f(path);
  ASSERT_TRUE(f.Read());
  EXPECT_EQ(f.GetInt("G", "k"), 1);
  if (geteuid() != 0) {  // the superuser may write anyway
    f.SetInt("G", "k", 2);
    EXPECT_FALSE(f.Write());
    EXPECT_EQ(talvtest::read_file(path), "OXS_FILE_606\r\n[G]\r\nk=I1\r\n");
  }
}

TEST_F(ConfigFileTest, AFailedWriteKeepsTheOldSettings) {
  const std::string old = "OXS_FILE_606\r\n[G]\r\nk=I1\r\n";
  talvtest::write_file(path, old);
  std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be made
  CConfigFile f(path);
  f.SetInt("G", "k", 2);
  EXPECT_FALSE(f.Write());
  EXPECT_EQ(talvtest::read_file(path), old);
  EXPECT_FALSE(CConfigFile(dir.file("no/such/JOB.OXS")).Write());
}
