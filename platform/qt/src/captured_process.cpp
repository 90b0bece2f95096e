#include "plat/captured_process.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <mutex>
#include <set>
#include <sys/wait.h>
#include <thread>

#include "plat/spawn.hpp"
#include "plat/ui_services.hpp"

namespace plat {
namespace {

// Whether the calling thread can handle events: it must have a dispatcher, which the
// application object gives the main thread and QThread gives its threads.
bool HasEventLoop() {
  return QCoreApplication::instance() != nullptr && QAbstractEventDispatcher::instance() != nullptr;
}

}  // namespace

ProcessMode ProcessModeFromSetting(int value) {
  if (value == 1) return ProcessMode::Simple;
  if (value == 2) return ProcessMode::Popup;
  return ProcessMode::Normal;
}

CapturedProcess::~CapturedProcess() { JoinWorker(); }

void CapturedProcess::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

bool CapturedProcess::Busy() const {
  std::lock_guard g(lock_);
  return busy_;
}

bool CapturedProcess::IsRunning() const {
  std::lock_guard g(lock_);
  return running_;
}

void CapturedProcess::OnOutputLine(std::string line) {
  std::cout << line << std::endl;
}

bool CapturedProcess::Claim() {
  std::lock_guard g(lock_);
  if (busy_) return false;
  busy_ = true;
  return true;
}

void CapturedProcess::Unclaim() {
  std::lock_guard g(lock_);
  busy_ = false;
}

std::uint32_t CapturedProcess::RunHere(const std::vector<std::string>& args) {
  // One run at a time: a second start from the event handling of the first is refused.
  if (!Claim()) return EBUSY;
  if (!args.empty()) args_ = args;
  std::function<void()> idle;
  if (HasEventLoop()) idle = [] { QCoreApplication::processEvents(); };
  std::uint32_t rc =
      RunCaptured(args_, [this](std::string line) { OnOutputLine(std::move(line)); }, idle);
  Unclaim();
  return rc;
}

std::uint32_t CapturedProcess::RunInWorker(const std::vector<std::string>& args) {
  if (!Claim()) return EBUSY;
  JoinWorker();
  args_ = args;
  {
    std::lock_guard g(lock_);
    running_ = true;
  }
  QAbstractEventDispatcher* dispatcher = HasEventLoop() ? QAbstractEventDispatcher::instance() : nullptr;
  worker_ = std::thread([this, dispatcher] {
    std::uint32_t rc = RunCaptured(args_, [this](std::string line) { OnOutputLine(std::move(line)); });
    {
      std::lock_guard g(lock_);
      result_ = rc;
      running_ = false;
    }
    // Wakes the waiting thread; a wake-up that comes before it waits is kept, not lost.
    if (dispatcher) dispatcher->wakeUp();
  });
  if (dispatcher) {
    while (IsRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  JoinWorker();
  Unclaim();
  std::lock_guard g(lock_);
  return result_;
}

SignallingCapturedProcess::~SignallingCapturedProcess() { JoinWorker(); }

std::uint32_t SignallingCapturedProcess::RunInWorker(const std::vector<std::string>& args,
                                                     qint64 value) {
  if (Busy()) return EBUSY;  // leave the value of the run in progress alone
  {
    std::lock_guard g(value_lock_);
    value_ = value;
  }
  return CapturedProcess::RunInWorker(args);
}

std::uint32_t SignallingCapturedProcess::RunHere(const std::vector<std::string>& args,
                                                 qint64 value) {
  if (Busy()) return EBUSY;
  {
    std::lock_guard g(value_lock_);
    value_ = value;
  }
  return CapturedProcess::RunHere(args);
}

void SignallingCapturedProcess::OnOutputLine(std::string line) {
  qint64 value;
  {
    std::lock_guard g(value_lock_);
    value = value_;
  }
  // Posted to this object's thread, so lines come in order through its event queue whichever
  // thread reads them; the posted call dies with the object.
  QMetaObject::invokeMethod(
      this,
      [this, text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), value] {
        emit capturedOutput(text, value);
      },
      Qt::QueuedConnection);
}

void RunProcess(const std::vector<std::string>& args, bool wait, const std::string& /*title*/) {
  int pid = 0;
  if (int rc = SpawnInherited(args, pid); rc != 0) {
    ReportSystemError(rc, "CreateProcess");
    return;
  }
  if (!wait) {
    ReapInBackground(pid);
    return;
  }
  if (!HasEventLoop()) {
    WaitForChild(pid);
    return;
  }
  for (;;) {
    int status = 0;
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid || (w < 0 && errno != EINTR)) return;
    // Windows are repainted meanwhile, but the user cannot act on them.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(20);
  }
}

namespace {

struct Companions {
  std::mutex lock;
  std::set<int> running;  // started and not yet reaped
};

Companions& TheCompanions() {
  static Companions* c = new Companions;  // outlives the watchers, which may end after main
  return *c;
}

// Waits for the child's end without reaping it, takes it off the list, then reaps it: while it
// is on the list its process id cannot belong to another process.
void Watch(int pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  Companions& c = TheCompanions();
  std::lock_guard g(c.lock);
  c.running.erase(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool StartCompanionProgram(const std::vector<std::string>& args) {
  int pid = 0;
  if (int rc = SpawnInherited(args, pid); rc != 0) {
    ReportSystemError(rc, "CreateProcess");
    return false;
  }
  {
    Companions& c = TheCompanions();
    std::lock_guard g(c.lock);
    c.running.insert(pid);
  }
  std::thread(Watch, pid).detach();
  return true;
}

void EndCompanionPrograms() {
  Companions& c = TheCompanions();
  std::lock_guard g(c.lock);
  for (int pid : c.running) kill(pid, SIGTERM);
}

int CompanionProgramCount() {
  Companions& c = TheCompanions();
  std::lock_guard g(c.lock);
  return static_cast<int>(c.running.size());
}

}  // namespace plat
