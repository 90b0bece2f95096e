// The vorm program itself, started offscreen as a new user with an empty environment (only the
// folders it is given) and the check at start off: it holds the "VORM" marker and stays up, and
// a job on its command line is opened (the recent jobs list in its settings file names it).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "doc_fixture.hpp"
#include "plat/lock_file.hpp"
#include "plat/settings.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.file("config/QRN"));
    std::filesystem::create_directories(dir_.file("run"));
    ini_ = dir_.file("config/QRN/TALV.ini");
    // The settings file as the program will find it: only the check at start switched off.
    auto store = std::make_shared<plat::IniSettingsBackend>(ini_);
    auto previous = plat::SetSettingsBackend(store);
    vormdoc::CVormReg("Updates").SetInt("Check", 0);
    plat::SetSettingsBackend(previous);
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);  // only the program this test started
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Starts build/bin/vorm with `args` and an environment of its own folders only.
  void Start(const std::vector<std::string>& args) {
    std::vector<std::string> all{std::string(TALV_BIN_DIR) + "/vorm"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + dir_.path(), "XDG_CONFIG_HOME=" + dir_.file("config"),
                                 "TALV_RUNTIME_DIR=" + dir_.file("run"), "QT_QPA_PLATFORM=offscreen"};
    for (const std::string& e : talvtest::child_environment())
      if (e.rfind("ASAN_OPTIONS=", 0) == 0 || e.rfind("UBSAN_OPTIONS=", 0) == 0) env.push_back(e);
    std::vector<char*> argv, envp;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = dir_.file("out.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_GT(pid_, 0) << "cannot start " << all[0];
  }
  // Waits (bounded far above any start, so that a fault cannot hang the test) until `ready`
  // holds; false when the program ended first or the bound was reached.
  template <class Ready>
  bool WaitFor(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!Running()) return false;
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    return true;
  }
  bool MarkerHeld() {
    talvtest::ScopedEnv runtime("TALV_RUNTIME_DIR", dir_.file("run"));
    return plat::NamedLock::Exists("VORM");
  }
  // The first entry of the program's recent jobs list, as its settings file holds it now
  // (`absent` before the main frame has written the list).
  std::string RecentJob(const std::string& absent = "") {
    auto previous = plat::SetSettingsBackend(std::make_shared<plat::IniSettingsBackend>(ini_));
    const std::string job = plat::CReg("VORM\\Previous Jobs").GetString("Job 0", absent);
    plat::SetSettingsBackend(previous);
    return job;
  }

  talvtest::TempDir dir_{"vorm_program"};
  std::string ini_;
  pid_t pid_ = -1;
};

TEST_F(ProgramTest, AloneItHoldsTheMarkerAndStaysUp) {
  EXPECT_FALSE(MarkerHeld());
  Start({});
  // The main frame writes the (empty) recent jobs list when it is built.
  ASSERT_TRUE(WaitFor([this] { return RecentJob("absent") == ""; })) << talvtest::read_file(dir_.file("out.txt"));
  EXPECT_TRUE(MarkerHeld());
  EXPECT_TRUE(Running());
}

TEST_F(ProgramTest, AJobOnTheCommandLineIsOpened) {
  vormdoc::TDoc doc = vormtest::NewDoc();
  auto a = doc.GetAnalysisParams();
  a.model_name = "BARJOB";
  doc.SetAnalysisParams(a);
  const std::string job = dir_.file("BARJOB.VWB");
  ASSERT_TRUE(vormdoc::SaveJobFile(doc, job, true));
  // The batch switch spelt otherwise is no batch run: the program opens the job and stays.
  Start({job, "/Batch"});
  ASSERT_TRUE(WaitFor([&] { return RecentJob() == job; })) << talvtest::read_file(dir_.file("out.txt"));
  EXPECT_TRUE(MarkerHeld());
  EXPECT_TRUE(Running());
}

}  // namespace
