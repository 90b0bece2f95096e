// Test folders for the starters: a program folder with stand-in child programs and a job folder,
// and a builder of the job's binary model file.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "statics/binmodel.hpp"

namespace starters_test {

namespace fs = std::filesystem;

inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void spit(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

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
    std::string tmpl = (fs::temp_directory_path() / "starters_test_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    fs::create_directory(root_ / "prog");
    fs::create_directory(root_ / "jobs");
    prog = (root_ / "prog").string() + "/";
    job = (root_ / "jobs" / "PIPE1").string();
  }
  ~Folders() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A stand-in child program `name` in the program folder that follows `script` (fake_child.cpp).
  void fake(const std::string& name, const std::string& script = "") {
    fs::create_symlink(FAKE_CHILD, prog + name);
    spit(prog + name + ".fake", script);
  }
  // "name job" for every child program started, in order.
  std::vector<std::string> calls() const { return split_lines(slurp(prog + "calls.log")); }
  std::string file(const std::string& ext) const { return job + "." + ext; }
  bool exists(const std::string& ext) const { return fs::exists(file(ext)); }

  std::string prog;  // program folder, ending in "/"
  std::string job;   // job name (path without extension)

 private:
  fs::path root_;
};

}  // namespace starters_test
