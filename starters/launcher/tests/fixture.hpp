// Shared pieces of the launcher's tests: a temporary folder, scripts for the test child, and a
// driver that turns the event loop until a step says it is done.
#pragma once
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace launcher::test {

class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "launcher-test-XXXXXX").string();
    path_ = mkdtemp(templ.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Turns the event loop, calling step on every turn (also from the event handling inside a
// running child's wait) until it returns true; a run that never ends fails instead of hanging.
inline void DriveUntil(const std::function<bool()>& step, const std::function<void()>& give_up = {}) {
  QEventLoop loop;
  QTimer timer;
  QDeadlineTimer deadline(120000);
  bool done = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (done) return;
    if (step()) {
      done = true;
      loop.quit();
    } else if (deadline.hasExpired()) {
      ADD_FAILURE() << "the awaited state never came";
      done = true;
      if (give_up) give_up();
      loop.quit();
    }
  });
  timer.start(2);
  loop.exec();
}

}  // namespace launcher::test
