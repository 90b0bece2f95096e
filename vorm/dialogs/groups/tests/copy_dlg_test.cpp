/*
 * Drives the substructure copy dialog through repeated OK commands, each stopped by the next
 * missing input until everything is there. The grid pairs an open end of the copy with a label of
 * the existing model, and the prefix field is checked after the grid. Only then does the dialog
 * close and leave its results in attachments and prefix.
 */
#include "dlg_fixture.hpp"
#include "grid/sgrid.hpp"
#include "vormgroups/copy_dlg.hpp"

namespace {

using vormgroups::TSubstructureCopyDlg;
using namespace vormdoc;
namespace dt = uilib::dlgtest;

class CopyDlgTest : public modeldlgs_test::DialogTest {};

TEST_F(CopyDlgTest, AttachmentsNeedATargetAndAPrefix) {
  std::vector<int> p;
  Branch(1, "a2", "B", -1, 0, 0, &p);
  Branch(1, "", "C", p.back());
  Label(Point(0, 500), "A10");
  TGroup g;
  g.name = "Arm";
  g.members = {1};
  Doc().SetCurrentGroup(Doc().AddGroup(g));
  TSubstructureCopyDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  uilib::SGrid* grid = dlg.Grid();
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetCellText(0, 0), "B");
  // Cell calls take the column first and then the row, so (0, 1) is the second open end and not
  // its target.
  EXPECT_EQ(grid->GetCellText(0, 1), "C");
  // Each heading stands over its own column: the copy's open ends, then the labels to attach to.
  EXPECT_EQ(grid->GetColumnHeading(0), "Attachment point\n(on copy)");
  EXPECT_EQ(grid->GetColumnHeading(1), "Attach to\n(on existing model)");
  EXPECT_EQ(grid->GetCurrentRow(), 0);
  EXPECT_EQ(grid->GetCurrentColumn(), 1);
  // The drop-down offers every label in byte order.
  std::vector<uilib::DropItem> items;
  emit grid->dropListRequested(1, 0, TSubstructureCopyDlg::kGrid, &items);
  std::vector<std::string> texts;
  for (const auto& i : items) texts.push_back(i.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A10", "B", "C", "a2"}));
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(121));
  grid->SetCellText(1, 0, "   ", false);  // blanks only count as empty
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(121));
  // One filled row is enough. Row 0 stays blank and yields no pair, and the outer blanks are
  // dropped, which gives {"C", "A10"}.
  grid->SetCellText(1, 1, " A10 ", false);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(122));
  const int beeps = env.beeps;
  // The comma and the blank are refused, and the remaining XY12345 is cut after five characters.
  dt::Type(dlg, TSubstructureCopyDlg::kPrefix, "X,Y 12345");
  EXPECT_GT(env.beeps, beeps);
  EXPECT_EQ(dlg.GetText(TSubstructureCopyDlg::kPrefix), "XY123");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.attachments, (std::vector<std::pair<std::string, std::string>>{{"C", "A10"}}));
  EXPECT_EQ(dlg.prefix, "XY123");
}

}  // namespace
