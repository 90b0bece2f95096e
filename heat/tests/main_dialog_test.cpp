// The main dialog offscreen: New, Open, Save, Save as, Import, the recent jobs, the name limit,
// the question on closing, Escape and the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "grid/sgrid.hpp"
#include "heat/heat_input.hpp"
#include "heat/job_file.hpp"
#include "heat/main_dialog.hpp"
#include "heat/pages.hpp"
#include "jobs.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace heat {
namespace {

using talvtest::TempDir;

class MainDialog : public testing::Test {
 protected:
  MainDialog() : here(dir.path()) {
    Job().Clear();
    dlg = std::make_unique<CHeatDlg>();
    uilib::dlgtest::ShowDialog(*dlg);
  }
  ~MainDialog() override {
    dlg.reset();
    Job().Clear();
  }
  // A saved job file of the lumped wall under the name.
  std::string SavedJob(const std::string& name) {
    HeatJob j;
    test::LumpedWallJob(j);
    j.pairs.push_back({"", 0, 0});
    EXPECT_TRUE(WriteHeatJob(j, dir.file(name)));
    return dir.file(name);
  }
  std::string Title() const { return dlg->windowTitle().toStdString(); }
  std::string Registry(int n) {
    return env.settings().Get(RegistryKey(), "Job " + std::to_string(n)).value_or("?");
  }
  plat::KeyPath RegistryKey() {
    // The program key's components, then RAVU and Previous Jobs.
    plat::KeyPath path;
    for (const auto& part : uilib::SplitText(plat::ProgramRegistryKey(), '\\'))
      if (!part.empty()) path.push_back(part);
    path.push_back("RAVU");
    path.push_back("Previous Jobs");
    return path;
  }

  uilib::dlgtest::DialogTestEnv env;
  TempDir dir;
  talvtest::CurrentFolder here;
  std::unique_ptr<CHeatDlg> dlg;
};

TEST_F(MainDialog, StartsWithTheElevenCategoriesAndNoPageShown) {
  EXPECT_EQ(Title(), "TALV Heat: Thermal Transients");
  ASSERT_EQ(dlg->Tree()->topLevelItemCount(), kPageCount);
  EXPECT_EQ(dlg->Tree()->topLevelItem(4)->text(0).toStdString(), "Arbitrary fluid transient data");
  for (int i = 0; i < kPageCount; ++i) EXPECT_FALSE(dlg->Page(i)->isVisible());
  EXPECT_EQ(dlg->RecentMenuTexts()[0], "&1. ");
}

TEST_F(MainDialog, OpeningJobsKeepsTheFiveRecentOnes) {
  const std::string a = SavedJob("a.TLH");
  env.ui.QueueFile(a);
  dlg->SendCommand(kCmdOpen);
  EXPECT_EQ(Title(), "TALV Heat: Thermal Transients - " + a);
  EXPECT_EQ(dlg->RecentMenuTexts()[0], "&1. " + a);
  EXPECT_EQ(Job().pipes.size(), 1u);
  EXPECT_TRUE(dlg->Page(0)->isVisible());
  // The pages show the new job before anything is stored: its pair stays.
  EXPECT_EQ(dynamic_cast<CDiscDlg*>(dlg->Page(10))->Grid()->GetCellText(0, 0), "1: run");
  dlg->ChooseCategory(10);
  dlg->ChooseCategory(1);
  EXPECT_EQ(Job().pairs.size(), 1u);
  for (const char* n : {"b.TLH", "c.TLH", "d.TLH", "e.TLH", "f.TLH"}) dlg->OpenJob(SavedJob(n));
  EXPECT_EQ(dlg->RecentMenuTexts()[0], "&1. " + dir.file("f.TLH"));
  EXPECT_EQ(dlg->RecentMenuTexts()[4], "&5. " + dir.file("b.TLH"));  // a dropped
  EXPECT_EQ(Registry(0), dir.file("f.TLH"));
  EXPECT_EQ(Registry(4), dir.file("b.TLH"));
  // The same path in other letters moves to the top without a second entry.
  dlg->SendCommand(kCmdRecent1 + 3);
  EXPECT_EQ(dlg->RecentMenuTexts()[0], "&1. " + dir.file("c.TLH"));
  EXPECT_EQ(dlg->RecentMenuTexts()[3], "&4. " + dir.file("d.TLH"));
  EXPECT_EQ(dlg->RecentJobs().GetCount(), 5);
}

TEST_F(MainDialog, NamesOfMoreThan31CharactersAreRefused) {
  const std::string ok = SavedJob(std::string(31, 'n') + ".TLH");
  env.ui.QueueFile(dir.file(std::string(32, 'n') + ".TLH"));
  env.ui.QueueFile(ok);
  dlg->SendCommand(kCmdOpen);
  ASSERT_GE(env.ui.shown().size(), 3u);
  EXPECT_EQ(env.ui.shown()[1].text, "Filename too long");
  EXPECT_EQ(env.ui.shown()[2].kind, plat::ShownBox::Kind::File);
  EXPECT_EQ(Title(), "TALV Heat: Thermal Transients - " + ok);
  // Cancel ends the command.
  env.ui.Clear();
  dlg->SendCommand(kCmdImport);
  EXPECT_EQ(Title(), "TALV Heat: Thermal Transients - " + ok);
  EXPECT_EQ(env.ui.shown().back().file.filter, "TALV input files (*.INP)|*.INP|");
}

TEST_F(MainDialog, SavingNewAndNamedJobs) {
  dlg->SendCommand(kCmdNew);
  Job().calculation = "PLANT1";
  Job().modified = true;
  dlg->SendCommand(kCmdSave);
  EXPECT_TRUE(std::filesystem::exists(dir.file("PLANT1")));  // no extension is added
  EXPECT_EQ(env.Texts().back(), dir.file("PLANT1") + " saved.");
  EXPECT_FALSE(Job().modified);
  // Save as makes its path the job's.
  env.ui.QueueFile(dir.file("other.TLH"));
  dlg->SendCommand(kCmdSaveAs);
  EXPECT_EQ(Job().path.GetFullName(), dir.file("other.TLH"));
  Job().modified = true;
  dlg->SendCommand(kCmdSave);
  EXPECT_EQ(env.Texts().back(), dir.file("other.TLH") + " saved.");
  // A failed save says so and leaves the job modified.
  Job().modified = true;
  dlg->SaveJob(dir.file("missing/x.TLH"));
  EXPECT_EQ(env.Texts().back(), "Unable to save " + dir.file("missing/x.TLH"));
  EXPECT_EQ(env.ui.shown().back().caption, "Save Job");
  EXPECT_TRUE(Job().modified);
  // New keeps the title.
  const std::string title = Title();
  dlg->SendCommand(kCmdNew);
  EXPECT_EQ(Title(), title);
  EXPECT_TRUE(Job().pipes.empty());
}

TEST_F(MainDialog, AnImportedJobIsNeverSavedOverItsInputFile) {
  HeatJob j;
  test::LumpedWallJob(j);
  j.path.Parse(dir.file("In.TLH"));
  ASSERT_TRUE(WriteHeatInput(j));
  const std::string input = dir.file("In_heat.INP");
  const std::string text = talvtest::read_file(input);
  env.ui.QueueFile(input);
  dlg->SendCommand(kCmdImport);
  EXPECT_EQ(Title(), "TALV Heat: Thermal Transients - " + input);
  EXPECT_EQ(Job().pipes.size(), 1u);
  EXPECT_FALSE(Job().modified);
  env.ui.QueueFile(std::nullopt);
  dlg->SendCommand(kCmdSave);
  EXPECT_EQ(env.ui.shown().back().kind, plat::ShownBox::Kind::File);  // Save as
  EXPECT_EQ(talvtest::read_file(input), text);
  EXPECT_EQ(dlg->RecentJobs().GetCount(), 0);
  // A file that is not thermal input is refused.
  dir.write("x.INP", "TITLE\n");
  env.ui.QueueFile(dir.file("x.INP"));
  dlg->SendCommand(kCmdImport);
  EXPECT_EQ(env.Texts().back(), "This does not appear to be a TLHEAT input file.");
  EXPECT_EQ(env.ui.shown().back().caption, "Error");
}

TEST_F(MainDialog, ADamagedJobFileIsReported) {
  const std::string path = SavedJob("d.TLH");
  std::filesystem::resize_file(path, 1900);
  dlg->OpenJob(path);
  EXPECT_NE(env.Texts().back().find("damaged"), std::string::npos);
  EXPECT_TRUE(Job().fluids.empty());
}

// "Edit ... - Number 1" is longer than the page's first caption and widens the list's column:
// the page grows with it at once, so that the description field stays inside its section and
// the caption is not cut.
TEST_F(MainDialog, APageGrowsWithItsRecordCaption) {
  dlg->OpenJob(SavedJob("w.TLH"));
  for (int i = 0; i < kPageCount; ++i) {
    dlg->ChooseCategory(i);
    QApplication::processEvents();
    auto* list = dlg->Page(i)->Item<QListWidget>(kIdList);
    if (!list || list->count() == 0) continue;
    list->setCurrentRow(0);
    const std::string page = dlg->Tree()->topLevelItem(i)->text(0).toStdString();
    QWidget* caption = dlg->Page(i)->Control(kIdCaption);
    EXPECT_GE(caption->width(), caption->sizeHint().width()) << page;
    QWidget* edit = dlg->Page(i)->Control(kIdDescription);
    EXPECT_TRUE(edit->parentWidget()->rect().contains(edit->geometry())) << page;
  }
}

// The texts a user sees in the window, in lower case and without a closing colon, so that a
// title given twice in other letters ("Analysis Parameters", "Analysis parameters:") is found.
std::vector<std::string> ShownTexts(const QWidget& window) {
  std::vector<std::string> texts;
  for (const QLabel* l : window.findChildren<QLabel*>()) {
    if (!l->isVisible()) continue;
    std::string t = uilib::Trimmed(l->text().toLower().toStdString());
    if (!t.empty() && t.back() == ':') t.pop_back();
    if (!t.empty()) texts.push_back(t);
  }
  return texts;
}

// Each page stands in the place of the dialog's heading and shows its own title once: as its
// heading, the caption line above the list showing only the record on show.
TEST_F(MainDialog, EveryPageShowsItsTitleOnce) {
  EXPECT_TRUE(dlg->Header()->isVisible());  // no page shows before the first is chosen
  dlg->OpenJob(SavedJob("titles.TLH"));
  for (int i = 0; i < kPageCount; ++i) {
    dlg->ChooseCategory(i);
    QApplication::processEvents();
    const std::string page = dlg->Tree()->topLevelItem(i)->text(0).toStdString();
    EXPECT_FALSE(dlg->Header()->isVisible()) << page;
    auto* list = dlg->Page(i)->Item<QListWidget>(kIdList);
    for (int record = -1; record < (list && list->count() > 0 ? 1 : 0); ++record) {
      if (record == 0) list->setCurrentRow(0);
      std::vector<std::string> texts = ShownTexts(*dlg);
      std::sort(texts.begin(), texts.end());
      const auto twice = std::adjacent_find(texts.begin(), texts.end());
      EXPECT_TRUE(twice == texts.end()) << page << (record < 0 ? "" : ", first record") << ": \""
                                        << (twice == texts.end() ? "" : *twice) << "\" shown twice";
      if (record == 0) {
        EXPECT_EQ(dlg->Page(i)->GetText(kIdCaption).rfind("Edit ", 0), 0u) << page;
      } else if (list) {
        EXPECT_EQ(dlg->Page(i)->GetText(kIdCaption), "") << page;
      }
    }
  }
}

// The Tab key from the tree walks a page with a grid in reading order, each stop a control the
// user sees (the grid after the description, not after Help), and comes back to the tree. The
// description stands beside its label, as on the other pages, and the grid at the left under
// its own.
TEST_F(MainDialog, TheTabKeyWalksAPageWithAGridInReadingOrder) {
  HeatJob j;
  test::LumpedWallJob(j);
  InitialTempProfile p;
  p.description = "warm";
  p.count = 2;
  p.temperatures[0] = 20;
  p.temperatures[1] = 30;
  j.profiles.push_back(p);
  ASSERT_TRUE(WriteHeatJob(j, dir.file("tab.TLH")));
  dlg->OpenJob(dir.file("tab.TLH"));
  const int kProfiles = 7;
  dlg->ChooseCategory(kProfiles);
  CBtnDlg& page = *dlg->Page(kProfiles);
  page.List(kIdList)->setCurrentRow(0);
  QApplication::processEvents();
  const std::vector<QWidget*> expected = {
      page.Control(kIdList),  page.Control(kIdAdd),  page.Control(kIdDelete), page.Control(kIdDescription),
      page.Control(kIdGrid),  page.Control(kIdLoad), page.Control(kIdSave),   page.Control(kIdGraph),
      page.Control(uilib::kIdHelp), dlg->Control(kCmdRun), dlg->Control(uilib::kIdClose), dlg->Tree()};
  dlg->Tree()->setFocus(Qt::TabFocusReason);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    if (f && page.Control(kIdGrid)->isAncestorOf(f)) f = page.Control(kIdGrid);  // its cell editor
    ASSERT_EQ(f, expected[k]) << "Tab " << k + 1 << " reached "
                              << (f ? f->metaObject()->className() + std::string(" ") + f->objectName().toStdString()
                                    : std::string("nothing"));
  }
  const auto left = [&](int id) { return page.Control(id)->mapTo(&page, QPoint()).x(); };
  EXPECT_EQ(left(kIdDescription), left(kIdSave));  // the field column
  EXPECT_LT(left(kIdDescription), left(kIdGrid) + page.Control(kIdGrid)->width());
  EXPECT_EQ(left(kIdGrid), left(kIdLoad));  // the label column
}

TEST_F(MainDialog, ClicksAndKeysInTheTreeChooseThePageAndNeitherGrowNorMoveTheWindow) {
  const QRect before = dlg->frameGeometry();
  QTreeWidget* tree = dlg->findChild<QTreeWidget*>();
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* item = tree->topLevelItem(1);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
  QApplication::processEvents();
  EXPECT_EQ(tree->currentItem(), item);
  EXPECT_TRUE(dlg->Page(1)->isVisible());
  EXPECT_EQ(dlg->frameGeometry(), before);
  // A double click chooses the page under the pointer too, and the arrow keys the next ones.
  QTreeWidgetItem* other = tree->topLevelItem(7);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(other).center());
  QApplication::processEvents();
  EXPECT_EQ(tree->currentItem(), other);
  EXPECT_TRUE(dlg->Page(7)->isVisible());
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_TRUE(dlg->Page(8)->isVisible());
  QTest::keyClick(tree, Qt::Key_Up);
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_TRUE(dlg->Page(6)->isVisible());
  EXPECT_EQ(dlg->frameGeometry(), before);
}

// The window opens at the size its largest page needs and keeps its place and size while the
// user walks the pages of a job (those with a grid are the tallest), forward and back, and
// chooses a record or a new one on each (their captions are the longest texts over the lists).
TEST_F(MainDialog, WalkingThePagesOfAJobNeitherGrowsNorMovesTheWindow) {
  dlg->OpenJob(SavedJob("walk.TLH"));
  QApplication::processEvents();
  const QRect before = dlg->frameGeometry();
  for (int step = 0; step < 2 * kPageCount; ++step) {
    const int i = step < kPageCount ? step : 2 * kPageCount - 1 - step;
    dlg->ChooseCategory(i);
    QApplication::processEvents();
    const std::string page = dlg->Tree()->topLevelItem(i)->text(0).toStdString();
    EXPECT_EQ(dlg->frameGeometry(), before) << page;
    auto* list = dlg->Page(i)->Item<QListWidget>(kIdList);
    if (!list) continue;
    // Nor do the fields beside the list move sideways.
    QWidget* description = dlg->Page(i)->Control(kIdDescription);
    const QPoint field = description->mapTo(dlg.get(), QPoint());
    if (step < kPageCount) {
      if (list->count() > 0) list->setCurrentRow(0);
    } else {
      uilib::dlgtest::Click(*dlg->Page(i), kIdAdd);
    }
    QApplication::processEvents();
    EXPECT_EQ(dlg->frameGeometry(), before) << page << ": " << dlg->Page(i)->Caption();
    EXPECT_EQ(description->mapTo(dlg.get(), QPoint()), field) << page << ": " << dlg->Page(i)->Caption();
  }
}

TEST_F(MainDialog, ClosingAsksAboutUnsavedData) {
  // Unmodified: closes without a question.
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(env.ui.shown().empty());

  uilib::dlgtest::ShowDialog(*dlg);
  dlg->ChooseCategory(0);
  auto& params = *dlg->Page(0);
  uilib::dlgtest::Type(params, CParamsDlg::kCalculation, "CALC");
  // Cancel (Escape, the question's close box) keeps the program open and its data.
  env.ui.QueueAnswer(plat::IDCANCEL);
  dlg->close();  // the close box; the edit being typed in is stored first
  EXPECT_TRUE(dlg->isVisible());
  ASSERT_EQ(env.Texts(), std::vector<std::string>{"Save data?"});
  EXPECT_EQ(env.ui.shown()[0].caption, "TALV-RAVU");
  EXPECT_EQ(env.ui.shown()[0].style & 0xFu, static_cast<unsigned>(plat::MB_YESNOCANCEL));
  EXPECT_TRUE(Job().modified);
  env.ui.Clear();
  env.ui.QueueAnswer(plat::IDNO);
  dlg->close();
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_EQ(env.Texts(), std::vector<std::string>{"Save data?"});

  // Yes runs Save as; a cancelled Save as still closes.
  uilib::dlgtest::ShowDialog(*dlg);
  env.ui.Clear();
  env.ui.QueueAnswer(plat::IDYES);
  env.ui.QueueFile(dir.file("kept.TLH"));
  ASSERT_TRUE(uilib::dlgtest::Click(*dlg, uilib::kIdClose));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(std::filesystem::exists(dir.file("kept.TLH")));
  // Escape inside a page closes the main dialog too.
  uilib::dlgtest::ShowDialog(*dlg);
  dlg->ChooseCategory(1);
  QTest::keyClick(dlg->Page(1)->Control(kIdList), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
}

}  // namespace
}  // namespace heat
