#include "plat/captured_process.hpp"

#include <QCoreApplication>
#include <cerrno>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "plat/ui_services.hpp"
#include "test_env.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One application object for the whole test program: the captured runs handle its events.
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "platform_core_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QCoreApplication> app_;
};
[[maybe_unused]] auto* const kAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

const std::vector<std::string> kLines = {"alpha", "", "from stderr", "beta",
                                         std::string(70000, 'x'), "has", "last"};

// What a run dialog receives: lines with the run's value, in order.
struct Receiver {
  std::vector<std::string> lines;
  std::vector<qint64> values;
  void Attach(plat::SignallingCapturedProcess& p) {
    QObject::connect(&p, &plat::SignallingCapturedProcess::capturedOutput,
                     [this](const QString& line, qint64 value) {
                       lines.push_back(line.toStdString());
                       values.push_back(value);
                     });
  }
};

TEST(SignallingCapturedProcess, WorkerRunDeliversAllLinesInOrderThroughTheEventQueue) {
  plat::SignallingCapturedProcess proc;
  Receiver r;
  r.Attach(proc);
  EXPECT_EQ(proc.RunInWorker({CHILD_PROGRAM, "lines"}, 2), 3u);
  EXPECT_FALSE(proc.IsRunning());
  QCoreApplication::sendPostedEvents();  // lines still queued come with the next turn
  EXPECT_THAT(r.lines, ElementsAreArray(kLines));
  EXPECT_THAT(r.values, ::testing::Each(2));
}

TEST(SignallingCapturedProcess, SimpleRunDeliversTheSameLines) {
  plat::SignallingCapturedProcess proc;
  Receiver r;
  r.Attach(proc);
  EXPECT_EQ(proc.RunHere({CHILD_PROGRAM, "lines"}, 1), 3u);
  QCoreApplication::sendPostedEvents();
  EXPECT_THAT(r.lines, ElementsAreArray(kLines));
  EXPECT_THAT(r.values, ::testing::Each(1));
}

TEST(SignallingCapturedProcess, ObjectReusedForSeveralRuns) {
  plat::SignallingCapturedProcess proc;
  Receiver r;
  r.Attach(proc);
  EXPECT_EQ(proc.RunInWorker({CHILD_PROGRAM, "stderr-only"}, 1), 0u);
  EXPECT_EQ(proc.RunInWorker({CHILD_PROGRAM, "exit", "4"}, 2), 4u);
  EXPECT_EQ(proc.RunHere({CHILD_PROGRAM, "stderr-only"}, 3), 0u);
  QCoreApplication::sendPostedEvents();
  EXPECT_THAT(r.lines, ElementsAre("only error", "only error"));
  EXPECT_THAT(r.values, ElementsAre(1, 3));
}

TEST(SignallingCapturedProcess, MissingProgramGivesItsErrorCodeSilently) {
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::SignallingCapturedProcess proc;
  EXPECT_EQ(proc.RunInWorker({"/nonexistent/program"}, 1), 2u);
  EXPECT_EQ(proc.RunHere({"/nonexistent/program"}, 1), 2u);
  EXPECT_TRUE(ui.shown().empty());
}

// Hands lines over as the reading thread does.
class Posting : public plat::SignallingCapturedProcess {
 public:
  void Post(std::string line) { OnOutputLine(std::move(line)); }
};

TEST(SignallingCapturedProcess, LinesStillQueuedAreDroppedWithTheObject) {
  Receiver r;
  {
    Posting proc;
    r.Attach(proc);
    proc.Post("one");
    proc.Post("two");
    EXPECT_TRUE(r.lines.empty());  // posted, not called
  }
  QCoreApplication::sendPostedEvents();  // nothing left to call into
  EXPECT_TRUE(r.lines.empty());
}

TEST(SignallingCapturedProcess, LinesArriveWhileTheWorkerRunsAndASecondStartIsRefused) {
  test::TempDir dir;
  const std::string go = dir.path() + "/go";
  plat::SignallingCapturedProcess proc;
  bool running_seen = false;
  std::uint32_t second = 0, third = 0;
  std::vector<qint64> values;
  QObject::connect(&proc, &plat::SignallingCapturedProcess::capturedOutput,
                   [&](const QString& line, qint64 value) {
                     values.push_back(value);
                     if (line != "ready") return;
                     // The child waits for us, so this line comes during the run.
                     running_seen = proc.IsRunning();
                     second = proc.RunInWorker({CHILD_PROGRAM, "exit", "0"}, 9);
                     third = proc.RunHere({CHILD_PROGRAM, "exit", "0"}, 8);
                     std::ofstream(go) << "go";
                   });
  EXPECT_EQ(proc.RunInWorker({CHILD_PROGRAM, "wait-for", go}, 1), 0u);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(running_seen);
  EXPECT_EQ(second, static_cast<std::uint32_t>(EBUSY));
  EXPECT_EQ(third, static_cast<std::uint32_t>(EBUSY));
  EXPECT_THAT(values, ElementsAre(1, 1));  // the refused starts left the run's value alone
  EXPECT_FALSE(proc.IsRunning());
  // A calling-thread run does not count as running (the dialogs test only worker runs).
  bool running_in_simple = true;
  QObject::disconnect(&proc, nullptr, nullptr, nullptr);
  QObject::connect(&proc, &plat::SignallingCapturedProcess::capturedOutput,
                   [&](const QString&, qint64) { running_in_simple = proc.IsRunning(); });
  EXPECT_EQ(proc.RunHere({CHILD_PROGRAM, "stderr-only"}, 1), 0u);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(running_in_simple);
}

// The base class hands lines to its virtual operation in the reading thread.
class Collecting : public plat::CapturedProcess {
 public:
  using CapturedProcess::CapturedProcess;
  ~Collecting() override { JoinWorker(); }
  std::vector<std::string> lines;

 protected:
  void OnOutputLine(std::string line) override { lines.push_back(std::move(line)); }
};

TEST(CapturedProcess, StoredArgumentsAndBothWays) {
  Collecting here({CHILD_PROGRAM, "lines"});
  EXPECT_EQ(here.RunHere(), 3u);  // the stored argument list
  EXPECT_THAT(here.lines, ElementsAreArray(kLines));
  Collecting worker;
  EXPECT_EQ(worker.RunInWorker({CHILD_PROGRAM, "lines"}), 3u);
  EXPECT_THAT(worker.lines, ElementsAreArray(kLines));
}

TEST(ProcessMode, FromSetting) {
  EXPECT_EQ(plat::ProcessModeFromSetting(0), plat::ProcessMode::Normal);
  EXPECT_EQ(plat::ProcessModeFromSetting(1), plat::ProcessMode::Simple);
  EXPECT_EQ(plat::ProcessModeFromSetting(2), plat::ProcessMode::Popup);
  EXPECT_EQ(plat::ProcessModeFromSetting(3), plat::ProcessMode::Normal);
  EXPECT_EQ(plat::ProcessModeFromSetting(-1), plat::ProcessMode::Normal);
}

TEST(RunProcess, FailedStartShowsTheSystemErrorBox) {
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  plat::RunProcess({"/nonexistent/program"}, true, "Untitled");
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "Error in CreateProcess: No such file or directory");
  EXPECT_EQ(ui.shown()[0].caption, "Error");
  EXPECT_EQ(ui.shown()[0].style & plat::kMbIconMask, plat::MB_ICONERROR);
  ui.Clear();
  plat::RunProcess({CHILD_PROGRAM, "exit", "0"}, true, "Untitled");  // returns when it ends
  plat::RunProcess({CHILD_PROGRAM, "exit", "0"}, false, "Untitled");
  EXPECT_TRUE(ui.shown().empty());
}

// Waits up to five seconds for the number of companions still running.
bool CompanionsBecome(int count) {
  for (int i = 0; i < 500 && plat::CompanionProgramCount() != count; ++i) usleep(10000);
  return plat::CompanionProgramCount() == count;
}

// The windows a program opened end with it; one that ended by itself leaves the list, so only
// its own children are ever signalled.
TEST(CompanionPrograms, EndWithTheProgramThatStartedThem) {
  ASSERT_TRUE(CompanionsBecome(0));
  ASSERT_TRUE(plat::StartCompanionProgram({CHILD_PROGRAM, "exit", "0"}));
  EXPECT_TRUE(CompanionsBecome(0));
  // Two that would run for ever (the file never appears).
  const std::string never = ::testing::TempDir() + "/companion_never_" + std::to_string(::getpid());
  ASSERT_TRUE(plat::StartCompanionProgram({CHILD_PROGRAM, "wait-for", never}));
  ASSERT_TRUE(plat::StartCompanionProgram({CHILD_PROGRAM, "wait-for", never}));
  EXPECT_EQ(plat::CompanionProgramCount(), 2);
  plat::EndCompanionPrograms();
  EXPECT_TRUE(CompanionsBecome(0));
  plat::EndCompanionPrograms();  // none left: nothing happens

  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  EXPECT_FALSE(plat::StartCompanionProgram({"/nonexistent/program"}));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "Error in CreateProcess: No such file or directory");
  EXPECT_EQ(plat::CompanionProgramCount(), 0);
}

}  // namespace
