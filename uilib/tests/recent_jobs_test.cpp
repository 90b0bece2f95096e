#include <gtest/gtest.h>

#include <map>

#include "plat/settings.hpp"
#include "temp_folder.hpp"
#include "uilib/recent_jobs.hpp"

using namespace uilib;

namespace {

using Values = std::map<std::string, std::string>;

Values Jobs(const std::string& j0, const std::string& j1 = "", const std::string& j2 = "",
            const std::string& j3 = "", const std::string& j4 = "") {
  return {{"Job 0", j0}, {"Job 1", j1}, {"Job 2", j2}, {"Job 3", j3}, {"Job 4", j4}};
}

// Each test works on an empty in-memory settings store.
class CPreviousJobsTest : public ::testing::Test {
 protected:
  void SetUp() override { previous = plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>()); }
  void TearDown() override { plat::SetSettingsBackend(previous); }

  // Every value of the key, as stored.
  static Values Stored(const std::string& subkey) {
    plat::CReg reg(subkey + "\\Previous Jobs");
    Values v;
    std::string name, text;
    for (int i = 0; reg.EnumValue(i, name, text); ++i) v[name] = text;
    return v;
  }
  static void Store(const std::string& subkey, const Values& values) {
    plat::CReg reg(subkey + "\\Previous Jobs");
    for (const auto& [name, text] : values) reg.SetString(name, text);
  }

  std::shared_ptr<plat::SettingsBackend> previous;
};

}  // namespace

TEST_F(CPreviousJobsTest, NoKeyGivesAnEmptyListAndFiveEmptyValues) {
  CPreviousJobs jobs("OXEL");
  EXPECT_EQ(jobs.GetCount(), 0);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(jobs.GetEntry(n).GetFullName(), "");
  EXPECT_EQ(Stored("OXEL"), Jobs(""));
  EXPECT_EQ(Stored("VORM"), Values{}) << "the list lies below the program's own subkey";
}

TEST_F(CPreviousJobsTest, LoadingCompactsTheList) {
  Store("VORM", {{"Job 3", "/jobs/pipe1.SV1"}});
  {
    CPreviousJobs jobs("VORM");
    EXPECT_EQ(jobs.GetCount(), 1);
    EXPECT_EQ(jobs.GetEntry(0).GetFullName(), "/jobs/pipe1.SV1");
    EXPECT_EQ(jobs.GetEntry(0).GetName(), "pipe1");
  }
  EXPECT_EQ(Stored("VORM"), Jobs("/jobs/pipe1.SV1"));

  Store("RAVU", Jobs("", "/a/A.vwb", "/b/B.vwb", "   ", "/a/A.vwb"));
  CPreviousJobs jobs("RAVU");
  EXPECT_EQ(jobs.GetCount(), 3) << "blank values are skipped, duplicates are kept";
  EXPECT_EQ(Stored("RAVU"), Jobs("/a/A.vwb", "/b/B.vwb", "/a/A.vwb"));
}

TEST_F(CPreviousJobsTest, ValuesAreParsedAsFileNames) {
  TempFolder dir;
  CurrentFolder cwd(dir.path());
  const std::string here = std::filesystem::current_path().string() + "/";
  const std::string longPath = "/jobs/" + std::string(1500, 'x') + ".SV1";
  Store("OXEL", Jobs("  /jobs/p.SV1  ", "q.SV1", longPath));
  CPreviousJobs jobs("OXEL");
  ASSERT_EQ(jobs.GetCount(), 3);
  EXPECT_EQ(jobs.GetEntry(0).GetFullName(), "/jobs/p.SV1");
  EXPECT_EQ(jobs.GetEntry(1).GetFullName(), here + "q.SV1");
  EXPECT_EQ(jobs.GetEntry(2).GetFullName(), longPath) << "long paths are not cut";
  EXPECT_EQ(Stored("OXEL"), Jobs("/jobs/p.SV1", here + "q.SV1", longPath));
}

TEST_F(CPreviousJobsTest, AddJobPutsNewJobsInFrontAndDropsTheFifth) {
  CPreviousJobs jobs("OXEL");
  for (const char* p : {"/j/1.SV1", "/j/2.SV1", "/j/3.SV1", "/j/4.SV1", "/j/5.SV1"}) jobs.AddJob(p);
  EXPECT_EQ(jobs.GetCount(), 5);
  EXPECT_EQ(Stored("OXEL"), Jobs("/j/5.SV1", "/j/4.SV1", "/j/3.SV1", "/j/2.SV1", "/j/1.SV1"));
  jobs.AddJob("/j/6.SV1");
  EXPECT_EQ(jobs.GetCount(), 5);
  EXPECT_EQ(Stored("OXEL"), Jobs("/j/6.SV1", "/j/5.SV1", "/j/4.SV1", "/j/3.SV1", "/j/2.SV1"));
}

TEST_F(CPreviousJobsTest, AddJobMovesAListedJobToTheFront) {
  Store("OXEL", Jobs("/j/a.SV1", "/j/b.SV1", "/j/c.SV1"));
  CPreviousJobs jobs("OXEL");
  jobs.AddJob(" /j/c.SV1");
  EXPECT_EQ(jobs.GetCount(), 3);
  EXPECT_EQ(Stored("OXEL"), Jobs("/j/c.SV1", "/j/a.SV1", "/j/b.SV1"));
  // A match ignoring case moves to the front with the spelling just opened.
  jobs.AddJob("/J/B.sv1");
  EXPECT_EQ(jobs.GetCount(), 3);
  EXPECT_EQ(Stored("OXEL"), Jobs("/J/B.sv1", "/j/c.SV1", "/j/a.SV1"));
}

TEST_F(CPreviousJobsTest, OfTwoEqualEntriesTheLastMoves) {
  Store("OXEL", Jobs("/j/a.SV1", "/j/b.SV1", "/j/a.SV1", "/j/c.SV1"));
  CPreviousJobs jobs("OXEL");
  jobs.AddJob("/j/a.SV1");
  EXPECT_EQ(jobs.GetCount(), 4);
  EXPECT_EQ(Stored("OXEL"), Jobs("/j/a.SV1", "/j/a.SV1", "/j/b.SV1", "/j/c.SV1"));
}
