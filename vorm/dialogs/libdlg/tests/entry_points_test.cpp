/*
 * Checks that menu commands and the data dialogs' library buttons open the right library dialog.
 * Since a modal dialog blocks its caller, a zero timer is set first; it fires inside the dialog's
 * own event loop, records the window title and closes it, so that the call returns.
 * InstallLibraryDialogs must run before either path is tried.
 */
#include <QApplication>
#include <QTimer>

#include "lib_fixture.hpp"
#include "libdlg/entry_points.hpp"
#include "modeldlgs/branch_data_dlg.hpp"
#include "modeldlgs/library_calls.hpp"
#include "modeldlgs/pipe_data_dlg.hpp"

using namespace libdlg;
using namespace libdlg_test;

namespace {
class Entries : public LibraryTest {};
}  // namespace

TEST_F(Entries, EveryLibraryCommandIsRegisteredAndOpensItsDialog) {
  InstallLibraryDialogs();
  InstallLibraryDialogs();  // once is enough; a second call adds nothing
  const std::vector<std::pair<int, std::string>> expected = {
      {204, "Materials Library"}, {203, "Pipe Geometry Library"}, {32893, "Flanges Library"},
      {32889, "Valves Library"},  {32917, "Rigids Library"},      {32891, "Reducer Library"},
      {32924, "Bend Library"},    {207, "Default Bend"},          {301, "Bend"}};
  int count = 0;
  for (const auto& e : modeldlgs::ModelDialogEntries()) count += e.command == 204;
  EXPECT_EQ(count, 1);
  for (const auto& [command, title] : expected) {
    const auto* entry = modeldlgs::FindModelDialogEntry(command);
    ASSERT_TRUE(entry) << command;
    std::string seen;
    // seen is captured by reference and stays empty if no modal dialog comes up, which then fails
    // the title check.
    QTimer::singleShot(0, [&seen] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        seen = w->windowTitle().toStdString();
        w->close();
      }
    });
    entry->run(nullptr);
    EXPECT_EQ(seen, title) << command;
  }
}

TEST_F(Entries, TheDataDialogsLibraryButtonsOpenTheLibraries) {
  InstallLibraryDialogs();
  const auto title_of_opened = [](const std::function<void()>& click) {
    std::string seen;
    QTimer::singleShot(0, [&seen] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        seen = w->windowTitle().toStdString();
        w->close();
      }
    });
    click();
    return seen;
  };
  modeldlgs::TBranchDataDlg branch(nullptr, false, -1);
  branch.Open();
  EXPECT_EQ(title_of_opened([&] { branch.SendCommand(modeldlgs::TBranchDataDlg::kLibrary); }), "Materials Library");
  modeldlgs::TPipeDataDlg pipe(nullptr, false);
  pipe.Open();
  EXPECT_EQ(title_of_opened([&] { pipe.SendCommand(modeldlgs::TPipeDataDlg::kLibrary); }), "Pipe Geometry Library");
  // Resets the library calls to their empty state, so that nothing set here carries over into a
  // test that runs later.
  modeldlgs::Libraries() = {};
}
