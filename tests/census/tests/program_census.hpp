// What every program's census shares: the census screen, the boxes answered from a script and an
// in-memory settings store (through uilib's dialog test surroundings), a fresh home folder, the
// sample job run through the chain in a folder of its own, and the end of a census (its summary
// printed, its findings a failure).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "census/census.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace censustest {

// The sample job in a new folder, run through the programs (free, statics, DSGC13 for its
// results file SAMPLE.SV1); false (with a test failure) when one of them fails.
inline bool RunSample(talvtest::TempDir& dir, const std::vector<std::string>& programs = {"free", "statics", "DSGC13"}) {
  dir.write("SAMPLE.INP", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"));
  for (const std::string& program : programs) {
    const talvtest::RunResult r =
        talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, "SAMPLE"}, {dir.path(), dir.file(program + ".out")});
    if (!r.exited || r.status != 0) {
      ADD_FAILURE() << program << ": " << r.status << "\n" << r.out;
      return false;
    }
  }
  return true;
}

// Turns the event loop until the condition holds or the time (ms) is up; true when it holds.
inline bool WaitFor(const std::function<bool()>& done, int ms = 60000) {
  QEventLoop loop;
  QTimer tick, limit;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.setSingleShot(true);
  tick.start(5);
  limit.start(ms);
  if (!done()) loop.exec();
  return done();
}

// A hook for the windows that a window's buttons open: every visible, enabled push button whose
// text ends in "..." (the mark of a button that opens a window), or whose text (without '&') is
// one of `openers`, is pressed through Reach, and the windows it opens get this hook in turn;
// `more` runs first on every window.
inline census::Census::WindowHook OpenButtonWindows(census::Census::WindowHook more = {},
                                                   std::vector<QString> openers = {}) {
  return [more, openers](QWidget* w, census::Census& census) {
    if (more) more(w, census);
    QPointer<QWidget> guard(w);
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (!guard || !guard->isVisible()) return;
      const QString text = b->text().remove(QLatin1Char('&'));
      if (b->window() != w || !b->isVisibleTo(w) || !b->isEnabled() ||
          !(text.endsWith(QStringLiteral("...")) || std::find(openers.begin(), openers.end(), text) != openers.end()))
        continue;
      QPointer<QPushButton> button(b);
      census.Reach(census::WindowName(w) + " > " + text.toStdString(), [button] { if (button) button->click(); },
                   OpenButtonWindows(more, openers));
    }
  };
}

// Runs a command whose modal window works first (a run of child programs started at its first
// paint) and refuses to close meanwhile: the census takes the window once `idle` says its work
// is done, from a timer of the window's own loop (never from inside the work's waiting). A
// finding when no such window came.
template <class Window>
void ReachWhenIdle(census::Census& census, const std::string& name, const std::function<void()>& trigger,
                   const std::function<bool(Window&)>& idle, const census::Census::WindowHook& hook = {}) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = dynamic_cast<Window*>(QApplication::activeModalWidget());
    if (!w || seen || !idle(*w)) return;
    seen = true;
    census.Reach(name, [] {}, hook);
  });
  poll.start(5);
  trigger();
  if (!seen) census.Add({name, "", "its window did not come or its work did not end"});
}

// The surroundings of one program's census: the census screen's application, scripted boxes,
// in-memory settings and a home folder of its own.
class ProgramCensus : public ::testing::Test {
 protected:
  ProgramCensus() : app_((census::App(), 0)) {}
  // Prints the summary; the findings fail the test.
  static void Finish(const census::Census& census) {
    std::printf("%s", census.Summary().c_str());
    std::fflush(stdout);
    EXPECT_GT(census.Checked(), 0);
    EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  }

  int app_;
  talvtest::TempDir home_{"census_home"};
  talvtest::ScopedEnv home_env_{"HOME", home_.path()};
  uilib::dlgtest::DialogTestEnv env_;
};

}  // namespace censustest
