// Child programs whose console output (standard output and standard error together) is
// captured line by line, in the three run modes of the suite's run dialogs.
#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

// The run dialogs' "Process" option.
enum class ProcessMode {
  Normal = 0,  // "Normal (multi-threaded)": a worker thread reads, the UI thread keeps running
  Simple = 1,  // "Simple (single-threaded)": the UI thread reads and handles its events between
  Popup = 2,   // "Popup (console windows)": not captured; see RunProcess
};
// Any stored value other than 1 and 2 runs as Normal.
ProcessMode ProcessModeFromSetting(int value);

// Runs a child program with its output captured. Each line goes to OnOutputLine in order:
// carriage returns dropped, no length limit, a last line without a line feed delivered too.
// One run at a time; a run ends when the child has ended and returns its exit code (128 + the
// signal number when a signal ended it), or the errno of a start that failed (2 for a missing
// program). Standard input is /dev/null. A start while a run of the same object is going on
// (from the event handling of the first) is refused with EBUSY.
class CapturedProcess {
 public:
  CapturedProcess() = default;
  explicit CapturedProcess(std::vector<std::string> args) : args_(std::move(args)) {}
  virtual ~CapturedProcess();
  CapturedProcess(const CapturedProcess&) = delete;
  CapturedProcess& operator=(const CapturedProcess&) = delete;

  // Runs to the end in the calling thread; events of the thread (when it has an event loop)
  // are handled between reads. A non-empty argument list replaces the stored one.
  std::uint32_t RunHere(const std::vector<std::string>& args = {});
  // Reads in a worker thread; the calling thread handles its events until the worker has
  // ended. IsRunning() is true meanwhile (only in this way: the run dialogs refuse to close
  // while it is true).
  std::uint32_t RunInWorker(const std::vector<std::string>& args);
  bool IsRunning() const;
  // True while a run of either way is going on.
  bool Busy() const;

 protected:
  // One line of output. Called in the reading thread (the worker in RunInWorker). The base
  // writes it to standard output.
  virtual void OnOutputLine(std::string line);
  // Derived classes call this first in their destructors, so no worker calls them half gone.
  void JoinWorker();

 private:
  bool Claim();
  void Unclaim();

  mutable std::mutex lock_;
  bool running_ = false;
  bool busy_ = false;
  std::uint32_t result_ = 0;
  std::vector<std::string> args_;
  std::thread worker_;
};

// A captured run whose lines reach the owning window: each line is posted, in order, to this
// object's thread (the owner's user-interface thread) and emitted there as capturedOutput with
// the value the caller gave to the run, so the owner connects its slot once. Lines of a worker
// run may still be waiting in the event queue when RunInWorker returns; they come with the next
// turn of the event loop. Lines still queued when the object is destroyed are dropped.
class SignallingCapturedProcess : public QObject, public CapturedProcess {
  Q_OBJECT
 public:
  explicit SignallingCapturedProcess(QObject* parent = nullptr) : QObject(parent) {}
  ~SignallingCapturedProcess() override;

  std::uint32_t RunInWorker(const std::vector<std::string>& args, qint64 value);
  std::uint32_t RunHere(const std::vector<std::string>& args, qint64 value);

 signals:
  // One output line (UTF-8 decoded; invalid bytes become U+FFFD) and the run's value.
  void capturedOutput(const QString& line, qint64 value);

 protected:
  void OnOutputLine(std::string line) override;

 private:
  std::mutex value_lock_;
  qint64 value_ = 0;
};

// Starts a program in the way of the "Popup (console windows)" mode and of the programs'
// plain starts: the child shares the program's own standard output and error (on Linux there
// is no console window to give it; its output goes wherever the program's goes, typically the
// terminal that started the suite or the session log). When waiting, the calling thread
// handles only events other than user input until the child ends. A failed start shows
// "Error in CreateProcess: " and the system's text. The title is accepted and not used.
void RunProcess(const std::vector<std::string>& args, bool wait, const std::string& title);

// Windows that belong to the program that opened them (the editor's output browsers): started
// as RunProcess starts a child without waiting, and kept in a list until they end.
// EndCompanionPrograms asks those still running to end (SIGTERM), when the program that started
// them ends. A child that has ended is taken off the list before its process id is given back to
// the system, so no other process is ever signalled. False after a failed start (shown as
// RunProcess shows it).
bool StartCompanionProgram(const std::vector<std::string>& args);
void EndCompanionPrograms();
// The companions still running.
int CompanionProgramCount();

}  // namespace plat
