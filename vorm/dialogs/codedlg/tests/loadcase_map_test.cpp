/*
 * Checks how the loadcases of an import are paired with those of the job. The map runs from the
 * position of an existing loadcase to the position of an imported one, with -1 for none. The
 * dialog proposes pairs by equal name, the user may change them in column 1, and OK writes the
 * map. The last test goes through ChooseLoadcaseMap, which runs the dialog modally and returns
 * whether it was accepted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "codedlg/loadcase_map_dlg.hpp"
#include "editops/exchange.hpp"
#include "uiwidgets/dialog_testing.hpp"

using namespace codedlg;
namespace dt = uilib::dlgtest;

namespace {

std::vector<std::string> Names(const std::vector<uilib::DropItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.text);
  return out;
}

}  // namespace

TEST(LoadcaseMap, SameNamesMatchAndAChosenImportMapsByPosition) {
  dt::DialogTestEnv env;
  const std::vector<std::string> existing{"SUS", "TH", "OP"}, imported{"SUS", "OP", "OCC"};
  // The -1 entries do not stop the matching by name: SUS and OP are paired on opening, and only TH
  // is left without a match.
  std::map<int, int> map{{0, -1}, {1, -1}, {2, -1}};
  CLoadcaseMapDlg dlg(nullptr, existing, imported, map);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Loadcase Mapping");
  auto& g = dlg.Grid();
  ASSERT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetColumnHeading(0), "Existing Loadcase");
  EXPECT_EQ(g.GetColumnHeading(1), "Imported Loadcase");
  EXPECT_EQ(g.GetCellText(0, 1), "TH");
  EXPECT_EQ(g.GetCellText(1, 0), "SUS");
  EXPECT_EQ(g.GetCellText(1, 1), "No matching loadcase");
  EXPECT_EQ(g.GetCellText(1, 2), "OP");
  // The "no match" entry comes first, so a choice's index is one more than its import position:
  // OCC is choice 3 but is stored as 2.
  EXPECT_EQ(Names(dlg.Choices(1)), (std::vector<std::string>{"No matching loadcase", "SUS", "OP", "OCC"}));
  EXPECT_TRUE(dlg.Choices(0).empty());
  g.SetCellText(1, 1, "OCC", true);
  dt::Click(dlg, uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(map, (std::map<int, int>{{0, 0}, {1, 2}, {2, 1}}));
}

TEST(LoadcaseMap, UnknownTextsMapToNoneAndAnEmptyJobClosesAtOnce) {
  dt::DialogTestEnv env;
  const std::vector<std::string> existing{"A", "B"}, imported{"A", "A"};
  std::map<int, int> map;
  CLoadcaseMapDlg dlg(nullptr, existing, imported, map);
  dt::ShowDialog(dlg);
  dlg.Grid().SetCellText(1, 0, "A", true);
  // An empty text matches no import and is stored as -1.
  dlg.Grid().SetCellText(1, 1, "", true);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(map, (std::map<int, int>{{0, 0}, {1, -1}}));  // the first equal name

  const std::vector<std::string> none;
  std::map<int, int> empty;
  CLoadcaseMapDlg nothing(nullptr, none, imported, empty);
  dt::ShowDialog(nothing);
  EXPECT_EQ(nothing.Grid().GetRowCount(), 0);
  dt::Click(nothing, uilib::kIdOk);
  EXPECT_EQ(nothing.ResultCode(), uilib::kIdOk);
  EXPECT_TRUE(empty.empty());
}

TEST(LoadcaseMap, TheGridShowsAtMostTwentyRows) {
  dt::DialogTestEnv env;
  // Builds a fresh dialog for each row count, so the heights do not influence one another.
  const auto height = [](int rows) {
    std::vector<std::string> existing;
    for (int i = 0; i < rows; ++i) existing.push_back("L" + std::to_string(i));
    std::map<int, int> map;
    CLoadcaseMapDlg dlg(nullptr, existing, existing, map);
    dt::ShowDialog(dlg);
    return dlg.Grid().height();
  };
  EXPECT_LT(height(10), height(20));
  EXPECT_EQ(height(30), height(20));
}

TEST(LoadcaseMap, CancelLeavesTheImportAbandoned) {
  dt::DialogTestEnv env;
  editops::SetLoadcaseMapChooser(ChooseLoadcaseMap);
  const std::vector<std::string> existing{"SUS"}, imported{"SUS"};
  std::map<int, int> map{{0, -1}};
  // Must be queued before the call, which blocks in the modal loop; the timer fires inside that
  // loop and answers the dialog.
  QTimer::singleShot(0, [] {
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget()))
      d->SendCommand(uilib::kIdCancel);
  });
  EXPECT_FALSE(ChooseLoadcaseMap(existing, imported, map));
  QTimer::singleShot(0, [] {
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) d->SendCommand(uilib::kIdOk);
  });
  EXPECT_TRUE(ChooseLoadcaseMap(existing, imported, map));
  EXPECT_EQ(map.at(0), 0);
  // The chooser is set globally and would otherwise stay in place for later tests.
  editops::SetLoadcaseMapChooser(nullptr);
}
