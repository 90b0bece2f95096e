#include <gtest/gtest.h>

#include "doc_fixture.hpp"
#include "vormdoc/nozzle_flex.hpp"

using namespace vormdoc;
using vormtest::NewDoc;

namespace {

TGroup Group(const char* name, std::vector<std::int32_t> members, int deleted = 0) {
  TGroup g;
  g.name = name;
  g.members = std::move(members);
  g.deleted = deleted;
  return g;
}

TForcingFunction Function(int number, const char* description = "", int deleted = 0) {
  TForcingFunction f;
  f.number = number;
  f.description = description;
  f.deleted = deleted;
  return f;
}

void SetAnalysisType(TDoc& doc, int type) {
  TDynamicsParams d;
  doc.GetDynamicsParams(d);
  d.type = type;
  doc.SetDynamicsParams(d);
}

}  // namespace

// ---- look-ups and split branches

TEST(Groups, FindSkipsDeletedGroups) {
  TDoc doc = NewDoc();
  doc.AddGroup(Group("Rack", {}, 1));
  doc.AddGroup(Group("Rack", {}));
  EXPECT_EQ(doc.FindGroup("Rack"), 1);
  EXPECT_EQ(doc.FindGroup("rack"), -1);
}

TEST(Groups, SplitBranchJoinsTheGroupsOfItsFirstPart) {
  TDoc doc = NewDoc();
  doc.AddGroup(Group("G1", {4, 2}));
  doc.AddGroup(Group("G2", {5}));
  doc.AddGroup(Group("G3", {2}));
  doc.AddGroup(Group("G4", {2}, 1));
  doc.SetModified(false);
  doc.AddBranchToGroupsOf(2, 9);
  EXPECT_TRUE(doc.IsModified());
  TGroup g;
  ASSERT_TRUE(doc.GetGroup(0, g));
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{4, 2, 9}));
  ASSERT_TRUE(doc.GetGroup(1, g));
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{5}));
  ASSERT_TRUE(doc.GetGroup(2, g));
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{2, 9}));
  EXPECT_EQ(doc.GetGroupCount(), 4);
  // A group that already holds the new branch gets it once more.
  doc.AddBranchToGroupsOf(2, 9);
  ASSERT_TRUE(doc.GetGroup(2, g));
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{2, 9, 9}));
}

TEST(Groups, ResetKeepsAGroupInUseWithoutNameOrMembers) {
  TGroup g = Group("Old", {1, 2, 3}, 1);
  g.Reset();
  EXPECT_EQ(g.deleted, 0);
  EXPECT_TRUE(g.name.empty());
  EXPECT_TRUE(g.members.empty());
}

TEST(Groups, SubstructuresEarthquakesAndForcingFunctions) {
  TDoc doc = NewDoc();
  AdaptingGroup s;
  s.name = "Hot Lines";
  doc.Substructures().Add(s);
  doc.Substructures().Add(s);
  doc.Substructures().Remove(0);
  EXPECT_EQ(doc.FindSubstructure("Hot Lines"), 1);
  EXPECT_EQ(doc.FindSubstructure("hot lines"), -1);

  CMRSCase c;
  c.number = 4;
  doc.EarthquakeCases().Add(c);
  c.number = 5;
  doc.EarthquakeCases().Add(c);
  EXPECT_EQ(doc.FindMrsCase(5), 1);
  EXPECT_EQ(doc.FindMrsCase(6), -1);

  doc.AddForcingFunction(Function(2, "Slug", 1));
  doc.AddForcingFunction(Function(7, "Hammer"));
  doc.AddForcingFunction(Function(9, "Slug", 1));
  EXPECT_EQ(doc.FindForcingFunction(7), 1);
  EXPECT_EQ(doc.FindForcingFunction(2), -1);
  EXPECT_EQ(doc.FindForcingFunctionNumber("Hammer"), 7);
  EXPECT_EQ(doc.FindForcingFunctionNumber("Slug"), -1);
}

// ---- dynamics cases

TEST(DynamicsRenumbering, RaftsOnlyInMultipleSpectraAnalyses) {
  TDoc doc = NewDoc();
  CMRSCase c;
  c.entries[0].raft = 3;
  c.entries[29].raft = 3;  // beyond the count: renumbered too
  c.entries[1].raft = 4;
  doc.EarthquakeCases().Add(c);
  SetAnalysisType(doc, 1);
  doc.SetModified(false);
  EXPECT_FALSE(doc.RenumberRaftInMrsCases(3, 7));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.EarthquakeCases().Slot(0).entries[0].raft, 3);

  SetAnalysisType(doc, 2);
  doc.SetModified(false);
  EXPECT_TRUE(doc.RenumberRaftInMrsCases(3, 7));
  EXPECT_TRUE(doc.IsModified());
  const CMRSCase& r = doc.EarthquakeCases().Slot(0);
  EXPECT_EQ(r.entries[0].raft, 7);
  EXPECT_EQ(r.entries[29].raft, 7);
  EXPECT_EQ(r.entries[1].raft, 4);
  EXPECT_FALSE(doc.RenumberRaftInMrsCases(3, 8));
}

TEST(DynamicsRenumbering, SpectraInBothKindsOfCase) {
  TDoc doc = NewDoc();
  CMRSCase c;
  c.entries[0].axes[0].spectrum = 2;
  c.entries[0].axes[2].spectrum = 2;
  c.entries[5].axes[1].spectrum = 2;
  c.entries[6].axes[1].spectrum = 3;
  c.entries[7].axes[0].spectrum = 2;
  doc.EarthquakeCases().Add(c);
  TSRSCase s;
  s.spectrum = 2;
  doc.SpectrumCases().Add(s);

  SetAnalysisType(doc, 2);
  EXPECT_TRUE(doc.RenumberSpectrum(2, 6));
  const CMRSCase& r = doc.EarthquakeCases().Slot(0);
  EXPECT_EQ(r.entries[0].axes[0].spectrum, 6);
  EXPECT_EQ(r.entries[0].axes[2].spectrum, 6);
  EXPECT_EQ(r.entries[5].axes[1].spectrum, 6);
  EXPECT_EQ(r.entries[7].axes[0].spectrum, 6);
  EXPECT_EQ(r.entries[6].axes[1].spectrum, 3);
  EXPECT_EQ(doc.SpectrumCases().Slot(0).spectrum, 2);  // not a case of this analysis

  SetAnalysisType(doc, 1);
  EXPECT_TRUE(doc.RenumberSpectrum(2, 3));  // no check of the new number: references merge
  EXPECT_EQ(doc.SpectrumCases().Slot(0).spectrum, 3);
  EXPECT_FALSE(doc.RenumberSpectrum(2, 3));

  SetAnalysisType(doc, 3);
  EXPECT_FALSE(doc.RenumberSpectrum(3, 4));
  EXPECT_EQ(doc.SpectrumCases().Slot(0).spectrum, 3);
}

TEST(DynamicsRenumbering, NextFreeForcingFunctionNumber) {
  TDoc doc = NewDoc();
  EXPECT_EQ(doc.NextFreeForcingFunctionNumber(), 1);
  doc.AddForcingFunction(Function(4));
  doc.AddForcingFunction(Function(2));
  doc.AddForcingFunction(Function(1));
  doc.AddForcingFunction(Function(3, "", 1));  // deleted: does not block 3
  EXPECT_EQ(doc.NextFreeForcingFunctionNumber(), 3);
  doc.AddForcingFunction(Function(3));
  EXPECT_EQ(doc.NextFreeForcingFunctionNumber(), 5);
}

// ---- housekeeping

TEST(Housekeeping, UniqueGroupNames) {
  TDoc doc = NewDoc();
  EXPECT_EQ(doc.MakeUniqueGroupName("Rack"), "Rack 1");
  doc.AddGroup(Group("Rack 1", {}));
  doc.AddGroup(Group("Rack 2", {}));
  doc.AddGroup(Group("Rack 3", {}, 1));
  EXPECT_EQ(doc.MakeUniqueGroupName("Rack"), "Rack 3");
  EXPECT_EQ(doc.MakeUniqueGroupName("rack"), "rack 1");
}

TEST(Housekeeping, PurgeGroupMembers) {
  TDoc doc = NewDoc();
  for (int i = 0; i < 4; ++i) doc.Branches().Add(CBranch{});
  doc.Branches().Remove(1);
  doc.AddGroup(Group("A", {3, 1, 0}));
  doc.AddGroup(Group("B", {1, 7}));
  doc.AddGroup(Group("C", {0, 2}));
  doc.AddGroup(Group("D", {0}, 1));
  bool changed = true;

  doc.SetModified(false);
  EXPECT_TRUE(doc.PurgeGroupMembers(0, changed));
  EXPECT_TRUE(changed);
  EXPECT_TRUE(doc.IsModified());
  TGroup g;
  ASSERT_TRUE(doc.GetGroup(0, g));
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{3, 0}));
  EXPECT_EQ(g.name.view(), "A");

  EXPECT_FALSE(doc.PurgeGroupMembers(1, changed));  // every member gone: deleted
  EXPECT_FALSE(changed);
  EXPECT_FALSE(doc.GetGroup(1, g));

  doc.SetModified(false);
  EXPECT_TRUE(doc.PurgeGroupMembers(2, changed));
  EXPECT_FALSE(changed);
  EXPECT_FALSE(doc.IsModified());

  for (int bad : {3, -1, 4}) {
    changed = true;
    EXPECT_FALSE(doc.PurgeGroupMembers(bad, changed));
    EXPECT_FALSE(changed);
  }
}

TEST(Housekeeping, SelectionPointsAndLabelTexts) {
  TDoc doc = NewDoc();
  doc.SelectionPoints().Add(TSelectionPoint{});
  doc.SelectionPoints().Add(TSelectionPoint{});  // no label names it: stays
  TBranchEndLabel l;
  l.selection_point = 0;
  l.text_angle = 75;
  l.text_offset = 12;
  doc.Labels().Add(l);
  doc.Labels().Add(l);  // the same selection point again
  l.selection_point = -1;
  doc.Labels().Add(l);
  doc.SetModified(false);
  doc.RemoveAllSelectionPoints();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.SelectionPoints().InUse(0));
  EXPECT_TRUE(doc.SelectionPoints().InUse(1));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.Labels().Slot(i).selection_point, -1);

  doc.ResetLabelTextPositions();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.Labels().Slot(i).text_angle, 30);
    EXPECT_EQ(doc.Labels().Slot(i).text_offset, 0);
  }
}

TEST(Housekeeping, ReducerLibraryOrder) {
  libfiles::ReducerLibrary lib;
  for (auto [a, b] : {std::pair{"6IN", "4IN"}, {"4IN", "3IN"}, {"4IN", "2IN"}}) {
    libfiles::ReducerLibraryEntry e;
    e.large = a;
    e.small = b;
    lib.insert(e);
  }
  std::vector<std::string> order;
  for (const auto& e : lib) order.push_back(e.large.str() + "/" + e.small.str());
  EXPECT_EQ(order, (std::vector<std::string>{"4IN/2IN", "4IN/3IN", "6IN/4IN"}));
}

// ---- nozzle flexibility through the document

TEST(NozzleDispatchOfTheDocument, RunsTheCalculationOfMethodAndShape) {
  const TDoc doc = NewDoc();
  TVesselGeometry g;
  g.D = 2000;
  g.T = 20;
  g.E = 2e5;
  g.L1 = g.L2 = 3000;
  for (auto [method, shape] : {std::pair{2, 2}, {0, 1}, {1, 3}}) {
    g.method = method;
    g.shape = shape;
    NozzleMessages m;
    double a = -1, c = -2, l = -3;
    doc.ComputeNozzleFlexibility(g, 219.1, 8.18, m, a, c, l);
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(a, -1.0);
    EXPECT_EQ(c, -2.0);
    EXPECT_EQ(l, -3.0);
  }
  for (auto [method, shape] : {std::pair{1, 1}, {1, 2}, {2, 1}}) {
    g.method = method;
    g.shape = shape;
    NozzleMessages m1, m2;
    double a1 = -1, c1 = -1, l1 = -1, a2 = -1, c2 = -1, l2 = -1;
    doc.ComputeNozzleFlexibility(g, 219.1, 8.18, m1, a1, c1, l1);
    MakeNozzleCalculation(method, shape)->Compute(g, 219.1, 8.18, m2, a2, c2, l2);
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(l1, l2);
    EXPECT_NE(a1, -1.0);
  }
}

// ---- the substructure records

TEST(SubstructureRecords, NewRecordsAreInUseEmptyAndChooseNoItem) {
  const TSubstructure fixed;
  EXPECT_EQ(fixed.deleted, 0);
  EXPECT_TRUE(fixed.name.empty());
  EXPECT_TRUE(fixed.members.empty());
  TSubstructure named("Rack 2");
  named.members = {3, 5};
  const TSubstructure copy = named;
  EXPECT_EQ(copy.name.str(), "Rack 2");
  EXPECT_EQ(copy.members, (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(TSubstructure(std::string(50, 'n')).name.str(), std::string(39, 'n'));

  const AdaptingGroup rule("Hot lines");
  EXPECT_EQ(rule.name.str(), "Hot lines");
  EXPECT_EQ(rule.item, 26);
  EXPECT_TRUE(rule.text.empty());
  EXPECT_TRUE(rule.loadcase.empty());
  EXPECT_EQ(rule.any_pipe, 0);
  const auto bytes = EncodeRecord(rule);
  ASSERT_EQ(bytes.size(), 224u);
  EXPECT_EQ(vormtest::I4(bytes, 40), 26);
  EXPECT_EQ(bytes[44], 0);
  EXPECT_EQ(bytes[204], 0);
  EXPECT_EQ(vormtest::I4(bytes, 220), 0);
}
