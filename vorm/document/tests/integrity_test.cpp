// Removals, the integrity checks with and without repair, the connectivity report, the removal
// of unreferenced records, the loadcase data compaction and the tidy-up.
#include <gtest/gtest.h>

#include <functional>

#include "net_fixture.hpp"

using namespace vormdoc;
using vormtest::Net;

namespace {

// Labels A, B, C; branch 1 from A over M to B, branch 2 from B over N to C.
struct Plant : Net {
  int a, m, b, n, c;
  int b1, b2;
  std::vector<int> p1, p2;
  Plant() {
    a = Point(0);
    m = Point(1000);
    b = Point(2000);
    n = Point(2000, 1000);
    c = Point(2000, 2000);
    b1 = Run({a, m, b}, &p1);
    b2 = Run({b, n, c}, &p2);
    doc.SetModified(false);
  }
  int LabelOf(int point) const { return doc.FindLabelAtPoint(point); }
  // M splits into M and a coincident M2: A-M, M-M2 (zero length), M2-B. The zero-length pipe.
  int AddZeroLengthPipe(int& m2) {
    m2 = Point(1000);
    MovePipeEnd(p1[1], m, m2);
    return Pipe(m, m2, b1);
  }
};

std::vector<std::string> Report(TDoc& doc, bool* error = nullptr, bool* warning = nullptr) {
  std::vector<std::string> lines;
  bool e = true, w = false;
  doc.CheckModelConnectivity(lines, e, w);
  if (error) *error = e;
  if (warning) *warning = w;
  return lines;
}

// A definable support (type 8) with a definition of `lines` lines.
CSupport DefinableSupport(TDoc& doc, int lines) {
  TUserSupport def;
  def.count = lines;
  CSupport s;
  s.type = 8;
  s.i1 = doc.AddUserSupport(def);
  return s;
}

int CountEnding(const std::vector<std::string>& lines, const std::string& tail) {
  int n = 0;
  for (const auto& l : lines) n += l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
  return n;
}

}  // namespace

TEST(Removals, OnlyPipeBetweenUnlabelledPoints) {
  Net n;
  const int p = n.Pipe(n.Point(0), n.Point(1000), 0);
  n.doc.RemovePipe(p, false);
  EXPECT_EQ(n.doc.Points().CountInUse(), 0);
  EXPECT_EQ(n.doc.Pipes().CountInUse(), 0);
  n.doc.SetModified(false);
  n.doc.RemovePipe(p, false);  // not in use: only the modified flag
  EXPECT_TRUE(n.doc.IsModified());
}

TEST(Removals, NozzlePointStaysUnlessForced) {
  for (bool force : {false, true}) {
    Net n;
    const int a = n.Point(0);
    const int l = n.Label("NOZ", a);
    TBranchEndLabel label;
    n.doc.Labels().Get(l, label);
    label.nozzle = n.doc.Nozzles().Add(TNozzle{});
    n.doc.Labels().Set(l, label);
    TPipe pipe(a, n.Point(1000));
    const int fk = n.doc.FittingKeys().Add(TFittingKey{});
    pipe.fitting = fk;
    n.doc.RemovePipe(n.doc.AddPipe(pipe), force);
    EXPECT_FALSE(n.doc.FittingKeys().InUse(fk));
    EXPECT_EQ(n.doc.Points().InUse(a), !force);
    EXPECT_EQ(n.doc.Labels().InUse(l), !force);
    EXPECT_EQ(n.doc.Nozzles().InUse(label.nozzle), !force);
  }
}

TEST(Removals, TeeGoesWhenNoLongerAJunction) {
  Net n;
  const int c = n.Point(0);
  const int l = n.Label("T", c);
  TBranchEndLabel label;
  n.doc.Labels().Get(l, label);
  label.tee = n.doc.AddTee(CTee{});
  n.doc.Labels().Set(l, label);
  std::vector<int> pipes;
  for (int i = 0; i < 4; ++i) pipes.push_back(n.Pipe(c, n.Point(1000, i * 100.0), 0));
  n.doc.RemovePipe(pipes[0], false);  // three remain: the tee stays
  n.doc.Labels().Get(l, label);
  EXPECT_NE(label.tee, -1);
  n.doc.RemovePipe(pipes[1], false);
  n.doc.Labels().Get(l, label);
  EXPECT_EQ(label.tee, -1);
  EXPECT_EQ(n.doc.Tees().CountInUse(), 0);
}

TEST(Removals, LabelWithDefinableSupport) {
  Net n;
  const int l = n.Label("S", n.Point(0));
  const CSupport s = DefinableSupport(n.doc, 2);
  const int item = s.i1;
  TBranchEndLabel label;
  n.doc.Labels().Get(l, label);
  label.support = n.doc.AddSupport(s);
  label.anchor_disp = n.doc.AnchorDisps().Add(CAnchorDisp{});  // point force stays -1
  n.doc.Labels().Set(l, label);
  n.doc.RemoveLabel(l);
  EXPECT_FALSE(n.doc.Labels().InUse(l));
  EXPECT_FALSE(n.doc.Supports().InUse(label.support));
  EXPECT_FALSE(n.doc.UserSupportItems().InUse(item));
  EXPECT_EQ(n.doc.UserSupportLines().CountInUse(), 0);
  EXPECT_FALSE(n.doc.AnchorDisps().InUse(label.anchor_disp));
  EXPECT_TRUE(n.doc.Points().InUse(0));
}

TEST(Removals, ClearPipeFittings) {
  Net n;
  TPipe p(n.Point(0), n.Point(10));
  p.reducer = n.doc.Reducers().Add(CReducer{});
  const int i = n.doc.AddPipe(p);
  EXPECT_TRUE(n.doc.ClearPipeFittings(i));
  n.doc.GetPipe(i, p);
  EXPECT_EQ(p.reducer, -1);
  EXPECT_TRUE(n.doc.Reducers().InUse(0));
  EXPECT_FALSE(n.doc.ClearPipeFittings(i));
  EXPECT_FALSE(n.doc.ClearPipeFittings(99));
}

TEST(Connectivity, CleanAndEmptyModels) {
  Net empty;
  bool error = true, warning = false;
  auto lines = Report(empty.doc, &error, &warning);
  EXPECT_EQ(lines.size(), 12u);
  EXPECT_EQ(CountEnding(lines, "(OK)"), 12);
  EXPECT_FALSE(error);
  EXPECT_FALSE(warning);
  Plant plant;
  lines = Report(plant.doc, &error);
  EXPECT_EQ(CountEnding(lines, "(OK)"), 12);
  EXPECT_FALSE(plant.doc.IsModified());
  const std::vector<std::string> expected = {
      "All pipe ends exist (OK)", "All pipes are in a valid branch (OK)", "All branch ends labelled (OK)",
      "All branches have different start/end labels(OK)", "All labels are valid points (OK)",
      "No free-floating points (OK)", "Pipes all have length (OK)", "All branches are internally connected (OK)",
      "All pipes are attached to points (OK)", "System is not disjointed (OK)", "Constraint linkage not found (OK)",
      "No more than one label at a point (OK)"};
  EXPECT_EQ(lines, expected);
}

TEST(Connectivity, WarningFlagIsNeverCleared) {
  Plant p;
  p.Run({p.Point(0, 9000), p.Point(1000, 9000)});
  bool error = true, warning = false;
  auto lines = Report(p.doc, &error, &warning);
  EXPECT_EQ(lines[9], "Disjointed system (WARNING)");
  EXPECT_TRUE(warning);
  EXPECT_FALSE(error);
  Plant clean;
  std::vector<std::string> out;
  warning = true;
  clean.doc.CheckModelConnectivity(out, error, warning);
  EXPECT_TRUE(warning);
}

// Each broken model: the check fails with repair off and changes nothing, passes after its own
// repair, and the tidy-up leaves a model whose report has no error.
TEST(Connectivity, BrokenModelsReportedAndMended) {
  struct Case {
    const char* name;
    std::function<void(Plant&)> breaker;
    std::function<bool(TDoc&, bool)> check;
    const char* failure;
  };
  const std::vector<Case> cases = {
      {"pipe whose point is gone", [](Plant& p) { p.doc.RemovePoint(p.m); },
       [](TDoc& d, bool r) { return d.CheckPipeEnds(r); }, "Invalid pipe ends found (ERROR)"},
      {"branch without end labels", [](Plant& p) { p.doc.Labels().Remove(p.LabelOf(p.c)); },
       [](TDoc& d, bool r) { return d.CheckBranchEndLabels(r); }, "Unlabelled branch ends found (ERROR)"},
      {"branch on one label",
       [](Plant& p) {
         CBranch b;
         p.doc.GetBranch(p.b2, b);
         b.end = b.start;
         p.doc.SetBranch(p.b2, b);
       },
       [](TDoc& d, bool r) { return d.CheckBranchEndLabelsDiffer(r); }, "Branches start and end on same label (ERROR)"},
      {"label on a missing point", [](Plant& p) { p.Label("GONE", 77); },
       [](TDoc& d, bool r) { return d.CheckLabelPoints(r); }, "Labels found attached to invalid points (ERROR)"},
      {"free-floating point", [](Plant& p) { p.Point(5, 5, 5); },
       [](TDoc& d, bool r) { return d.CheckFreeFloatingPoints(r); }, "Free-floating points found (ERROR)"},
      {"two labels at one point", [](Plant& p) { p.Label("TWO", p.b); },
       [](TDoc& d, bool r) { return d.CheckSingleLabelPerPoint(r); }, "Multiple labels at a point (ERROR)"},
      {"shared support",
       [](Plant& p) {
         const int s = p.doc.AddSupport(CSupport{});
         for (int point : {p.a, p.c}) {
           TBranchEndLabel l;
           p.doc.Labels().Get(p.LabelOf(point), l);
           l.support = s;
           p.doc.Labels().Set(p.LabelOf(point), l);
         }
       },
       [](TDoc& d, bool r) { return d.CheckConstraintLinkage(r); }, "Constraint linkage found (ERROR)"},
      {"pipe on no branch", [](Plant& p) { p.Pipe(p.c, p.Point(3000, 2000), -1); },
       [](TDoc& d, bool r) { return d.CheckPipeBranches(r); }, "Pipes found in nonexistent branches (ERROR)"},
      {"pipe on no chain",
       [](Plant& p) {
         const int extra = p.Point(2500, 2500);
         p.Pipe(extra, p.Point(2600, 2500), p.b2);
       },
       [](TDoc& d, bool r) { return d.CheckBranchPaths(r); }, "or pipes with no branch (ERROR)"},
      {"zero-length pipe",
       [](Plant& p) {
         int m2;
         p.AddZeroLengthPipe(m2);
       },
       [](TDoc& d, bool r) { return d.CheckZeroLengthPipes(r); }, "Zero length pipe sections found (ERROR)"},
      {"detached pipe", [](Plant& p) { p.doc.DetachPipeFromPoint(p.p2[0], p.n); },
       [](TDoc& d, bool r) { return d.CheckPipeSlots(r); }, "Detached pipes found (ERROR)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plant p;
    c.breaker(p);
    p.doc.SetModified(false);
    const TDoc before = p.doc;
    EXPECT_FALSE(c.check(p.doc, false));
    EXPECT_FALSE(p.doc.IsModified());
    bool error = false;
    const auto lines = Report(p.doc, &error);
    EXPECT_TRUE(error);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.failure), lines.end());
    EXPECT_FALSE(p.doc.IsModified());
    EXPECT_EQ(p.doc.EncodeJobFile(), before.EncodeJobFile());

    TDoc own = p.doc;
    c.check(own, true);
    EXPECT_TRUE(own.IsModified());
    EXPECT_TRUE(c.check(own, false));

    p.doc.TidyUp();
    const auto after = Report(p.doc, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(CountEnding(after, "(ERROR)"), 0);
    EXPECT_EQ(CountEnding(after, "(OK)") + CountEnding(after, "(WARNING)"), 12);
  }
}

TEST(Connectivity, BranchPathFailureAddsTwoLines) {
  Plant p;
  p.doc.DetachPipeFromPoint(p.p1[0], p.m);
  TPipe q;
  p.doc.GetPipe(p.p1[0], q);
  q.end = p.Point(500, 500);
  p.doc.SetPipe(p.p1[0], q);
  const auto lines = Report(p.doc);
  EXPECT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[7], "Branch(es) with no path, (ERROR)");
  EXPECT_EQ(lines[8], "or pipes with no branch (ERROR)");
}

TEST(IntegrityChecks, BranchPathRepairRemovesBranchThenItsPipes) {
  Plant p;
  // Branch 2's second pipe leaves the chain: N-C becomes X-C.
  p.MovePipeEnd(p.p2[1], p.n, p.Point(9000));
  EXPECT_FALSE(p.doc.CheckBranchPaths(true));
  EXPECT_FALSE(p.doc.Branches().InUse(p.b2));
  EXPECT_FALSE(p.doc.Pipes().InUse(p.p2[0]));
  EXPECT_FALSE(p.doc.Pipes().InUse(p.p2[1]));
  EXPECT_TRUE(p.doc.Branches().InUse(p.b1));
  EXPECT_EQ(p.doc.Pipes().CountInUse(), 2);
}

TEST(IntegrityChecks, LongBranchKeepsAllItsPipesThroughTheTidyUp) {
  Net n;
  const int b = n.LongBranchSecondHalfFirst(150);
  EXPECT_TRUE(n.doc.CheckBranchPaths(false));
  n.doc.TidyUp();
  EXPECT_EQ(n.doc.Pipes().CountInUse(), 150);
  EXPECT_TRUE(n.doc.Branches().InUse(b));
}

TEST(IntegrityChecks, ZeroLengthEdgeCases) {
  Net n;
  const int a = n.Point(0);
  const int z = n.Pipe(a, n.Point(0.00001), n.Branch(0, 1));
  n.Label("A", 0);
  n.Label("B", 1);
  EXPECT_FALSE(n.doc.CheckZeroLengthPipes(false));
  EXPECT_FALSE(n.doc.CheckZeroLengthPipes(true));  // one pipe on its branch: the branch goes
  EXPECT_FALSE(n.doc.Branches().InUse(0));
  EXPECT_TRUE(n.doc.Pipes().InUse(z));
  TPipe p;
  n.doc.GetPipe(z, p);
  p.fitting = 0;  // a valve: never zero-length here
  n.doc.SetPipe(z, p);
  EXPECT_TRUE(n.doc.CheckZeroLengthPipes(false));
}

TEST(IntegrityChecks, ZeroLengthMergeKeepsTheChain) {
  Plant p;
  int m2;
  const int z = p.AddZeroLengthPipe(m2);
  TPipe q;
  EXPECT_FALSE(p.doc.CheckZeroLengthPipes(true));
  EXPECT_FALSE(p.doc.Pipes().InUse(z));
  EXPECT_FALSE(p.doc.Points().InUse(m2));
  p.doc.GetPipe(p.p1[1], q);
  EXPECT_EQ(q.start, p.m);
  EXPECT_TRUE(p.doc.CheckZeroLengthPipes(false));
  EXPECT_TRUE(p.doc.CheckPipeSlots(false));
  EXPECT_EQ(p.doc.GetBranchPipeIndices(p.b1, true), p.p1);
}

TEST(IntegrityChecks, FreeFloatingPointsAndLabels) {
  Net n;
  const int labelled = n.Point(0);
  n.Label("ONLY", labelled);
  EXPECT_TRUE(n.doc.CheckFreeFloatingPoints(false));
  const int loose = n.Point(1);
  EXPECT_FALSE(n.doc.CheckFreeFloatingPoints(true));
  EXPECT_FALSE(n.doc.Points().InUse(loose));
  EXPECT_TRUE(n.doc.Points().InUse(labelled));
}

TEST(IntegrityChecks, SingleLabelRepairKeepsTheLowestSlot) {
  Net n;
  const int p = n.Point(0);
  const int first = n.Label("ONE", p);
  std::vector<int> later;
  for (const char* name : {"TWO", "THREE"}) {
    const int l = n.Label(name, p);
    TBranchEndLabel label;
    n.doc.Labels().Get(l, label);
    label.support = n.doc.AddSupport(CSupport{});
    n.doc.Labels().Set(l, label);
    later.push_back(l);
  }
  EXPECT_EQ(CountEnding(Report(n.doc), "Multiple labels at a point (ERROR)"), 1);
  EXPECT_FALSE(n.doc.CheckSingleLabelPerPoint(true));
  EXPECT_TRUE(n.doc.Labels().InUse(first));
  for (int l : later) EXPECT_FALSE(n.doc.Labels().InUse(l));
  EXPECT_EQ(n.doc.Supports().CountInUse(), 0);
  Net minus;
  minus.Label("X", -1);
  minus.Label("Y", -1);
  EXPECT_FALSE(minus.doc.CheckSingleLabelPerPoint(false));
  EXPECT_FALSE(minus.doc.CheckLabelPoints(false));
}

TEST(IntegrityChecks, SharedDefinableSupportGetsItsOwnDefinition) {
  Plant p;
  const CSupport s = DefinableSupport(p.doc, 3);
  const int item = s.i1;
  const int first_support = p.doc.AddSupport(s);
  const int second_support = p.doc.AddSupport(s);
  const int labels[2] = {p.LabelOf(p.a), p.LabelOf(p.c)};
  const int supports[2] = {first_support, second_support};
  for (int k = 0; k < 2; ++k) {
    TBranchEndLabel l;
    p.doc.Labels().Get(labels[k], l);
    l.support = supports[k];
    p.doc.Labels().Set(labels[k], l);
  }
  EXPECT_FALSE(p.doc.CheckConstraintLinkage(false));
  EXPECT_FALSE(p.doc.CheckConstraintLinkage(true));
  CSupport first, second;
  p.doc.Supports().Get(first_support, first);
  p.doc.Supports().Get(second_support, second);
  EXPECT_EQ(first.i1, item);
  EXPECT_NE(second.i1, item);
  EXPECT_EQ(p.doc.UserSupportLines().CountInUse(), 6);
  EXPECT_TRUE(p.doc.CheckConstraintLinkage(false));
}

TEST(UnreferencedRecords, DataRecordsFromOneOn) {
  Plant p;
  for (int i = 0; i < 3; ++i) p.doc.PipeDataRecords().Add(CPipeData{});
  for (int i = 0; i < 3; ++i) p.doc.BranchDataRecords().Add(CBranchData{});
  CBranch br;
  for (int b : {p.b1, p.b2}) {  // two branches share record 2
    p.doc.GetBranch(b, br);
    br.branch_data = 2;
    p.doc.SetBranch(b, br);
  }
  TPipe q;
  p.doc.GetPipe(p.p1[0], q);
  q.pipe_data = 1;
  p.doc.SetPipe(p.p1[0], q);
  p.doc.RemoveUnusedBranchData();
  EXPECT_TRUE(p.doc.BranchDataRecords().InUse(0));
  EXPECT_FALSE(p.doc.BranchDataRecords().InUse(1));
  EXPECT_TRUE(p.doc.BranchDataRecords().InUse(2));
  p.doc.RemoveUnusedPipeData();
  EXPECT_TRUE(p.doc.PipeDataRecords().InUse(0));
  EXPECT_TRUE(p.doc.PipeDataRecords().InUse(1));
  EXPECT_FALSE(p.doc.PipeDataRecords().InUse(2));
  Net bare;  // no pipes: every record from 1 on goes
  for (int i = 0; i < 3; ++i) bare.doc.PipeDataRecords().Add(CPipeData{});
  bare.doc.TidyUp();
  EXPECT_EQ(bare.doc.PipeDataRecords().CountInUse(), 1);
  EXPECT_TRUE(bare.doc.PipeDataRecords().InUse(0));
}

TEST(UnreferencedRecords, InvalidTees) {
  Net n;
  const int c = n.Point(0);
  for (int i = 0; i < 2; ++i) n.Pipe(c, n.Point(1000, i * 100.0), 0);
  const int l = n.Label("T", c);
  TBranchEndLabel label;
  n.doc.Labels().Get(l, label);
  label.tee = n.doc.AddTee(CTee{});
  n.doc.Labels().Set(l, label);
  n.doc.RemoveInvalidTees();
  n.doc.Labels().Get(l, label);
  EXPECT_EQ(label.tee, -1);
  EXPECT_EQ(n.doc.Tees().CountInUse(), 0);
}

TEST(UnreferencedRecords, LoadcaseDataCompaction) {
  Net n;
  for (int k = 0; k < 6; ++k) {
    CLoadcaseData d;
    d.items[2][0] = static_cast<float>(k);  // pressure tells the records apart
    n.doc.LoadcaseDataRecords().Add(d);
  }
  n.doc.LoadcaseDataRecords().Remove(4);
  const int uses[] = {0, 3, 5, 4};  // the last names a record not in use
  std::vector<int> branches;
  for (int u : uses) {
    CBranch b;
    b.loadcase_data = u;
    branches.push_back(n.doc.Branches().Add(b));
  }
  n.doc.CompactLoadcaseData();
  ASSERT_EQ(n.doc.LoadcaseDataRecords().Count(), 3);
  EXPECT_EQ(n.doc.LoadcaseDataRecords().CountInUse(), 3);
  const int expected[] = {0, 1, 2, 0};
  for (std::size_t i = 0; i < branches.size(); ++i) {
    CBranch b;
    n.doc.GetBranch(branches[i], b);
    EXPECT_EQ(b.loadcase_data, expected[i]) << i;
  }
  EXPECT_EQ(n.doc.LoadcaseDataRecords().Slot(1).items[2][0], 3.0f);
  EXPECT_EQ(n.doc.LoadcaseDataRecords().Slot(2).items[2][0], 5.0f);
}
