// The library manager's windows: every command of its menus on a copy of the system library,
// and the windows that the library dialogs' buttons open in turn.
#include <QApplication>
#include <QMenuBar>
#include <filesystem>

#include "app.hpp"
#include "main_frame.hpp"
#include "program_census.hpp"
#include "uilib/help.hpp"
#include "plat/folders.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;

TEST_F(WindowCensus, Libedit) {
  talvtest::TempDir data("census_libedit");
  talvtest::ScopedEnv data_env("TALV_DATA_DIR", data.path());
  std::filesystem::copy(CENSUS_LIBRARY_DIR, plat::GetDataFolder(), std::filesystem::copy_options::recursive);
  talvtest::ScopedEnv user_env("TALV_USER_DATA_DIR", data.path() + "/user");
  talvtest::ScopedEnv runtime_env("TALV_RUNTIME_DIR", data.path());
  uilib::SetHelpViewer([](QWidget*, const std::string&) {});

  census::Census census("libedit");
  // The library files as they lie on disk: Escape must leave every one as it was.
  census.SetJobState([&] {
    std::string all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.path()))
      if (e.is_regular_file()) all += e.path().string() + "\n" + talvtest::read_file(e.path().string());
    return all;
  });
  {
    libedit::CMainFrame frame;
    frame.SetPasswordAsker([](QWidget*) { return true; });
    frame.show();
    QApplication::processEvents();
    census.Check(&frame);

    // A library dialog's own menus (its reports, its file commands) are walked too.
    std::function<void(QWidget*, census::Census&)> dialog_menus = [&](QWidget* w, census::Census& c) {
      if (auto* bar = w->findChild<QMenuBar*>(); bar && bar->window() == w)
        c.WalkMenus(*w, bar, {{"Exit", "closes the library dialog"}, {"Close", "closes the library dialog"}},
                    censustest::OpenButtonWindows());
    };
    // The library dialogs' buttons that open a window of their own (an entry's details, a new
    // entry, a report); Delete and Copy change the library at once and are left alone.
    const std::vector<QString> openers{"View", "Edit", "New", "Add", "Add code", "Add Nominal", "Add manufacturer",
                                       "Text Report"};
    census.WalkMenus(frame, {{"Exit", "ends the program"}}, censustest::OpenButtonWindows(dialog_menus, openers));
  }
  uilib::SetHelpViewer(nullptr);
  Finish(census);
}

}  // namespace
