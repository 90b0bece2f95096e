// The thermal transients program's windows: its main dialog on a saved one-run job, every page of
// its tree, every command of its menu (the analysis dialog among them) and each page's graph.
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "heat/job_file.hpp"
#include "heat/main_dialog.hpp"
#include "heat/pages.hpp"
#include "jobs.hpp"
#include "program_census.hpp"
#include "uilib/help.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;

// Every page of the tree in turn, as the user walks them with the mouse (single and double
// clicks in turn), each record page also with its first record clicked (the window keeps its
// place and size), then each page's graph where it has one, then the menu's commands.
void MainDialogStates(heat::CHeatDlg& dlg, census::Census& census) {
  const auto page_name = [&dlg](int i) { return dlg.Tree()->topLevelItem(i)->text(0).toStdString(); };
  census.CheckPages(&dlg, 2 * heat::kPageCount, [&](int step) {
    const int i = step / 2;
    if (step % 2 == 0) {
      QTreeWidget* tree = dlg.Tree();
      const QPoint at = tree->visualItemRect(tree->topLevelItem(i)).center();
      if (i % 2 == 0) QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      else QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      return page_name(i);
    }
    QListWidget* list = dlg.Page(i)->Item<QListWidget>(heat::kIdList);
    if (!list || !list->isVisible() || list->count() == 0) return page_name(i) + ", again";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    return page_name(i) + ", first record";
  });
  for (int i = 0; i < heat::kPageCount; ++i) {
    dlg.ChooseCategory(i);
    QApplication::processEvents();
    const std::string page = page_name(i);
    auto* graph = dlg.Page(i)->Item<QAbstractButton>(heat::kIdGraph);
    if (!graph || !graph->isVisible()) continue;
    if (!graph->isEnabled()) {
      census.NotReached("the graph of the page " + page, "its button is off without a table");
      continue;
    }
    census.Reach("page " + page + " > Graph", [graph] { graph->click(); });
  }
  const std::map<std::string, std::string> skip{{"Exit", "ends the program"}};
  census.WalkMenus(dlg, dlg.MenuBar(), skip);
}

TEST_F(WindowCensus, Heat) {
  talvtest::TempDir jobs("census_heat");
  talvtest::CurrentFolder here(jobs.path());
  heat::HeatJob saved;
  heat::test::LumpedWallJob(saved);
  saved.pairs.push_back({"", 0, 0});
  // A table of each kind, so that their pages show points and a graph.
  heat::ArbitraryTable table;
  table.description = "ramp";
  table.count = 3;
  for (int k = 0; k < 3; ++k) table.times[k] = 100.0 * k, table.values[k] = 20.0 + 40.0 * k;
  saved.arbitrary_transients.push_back(table);
  saved.arbitrary_velocities.push_back(table);
  heat::InitialTempProfile profile;
  profile.description = "warm wall";
  profile.count = 5;
  for (int k = 0; k < 5; ++k) profile.temperatures[k] = 20.0 + 5.0 * k;
  saved.profiles.push_back(profile);
  ASSERT_TRUE(heat::WriteHeatJob(saved, jobs.file("WALL.TLH")));
  uilib::SetHelpViewer([](QWidget*, const std::string&) {});

  census::Census census("heat");
  census.Accept("it lies out of view in a scrolled body that scrolls both ways",
                "the main window's body takes the size of its largest page, which scrolls both ways on the census screen");
  heat::Job().Clear();
  census.Reach("heat", [&] {
    heat::CHeatDlg dlg;
    QTimer::singleShot(0, &dlg, [&] { dlg.OpenJob(jobs.file("WALL.TLH")); });
    dlg.DoModal();
  }, [&](QWidget* w, census::Census& c) {
    auto* dlg = dynamic_cast<heat::CHeatDlg*>(w);
    if (!dlg) return;
    // The job as the windows the main dialog opens found it, from the job on show on.
    c.SetJobState([&] {
      const std::string path = jobs.file("state.TLH");
      heat::WriteHeatJob(heat::Job(), path);
      return talvtest::read_file(path);
    });
    MainDialogStates(*dlg, c);
    c.SetJobState({});
  });
  heat::Job().Clear();
  uilib::SetHelpViewer(nullptr);
  Finish(census);
}

}  // namespace
