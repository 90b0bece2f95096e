#include "plat/lock_file.hpp"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "test_env.hpp"

namespace {

class LockTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::ScopedEnv run_{"TALV_RUNTIME_DIR", dir_.path()};
};

TEST_F(LockTest, HeldByAnotherProcessIsSeenUntilItEnds) {
  EXPECT_FALSE(plat::NamedLock::Exists("VORM"));
  QProcess holder;
  holder.start(CHILD_PROGRAM, {"lock", "VORM"});  // inherits TALV_RUNTIME_DIR
  ASSERT_TRUE(holder.waitForStarted());
  ASSERT_TRUE(holder.waitForReadyRead(30000));
  ASSERT_EQ(holder.readLine().trimmed(), "locked");

  EXPECT_TRUE(plat::NamedLock::Exists("VORM"));
  EXPECT_TRUE(plat::NamedLock::Exists("VORM"));  // testing does not take the marker away
  EXPECT_FALSE(plat::NamedLock::Exists("OTHER"));

  holder.closeWriteChannel();  // the holder ends
  ASSERT_TRUE(holder.waitForFinished(30000));
  EXPECT_EQ(holder.exitCode(), 0);
  EXPECT_FALSE(plat::NamedLock::Exists("VORM"));
}

TEST_F(LockTest, SeveralHoldersKeepTheMarkerUntilTheLastLeaves) {
  plat::NamedLock first, second;
  ASSERT_TRUE(first.Create("VORM"));
  ASSERT_TRUE(second.Create("VORM"));
  EXPECT_TRUE(plat::NamedLock::Exists("VORM"));
  first.Release();
  EXPECT_TRUE(plat::NamedLock::Exists("VORM"));
  second.Release();
  EXPECT_FALSE(plat::NamedLock::Exists("VORM"));
  EXPECT_EQ(plat::NamedLock::PathFor("VORM"), dir_.path() + "/talv-VORM.lock");
}

}  // namespace
