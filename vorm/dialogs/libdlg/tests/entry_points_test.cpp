#include <QApplication>
#include <QTimer>

#include "lib_fixture.hpp"
#include "libdlg/entry_points.hpp"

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
