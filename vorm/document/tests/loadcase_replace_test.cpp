/*
 * Checks how the per-loadcase tables of a document follow when its loadcase list is replaced.
 * ReplaceLoadcases takes the old names, the new list and a set of flags to fill: entries move with
 * the name they belong to, a new name gets neutral entries, and the flags report what changed. The
 * tables differ in what happens to entries past the end of the new list, so they are checked one
 * by one. FillModulusTemperatures, whose effect also shows in a replacement, has a test of its
 * own.
 */
#include <gtest/gtest.h>

#include "doc_fixture.hpp"

using namespace vormdoc;

namespace {

// A job with loadcases A (sustained), B (thermal, modulus at temperature), one loadcase data
// record, a point force, an anchor displacement, an axial and a general cold pull, thermal data
// and, when asked, a defined hanger block. Entry j of every table carries the value 10 * (j + 1).
TDoc Job(bool hangers) {
  TDoc doc = vormtest::NewDoc();
  doc.AddLoadcase(CLoadcase("A", 1, 0, 0));
  doc.AddLoadcase(CLoadcase("B", 4, 0, 1));
  CLoadcaseData d;
  TLoadcaseVectors v;
  CColdPull axial, general;
  axial.axial = 1;
  general.axial = 0;
  CThermalData t;
  for (int j = 0; j < 2; ++j) {
    const float x = 10.0f * (j + 1);
    // The item number is added on top, so item 8 of loadcase B is 20 + 8 = 28 and a mixed-up item
    // would show.
    for (int item = 0; item < CLoadcaseData::kItems; ++item) d.items[item][j] = x + item;
    v.values[j].fill(x);
    axial.applied[j] = j + 1;
    general.dx[j] = general.dy[j] = general.dz[j] = x;
    for (auto& tab : t.tables) tab[j] = x;
  }
  v.values[2].fill(99.0);  // beyond the list: kept
  doc.LoadcaseDataRecords().Add(d);
  doc.PointForces().Add(v);
  doc.AnchorDisps().Add(v);
  doc.ColdPulls().Add(axial);
  doc.ColdPulls().Add(general);
  doc.ThermalData().Add(t);
  if (hangers) {
    THangerDesign h;
    h.roles[0] = 1;
    h.roles[1] = 2;
    h.roles[2] = 3;
    doc.SetHangerLoadcaseRoles(h);
  }
  // Building the job may set the flag; cleared here, it tells of the replacement alone.
  doc.SetModified(false);
  return doc;
}

std::vector<std::string> Names(const TDoc& doc) {
  std::vector<std::string> n;
  doc.GetLoadcaseNames(n);
  return n;
}

TEST(ReplaceLoadcases, SwappingTwoLoadcasesSwapsEveryTableAndFlagsTheMoves) {
  TDoc doc = Job(true);
  std::vector<CLoadcase> list{CLoadcase("B", 4, 0, 1), CLoadcase("A", 1, 0, 0)};
  TDoc::TReplaceFlags f;
  doc.ReplaceLoadcases(Names(doc), list, f);
  // The same names in another order count as a kept list. The table flags are set all the same,
  // because entries changed places.
  EXPECT_TRUE(f.list_kept);
  EXPECT_FALSE(f.code_data);
  EXPECT_TRUE(f.hangers && f.point_forces && f.anchor_disps && f.cold_pulls);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"B", "A"}));

  const CLoadcaseData& d = doc.LoadcaseDataRecords().Slot(0);
  // Column 0 now belongs to B. Its item 1 was stored as 21, so the 20 expected below can come only
  // from the refresh.
  EXPECT_FLOAT_EQ(d.items[0][0], 20.0f);
  EXPECT_FLOAT_EQ(d.items[0][1], 10.0f);
  EXPECT_FLOAT_EQ(d.items[8][0], 28.0f);
  // Item 1 of B was refreshed from its expansion temperature (mode 1) before the copy; A (mode 0)
  // has none.
  EXPECT_FLOAT_EQ(d.items[1][0], 20.0f);
  EXPECT_FLOAT_EQ(d.items[1][1], UnsetFloat);
  EXPECT_FLOAT_EQ(d.items[9][0], UnsetFloat);  // items 9 to 12 are not carried

  EXPECT_DOUBLE_EQ(doc.PointForces().Slot(0).values[0][3], 20.0);
  EXPECT_DOUBLE_EQ(doc.AnchorDisps().Slot(0).values[1][5], 10.0);
  EXPECT_DOUBLE_EQ(doc.PointForces().Slot(0).values[2][0], 99.0);
  EXPECT_EQ(doc.ColdPulls().Slot(0).applied[0], 2);
  EXPECT_EQ(doc.ColdPulls().Slot(0).applied[1], 1);
  EXPECT_DOUBLE_EQ(doc.ColdPulls().Slot(1).dz[0], 20.0);
  EXPECT_FLOAT_EQ(doc.ThermalData().Slot(0).tables[4][1], 10.0f);
  THangerDesign h;
  ASSERT_EQ(doc.GetHangerLoadcases(h), 1);
  EXPECT_EQ(h.roles[0], 2);
  EXPECT_EQ(h.roles[1], 1);
  // Position 2 lies past the list of two, so its role stays.
  EXPECT_EQ(h.roles[2], 3);
}

TEST(ReplaceLoadcases, ANewLoadcaseGetsNeutralEntriesAndAHangerRoleFromItsType) {
  TDoc doc = Job(true);
  std::vector<CLoadcase> list{CLoadcase("A", 1, 0, 0), CLoadcase("B", 4, 0, 1), CLoadcase("OPE", 6, 0, 0)};
  TDoc::TReplaceFlags f;
  doc.ReplaceLoadcases(Names(doc), list, f);
  // One added name is enough for the list to count as not kept, and code_data is set with it.
  EXPECT_FALSE(f.list_kept);
  EXPECT_TRUE(f.code_data);
  EXPECT_TRUE(f.hangers && f.point_forces && f.anchor_disps && f.cold_pulls);
  EXPECT_FLOAT_EQ(doc.LoadcaseDataRecords().Slot(0).items[0][2], UnsetFloat);
  EXPECT_FLOAT_EQ(doc.LoadcaseDataRecords().Slot(0).items[0][1], 20.0f);
  // Job left 99 at position 2. That position is now inside the list, so the new loadcase's 0
  // replaces it.
  EXPECT_DOUBLE_EQ(doc.PointForces().Slot(0).values[2][0], 0.0);
  EXPECT_DOUBLE_EQ(doc.AnchorDisps().Slot(0).values[2][4], 0.0);
  EXPECT_EQ(doc.ColdPulls().Slot(0).applied[2], 0);
  // Neutral depends on the table: forces, anchor displacements and applied marks take 0, general
  // cold pulls and thermal data take the not-given value.
  EXPECT_DOUBLE_EQ(doc.ColdPulls().Slot(1).dx[2], UnsetValue);
  EXPECT_FLOAT_EQ(doc.ThermalData().Slot(0).tables[0][2], UnsetFloat);
  THangerDesign h;
  doc.GetHangerLoadcases(h);
  EXPECT_EQ(h.roles[2], 3);  // type 6: "Operational"
}

TEST(ReplaceLoadcases, DeletingTheLastLoadcaseKeepsItsEntriesBeyondTheList) {
  TDoc doc = Job(false);
  TDoc::TReplaceFlags f;
  doc.ReplaceLoadcases(Names(doc), {CLoadcase("A", 1, 0, 0)}, f);
  EXPECT_FALSE(f.list_kept);
  // A keeps its position and what B leaves behind is not touched, so no move is reported.
  EXPECT_FALSE(f.point_forces || f.anchor_disps || f.cold_pulls || f.hangers);
  EXPECT_DOUBLE_EQ(doc.PointForces().Slot(0).values[1][0], 20.0);
  EXPECT_EQ(doc.ColdPulls().Slot(0).applied[1], 2);
  // These two tables behave differently: past the new end their entries become not given, while
  // the point force keeps its 20 and the cold pull its 2.
  EXPECT_FLOAT_EQ(doc.LoadcaseDataRecords().Slot(0).items[0][1], UnsetFloat);
  EXPECT_FLOAT_EQ(doc.ThermalData().Slot(0).tables[0][1], UnsetFloat);
  THangerDesign h;
  EXPECT_EQ(doc.GetHangerLoadcases(h), 0);  // an undefined block stays so
}

TEST(ReplaceLoadcases, TheFirstOfTwoEqualOldNamesServesEveryNewLoadcaseOfThatName) {
  TDoc doc = Job(false);
  TDoc::TReplaceFlags f;
  // The old names come from the argument, here A twice, although the document still lists A and B.
  doc.ReplaceLoadcases({"A", "A"}, {CLoadcase("A", 1, 0, 0), CLoadcase("A", 1, 0, 0)}, f);
  EXPECT_TRUE(f.list_kept);
  // The second A is served from position 0 as well, so its 20 becomes 10, and that change sets the
  // flag.
  EXPECT_DOUBLE_EQ(doc.PointForces().Slot(0).values[1][0], 10.0);
  EXPECT_TRUE(f.point_forces);
}

TEST(FillModulusTemperatures, ModeOneTakesTheExpansionTemperatureEveryOtherNone) {
  TDoc doc = vormtest::NewDoc();
  doc.AddLoadcase(CLoadcase("A", 1, 0, 0));
  doc.AddLoadcase(CLoadcase("B", 4, 0, 1));
  doc.AddLoadcase(CLoadcase("C", 6, 0, 2));
  CLoadcaseData d;
  // Item 1 starts at 5 everywhere, so an entry that was passed over would be noticed.
  for (int j = 0; j < 3; ++j) d.items[0][j] = 100.0f + j, d.items[1][j] = 5.0f;
  doc.LoadcaseDataRecords().Add(d);
  doc.LoadcaseDataRecords().Add(d);
  // Turns the second record into a free slot, whose content can still be read through Slot.
  doc.LoadcaseDataRecords().Remove(1);
  doc.SetModified(false);
  doc.FillModulusTemperatures();
  EXPECT_TRUE(doc.IsModified());
  const auto& r = doc.LoadcaseDataRecords().Slot(0);
  EXPECT_FLOAT_EQ(r.items[1][0], UnsetFloat);
  EXPECT_FLOAT_EQ(r.items[1][1], 101.0f);
  EXPECT_FLOAT_EQ(r.items[1][2], UnsetFloat);
  EXPECT_FLOAT_EQ(doc.LoadcaseDataRecords().Slot(1).items[1][1], 5.0f);  // a free slot is left
}

}  // namespace

TEST(ReplaceLoadcases, FrictionStatusesFollowTheirLoadcases) {
  TDoc doc = Job(false);
  TFrictionParams p;
  p.stored = 1;
  p.statuses[0] = 1;  // A
  p.statuses[1] = 2;  // B
  p.statuses[2] = 7;  // beyond the list
  doc.SetFrictionParams(p);
  // B moves to the front, A goes, C is new.
  std::vector<CLoadcase> list{CLoadcase("B", 4, 0, 1), CLoadcase("C", 3, 0, 0)};
  TDoc::TReplaceFlags f;
  doc.ReplaceLoadcases(Names(doc), list, f);
  TFrictionParams out;
  doc.GetFrictionParams(out);
  // B takes its 2 along to position 0, and the 1 of the removed A is dropped.
  EXPECT_EQ(out.statuses[0], 2);
  // C is new and starts at 0 instead of taking over the 2 that stood at this position.
  EXPECT_EQ(out.statuses[1], 0);
  // The 7 past the list is cleared, unlike point force entries there, which are kept.
  EXPECT_EQ(out.statuses[2], 0);
}
