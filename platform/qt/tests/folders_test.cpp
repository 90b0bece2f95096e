#include "plat/folders.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "test_env.hpp"

namespace fs = std::filesystem;

namespace {

TEST(DataFolders, CreatedUnderOverriddenRoots) {
  test::TempDir dir;
  test::ScopedEnv common("TALV_DATA_DIR", dir.path() + "/common/deeper");
  test::ScopedEnv user("TALV_USER_DATA_DIR", dir.path() + "/user");
  EXPECT_EQ(plat::GetDataFolder(), dir.path() + "/common/deeper/TALV_608");
  EXPECT_EQ(plat::GetUserDataFolder(), dir.path() + "/user/TALV_608");
  EXPECT_TRUE(fs::is_directory(dir.path() + "/common/deeper/TALV_608"));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/user/TALV_608"));
  // Asking again finds the same folders.
  EXPECT_EQ(plat::GetDataFolder(), dir.path() + "/common/deeper/TALV_608");
}

TEST(DataFolders, XdgFoldersWithoutOverrides) {
  test::TempDir dir;
  test::ScopedEnv common("TALV_DATA_DIR", std::nullopt);
  test::ScopedEnv user("TALV_USER_DATA_DIR", std::nullopt);
  test::ScopedEnv home("XDG_DATA_HOME", dir.path() + "/home-data");
  // The installed common folder is found in a later entry of the search list.
  fs::create_directories(dir.path() + "/second/TALV_608");
  test::ScopedEnv dirs("XDG_DATA_DIRS", dir.path() + "/first:" + dir.path() + "/second");
  EXPECT_EQ(plat::GetDataFolder(dir.path() + "/bin"), dir.path() + "/second/TALV_608");
  EXPECT_FALSE(fs::exists(dir.path() + "/first/TALV_608"));
  EXPECT_EQ(plat::GetUserDataFolder(), dir.path() + "/home-data/TALV_608");
}

// Without an installed library no shared folder is made: the user's own data folder serves.
TEST(DataFolders, NoFolderMadeInSharedLocations) {
  test::TempDir dir;
  test::ScopedEnv common("TALV_DATA_DIR", std::nullopt);
  test::ScopedEnv user("TALV_USER_DATA_DIR", dir.path() + "/user");
  test::ScopedEnv dirs("XDG_DATA_DIRS", dir.path() + "/first:" + dir.path() + "/second");
  EXPECT_EQ(plat::GetDataFolder(dir.path() + "/bin"), dir.path() + "/user/TALV_608");
  EXPECT_FALSE(fs::exists(dir.path() + "/first"));
  EXPECT_FALSE(fs::exists(dir.path() + "/second"));
  EXPECT_FALSE(fs::exists(dir.path() + "/share"));
}

// The library beside the program (bin/../share/TALV_608, as in the build tree and an installed
// tree) comes after $TALV_DATA_DIR and before the XDG folders.
TEST(DataFolders, LibraryBesideTheProgramFolder) {
  test::TempDir dir;
  fs::create_directories(dir.path() + "/prefix/bin");
  fs::create_directories(dir.path() + "/prefix/share/TALV_608");
  fs::create_directories(dir.path() + "/xdg/TALV_608");
  test::ScopedEnv dirs("XDG_DATA_DIRS", dir.path() + "/xdg");
  {
    test::ScopedEnv common("TALV_DATA_DIR", std::nullopt);
    EXPECT_EQ(plat::GetDataFolder(dir.path() + "/prefix/bin/"), dir.path() + "/prefix/share/TALV_608");
    EXPECT_EQ(plat::GetDataFolder(dir.path() + "/prefix/bin"), dir.path() + "/prefix/share/TALV_608");
    // A program elsewhere finds the XDG one.
    EXPECT_EQ(plat::GetDataFolder(dir.path()), dir.path() + "/xdg/TALV_608");
  }
  test::ScopedEnv common("TALV_DATA_DIR", dir.path() + "/env");
  EXPECT_EQ(plat::GetDataFolder(dir.path() + "/prefix/bin"), dir.path() + "/env/TALV_608");
}

TEST(DataFolders, UserFolderNamedWithoutBeingMade) {
  test::TempDir dir;
  test::ScopedEnv user("TALV_USER_DATA_DIR", dir.path() + "/user");
  EXPECT_EQ(plat::GetUserDataFolder(false), dir.path() + "/user/TALV_608");
  EXPECT_FALSE(fs::exists(dir.path() + "/user"));
}

TEST(DataFolders, UnusableRootGivesEmptyText) {
  test::TempDir dir;
  std::ofstream(dir.path() + "/plain") << "x";
  test::ScopedEnv user("TALV_USER_DATA_DIR", dir.path() + "/plain");
  EXPECT_EQ(plat::GetUserDataFolder(), "");
}

TEST(ConfigAndRuntimeFolders, Overrides) {
  test::TempDir dir;
  {
    test::ScopedEnv config("TALV_CONFIG_DIR", dir.path() + "/cfg");
    EXPECT_EQ(plat::GetConfigFolder(), dir.path() + "/cfg");
  }
  {
    test::ScopedEnv config("TALV_CONFIG_DIR", std::nullopt);
    test::ScopedEnv xdg("XDG_CONFIG_HOME", dir.path() + "/xdg");
    EXPECT_EQ(plat::GetConfigFolder(), dir.path() + "/xdg/QRN");
  }
  test::ScopedEnv run("TALV_RUNTIME_DIR", dir.path() + "/run");
  EXPECT_EQ(plat::GetRuntimeFolder(), dir.path() + "/run");
  EXPECT_TRUE(fs::is_directory(dir.path() + "/run"));
}

}  // namespace
