// Test folders for the starters: a program folder with stand-in child programs and a job folder,
// and a builder of the job's binary model file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "statics/binmodel.hpp"
#include "talvtest/temp_dir.hpp"

namespace starters_test {

namespace fs = std::filesystem;

inline std::vector<std::string> split_lines(const std::string& text) { return talvtest::lines_of(text); }

// The header words the run driver reads.
struct Job {
  int istat = 2, isdy = 1;
  int nanch = 1, nbran = 3, nq = 12, nrhv = 2;
  int iscm = 13;
  int nasme3c = 0, nclass2 = 0;
};

inline void write_bin(const std::string& path, const Job& j) {
  binmodel::Model m;
  m.h2.istat = j.istat;
  m.h2.isdy = j.isdy;
  m.h4.nanch = j.nanch;
  m.h4.nbran = j.nbran;
  m.h4.nq = j.nq;
  m.h4.nrhv = j.nrhv;
  m.h4.iscm = j.iscm;
  m.h6.nasme3c = j.nasme3c;
  m.h6.nclass2 = j.nclass2;
  for (int i = 0; i < j.nrhv; ++i) m.h8.names.push_back(binmodel::Label(("LC" + std::to_string(i + 1)).c_str()));
  m.h8.count = j.nrhv;
  ASSERT_EQ(binmodel::write_model_file(path, m, 77), 0);
}

class Folders : public ::testing::Test {
 protected:
  Folders() {
    fs::create_directory(root_ / "prog");
    fs::create_directory(root_ / "jobs");
    prog = (root_ / "prog").string() + "/";
    job = (root_ / "jobs" / "PIPE1").string();
  }

  // A stand-in child program `name` in the program folder that follows `script` (fake_child.cpp).
  void fake(const std::string& name, const std::string& script = "") {
    fs::create_symlink(FAKE_CHILD, prog + name);
    talvtest::write_file(prog + name + ".fake", script);
  }
  // "name job" for every child program started, in order.
  std::vector<std::string> calls() const { return split_lines(talvtest::read_file(prog + "calls.log")); }
  std::string file(const std::string& ext) const { return job + "." + ext; }
  bool exists(const std::string& ext) const { return fs::exists(file(ext)); }

  std::string prog;  // program folder, ending in "/"
  std::string job;   // job name (path without extension)

 private:
  talvtest::TempDir root_{"starters"};
};

}  // namespace starters_test
