// The generator of the shipped library on bad source tables.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

#include "test_util.hpp"

extern char** environ;

namespace libfiles {
namespace {

using test::TempDir;

// Runs the generator from an argument list; returns its exit status and fills its error output.
int RunGenerator(const std::filesystem::path& data, const std::filesystem::path& out, std::string& errors,
                 const std::filesystem::path& log) {
  std::string program = std::string(TALV_BIN_DIR) + "/libfiles_gen";
  std::string a1 = data.string(), a2 = out.string();
  char* argv[] = {program.data(), a1.data(), a2.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  auto bytes = test::ReadBytes(log);
  errors.assign(bytes.begin(), bytes.end());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Generator : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path data = dir / "data";
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(TALV_SOURCE_DIR) / "library/data", data);
  }
  void Replace(const std::string& table, const std::string& text) {
    test::WriteBytes(data / table, std::vector<char>(text.begin(), text.end()));
  }
};

TEST_F(Generator, BuildsFromTheShippedTables) {
  std::string errors;
  EXPECT_EQ(RunGenerator(data, dir / "out", errors, dir / "log"), 0) << errors;
  EXPECT_EQ(test::ReadBytes(dir / "out" / "syspip.dat").size() % 72, 0u);
}

// A bad table stops the generation with its line, and nothing is written.
TEST_F(Generator, BadTablesStopWithTheirLine) {
  struct Case {
    const char* table;
    const char* text;
    const char* message;
  } cases[] = {
      {"pipes.txt", "N | 2IN | in | 2.375 | 2 | 3\nW | 2IN | 40=0.1.5\n", "pipes.txt:2: not a number"},
      {"pipes.txt", "W | 9IN | 40=0.5\n", "pipes.txt:1: schedules of unknown nominal size"},
      {"materials.txt", "M | TOOLONGCODE12 | d | in | 1 | 70 | 1\n", "materials.txt:1: text"},
      {"materials.txt", "M | A | d | in | 1 | 70 | 1\nE | A | 200=1 | 100=2\n", "temperatures must ascend"},
      {"flanges.txt", "C | WN | d | furlongs\n", "flanges.txt:1: units must be in or mm"},
      {"flanges.txt", "C | WN | d | in\nL | WN | 150 | 2IN=2.5\nW | WN | 300 | 2IN=7\n",
       "flanges.txt:3: weight of 2IN rating 300 without its length"},
      {"flanges.txt", "C | WN | d | in\nL | WN | 150 | 2IN=2.5\nW | WN | 150 | 2IN=7\nW | WN | 150 | 2IN=7\n",
       "flanges.txt:4: weight of 2IN rating 150 given twice"},
      {"valves.txt", "W | GATE | 150 | 2IN=7\n", "valves.txt:1: weights of unknown code GATE"},
      {"bends.txt", "B | X | Elbow | 3 | -\n", "bends.txt:1: a radius is given for kinds 2 and 3 only"},
      {"constant_supports.txt", "T | T1 | 50 | C1=1\n", "MANUFACTURER must come first"},
      {"reducers.txt", "R | 2IN | 3 | 1IN 1IN\n", "given twice"},
      // A fitting's length or weight that is no positive number, named by code, size and rating.
      {"flanges.txt", "C | WN | d | in\nL | WN | 150 | 2IN=2.5\nW | WN | 150 | 2IN=0\n",
       "flanges.txt:3: WN 2IN rating 150: the weight must be a positive number, not \"0\""},
      {"flanges.txt", "C | WN | d | in\nL | WN | 300 | 1IN=2 | 8IN=4.375\nW | WN | 300 | 1IN=3 | 8IN=-69\n",
       "flanges.txt:3: WN 8IN rating 300: the weight must be a positive number, not \"-69\""},
      {"valves.txt", "C | GATE | d | in\nL | GATE | 600 | 8IN=26\nW | GATE | 600 | 8IN=heavy\n",
       "valves.txt:3: GATE 8IN rating 600: the weight must be a positive number, not \"heavy\""},
      {"valves.txt", "C | GATE | d | in\nL | GATE | 600 | 8IN=26\nW | GATE | 600 | 8IN=-\n",
       "valves.txt:3: GATE 8IN rating 600: the weight must be a positive number, not \"-\""},
      {"valves.txt", "C | CHECK | d | in\nL | CHECK | 150 | 4IN=nan\n",
       "valves.txt:2: CHECK 4IN rating 150: the length must be a positive number, not \"nan\""},
      {"flanges.txt", "C | BL | d | in\nL | BL | 600 | 2IN=0\n",
       "flanges.txt:2: BL 2IN rating 600: the length must be a positive number, not \"0\""},
      {"flanges.txt", "C | SO | d | in\nL | SO | 150 | 2IN=-1\n",
       "flanges.txt:2: SO 2IN rating 150: the length must be a positive number, not \"-1\""},
      {"valves.txt", "C | GLOBE | d | in\nL | GLOBE | 300 | 6IN=-\n",
       "valves.txt:2: GLOBE 6IN rating 300: the length must be a positive number, not \"-\""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(data);
    SetUp();
    Replace(c.table, c.text);
    std::string errors;
    EXPECT_EQ(RunGenerator(data, dir / "out", errors, dir / "log"), 1) << c.table;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << c.text;
  }
}

// A missing table, or a bad one read after others were built, leaves the library that stood
// before as it was, and no work folder behind.
TEST_F(Generator, FailedGenerationLeavesTheOldLibraryWhole) {
  namespace fs = std::filesystem;
  std::string errors;
  const fs::path out = dir / "share" / "TALV_608";
  ASSERT_EQ(RunGenerator(data, out, errors, dir / "log"), 0) << errors;
  std::map<std::string, std::vector<char>> before;
  for (const auto& e : fs::directory_iterator(out)) before[e.path().filename().string()] = test::ReadBytes(e.path());
  ASSERT_EQ(before.size(), 8u);

  // The old library carries a mark in every file, so that a rewrite would show.
  for (auto& [name, bytes] : before) {
    bytes.push_back('#');
    test::WriteBytes(out / name, bytes);
  }
  const auto unchanged = [&] {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir / "share")) {
      EXPECT_EQ(e.path(), out) << "left behind";
      ++n;
    }
    EXPECT_EQ(n, 1u);
    for (const auto& [name, bytes] : before) EXPECT_EQ(test::ReadBytes(out / name), bytes) << name;
  };
  fs::remove(data / "variable_supports.txt");
  EXPECT_EQ(RunGenerator(data, out, errors, dir / "log"), 1);
  EXPECT_NE(errors.find("variable_supports.txt: no such table"), std::string::npos) << errors;
  unchanged();

  std::filesystem::remove_all(data);
  SetUp();
  Replace("variable_supports.txt", "S | S1 | 1 | 2\n");  // the last table built
  EXPECT_EQ(RunGenerator(data, out, errors, dir / "log"), 1);
  EXPECT_NE(errors.find("MANUFACTURER must come first"), std::string::npos) << errors;
  unchanged();
}

}  // namespace
}  // namespace libfiles
