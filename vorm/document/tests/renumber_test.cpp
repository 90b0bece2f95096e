#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "doc_fixture.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"

using namespace vormdoc;

namespace {

// Models built slot by slot: points on the x axis, pipes entered in the slots of both points.
struct Model {
  TDoc doc = vormtest::NewDoc();

  int Point(double x, double y = 0.0) { return doc.Points().Add(TVormPoint(x, y, 0.0)); }
  int Label(int point, const char* name) {
    TBranchEndLabel l;
    l.point = point;
    l.name = name;
    return doc.Labels().Add(l);
  }
  void Attach(int pipe, int point) {
    TVormPoint p = doc.Points().Slot(point);
    for (auto& s : p.pipes)
      if (s == -1) {
        s = pipe;
        break;
      }
    doc.Points().Set(point, p);
  }
  int Pipe(int a, int b, int branch) {
    TPipe p(a, b);
    p.branch = branch;
    const int i = doc.Pipes().Add(p);
    Attach(i, a);
    Attach(i, b);
    return i;
  }
  // A branch from a to b through the interior points, numbered as given.
  int Branch(std::vector<int> points, int number) {
    CBranch br;
    br.start = points.front();
    br.end = points.back();
    br.number = number;
    const int b = doc.Branches().Add(br);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) Pipe(points[i], points[i + 1], b);
    return b;
  }
  int Number(int b) const { return doc.Branches().Slot(b).number; }
};

}  // namespace

// Three branches stored out of walk order, the middle one of the walk drawn backwards with a
// cold pull at its interior point.
TEST(Renumbering, NumbersAlongTheWalkAndTurnsBackwardsBranches) {
  Model m;
  const int p0 = m.Point(0), mid1 = m.Point(1), p1 = m.Point(2), mid2 = m.Point(3), p2 = m.Point(4),
            mid3 = m.Point(5), p3 = m.Point(6);
  const int a = m.Label(p0, "A"), b = m.Label(p1, "B");
  m.Label(p2, "C");
  m.Label(p3, "D");
  const int third = m.Branch({p2, mid3, p3}, 7);
  const int first = m.Branch({p1, mid1, p0}, 3);  // backwards
  const int second = m.Branch({p1, mid2, p2}, 5);
  CColdPull pull;
  pull.reversed = 0;
  TVormPoint pt = m.doc.Points().Slot(mid1);
  pt.cold_pull = m.doc.ColdPulls().Add(pull);
  m.doc.Points().Set(mid1, pt);
  m.doc.SetModified(false);

  ASSERT_TRUE(m.doc.RenumberBranches(a));
  EXPECT_TRUE(m.doc.IsModified());
  EXPECT_EQ(m.Number(first), 1);
  EXPECT_EQ(m.Number(second), 2);
  EXPECT_EQ(m.Number(third), 3);
  EXPECT_EQ(m.doc.Branches().Slot(first).start, p0);
  EXPECT_EQ(m.doc.Branches().Slot(first).end, p1);
  EXPECT_EQ(m.doc.Branches().Slot(second).start, p1);
  EXPECT_EQ(m.doc.ColdPulls().Slot(0).reversed, 1);

  // From B the first branch is entered at its end: turned back, its cold pull flipped back.
  ASSERT_TRUE(m.doc.RenumberBranches(b));
  EXPECT_EQ(m.Number(first), 1);
  EXPECT_EQ(m.doc.Branches().Slot(first).start, p1);
  EXPECT_EQ(m.doc.ColdPulls().Slot(0).reversed, 0);
  EXPECT_EQ(m.Number(second), 2);
  EXPECT_EQ(m.Number(third), 3);
}

TEST(Renumbering, ATeeFollowsEachSlotToItsEndFirst) {
  Model m;
  const int t = m.Point(0), e1 = m.Point(1), e2 = m.Point(0, 1), e3 = m.Point(-1), e4 = m.Point(-2);
  const int start = m.Label(e1, "S");
  m.Label(t, "T");
  m.Label(e2, "E2");
  m.Label(e3, "E3");
  m.Label(e4, "E4");
  const int b0 = m.Branch({e1, t}, 9);
  const int b_up = m.Branch({t, e2}, 8);
  const int b_left = m.Branch({t, e3}, 7);
  const int b_far = m.Branch({e3, e4}, 6);
  ASSERT_TRUE(m.doc.RenumberBranches(start));
  EXPECT_EQ(m.Number(b0), 1);
  EXPECT_EQ(m.doc.Branches().Slot(b0).start, e1);
  EXPECT_EQ(m.Number(b_up), 2);
  EXPECT_EQ(m.Number(b_left), 3);  // the next slot at the tee, once the first is finished
  EXPECT_EQ(m.Number(b_far), 4);
}

TEST(Renumbering, SeparateSystemsKeepTheirNumbers) {
  Model m;
  const int p0 = m.Point(0), p1 = m.Point(1), q0 = m.Point(5), q1 = m.Point(6);
  m.Label(p0, "A");
  const int b = m.Label(p1, "B");
  m.Label(q0, "C");
  m.Label(q1, "D");
  const int one = m.Branch({p0, p1}, 4);
  const int two = m.Branch({q0, q1}, 5);
  EXPECT_FALSE(m.doc.RenumberBranches(b));
  EXPECT_EQ(m.Number(one), 4);
  EXPECT_EQ(m.Number(two), 5);
  EXPECT_EQ(m.doc.Branches().Slot(one).start, p1);  // the walk's turn stays
}

TEST(Renumbering, ASingleBranchAndAStartLabelNotInUse) {
  Model m;
  const int p0 = m.Point(0), p1 = m.Point(1);
  const int a = m.Label(p0, "A");
  m.Label(p1, "B");
  EXPECT_TRUE(vormtest::NewDoc().RenumberBranches(0));  // nothing to number
  const int only = m.Branch({p0, p1}, 12);
  EXPECT_FALSE(m.doc.RenumberBranches(5));
  EXPECT_EQ(m.Number(only), 12);
  ASSERT_TRUE(m.doc.RenumberBranches(a));
  EXPECT_EQ(m.Number(only), 1);
  EXPECT_EQ(m.doc.Branches().Slot(only).start, p0);
}

TEST(Renumbering, SlotsOfPipesNotInUseOrWithoutBranchAreCleared) {
  Model m;
  const int p0 = m.Point(0), p1 = m.Point(1), x = m.Point(0, 1), y = m.Point(0, -1);
  const int a = m.Label(p0, "A");
  m.Label(p1, "B");
  const int gone = m.Pipe(p0, x, -1);
  const int loose = m.Pipe(p0, y, -1);
  m.doc.Pipes().Remove(gone);
  const int only = m.Branch({p0, p1}, 3);
  ASSERT_TRUE(m.doc.RenumberBranches(a));
  EXPECT_EQ(m.doc.Points().Slot(p0).pipes, (std::array<std::int32_t, 4>{-1, -1, 2, -1}));
  EXPECT_EQ(m.Number(only), 1);
  EXPECT_EQ(m.doc.Points().Slot(y).pipes[0], loose);  // only the walk's points are cleared
}

TEST(Renumbering, AStartInMidBranchKeepsTheBranchWhole) {
  Model m;
  const int p0 = m.Point(0), mid = m.Point(1), p1 = m.Point(2), p2 = m.Point(3);
  m.Label(p0, "A");
  const int s = m.Label(mid, "S");
  m.Label(p1, "B");
  m.Label(p2, "C");
  const int first = m.Branch({p0, mid, p1}, 5);
  const int next = m.Branch({p1, p2}, 6);
  const int back = m.Branch({m.Point(-1), p0}, 7);
  m.Label(m.doc.Branches().Slot(back).start, "Z");
  ASSERT_TRUE(m.doc.RenumberBranches(s));
  EXPECT_EQ(m.doc.Branches().Slot(first).start, p0);
  EXPECT_EQ(m.doc.Branches().Slot(first).end, p1);
  EXPECT_EQ(m.Number(first), 1);
  EXPECT_EQ(m.Number(next), 2);  // its end first
  EXPECT_EQ(m.Number(back), 3);  // then its start
  EXPECT_EQ(m.doc.Branches().Slot(back).start, p0);
}

// A long line is walked without one call per branch.
TEST(Renumbering, LongLines) {
  Model m;
  constexpr int kBranches = 3000;
  std::vector<int> points;
  for (int i = 0; i <= kBranches; ++i) {
    points.push_back(m.Point(i));
    m.Label(points.back(), "L");
  }
  for (int i = kBranches - 1; i >= 0; --i) m.Branch({points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i) + 1]}, i);
  ASSERT_TRUE(m.doc.RenumberBranches(0));
  for (int b = 0; b < kBranches; ++b) EXPECT_EQ(m.Number(b), kBranches - b);
}

// ---- vormtool renumber on a saved job

namespace {

// Three branches numbered 7, 3, 5 in slot order along A - B - C - D, the one between A and B
// drawn from B to A with a cold pull at its interior point; each branch has its data records.
TDoc OutOfOrderJob() {
  Model m;
  const int p0 = m.Point(0), mid1 = m.Point(1), p1 = m.Point(2), mid2 = m.Point(3), p2 = m.Point(4),
            mid3 = m.Point(5), p3 = m.Point(6);
  m.Label(p0, "A");
  m.Label(p1, "B");
  m.Label(p2, "C");
  m.Label(p3, "D");
  m.Branch({p2, mid3, p3}, 7);
  m.Branch({p1, mid1, p0}, 3);
  m.Branch({p1, mid2, p2}, 5);
  const int data = m.doc.AddBranchData(CBranchData{});
  const int loads = m.doc.LoadcaseDataRecords().Add(CLoadcaseData{});
  const int pipe_data = m.doc.PipeDataRecords().Add(CPipeData{});
  for (int b = 0; b < 3; ++b) {
    CBranch br = m.doc.Branches().Slot(b);
    br.branch_data = data;
    br.loadcase_data = loads;
    m.doc.Branches().Set(b, br);
  }
  for (int q = 0; q < m.doc.Pipes().Count(); ++q) {
    TPipe p = m.doc.Pipes().Slot(q);
    p.pipe_data = pipe_data;
    m.doc.Pipes().Set(q, p);
  }
  TVormPoint pt = m.doc.Points().Slot(mid1);
  pt.cold_pull = m.doc.ColdPulls().Add(CColdPull{});
  m.doc.Points().Set(mid1, pt);
  return m.doc;
}

struct Tool {
  talvtest::TempDir dir{"vormtool_renumber"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string()};
  std::string job = dir.file("r.VWB");

  int Run(const std::string& label) {
    const auto r = talvtest::run({std::string(TALV_BIN_DIR) + "/vormtool", "renumber", job, label},
                                 {"", dir.file("out.txt")});
    return r.status;
  }
  TDoc Read() {
    TDoc doc = vormtest::NewDoc();
    std::string error;
    EXPECT_TRUE(LoadJobFile(job, std::filesystem::path(LIBFILES_SHARE_DIR), doc, &error)) << error;
    return doc;
  }
};

}  // namespace

TEST(VormToolRenumber, NumbersTheSavedJobAlongTheWalk) {
  Tool t;
  TDoc doc = OutOfOrderJob();
  ASSERT_TRUE(SaveJobFile(doc, t.job, true));
  ASSERT_EQ(t.Run("A"), 0);
  const TDoc back = t.Read();
  ASSERT_EQ(back.Branches().Count(), 3);
  EXPECT_EQ(back.Branches().Slot(1).number, 1);
  EXPECT_EQ(back.Branches().Slot(2).number, 2);
  EXPECT_EQ(back.Branches().Slot(0).number, 3);
  EXPECT_EQ(back.Branches().Slot(1).start, 0);  // turned to start at A
  EXPECT_EQ(back.Branches().Slot(1).end, 2);
  EXPECT_EQ(back.ColdPulls().Slot(0).reversed, 1);
}

TEST(VormToolRenumber, AWalkThatMissesABranchExitsOne) {
  Tool t;
  TDoc doc = OutOfOrderJob();
  // A fourth branch on its own.
  const int e0 = doc.Points().Add(TVormPoint(0, 50, 0)), e1 = doc.Points().Add(TVormPoint(1, 50, 0));
  TBranchEndLabel l;
  l.point = e0;
  l.name = "E";
  doc.Labels().Add(l);
  l.point = e1;
  l.name = "F";
  doc.Labels().Add(l);
  CBranch br = doc.Branches().Slot(0);
  br.start = e0;
  br.end = e1;
  br.number = 9;
  const int b = doc.Branches().Add(br);
  TPipe p(e0, e1);
  p.branch = b;
  p.pipe_data = doc.Pipes().Slot(0).pipe_data;
  const int q = doc.Pipes().Add(p);
  for (int end : {e0, e1}) {
    TVormPoint pt = doc.Points().Slot(end);
    pt.pipes[0] = q;
    doc.Points().Set(end, pt);
  }
  ASSERT_TRUE(SaveJobFile(doc, t.job, true));
  EXPECT_EQ(t.Run("A"), 1);
  EXPECT_EQ(t.Read().Branches().Slot(0).number, 7);  // numbers kept
  EXPECT_EQ(t.Run("NOSUCH"), 1);
  EXPECT_EQ(t.Read().Branches().Slot(3).number, 9);
}

TEST(VormToolRenumber, AnUnknownLabelLeavesTheFileAsItWas) {
  Tool t;
  TDoc doc = OutOfOrderJob();
  ASSERT_TRUE(SaveJobFile(doc, t.job, true));
  const auto bytes = [&] {
    std::ifstream in(t.job, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  const auto stamp = std::filesystem::last_write_time(t.job);
  EXPECT_EQ(t.Run("NOSUCH"), 1);
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(std::filesystem::last_write_time(t.job), stamp);
}
