// The visible part of the model: whole model, group, substructure search and derived labels.
#include <gtest/gtest.h>

#include "net_fixture.hpp"

using namespace vormdoc;
using vormtest::Net;

namespace {

// One branch per value, each with branch data whose contents density is the value.
struct Densities {
  Net n;
  std::vector<int> branches;
  explicit Densities(const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      CBranchData d;
      d.contents_density = values[i];
      const int b = n.Run({n.Point(0, i * 1000.0), n.Point(1000, i * 1000.0)});
      CBranch br;
      n.doc.GetBranch(b, br);
      br.branch_data = n.doc.BranchDataRecords().Add(d);
      n.doc.SetBranch(b, br);
      branches.push_back(b);
    }
  }
  std::vector<int> Search(int item, const char* text, int any = 0) {
    AdaptingGroup g;
    g.item = item;
    g.text = text;
    g.any_pipe = any;
    n.doc.SetWholeModel(false);
    n.doc.SetCurrentGroup(-1);
    n.doc.SetCurrentSubstructure(n.doc.Substructures().Add(g));
    return n.doc.GetVisibleBranches();
  }
};

}  // namespace

TEST(VisiblePart, NumericMatchRule) {
  Densities d({0.0000005, 0.000005, 100.0009, 100.002});
  // 0 against 0.0000005: both near zero, absolute rule; against 0.000005 the relative rule on it.
  EXPECT_EQ(d.Search(8, "0"), std::vector<int>{d.branches[0]});
  EXPECT_EQ(d.Search(8, "  100abc"), std::vector<int>{d.branches[2]});
  EXPECT_EQ(d.Search(8, "1e2"), std::vector<int>{d.branches[2]});
  EXPECT_EQ(d.Search(8, "x"), std::vector<int>{d.branches[0]});  // no number: 0
  EXPECT_TRUE(d.Search(13, "0").empty());
}

TEST(VisiblePart, WholeModelGroupAndSubstructureOrder) {
  Densities d({1, 2, 3});
  d.n.doc.RemoveBranch(d.branches[1]);
  TGroup g;
  g.members = {d.branches[2], d.branches[1]};
  const int group = d.n.doc.AddGroup(g);
  d.n.doc.SetCurrentGroup(group);
  d.n.doc.SetWholeModel(true);
  EXPECT_EQ(d.n.doc.GetVisibleBranches(), (std::vector<int>{d.branches[0], d.branches[2]}));
  d.n.doc.SetWholeModel(false);
  EXPECT_EQ(d.n.doc.GetVisibleBranches(), g.members);  // as stored
  d.n.doc.SetCurrentSubstructure(d.n.doc.Substructures().Add(AdaptingGroup{}));
  d.n.doc.SetCurrentGroup(99);  // a group that is gone
  EXPECT_TRUE(d.n.doc.GetVisibleBranches().empty());
  d.n.doc.SetCurrentGroup(-1);
  d.n.doc.SetCurrentSubstructure(-1);
  EXPECT_TRUE(d.n.doc.GetVisibleBranches().empty());
}

TEST(VisiblePart, ClassAndPipeItems) {
  Densities d({1, 1});
  CBranchData bd;
  d.n.doc.BranchDataRecords().Get(0, bd);
  bd.asme3_class = 2;
  d.n.doc.BranchDataRecords().Set(0, bd);
  EXPECT_EQ(d.Search(14, " 2"), std::vector<int>{d.branches[0]});
  EXPECT_TRUE(d.Search(14, "A2").empty());
  EXPECT_TRUE(d.Search(14, "99999999999").empty());
}

TEST(VisiblePart, PipeItemsAllOrAny) {
  Net n;
  const int six = n.doc.PipeDataRecords().Add(CPipeData("6IN", "STD", "", 0, 0, 0));
  const int four = n.doc.PipeDataRecords().Add(CPipeData("4IN", "STD", "", 0, 0, 0));
  const int data = n.doc.BranchDataRecords().Add(CBranchData{});
  std::vector<int> pipes;
  const int b0 = n.Run(n.Line(4), &pipes);
  std::vector<int> single;
  const int b1 = n.Run(n.Line(2, 0, 1000, 5000), &single);
  const int sizes[3] = {six, six, four};
  for (int k = 0; k < 3; ++k) {
    TPipe p;
    n.doc.GetPipe(pipes[static_cast<std::size_t>(k)], p);
    p.pipe_data = sizes[k];
    n.doc.SetPipe(pipes[static_cast<std::size_t>(k)], p);
  }
  TPipe p;
  n.doc.GetPipe(single[0], p);
  p.pipe_data = 99;  // no readable pipe data: included in both modes
  n.doc.SetPipe(single[0], p);
  for (int b : {b0, b1}) {
    CBranch br;
    n.doc.GetBranch(b, br);
    br.branch_data = data;
    n.doc.SetBranch(b, br);
  }
  AdaptingGroup g;
  g.item = 18;
  g.text = "6IN";
  n.doc.SetWholeModel(false);
  n.doc.SetCurrentSubstructure(n.doc.Substructures().Add(g));
  EXPECT_EQ(n.doc.GetVisibleBranches(), std::vector<int>{b1});
  g.any_pipe = 1;
  n.doc.SetCurrentSubstructure(n.doc.Substructures().Add(g));
  EXPECT_EQ(n.doc.GetVisibleBranches(), (std::vector<int>{b0, b1}));
  g.item = 24;
  n.doc.SetCurrentSubstructure(n.doc.Substructures().Add(g));
  EXPECT_EQ(n.doc.GetVisibleBranches(), std::vector<int>{b1});
}

TEST(VisiblePart, LoadcaseItemsAndAmbient) {
  Densities d({1, 1, 1});
  TAnalysisParams a = d.n.doc.GetAnalysisParams();
  a.ambient = 20.0;
  d.n.doc.SetAnalysisParams(a);
  CLoadcase lc;
  lc.name = "OPE";
  d.n.doc.AddLoadcase(lc);
  CLoadcaseData given, hot;
  given.items[0][0] = 20.0f;
  hot.items[0][0] = 200.0f;
  const int records[3] = {d.n.doc.LoadcaseDataRecords().Add(CLoadcaseData{}), d.n.doc.LoadcaseDataRecords().Add(given),
                          d.n.doc.LoadcaseDataRecords().Add(hot)};
  for (int i = 0; i < 3; ++i) {
    CBranch br;
    d.n.doc.GetBranch(d.branches[static_cast<std::size_t>(i)], br);
    br.loadcase_data = records[i];
    d.n.doc.SetBranch(d.branches[static_cast<std::size_t>(i)], br);
  }
  AdaptingGroup g;
  g.item = 0;
  g.text = "Ambient";
  g.loadcase = "OPE";
  d.n.doc.SetWholeModel(false);
  d.n.doc.SetCurrentSubstructure(d.n.doc.Substructures().Add(g));
  EXPECT_EQ(d.n.doc.GetVisibleBranches(), (std::vector<int>{d.branches[0], d.branches[1]}));
  g.text = "200";
  d.n.doc.SetCurrentSubstructure(d.n.doc.Substructures().Add(g));
  EXPECT_EQ(d.n.doc.GetVisibleBranches(), std::vector<int>{d.branches[2]});
  g.loadcase = "NONE";
  d.n.doc.SetCurrentSubstructure(d.n.doc.Substructures().Add(g));
  EXPECT_TRUE(d.n.doc.GetVisibleBranches().empty());
}

TEST(VisiblePart, LabelsOpenEndsBoundaryAndInterior) {
  Net n;
  const int c = n.Point(0);
  const std::vector<int> main = {n.Point(-2000), n.Point(-1000), c};
  const int b1 = n.Run(main);
  const int b2 = n.Run({c, n.Point(1000)});
  const int b3 = n.Run({c, n.Point(0, 1000)});
  TGroup g;
  g.members = {b1};
  n.doc.SetWholeModel(false);
  n.doc.SetCurrentGroup(n.doc.AddGroup(g));
  const int la = n.doc.FindLabelAtPoint(main[0]), lc = n.doc.FindLabelAtPoint(c);
  EXPECT_EQ(n.doc.GetVisibleLabels(), (std::vector<int>{la, lc}));
  EXPECT_EQ(n.doc.GetOpenEndLabels(), (std::vector<int>{la, lc}));  // one visible pipe at each
  EXPECT_EQ(n.doc.GetBoundaryLabels(), std::vector<int>{lc});
  EXPECT_EQ(n.doc.GetBranchInteriorPoints(b1), std::vector<int>{main[1]});
  EXPECT_TRUE(n.doc.GetBranchInteriorPoints(b2).empty());
  g.members = {b1, b2, b3};
  n.doc.SetCurrentGroup(n.doc.AddGroup(g));
  EXPECT_EQ(n.doc.GetOpenEndLabels().size(), 3u);  // not the tee
  EXPECT_TRUE(n.doc.GetBoundaryLabels().empty());
  EXPECT_TRUE(n.doc.IsPipeInVisibleBranches(0));
  EXPECT_TRUE(n.doc.IsPointInVisibleBranches(c));
  EXPECT_EQ(n.doc.GetVisiblePoints().size(), 5u);
  TBranchEndLabel l;
  n.doc.Labels().Get(la, l);
  l.nozzle = 0;
  n.doc.Labels().Set(la, l);
  EXPECT_EQ(n.doc.GetOpenEndLabels().size(), 2u);  // a nozzle is never an open end
  EXPECT_TRUE(n.doc.HasNozzleInVisibleBranches());
}
