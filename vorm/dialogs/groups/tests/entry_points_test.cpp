/*
 * Runs the nozzle dialog through its registered entry and checks that size, schedule and direction
 * come from the pipe at the current point. The run call blocks while the dialog is open, so the
 * checks sit in a timer callback queued beforehand.
 */
#include <QApplication>
#include <QTimer>

#include "dlg_fixture.hpp"
#include "vormgroups/entry_points.hpp"
#include "vormgroups/nozzle_dialogs.hpp"

namespace {

using namespace vormdoc;

class GroupEntryTest : public modeldlgs_test::DialogTest {};

TEST_F(GroupEntryTest, NozzleAtAnEndTakesThePipeSizeAndDirection) {
  CPipeData data;
  data.nominal = "100MM";
  data.schedule = "STD";
  const int rec = Doc().AddPipeData(data);
  const int a = Point(0), b = Point(0, 0, 200);
  const int pipe = Pipe(a, b, 0, rec);
  CBranch br;
  br.start = a;
  br.end = b;
  Doc().AddBranch(br);
  Label(b, "B");
  SetCurrent(b, pipe);
  vormgroups::InstallGroupDialogs();
  ASSERT_NE(modeldlgs::FindModelDialogEntry(403), nullptr);
  // Without this flag the test could pass although the callback never reached its checks.
  bool seen = false;
  QTimer::singleShot(0, [&seen] {
    auto* dlg = dynamic_cast<vormgroups::TNozzleEditDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_FALSE(dlg->IsNew());
    EXPECT_EQ(dlg->name, "B");
    EXPECT_EQ(dlg->z, 200.0);
    EXPECT_EQ(dlg->nozzle.nominal.str(), "100MM");
    EXPECT_EQ(dlg->nozzle.schedule.str(), "STD");
    // From B back along the pipe: (0, 0, -1).
    EXPECT_EQ(dlg->nozzle.direction, (std::array<double, 3>{0, 0, -1}));
    // Cancelling ends the modal loop, so run can return, with false as its result.
    dlg->SendCommand(uilib::kIdCancel);
  });
  EXPECT_FALSE(modeldlgs::FindModelDialogEntry(403)->run(nullptr));
  EXPECT_TRUE(seen);
}

}  // namespace
