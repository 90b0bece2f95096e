#include <QListWidget>

#include "dlg_fixture.hpp"
#include "vormdoc/undo.hpp"
#include "vormgroups/mirror_dlg.hpp"

namespace {

using vormgroups::CMirrorGroupDlg;
using namespace vormdoc;
namespace dt = uilib::dlgtest;

// A rest of the system from A (X = 0) to B (X = 1000) and the group, one branch of two pipes
// from B through X = 1250 to C (X = 1500), with a point force at C.
class MirrorDlgTest : public modeldlgs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    a_ = Point(0);
    b_ = Point(1000);
    mid_ = Point(1250);
    c_ = Point(1500);
    Pipe(a_, b_, 0);
    Pipe(b_, mid_, 1);
    Pipe(mid_, c_, 1);
    Label(a_, "A");
    b_label_ = Label(b_, "B");
    TBranchEndLabel l;
    l.point = c_;
    l.name = "C";
    CPointForce f;
    f.values[0] = {10, 0, 0, 0, 5, 0};
    l.point_force = Doc().AddPointForce(f);
    Doc().AddLabel(l);
    for (auto [s, e] : {std::pair{a_, b_}, std::pair{b_, c_}}) {
      CBranch br;
      br.start = s;
      br.end = e;
      Doc().AddBranch(br);
    }
    TGroup g;
    g.name = "Arm";
    g.members = {1};
    Doc().SetCurrentGroup(Doc().AddGroup(g));
    vormgroups::MirrorTeeDialog() = [this](QWidget*, bool four_way, int label) {
      tee_labels_.push_back(label);
      four_way_ = four_way;
    };
  }
  void TearDown() override {
    vormgroups::MirrorTeeDialog() = nullptr;
    DialogTest::TearDown();
  }
  double X(int point) {
    TVormPoint p;
    EXPECT_TRUE(Doc().GetPoint(point, p));
    return p.x;
  }

  int a_ = -1, b_ = -1, mid_ = -1, c_ = -1, b_label_ = -1;
  std::vector<int> tee_labels_;
  bool four_way_ = true;
};

TEST_F(MirrorDlgTest, GlobalXThroughTheCentreMapsTheArmAcrossIt) {
  CMirrorGroupDlg dlg(nullptr, b_label_);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Create Mirror Image of Group (Arm)");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(158));
  dlg.List(CMirrorGroupDlg::kNormals)->setCurrentRow(0);
  EXPECT_EQ(dlg.GetText(CMirrorGroupDlg::kX) + dlg.GetText(CMirrorGroupDlg::kY) + dlg.GetText(CMirrorGroupDlg::kZ), "100");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(122));
  EXPECT_EQ(GetUndoCount(), 0);
  Label(Point(5000), "M1");  // taken: the new label is M2
  dt::Type(dlg, CMirrorGroupDlg::kStub, "M1 2,345");  // four label characters at most
  EXPECT_EQ(dlg.GetText(CMirrorGroupDlg::kStub), "M123");
  dlg.SetText(CMirrorGroupDlg::kStub, "M");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(GetLastUndoText(), "mirror substructure");
  EXPECT_EQ(tee_labels_, std::vector<int>{b_label_});  // the image joins the system at B
  EXPECT_FALSE(four_way_);
  // The new branch: B (itself), the image of X = 1250 at 750, the image of C at 500.
  CBranch nb;
  ASSERT_TRUE(Doc().GetBranch(2, nb));
  EXPECT_EQ(nb.start, b_);
  EXPECT_EQ(nb.number, 3);
  EXPECT_DOUBLE_EQ(X(nb.end), 500.0);
  std::vector<TPipe> pipes;
  Doc().GetBranchPipeList(2, pipes, true, true);
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_DOUBLE_EQ(X(pipes[0].end), 750.0);
  const int m2 = Doc().FindLabel("M2");
  ASSERT_GE(m2, 0);
  TBranchEndLabel image;
  Doc().GetLabel(m2, image);
  EXPECT_EQ(image.point, nb.end);
  // Force (10, 0, 0) to (-10, 0, 0); moment (0, 5, 0) to (0, -5, 0).
  CPointForce f;
  ASSERT_TRUE(Doc().GetPointForce(image.point_force, f));
  EXPECT_EQ(f.values[0], (std::array<double, 6>{-10, 0, 0, 0, -5, 0}));
  EXPECT_EQ(Shown().back(), "Point force at M2 mirrored");
  // A new group of the image becomes current.
  TGroup g;
  ASSERT_TRUE(Doc().GetGroup(Doc().CurrentGroup(), g));
  EXPECT_EQ(g.name.str(), "Fixed substructure 1");
  EXPECT_EQ(g.members, std::vector<std::int32_t>{2});
}

TEST_F(MirrorDlgTest, ZeroNormalIsRefusedBeforeTheUndoStep) {
  CMirrorGroupDlg dlg(nullptr, b_label_);
  dt::ShowDialog(dlg);
  for (int id : {CMirrorGroupDlg::kX, CMirrorGroupDlg::kY, CMirrorGroupDlg::kZ}) dlg.SetText(id, "0");
  dlg.SetText(CMirrorGroupDlg::kStub, "M");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown().back(), Msg(158));
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(GetUndoCount(), 0);
}

}  // namespace
