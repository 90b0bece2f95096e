// The load phase after the real flexibility phase: the branch end vectors of a job without
// distributed loads or point loads are the flexibility phase's free-end vectors, here the
// negated thermal growth of each branch (1 m of pipe at 0.001 k strain in load case k; the
// strain is a 4-byte real, hence the tolerance).
#include "load_phase.hpp"
#include "statics/flex/flex.hpp"

using namespace loadtest;
using statics::i32;

TEST_F(LoadPhase, AfterTheFlexibilityPhase) {
  binmodel::Model m = testjob::small_model();
  m.h4.isw = 1;
  m.h4.iscm = 1;
  input(m);
  statics::flex::TALS53 F;
  statics::flex::OVL2(S, F);
  statics::OVL3(S, L, F.SWS);
  for (i32 lc = 1; lc <= 3; ++lc) {
    const auto r = tm3(lc);
    ASSERT_EQ(r.size(), 12u);
    // Branch 1 grows k mm along X, branch 2 k mm along Y; no rotation.
    const double want[12] = {-1.0 * lc, 0, 0, 0, 0, 0, 0, -1.0 * lc, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(r[static_cast<std::size_t>(i)], want[i], 1e-6) << lc << " " << i;
  }
  EXPECT_EQ(S.D.NANCH, 2);
  EXPECT_EQ(free_word(), free0);
}
