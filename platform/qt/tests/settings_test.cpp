#include "plat/settings.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "plat/ui_services.hpp"
#include "plat/version.hpp"
#include "test_env.hpp"

namespace {

using ::testing::ElementsAre;

enum class Store { Ini, Memory };

// Both stores behind the same settings classes; the INI one in a temporary config folder.
class SettingsStoreTest : public ::testing::TestWithParam<Store> {
 protected:
  void SetUp() override {
    if (GetParam() == Store::Ini) {
      plat::SetSettingsBackend(nullptr);  // looked up afresh under the overridden folder
    } else {
      plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
    }
  }
  void TearDown() override { plat::SetSettingsBackend(nullptr); }

  test::TempDir dir_;
  test::ScopedEnv config_{"TALV_CONFIG_DIR", dir_.path() + "/config"};
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_ui_{ui_};
};

TEST_P(SettingsStoreTest, NumbersRoundTripAndDefaultsApply) {
  {
    plat::CReg reg("VORM\\Data Generation");
    EXPECT_EQ(reg.GetInt("FailIfWarnings", 7), 7);  // absent
    EXPECT_EQ(reg.SetInt("FailIfWarnings", 1), 0);
    EXPECT_EQ(reg.SetInt("Process", 2), 0);
    EXPECT_EQ(reg.SetInt("Negative", -1), 0);
    EXPECT_EQ(reg.SetString("NotANumber", "12abc"), 0);
  }
  plat::CReg reg("VORM\\Data Generation");  // a later program run opens it again
  EXPECT_EQ(reg.GetInt("FailIfWarnings", 7), 1);
  EXPECT_EQ(reg.GetInt("Process", 0), 2);
  EXPECT_EQ(reg.GetInt("Negative", 0), -1);
  EXPECT_EQ(reg.GetInt("NotANumber", 42), 42);
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_P(SettingsStoreTest, TextsRoundTripWhateverTheyHold) {
  const std::pair<std::string, std::string> values[] = {
      {"Job 0", "/home/user/jobs/pump house.vwb"},
      {"List", "1.5,-30"},
      {"Spaces", "  padded  "},
      {"Lines", "one\ntwo"},
      {"Unicode", "Ma\xc3\x9f 90\xc2\xb0"},
      {"Quote", "say \"hi\"; # not a comment"},
      {"At", "@Variant(not one)"},
      {"view/with\\slashes %41", "name may hold anything"},
  };
  {
    plat::CReg reg("Views");
    for (const auto& [n, v] : values) EXPECT_EQ(reg.SetString(n, v), 0) << n;
  }
  plat::CReg reg("Views");
  for (const auto& [n, v] : values) EXPECT_EQ(reg.GetString(n, "default"), v) << n;
  EXPECT_EQ(reg.GetValueCount(), static_cast<int>(std::size(values)));
}

TEST_P(SettingsStoreTest, EmptyValueIsNotTheDefault) {
  plat::CReg reg("X");
  reg.SetString("Empty", "");
  EXPECT_EQ(reg.GetString("Empty", "default"), "");
  EXPECT_EQ(reg.GetString("Absent", "default"), "default");
}

TEST_P(SettingsStoreTest, OverlongTextReadsAsDefault) {
  plat::CReg reg("X");
  // 10000 UTF-16 units are 20000 bytes, the most that is read; one more is too big.
  reg.SetString("Fits", std::string(10000, 'a'));
  reg.SetString("TooBig", std::string(10001, 'a'));
  EXPECT_EQ(reg.GetString("Fits", "d").size(), 10000u);
  EXPECT_EQ(reg.GetString("TooBig", "d"), "d");
}

TEST_P(SettingsStoreTest, BufferedReadIsCutAndTerminated) {
  plat::CReg reg("Previous Jobs");
  reg.SetString("Job 1", "abcdef");
  reg.SetString("Job 2", "ab\xc3\xa9z");  // a two-byte character at bytes 2..3
  char buf[5];
  reg.GetStringToBuffer("Job 1", buf, sizeof buf, "");
  EXPECT_STREQ(buf, "abcd");
  reg.GetStringToBuffer("Job 2", buf, 4, "");
  EXPECT_STREQ(buf, "ab");  // not half a character
  reg.GetStringToBuffer("Job 9", buf, sizeof buf, "dflt-long");
  EXPECT_STREQ(buf, "dflt");
}

TEST_P(SettingsStoreTest, NamesMatchWithoutRegardToCase) {
  {
    plat::CReg reg("VORM\\Data Generation");
    reg.SetInt("AutoValidate", 1);
  }
  plat::CReg other("vorm\\DATA GENERATION");
  EXPECT_EQ(other.GetInt("autovalidate", 0), 1);
  other.SetInt("AUTOVALIDATE", 0);
  EXPECT_EQ(other.GetValueCount(), 1);  // the same value, not a second one
  plat::CReg again("VORM\\Data Generation");
  EXPECT_EQ(again.GetInt("AutoValidate", 5), 0);
}

TEST_P(SettingsStoreTest, DeleteKeyEmptiesTheKeyAndKeepsSubkeys) {
  {
    plat::CReg views("VORM\\Views");
    views.SetString("Old", "10,20");
    views.SetString("Older", "30,40");
    plat::CReg lib("VORM\\Views\\Library");
    lib.SetString("Password", "kept");
  }
  plat::CReg views("VORM\\Views");
  views.DeleteKey();
  EXPECT_EQ(views.GetValueCount(), 0);
  views.SetString("New", "1,2");
  EXPECT_EQ(views.GetValueCount(), 1);
  plat::CReg lib("VORM\\Views\\Library");
  EXPECT_EQ(lib.GetString("Password", ""), "kept");
}

TEST_P(SettingsStoreTest, EnumeratesValuesInNameOrder) {
  plat::CReg reg("VORM\\Views");
  reg.SetString("b", "2");
  reg.SetString("a", "1");
  reg.SetInt("c", 3);
  reg.DeleteValue("b");
  std::vector<std::string> seen;
  for (int i = 0; i < reg.GetValueCount(); ++i) {
    std::string name, text;
    ASSERT_TRUE(reg.EnumValue(i, name, text));
    seen.push_back(name + "=" + text);
  }
  EXPECT_THAT(seen, ElementsAre("a=1", "c=3"));
  std::string n, t;
  EXPECT_FALSE(reg.EnumValue(2, n, t));
  EXPECT_FALSE(reg.EnumValue(-1, n, t));
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreTest, ::testing::Values(Store::Ini, Store::Memory),
                         [](const auto& info) {
                           return info.param == Store::Ini ? std::string("Ini") : "Memory";
                         });

TEST(ProgramKey, CarriesTheVersionDigitsWithTheDoubledSeparator) {
  EXPECT_EQ(plat::ProgramRegistryKey(), "SOFTWARE\\QRN\\\\TALV_608\\");
  plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
  plat::CReg reg("VORM\\Library");
  EXPECT_EQ(reg.GetKeyName(), "SOFTWARE\\QRN\\\\TALV_608\\VORM\\Library");
  plat::SetSettingsBackend(nullptr);
  EXPECT_THAT(plat::SplitKeyPath("SOFTWARE\\QRN\\\\TALV_608\\VORM\\Library"),
              ElementsAre("SOFTWARE", "QRN", "TALV_608", "VORM", "Library"));
}

TEST(IniStore, OneFileUnderTheConfigFolderSharedByPrograms) {
  test::TempDir dir;
  test::ScopedEnv config("TALV_CONFIG_DIR", dir.path());
  plat::SetSettingsBackend(nullptr);
  {
    plat::CReg reg("Textconv\\");
    reg.SetInt("Left", 120);
  }
  EXPECT_EQ(plat::SettingsFilePath(), dir.path() + "/TALV.ini");
  std::ifstream in(dir.path() + "/TALV.ini");
  std::stringstream text;
  text << in.rdbuf();
  // Qt's INI layout: the first key component is the section, the rest lead the value name.
  EXPECT_THAT(text.str(), ::testing::HasSubstr("[SOFTWARE]"));
  EXPECT_THAT(text.str(), ::testing::HasSubstr("QRN\\TALV_608\\Textconv\\Left=120"));

  // Another program (its own store on the same file) sees the value and adds one; the first
  // program sees that on its next open.
  auto other = std::make_shared<plat::IniSettingsBackend>(dir.path() + "/TALV.ini");
  auto mine = plat::SetSettingsBackend(other);
  {
    plat::CReg reg("Textconv");
    EXPECT_EQ(reg.GetInt("Left", 0), 120);
    reg.SetInt("Top", 40);
  }
  plat::SetSettingsBackend(mine);
  plat::CReg reg("Textconv");
  EXPECT_EQ(reg.GetInt("Top", 0), 40);
  plat::SetSettingsBackend(nullptr);
}

TEST(IniStore, FailedWriteShowsRegistryAccessFailure) {
  test::TempDir dir;
  // The config folder would have to be made below a plain file: no write can succeed.
  std::ofstream(dir.path() + "/file") << "x";
  test::ScopedEnv config("TALV_CONFIG_DIR", dir.path() + "/file/config");
  plat::SetSettingsBackend(nullptr);
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::CReg reg("VORM");
  // The reason is the system's: a file stands where the folder should be.
  EXPECT_EQ(reg.SetInt("Left", 1), ENOTDIR);
  EXPECT_NE(reg.SetString("Name", "x"), 0);
  // One message for the run, however many writes and keys fail after it; a failed write is not
  // kept (the program goes on with the values it holds).
  plat::CReg again("VORM");
  EXPECT_NE(again.SetInt("Left", 2), 0);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "Registry access failure");
  EXPECT_EQ(ui.shown()[0].style & plat::kMbIconMask, plat::MB_ICONERROR);
  EXPECT_EQ(again.GetInt("Left", 0), 0);
  EXPECT_EQ(again.GetString("Name", "-"), "-");
  plat::SetSettingsBackend(nullptr);
}

TEST(IniStore, UnreadableStoreShowsTheInitErrorAndGivesDefaults) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/TALV.ini");  // a folder, not a file
  test::ScopedEnv config("TALV_CONFIG_DIR", dir.path());
  plat::SetSettingsBackend(nullptr);
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::CReg reg("VORM");
  ASSERT_EQ(ui.shown().size(), 1u);
  // The real cause, not "Permission denied" for every failure.
  EXPECT_EQ(ui.shown()[0].text, std::string("Error in Base_Reg::Init: ") + std::strerror(EISDIR));
  EXPECT_EQ(ui.shown()[0].caption, "Error");
  EXPECT_EQ(reg.GetInt("Left", 7), 7);
  EXPECT_EQ(reg.GetValueCount(), 0);
  // Later keys and writes tell nothing more.
  plat::CReg other("VORM");
  EXPECT_NE(other.SetInt("Left", 3), 0);
  EXPECT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(plat::CReg("VORM").GetInt("Left", 7), 7);
  plat::SetSettingsBackend(nullptr);
}

TEST(MemoryStore, FailedWriteShowsRegistryAccessFailure) {
  auto mem = std::make_shared<plat::MemorySettingsBackend>();
  plat::SetSettingsBackend(mem);
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::CReg reg("VORM");
  mem->FailWrites(EACCES);
  EXPECT_EQ(reg.SetInt("Left", 1), EACCES);
  EXPECT_EQ(reg.SetInt("Top", 1), EACCES);
  mem->FailWrites(0);
  EXPECT_EQ(reg.SetInt("Left", 2), 0);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "Registry access failure");
  EXPECT_EQ(reg.GetInt("Left", 0), 2);
  plat::SetSettingsBackend(nullptr);
}

struct VersionCase {
  plat::FileVersion v;
  const char* digits;
  const char* text;
};

TEST(Version, DigitsAndText) {
  const VersionCase cases[] = {
      {{6, 8, 6, 0}, "608", "6.08D"},
      {{10, 1, 0, 7}, "1001", "10.01 alpha 7"},
      {{6, 8, 1, 3}, "608", "6.08 beta 3"},
      {{6, 12, 2, 9}, "612", "6.12"},
      {{6, 8, 3, 0}, "608", "6.08A"},
      {{0, 8, 6, 0}, "Unknown", "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::VersionDigits(c.v), c.digits);
    EXPECT_EQ(plat::VersionText(c.v), c.text);
  }
  EXPECT_EQ(plat::GetVersionDigits(), "608");
  EXPECT_EQ(plat::GetVersionText(), "6.08D");
}

}  // namespace
