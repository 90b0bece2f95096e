#include "plat/spawn.hpp"

#include <cerrno>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

std::vector<std::string> Split(const std::vector<std::string>& chunks) {
  plat::LineSplitter s;
  std::vector<std::string> lines;
  auto take = [&](std::string l) { lines.push_back(std::move(l)); };
  for (const auto& c : chunks) s.Feed(c, take);
  s.Finish(take);
  return lines;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::string> lines;
};

TEST(LineSplitter, SplitsAsTheRunDialogsExpect) {
  const SplitCase cases[] = {
      {"crlf line then unterminated last line", {"a\r\nb"}, {"a", "b"}},
      {"two empty crlf lines", {"\r\n\r\n"}, {"", ""}},
      {"carriage return inside a line is dropped", {"ab\rc\n"}, {"abc"}},
      {"line split over reads, crlf split too", {"ab", "c\r", "\nd", "e\n"}, {"abc", "de"}},
      {"zero byte ends the text of its line", {std::string("ab\0cd\nef\n", 9)}, {"ab", "ef"}},
      {"lone carriage return at the end is no line", {"x\n\r"}, {"x"}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.chunks), c.lines) << c.name;
}

TEST(LineSplitter, LongLineIsWhole) {
  const std::string big(200000, 'q');
  EXPECT_THAT(Split({big.substr(0, 1000), big.substr(1000), "\n"}), ElementsAre(big));
}

TEST(RunCaptured, DeliversEveryLineOfBothStreamsAndTheExitCode) {
  std::vector<std::string> lines;
  auto rc = plat::RunCaptured({CHILD_PROGRAM, "lines"},
                              [&](std::string l) { lines.push_back(std::move(l)); });
  EXPECT_EQ(rc, 3u);
  EXPECT_THAT(lines, ElementsAre("alpha", "", "from stderr", "beta", std::string(70000, 'x'),
                                 "has", "last"));
}

TEST(RunCaptured, IdleHandlerRunsWhileWaiting) {
  int idles = 0;
  auto rc = plat::RunCaptured({CHILD_PROGRAM, "exit", "0"}, [](std::string) {}, [&] { ++idles; });
  EXPECT_EQ(rc, 0u);
  EXPECT_GE(idles, 1);
}

TEST(RunCaptured, MissingProgramGivesItsErrorCodeAndNoLines) {
  int lines = 0;
  auto rc = plat::RunCaptured({"/nonexistent/program"}, [&](std::string) { ++lines; });
  EXPECT_EQ(rc, 2u);  // ENOENT
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(plat::RunCaptured({}, [](std::string) {}), 2u);
}

TEST(RunCaptured, ArgumentsAreNotInterpretedByAShell) {
  // A shell would expand or split these; the child must see them as given and so fail its
  // mode test (99) instead of running "exit 7".
  EXPECT_EQ(plat::RunCaptured({CHILD_PROGRAM, "exit 7"}, [](std::string) {}), 99u);
  EXPECT_EQ(plat::RunCaptured({CHILD_PROGRAM, "exit", "7; exit 9"}, [](std::string) {}), 7u);
}

TEST(ConsoleRunProcess, ReturnsExitCodeOrStartFailure) {
  EXPECT_EQ(plat::console::RunProcess({CHILD_PROGRAM, "exit", "5"}, "title", true), 5u);
  EXPECT_EQ(plat::console::RunProcess({CHILD_PROGRAM, "exit", "5"}, "title", false),
            plat::kNotWaited);
  EXPECT_EQ(plat::console::RunProcess({"/nonexistent/program"}, "", true), 2u);
}

TEST(ExitCode, UnreadableEndIsNotASuccess) {
  // A program that ignores SIGCHLD gets its children reaped by the system: their exit status
  // is lost and must not read as 0.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGCHLD, &ignore, &old);
  const auto captured = plat::RunCaptured({CHILD_PROGRAM, "exit", "0"}, [](std::string) {});
  const auto console = plat::console::RunProcess({CHILD_PROGRAM, "exit", "0"}, "", true);
  sigaction(SIGCHLD, &old, nullptr);
  EXPECT_EQ(captured, static_cast<std::uint32_t>(ECHILD));
  EXPECT_EQ(console, static_cast<std::uint32_t>(ECHILD));
}

TEST(ExitCode, SignalGives128PlusSignal) {
  // Wait statuses built as the kernel reports them: exit status in bits 8..15, signal low.
  EXPECT_EQ(plat::ExitCodeFromWaitStatus(3 << 8), 3u);
  EXPECT_EQ(plat::ExitCodeFromWaitStatus(9), 137u);
}

}  // namespace
