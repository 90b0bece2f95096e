#include <QListWidget>

#include "dlg_fixture.hpp"
#include "vormgroups/first_nozzle_dlg.hpp"

namespace {

using vormgroups::TFirstNozzleDlg;
using namespace vormdoc;
namespace dt = uilib::dlgtest;

class FirstNozzleTest : public modeldlgs_test::DialogTest {
 protected:
  // A label carrying a nozzle record (or only a nozzle index, when `record` is false).
  void NozzleLabel(const std::string& name, double x, bool record = true) {
    TBranchEndLabel l;
    l.point = Point(x);
    l.name = name;
    l.nozzle = record ? Doc().AddNozzle(TNozzle{}) : 7;
    Doc().AddLabel(l);
  }
  static std::vector<std::string> Rows(TFirstNozzleDlg& dlg) {
    std::vector<std::string> rows;
    QListWidget* list = dlg.List(TFirstNozzleDlg::kList);
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }
};

TEST_F(FirstNozzleTest, ListsNozzleLabelsSortedAndSelectsTheGivenName) {
  NozzleLabel("NOZ2", 0);
  Label(Point(50), "A1");  // no nozzle: not listed
  NozzleLabel("noz1", 100);
  NozzleLabel("B", 200, false);  // index set, no record in use: still listed
  TFirstNozzleDlg dlg(nullptr, "NOZ1");
  dt::ShowDialog(dlg);
  EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"B", "noz1", "NOZ2"}));
  // The given name is found with capitals ignored.
  EXPECT_EQ(dlg.List(TFirstNozzleDlg::kList)->currentItem()->text().toStdString(), "noz1");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.Name(), "noz1");
}

TEST_F(FirstNozzleTest, OkWithoutChoiceStaysOpenSilently) {
  NozzleLabel("NOZ1", 0);
  NozzleLabel("NOZ2", 100);
  TFirstNozzleDlg dlg(nullptr, "");
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.List(TFirstNozzleDlg::kList)->selectedItems().size(), 0);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_TRUE(Shown().empty());
  dlg.List(TFirstNozzleDlg::kList)->setCurrentRow(1);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.Name(), "NOZ2");
}

}  // namespace
