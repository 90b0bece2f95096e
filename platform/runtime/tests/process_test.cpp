#include "rt/process.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "talvtest/temp_dir.hpp"

namespace {

std::vector<std::string> captured(const std::vector<std::string>& args, rt::ProcessResult* out = nullptr) {
  std::vector<std::string> lines;
  auto r = rt::run_process(args, [&](const std::string& l) { lines.push_back(l); });
  if (out != nullptr) *out = r;
  return lines;
}

TEST(Process, PassesArgumentsUnchangedWithoutAShell) {
  rt::ProcessResult r;
  auto lines = captured({"/usr/bin/printf", "%s\\n", "a b", "it's \"q\"", "$HOME", "*", ""}, &r);
  EXPECT_TRUE(r.succeeded());
  EXPECT_EQ(r.kind, rt::ProcessResult::Kind::Exited);
  EXPECT_EQ(lines, (std::vector<std::string>{"a b", "it's \"q\"", "$HOME", "*", ""}));
}

TEST(Process, CapturesOutputAndErrorLineByLine) {
  rt::ProcessResult r;
  // Carriage returns before line feeds are dropped; a last line without line feed still comes.
  auto lines = captured({"/bin/sh", "-c", "printf 'one\\r\\ntwo\\n'; printf 'err\\n' >&2; printf 'last'; exit 3"}, &r);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "err", "last"}));
  EXPECT_EQ(r.kind, rt::ProcessResult::Kind::Exited);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.code(), 3);
  EXPECT_FALSE(r.succeeded());
}

TEST(Process, LongOutputIsNotCutAtTheReadBuffer) {
  auto lines = captured({"/bin/sh", "-c", "i=0; while [ $i -lt 3000 ]; do echo line$i; i=$((i+1)); done"});
  ASSERT_EQ(lines.size(), 3000u);
  EXPECT_EQ(lines.front(), "line0");
  EXPECT_EQ(lines.back(), "line2999");
}

TEST(Process, ChildReadsEndOfFileOnStandardInput) {
  // A child that waits for an answer must not hang the caller.
  rt::ProcessResult r;
  auto lines = captured({"/bin/sh", "-c", "if read x; then echo got; else echo eof; fi"}, &r);
  EXPECT_EQ(lines, std::vector<std::string>{"eof"});
}

TEST(Process, ExitStatusWithoutCapture) {
  EXPECT_TRUE(rt::run_process({"/bin/true"}).succeeded());
  auto r = rt::run_process({"/bin/false"});
  EXPECT_EQ(r.kind, rt::ProcessResult::Kind::Exited);
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Process, WorkingFolderIsTheCallersCurrentFolder) {
  talvtest::TempDir dir;
  talvtest::write_file(dir.file("marker.txt"), "x");
  auto keep = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto lines = captured({"/bin/ls"});
  std::filesystem::current_path(keep);
  EXPECT_EQ(lines, std::vector<std::string>{"marker.txt"});
}

TEST(Process, ProgramEndedBySignal) {
  auto r = rt::run_process({"/bin/sh", "-c", "kill -9 $$"});
  EXPECT_EQ(r.kind, rt::ProcessResult::Kind::Signalled);
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_EQ(r.code(), 128 + SIGKILL);
  EXPECT_FALSE(r.succeeded());
  EXPECT_NE(r.message.find("/bin/sh"), std::string::npos);
}

TEST(Process, ProgramThatCannotBeStarted) {
  talvtest::TempDir dir;
  talvtest::write_file(dir.file("not_executable"), "#!/bin/sh\n");
  struct Case {
    std::vector<std::string> args;
    int error;
  };
  for (const Case& c : {Case{{dir.file("missing")}, ENOENT}, Case{{dir.file("not_executable")}, EACCES},
                        Case{{dir.path()}, EACCES}, Case{{}, EINVAL}}) {
    bool called = false;
    auto r = rt::run_process(c.args, [&](const std::string&) { called = true; });
    EXPECT_EQ(r.kind, rt::ProcessResult::Kind::NotStarted);
    EXPECT_EQ(r.error, c.error) << r.message;
    EXPECT_EQ(r.code(), c.error);
    EXPECT_FALSE(called);
    if (!c.args.empty()) {
      EXPECT_NE(r.message.find(c.args[0]), std::string::npos) << r.message;
      // Without capture too.
      EXPECT_EQ(rt::run_process(c.args).error, c.error);
    }
  }
}

TEST(Process, CallbackExceptionStillWaitsForTheChild) {
  EXPECT_THROW(rt::run_process({"/bin/sh", "-c", "echo a; echo b"},
                               [](const std::string&) { throw std::runtime_error("stop"); }),
               std::runtime_error);
}

}  // namespace
