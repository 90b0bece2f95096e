// The B31.3 family over the sample job's code check: the window's cells are the library's
// stresses, the sustained total stress follows the code's equation, and the table ranks the
// largest stress ratios.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "family_fixture.hpp"
#include "oxel/families/ranging.hpp"

using oxfw::Data;

namespace {

class B313Family : public familytest::FamilyJob {};

TEST_F(B313Family, WindowShowsTheLibrarysStresses) {
  ASSERT_TRUE(manager_->resultSet(3)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(4)->IsAvailable());  // B31.1
  // The first pipe of branch one, at the anchor.
  const auto& model = oxfw::Data::Job.GetResultModel();
  const int pipe = model.branches.at(0).slots.at(0);
  ASSERT_TRUE(gfx().SetCurrent(pipe, model.pipes.at(static_cast<std::size_t>(pipe)).point1));
  oxfw::CResForm& form = Open(3);
  const uilib::GridModel& g = form.Grid();
  ASSERT_EQ(g.GetColumnCount(), 32);
  ASSERT_EQ(g.GetRowCount(), oxfw::Data::JobParameters->ncomb);
  EXPECT_EQ(g.GetColumnHeading(9), "Sustained\nStress\nRatio");
  EXPECT_EQ(g.GetColumnHeading(8), "Sustained\nTotal\n" + form.stressLabel);
  EXPECT_EQ(g.GetColumnHeading(0), "\nAngle/\nMitre No");
  EXPECT_EQ(form.GetHeaderHeight(), 50);
  // Value slots by column: category and getter output (moments mt, mo, mi; stresses sa, sp, sb,
  // st, se, sc, ratio at 0, 1, 2, 3, 4, 5, 7).
  struct Col {
    int column, category;
    bool moment;
    int index, decimals;
  };
  const Col cols[] = {{1, 0, true, 2, 0},   {2, 0, true, 1, 0},   {3, 0, true, 0, 0},   {4, 0, false, 1, 0},
                      {5, 0, false, 0, 0},  {6, 0, false, 2, 0},  {7, 0, false, 3, 0},  {8, 0, false, 5, 0},
                      {9, 0, false, 7, 3},  {17, 1, false, 5, 0}, {23, 2, false, 4, 0}, {24, 2, false, 5, 0},
                      {25, 2, false, 7, 3}, {30, 3, false, 5, 0}, {31, 3, false, 7, 3}};
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (const Col& c : cols) {
      float m[4], s[9];
      std::fill(m, m + 4, static_cast<float>(results::kUndefined));
      std::fill(s, s + 9, static_cast<float>(results::kUndefined));
      oxfw::Data::Job.GetB31Stresses(0, 0, true, r, c.category, m, s);
      ExpectCell(g, c.column, r, c.moment ? m[c.index] : s[c.index], c.decimals);
    }
}

// The sustained longitudinal stress of the code, S_L = sqrt((|Sa + Sp| + Sb)^2 + (2 St)^2), with
// the bending stress Sb = sqrt(Mi^2 + Mo^2) / Z of a straight pipe (stress factors 1) and the
// torsional stress St = |Mt| / (2 Z), Z = pi (D^4 - d^4) / (32 D) of the corroded section: worked
// here from the window's moments and its direct and pressure stresses.
TEST_F(B313Family, SustainedTotalStressFollowsTheCodesEquation) {
  const auto& model = oxfw::Data::Job.GetResultModel();
  const int pipe = model.branches.at(0).slots.at(0);
  ASSERT_TRUE(gfx().SetCurrent(pipe, model.pipes.at(static_cast<std::size_t>(pipe)).point1));
  oxfw::CResForm& form = Open(3);
  const uilib::GridModel& g = form.Grid();
  double mi, mo, mt, sp, sa, sb, st, sc;
  ASSERT_TRUE(g.GetCellDouble(1, 0, mi) && g.GetCellDouble(2, 0, mo) && g.GetCellDouble(3, 0, mt));
  ASSERT_TRUE(g.GetCellDouble(4, 0, sp) && g.GetCellDouble(5, 0, sa) && g.GetCellDouble(6, 0, sb));
  ASSERT_TRUE(g.GetCellDouble(7, 0, st) && g.GetCellDouble(8, 0, sc));
  const double expected = std::hypot(std::fabs(sa + sp) + sb, 2 * st);
  EXPECT_NEAR(sc, expected, 2.0);  // each shown stress rounded to a whole unit
  // Sb and St against the section: their ratio is that of the moments.
  ASSERT_GT(sb, 100.0);
  const double z = std::hypot(mi, mo) / sb;  // moment unit over stress unit
  EXPECT_NEAR(st, std::fabs(mt) / (2 * z), 1.0 + 0.01 * st);
  // 168.3 x 7.11 in mm: Z = pi (D^4 - d^4) / (32 D) = 1.7053e5 mm3; moments in N m and stresses
  // in kN/m2 make Z = (N m) / (kN/m2) = 1e-3 m3 / ... : Z in m3 times 1e3.
  const double D = 168.3, d = 168.3 - 2 * 7.11;
  const double zNominal = M_PI * (D * D * D * D - d * d * d * d) / (32 * D);  // mm3
  EXPECT_GT(z * 1e6, 0.5 * zNominal);
  EXPECT_LE(z * 1e6, zNominal * 1.001);  // a corrosion or mill allowance only makes it smaller
}

TEST_F(B313Family, TableRanksTheLargestRatios) {
  oxfw::CHighManager& h = *manager_->highManager();
  oxfw::CHighTable* t = h.table(3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->searchField, 9);
  EXPECT_EQ(t->GetTitle(), "B31.3 Results: (All categories)");
  EXPECT_EQ(t->GetColumnCount(), 7);
  EXPECT_DOUBLE_EQ(t->GetLimit(), 1.0);
  t->entryCount = 1000;
  h.SetActive(3);
  // Every pipe end (a bend once), combination and category, from the library.
  const auto& model = oxfw::Data::Job.GetResultModel();
  std::vector<double> ratios;
  for (std::size_t b = 0; b < model.branches.size(); ++b)
    for (std::size_t s = 0; s < model.branches[b].slots.size(); ++s) {
      const int p = model.branches[b].slots[s];
      if (p < 0) continue;
      for (bool start : {true, false}) {
        if (!start && results::IsBendType(model.pipes[static_cast<std::size_t>(p)].type)) continue;
        for (int j = 0; j < Data::JobParameters->ncomb; ++j)
          for (int c = 0; c < 4; ++c) {
            float m[4], st[9];
            std::fill(st, st + 9, static_cast<float>(results::kUndefined));
            oxfw::Data::Job.GetB31Stresses(static_cast<int>(b), static_cast<int>(s), start, j, c, m, st);
            if (!results::IsUndefined(st[7])) ratios.push_back(st[7]);
          }
      }
    }
  std::sort(ratios.rbegin(), ratios.rend());
  ASSERT_FALSE(ratios.empty());
  ASSERT_LE(ratios.size(), 1000u);
  for (std::size_t k = 0; k < ratios.size(); ++k)
    EXPECT_NEAR(t->entries[k].value, ratios[k], 1e-9) << k;
  EXPECT_EQ(t->entries[ratios.size() < 1000 ? ratios.size() : 999].point, ratios.size() < 1000 ? -1 : t->entries[999].point);
  // Thermal only: no category column, thermal values only.
  t->category = 3;
  h.SetActive(3);
  EXPECT_EQ(t->GetColumnCount(), 6);
  EXPECT_EQ(t->GetTitle(), "B31.3 Results: (Thermal)");
  for (int k = 0; k < 1000 && t->entries[static_cast<std::size_t>(k)].point != -1; ++k)
    EXPECT_EQ(t->entries[static_cast<std::size_t>(k)].family1, 2);
}

TEST_F(B313Family, SettingsGroupHoldsTheHiddenColumns) {
  manager_->OpenResultSet(3);
  oxfw::CConfigFile f(dir_->file("B313.OXS"));
  manager_->resultSet(3)->SaveState(f);
  for (int c = 0; c < 50; ++c) {
    const bool shown = c == 8 || c == 9 || c == 17 || c == 24 || c == 25 || c == 30 || c == 31;
    EXPECT_EQ(f.GetString("B313", "Col" + std::to_string(c)), shown ? oxfw::CConfigFile::kNoEntry : "N") << c;
  }
}

}  // namespace

namespace {

class B313Ranging : public familytest::FamilyJob {};

// The sample job's check keeps no stress ranges: neither ranging window nor table is offered,
// and the range getter gives the initial record, shown as undefined values and "Null" texts.
TEST_F(B313Ranging, AJobWithoutRangesOffersNoRanging) {
  ASSERT_EQ(Data::JobParameters->ranging, 0);
  EXPECT_FALSE(manager_->resultSet(13)->IsAvailable());
  EXPECT_FALSE(manager_->resultSet(12)->IsAvailable());
  EXPECT_FALSE(manager_->highManager()->table(4)->IsAvailable());
  EXPECT_FALSE(manager_->highManager()->table(6)->IsAvailable());
  manager_->OpenResultSet(13);
  EXPECT_EQ(manager_->resultSet(13)->form(), nullptr);
}

}  // namespace
