// The branch connection table (TABLE) over directory entries in a real paged file: a network
// worked out by hand, and generated networks against a plain scan of all earlier positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "run_program.hpp"
#include "statics/statics.hpp"
#include "talv/virtual_arrays.hpp"

using namespace statics;

namespace {

// One position of the branch order: start and end label as the file gives them; `reversed`
// walks the branch from jel2 to jel1.
std::string label(int n) {
  char t[16];
  std::snprintf(t, sizeof t, "L%d", n);
  return t;
}

struct Pos {
  std::string jel1, jel2;
  bool reversed = false;
};

class ConnectionTable : public ::testing::Test {
 protected:
  ConnectionTable() : dir_("connection_table") {
    rt::OpenSpec o;
    o.name = dir_.str() + "/T.SV1";
    o.access = rt::Access::Direct;
    o.form = rt::Form::Unformatted;
    o.status = rt::Status::Replace;
    o.recl = 512;
    EXPECT_EQ(rt::open_unit(kUnitSv1, o), 0);
    VIRTUAL_ARRAYS::INIVA(kCacheWords);
    VIRTUAL_ARRAYS::NEWVA(kVaSv1, kUnitSv1);
  }
  ~ConnectionTable() override {
    VIRTUAL_ARRAYS::DELVA(kVaSv1);
    rt::close_unit(kUnitSv1);
  }

  // Branch p sits at position p (negative in the branch list when reversed); its directory entry
  // carries the same signed number.
  void store(const std::vector<Pos>& net, const std::vector<Label>* end_labels = nullptr) {
    const i32 B = static_cast<i32>(net.size());
    sv1::Counts c;
    c.N = 1;
    c.B = B;
    S = Statics();
    S.D.NBRAN = B;
    S.D.ADRES.lay = sv1::compute_layout(2, c);
    for (i32 p = 1; p <= B; ++p) {
      const Pos& x = net[static_cast<std::size_t>(p - 1)];
      const i32 signed_no = x.reversed ? -p : p;
      VIRTUAL_ARRAYS::PUTVA(S.D.ADRES.lay.iadr1[sv1::kBranchList] + p - 1, &signed_no, 1, kVaSv1);
      sv1::BrandsT d;
      d.ibno = signed_no;
      d.numpp = 1;
      d.jel1 = x.jel1;
      d.jel2 = end_labels ? (*end_labels)[static_cast<std::size_t>(p - 1)] : Label(x.jel2);
      const auto w = sv1::to_words(d);
      VIRTUAL_ARRAYS::PUTVA(S.D.ADRES.lay.brands(p), w.data(), sv1::kBrandsWords, kVaSv1);
    }
    S.A.NIP.resize(B);
    S.A.NEP.resize(B);
  }

  // The table as a scan over every earlier position gives it: the start from j - 1 downwards,
  // the loop end from 1 upwards, each comparing the walk-end label of every position it passes.
  // Returns the number of the directory entry BRANDS holds at the end.
  i32 scan_table(std::vector<i32>& nip, std::vector<i32>& nep) {
    const i32 B = S.D.NBRAN;
    nip.assign(static_cast<std::size_t>(B + 1), 0);
    nep.assign(static_cast<std::size_t>(B + 1), 0);
    auto matches = [&](const Label& l) {
      const auto& b = S.D.BRANDS;
      return b.ibno != 0 && l == (b.ibno > 0 ? b.jel2 : b.jel1);
    };
    nip[1] = nep[1] = -1;
    for (i32 j = 2; j <= B; ++j) {
      i32 irev = 0;
      GETRBR(S, j, irev);
      Label k1 = S.D.BRANDS.jel1, k2 = S.D.BRANDS.jel2;
      if (irev < 0) std::swap(k1, k2);
      i32 found = 0;
      for (i32 k = j - 1; k >= 1 && found == 0; --k) {
        if (nep[static_cast<std::size_t>(k)] > 0) continue;
        GETRBR(S, k, irev);
        if (matches(k1)) found = k;
      }
      if (found == 0) return -1;
      nip[static_cast<std::size_t>(j)] = found;
      nep[static_cast<std::size_t>(found)] = 0;
      nep[static_cast<std::size_t>(j)] = -j;
      for (i32 k = 1; k <= j - 1; ++k) {
        if (nep[static_cast<std::size_t>(k)] > 0 || k == found) continue;
        GETRBR(S, k, irev);
        if (matches(k2)) {
          nep[static_cast<std::size_t>(j)] = k;
          nep[static_cast<std::size_t>(k)] = 0;
          break;
        }
      }
    }
    return S.D.BRANDS.ibno;
  }

  std::vector<i32> nip() const {
    std::vector<i32> v;
    for (i32 p = 1; p <= S.D.NBRAN; ++p) v.push_back(S.A.NIP(p));
    return v;
  }
  std::vector<i32> nep() const {
    std::vector<i32> v;
    for (i32 p = 1; p <= S.D.NBRAN; ++p) v.push_back(S.A.NEP(p));
    return v;
  }

  testrun::TempDir dir_;
  Statics S;
};

}  // namespace

// Positions (walk direction):
//   1 A-B, 2 B-C, 3 B-D, 4 C-D (closes a loop at D, the end of 3), 5 D-E (D ends 3 and 4; 4
//   closes a loop and is passed over), 6 E-F (file order F-E, walked reversed: its walk end is
//   jel1 = F), 7 F-G, 8 G-C (closes a loop at C, the end of 2), 9 C-H (C ends 2 and 8: 2),
//   10 H-H (starts at 9, whose end H is its own end: no loop, as the start is never its own
//   loop partner), 11 H-J (H ends 9 and 10: the nearest, 10).
// Branch 2's end label is padded with NULs, as files may hold it; it still matches "C".
TEST_F(ConnectionTable, HandWorkedNetwork) {
  const std::vector<Pos> net = {{"A", "B"}, {"B", "C"}, {"B", "D"}, {"C", "D"}, {"D", "E"}, {"F", "E", true},
                                {"F", "G"}, {"G", "C"}, {"C", "H"}, {"H", "H"}, {"H", "J"}};
  std::vector<Label> ends;
  for (const Pos& p : net) ends.emplace_back(p.jel2);
  for (std::size_t i = 1; i < Label::size(); ++i) ends[1][i] = '\0';
  store(net, &ends);
  TABLE(S);
  EXPECT_EQ(nip(), (std::vector<i32>{-1, 1, 1, 2, 3, 5, 6, 7, 2, 9, 10}));
  EXPECT_EQ(nep(), (std::vector<i32>{0, 0, 0, 3, 0, 0, 0, 2, 0, 0, -11}));
  // The last branch has no loop partner: the scan's last comparison was with position 9, the
  // highest below 11 that neither closes a loop nor is the start.
  EXPECT_EQ(S.D.BRANDS.ibno, 9);
  EXPECT_EQ(S.D.BRANDS.jel2, "H");

  std::vector<i32> n1, n2;
  ASSERT_EQ(scan_table(n1, n2), 9);
  EXPECT_EQ(std::vector<i32>(n1.begin() + 1, n1.end()), nip());
  EXPECT_EQ(std::vector<i32>(n2.begin() + 1, n2.end()), nep());
}

// Generated networks: trees grown from random earlier ends, with loop branches closing at random
// existing labels, some reversed, many branches per label. The indexed table gives the scan's
// table and leaves the same directory entry in BRANDS.
TEST_F(ConnectionTable, SameTableAsTheScanOverEarlierPositions) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 6; ++round) {
    const int B = 50 + 70 * round;
    std::vector<Pos> net;
    std::vector<std::string> starts = {"L0"}, labels = {"L0"};
    int fresh = 0;
    for (int p = 1; p <= B; ++p) {
      // Position 1 starts the tree; later ones start at an end grown by an earlier tree branch.
      const std::string from = p == 1 ? "L0" : starts[std::uniform_int_distribution<std::size_t>(1, starts.size() - 1)(rng)];
      std::string to;
      const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
      if (p > 1 && kind < 3) {
        to = labels[std::uniform_int_distribution<std::size_t>(0, labels.size() - 1)(rng)];   // loop or shared end
      } else {
        to = label(++fresh);
        starts.push_back(to);
        labels.push_back(to);
      }
      const bool reversed = p > 1 && std::uniform_int_distribution<int>(0, 3)(rng) == 0;
      net.push_back(reversed ? Pos{to, from, true} : Pos{from, to, false});
    }
    store(net);
    std::vector<i32> n1, n2;
    const i32 last = scan_table(n1, n2);
    ASSERT_NE(last, -1) << "round " << round;
    TABLE(S);
    EXPECT_EQ(std::vector<i32>(n1.begin() + 1, n1.end()), nip()) << "round " << round;
    EXPECT_EQ(std::vector<i32>(n2.begin() + 1, n2.end()), nep()) << "round " << round;
    EXPECT_EQ(S.D.BRANDS.ibno, last) << "round " << round;
    int loops = 0;
    for (i32 p = 2; p <= B; ++p) loops += S.A.NEP(p) > 0;
    EXPECT_GT(loops, 0) << "round " << round;   // the networks do close loops
  }
}
