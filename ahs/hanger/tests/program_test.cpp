// The `hanger` program: its command line and the exit status that tells the editor's run
// whether the selection was done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "rt/process.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
};

Outcome run(const std::vector<std::string>& args) {
  Outcome r;
  const rt::ProcessResult p = rt::run_process(args, [&r](const std::string& l) { r.out += l + "\n"; });
  r.code = p.code();
  return r;
}

const std::string kHanger = std::string(TALV_BIN_DIR) + "/hanger";

class HangerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hangerprog_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    job_ = (dir_ / "JOB").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string job_;
};

TEST_F(HangerProgram, NoJobName) {
  const Outcome r = run({kHanger});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "Fatal Error: You must supply the job name as arg 1\n");
}

TEST_F(HangerProgram, MissingSelectionPointsFileFailsTheRun) {
  const Outcome r = run({kHanger, job_});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Loading variable load support library\nSTANDARD SUPPORTS\nLoading constant load support library\nFile " +
                       job_ + ".HS3 not found.\n");
  // The report is written only by a selection that ran: no empty file is left, and a report
  // of an earlier run stays as it was.
  EXPECT_FALSE(fs::exists(job_ + ".HNG"));
  std::ofstream(job_ + ".HNG") << "the report of the last run\n";
  EXPECT_EQ(run({kHanger, job_}).code, 1);
  std::ifstream in(job_ + ".HNG");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the report of the last run\n");
}

TEST_F(HangerProgram, DamagedSelectionPointsFileFailsTheRun) {
  {
    std::ofstream f(job_ + ".hs3");
    f << "SUS\n1\nEXP\n1\nOPE\nY\n1\nH1      SHORT\n";
  }
  const Outcome r = run({kHanger, job_});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Error: " + job_ + ".hs3: selection point line 1 holds 13 characters"), std::string::npos)
      << r.out;
}

// Without TALV_DATA_DIR the program finds the library its own build ships (bin/../share) and
// makes no folder in the shared or the user's data folders while looking.
TEST_F(HangerProgram, FindsTheShippedCataloguesBesideItsFolderWithoutTheVariable) {
  const std::string saved = std::getenv("TALV_DATA_DIR") ? std::getenv("TALV_DATA_DIR") : "";
  ASSERT_EQ(::unsetenv("TALV_DATA_DIR"), 0);
  ::setenv("XDG_DATA_DIRS", (dir_ / "shared").c_str(), 1);
  ::setenv("TALV_USER_DATA_DIR", (dir_ / "user").c_str(), 1);
  const Outcome r = run({kHanger, job_});
  ::unsetenv("XDG_DATA_DIRS");
  ::unsetenv("TALV_USER_DATA_DIR");
  if (!saved.empty()) ::setenv("TALV_DATA_DIR", saved.c_str(), 1);
  EXPECT_EQ(r.out, "Loading variable load support library\nSTANDARD SUPPORTS\nLoading constant load support library\n"
                   "File " + job_ + ".HS3 not found.\n");
  EXPECT_FALSE(fs::exists(dir_ / "shared"));
  EXPECT_FALSE(fs::exists(dir_ / "user"));
}

// `cmake --install` gives a tree whose programs find their library: share/TALV_608 beside bin.
TEST_F(HangerProgram, InstalledTreeFindsItsLibrary) {
  const fs::path prefix = dir_ / "prefix";
  const Outcome install = run({TALV_CMAKE, "--install", TALV_BUILD_TREE, "--prefix", prefix.string()});
  ASSERT_EQ(install.code, 0) << install.out;
  ASSERT_TRUE(fs::exists(prefix / "bin" / "hanger"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "TALV_608" / "syscls.dat"));
  const std::string saved = std::getenv("TALV_DATA_DIR") ? std::getenv("TALV_DATA_DIR") : "";
  ASSERT_EQ(::unsetenv("TALV_DATA_DIR"), 0);
  const Outcome r = run({(prefix / "bin" / "hanger").string(), job_});
  if (!saved.empty()) ::setenv("TALV_DATA_DIR", saved.c_str(), 1);
  EXPECT_EQ(r.out, "Loading variable load support library\nSTANDARD SUPPORTS\nLoading constant load support library\n"
                   "File " + job_ + ".HS3 not found.\n");
}

TEST_F(HangerProgram, NoCatalogueFailsTheRun) {
  const fs::path empty = dir_ / "data";
  ASSERT_EQ(::setenv("TALV_DATA_DIR", empty.c_str(), 1), 0);
  const Outcome r = run({kHanger, job_});
  ASSERT_EQ(::setenv("TALV_DATA_DIR", (std::string(TALV_BIN_DIR) + "/../share").c_str(), 1), 0);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out,
            "Loading variable load support library\nFailed.\nLoading constant load support library\nFailed.\n"
            "Error: No support catalogue could be loaded from the data folder.\n");
}

}  // namespace

namespace {

TEST_F(HangerProgram, CutShortManufacturerIsNamedButNotKept) {
  const fs::path data = dir_ / "data";
  const fs::path folder = data / "TALV_608";
  const fs::path shipped = fs::path(TALV_BIN_DIR) / ".." / "share" / "TALV_608";
  fs::create_directories(folder);
  fs::copy_file(shipped / "syscls.dat", folder / "syscls.dat");
  fs::copy_file(shipped / "sysvls.dat", folder / "sysvls.dat");
  fs::resize_file(folder / "sysvls.dat", fs::file_size(folder / "sysvls.dat") - 3);
  ASSERT_EQ(::setenv("TALV_DATA_DIR", data.c_str(), 1), 0);
  const Outcome r = run({kHanger, job_});
  ASSERT_EQ(::setenv("TALV_DATA_DIR", (std::string(TALV_BIN_DIR) + "/../share").c_str(), 1), 0);
  // The constant-load catalogue still loads, so the run goes on to the selection points.
  EXPECT_EQ(r.out, "Loading variable load support library\nSTANDARD SUPPORTS\nFailed.\n"
                   "Loading constant load support library\nFile " + job_ + ".HS3 not found.\n");
  EXPECT_EQ(r.code, 1);
}

TEST_F(HangerProgram, MissingResultsFailTheRun) {
  {
    std::ofstream f(job_ + ".HS3");
    f << "SUS\n0\n0\nY\n0\n";
  }
  std::ofstream(job_ + ".HS2") << "1,JOB\n5,OPE\n*\n";
  const Outcome r = run({kHanger, job_});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Error: No selection points found.\n0 selection points\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Error: results file " + job_ + ".svw could not be read.\n"), std::string::npos) << r.out;
}

}  // namespace

#include "hanger/action.hpp"
#include "libfiles/support_catalogue.hpp"

namespace {

struct CatalogueProbe : hanger::Action {
  using Action::Action;
  bool Run() override { return true; }
};

// The user's own catalogues come from the user data folder; the shipped ones from the common
// data folder.
TEST_F(HangerProgram, UserCataloguesFromTheUserDataFolder) {
  const fs::path user = dir_ / "user" / "TALV_608";
  fs::create_directories(user);
  libfiles::WriteVLSFile(user / libfiles::kUserVLSFile, {libfiles::CVLSManufac("USER SPRINGS", 1)});
  libfiles::WriteCLSFile(user / libfiles::kUserCLSFile, {libfiles::CCLSManufac("USER CONSTANTS", 1)});
  ASSERT_EQ(::setenv("TALV_USER_DATA_DIR", (dir_ / "user").c_str(), 1), 0);
  std::ostringstream console;
  CatalogueProbe probe(job_, 0, console);
  ::unsetenv("TALV_USER_DATA_DIR");
  ASSERT_EQ(probe.vls().size(), 2u);
  EXPECT_EQ(probe.vls()[0].name.view(), "STANDARD SUPPORTS");
  EXPECT_EQ(probe.vls()[1].name.view(), "USER SPRINGS");
  ASSERT_EQ(probe.cls().size(), 2u);
  EXPECT_EQ(probe.cls()[1].name.view(), "USER CONSTANTS");
}

}  // namespace
