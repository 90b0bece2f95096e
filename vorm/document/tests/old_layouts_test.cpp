// Conversions of single records of older job files, written byte by byte from the stored layouts.
#include <gtest/gtest.h>

#include "../src/old_layouts.hpp"
#include "doc_fixture.hpp"
#include "old_job_writer.hpp"
#include "rt/binio.hpp"
#include "vormdoc/node_tree.hpp"

using namespace vormdoc;
using oldjob::Rec;

namespace {

TEST(OldLayouts, TheRadiusOfAnOldBendFollowsTheSignOfItsValue) {
  struct Case {
    std::int32_t type;
    double value;
    int kind;
  } cases[] = {{2, -1.5, 2}, {2, 1.5, 3}, {0, 4.0, 0}, {1, 4.0, 1}, {5, -2.0, 3}};
  for (const Case& c : cases) {
    const auto b = ConvertOldestBend(Rec(29).i4(0, 0).i4(4, c.type).r8(8, c.value).text(16, "E1").b.data());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->radius_kind, c.kind) << c.type << " " << c.value;
    EXPECT_DOUBLE_EQ(c.kind == 2 ? b->radius_multiple : b->radius_length, std::fabs(c.value));
    EXPECT_EQ(b->name.str(), "E1");
  }
  // A zero-radius bend keeps neither name nor radius; a kind outside 0..7 gives no bend.
  const auto zero = ConvertOldestBend(Rec(29).i4(0, 6).i4(4, 3).r8(8, 9.0).text(16, "Z").b.data());
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->name.str(), "");
  EXPECT_EQ(zero->radius_kind, 0);
  EXPECT_DOUBLE_EQ(zero->radius_length, 0.0);
  EXPECT_FALSE(ConvertOldestBend(Rec(29).i4(0, 9).b.data()));
  // Mitre cuts and the user factor from the last four bytes.
  EXPECT_EQ(ConvertOldestBend(Rec(29).i4(0, 4).i4(25, 3).b.data())->cuts, 3);
  const auto user = ConvertOldestBend(Rec(29).i4(0, 7).r4(25, 1.25f).b.data());
  EXPECT_DOUBLE_EQ(user->factors[3], 1.25);
  EXPECT_DOUBLE_EQ(user->factors[4], UnsetValue);
}

TEST(OldLayouts, TypedBendRecordsOfBothVersions) {
  // A mitre below 6.06.0.02 is 96 bytes: no weld codes, no out-of-roundness.
  oldjob::Out o;
  o.i4(3).text("M3", 16).i4(1).i4(0).zeros(32).r8(UnsetValue).r8(1.5).i4(2).r8(1.0).i4(1).i4(4);
  o.i4(7).text("U", 16).i4(1).i4(0).zeros(32).r8(300.0).r8(UnsetValue).i4(3).r8(1.0).i4(1);
  for (int k = 0; k < 8; ++k) o.r8(k + 1.0);
  rt::ByteReader in(o.b);
  const auto list = libfiles::ReadBendObjects(in, 606001, 2);
  EXPECT_TRUE(in.at_end());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].cuts, 4);
  EXPECT_DOUBLE_EQ(list[0].out_of_roundness, 1.0);
  const CBend user = libfiles::FromOldBend(list[1]);
  EXPECT_EQ(user.type, 7);
  EXPECT_DOUBLE_EQ(user.factors[5], 6.0);
  EXPECT_DOUBLE_EQ(user.factors[6], UnsetValue);  // s6 and s7 are not carried
  EXPECT_EQ(libfiles::FromOldBend(list[0]).cuts, 4);
  // A record of 6.06.0.02 carries the weld codes; a type outside 0..7 stops the table.
  oldjob::Out w;
  w.i4(0).text("E", 16).i4(1).i4(0).zeros(32).r8(0.0).r8(UnsetValue).i4(0).r8(1.0).i4(1).text("L1", 4).text("B1", 4).r8(1.1);
  w.i4(8);
  rt::ByteReader in2(w.b);
  EXPECT_THROW(libfiles::ReadBendObjects(in2, 606002, 2), rt::FormatError);
  rt::ByteReader in3(w.b);
  const auto one = libfiles::ReadBendObjects(in3, 606002, 1);
  EXPECT_EQ(one[0].GetFirstWeldCode(), "L1");
  EXPECT_EQ(one[0].GetSecondWeldCode(), "B1");
}

TEST(OldLayouts, GroupsMrsCasesLabelsTeesSpecialsAndMarkers) {
  Rec g(8040);
  g.i4s(0, 2000, -1).i4(0, 3).i4(8, 7).text(8000, "G");
  const TGroup group = ConvertOldGroup(g.b.data(), 2000);
  EXPECT_EQ(group.members, (std::vector<std::int32_t>{3, 7}));
  EXPECT_EQ(group.name.str(), "G");
  EXPECT_EQ(ConvertOldGroup(nullptr, 2000).deleted, 1);

  for (int k = 0; k < 3; ++k) {
    const CMRSCase c = ConvertOldMRSCase(Rec(1924).i4(0, 2).b.data(), k);
    EXPECT_EQ(c.number, k + 1);
    EXPECT_EQ(c.description.str(), "Earthquake " + std::to_string(k + 1));
    EXPECT_EQ(c.count, 2);
  }

  const TBranchEndLabel l = ConvertOldLabel(Rec(41).i4(0, 4).text(4, "L1").i4s(13, 6, 2).i4(37, 1).b.data());
  EXPECT_EQ(l.point, 4);
  EXPECT_EQ(l.selection_point, 2);
  EXPECT_EQ(l.freed_anchor, 1);
  EXPECT_EQ(l.text_angle, 30);
  EXPECT_EQ(l.reserved, (std::array<std::int32_t, 3>{-1, -1, -1}));

  const CTee ut = ConvertOldestTee(Rec(43).text(0, "UT").r8(11, 2.0).r8(19, 3.0).b.data());
  EXPECT_DOUBLE_EQ(ut.user_sif1, 2.0);
  EXPECT_DOUBLE_EQ(ut.user_sif2, 2.0);
  EXPECT_DOUBLE_EQ(ut.thickening, 1.0);
  EXPECT_DOUBLE_EQ(ConvertOldestTee(Rec(43).text(0, "T2").r8(11, 2.0).b.data()).user_sif1, UnsetValue);

  EXPECT_EQ(ConvertOldSpecialData(Rec(83).text(0, "S").b.data() /* sign 0 */).built_in_point, 0);
  Rec plus(83);
  plus.b[81] = '+';
  const CSpecialData sp = ConvertOldSpecialData(plus.r8(73, 5.0).b.data());
  EXPECT_EQ(sp.built_in_point, -1);
  EXPECT_EQ(sp.user_axes, 1);
  EXPECT_DOUBLE_EQ(sp.axes[8], 5.0);

  const CSIFMarker ib = ConvertOldSIFMarker(Rec(72).text(0, "IB").r8(8, 2.0).r8(16, 3.0).b.data());
  EXPECT_DOUBLE_EQ(ib.values[2], 1.0);
  EXPECT_DOUBLE_EQ(ib.values[4], 2.0);
  EXPECT_DOUBLE_EQ(ib.values[5], 3.0);
  EXPECT_DOUBLE_EQ(ib.values[7], 1.0);
  const CSIFMarker plain = ConvertOldSIFMarker(Rec(72).text(0, "RD").r8(8, 2.0).b.data());
  EXPECT_DOUBLE_EQ(plain.values[2], 0.0);
  EXPECT_DOUBLE_EQ(plain.values[6], UnsetValue);

  const CColdPull cp = ConvertOldColdPull(Rec(2816).i4(0, 0).i4(4, 1).r8(8, 12.5).i4(16 + 4 * 3, 1).r8(416, 7.0).b.data());
  EXPECT_EQ(cp.axial, 0);
  EXPECT_EQ(cp.reversed, 0);
  EXPECT_DOUBLE_EQ(cp.magnitude, 12.5);
  EXPECT_EQ(cp.applied[3], 1);
  EXPECT_DOUBLE_EQ(cp.dx[0], 7.0);
}

TEST(OldLayouts, CodeDataBlocks) {
  // BS 806: converted up to 6.05.6.00, kept from 6.05.6.01.
  for (const std::int32_t V : {605600, 605601}) {
    CodeDataBlock block{};
    std::memcpy(block.data() + 148, "HOT", 3);
    ConvertCodeData(block, 5, 0, V);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + (V == 605600 ? 628 : 148)), "HOT") << V;
  }
  // ASME III of the oldest layout: 70 lines convert 50, load sets 8 and 9 none.
  CodeDataBlock block{};
  const std::int32_t lines = 70, second = 1;
  std::memcpy(block.data(), &lines, 4);
  std::memcpy(block.data() + 4 + 40, "LC1", 3);
  std::memcpy(block.data() + 6804, &second, 4);
  std::memcpy(block.data() + 6808, "S", 1);
  ConvertCodeData(block, 4, 0, 602114);
  std::int32_t count, index8;
  std::memcpy(&count, block.data(), 4);
  std::memcpy(&index8, block.data() + 4 + 40, 4);
  EXPECT_EQ(count, 50);
  EXPECT_EQ(index8, -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 4 + 48), "LC1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 8408), "S");

  TCurrentState s;
  s.units[kUnitSpecialFlexibility].assign("kg/m");
  InvertStiffnessUnitText(s);
  EXPECT_EQ(s.units[kUnitSpecialFlexibility].str(), "m/kg");
  s.units[kUnitSpecialFlexibility].assign("mm/N");
  InvertStiffnessUnitText(s);
  EXPECT_EQ(s.units[kUnitSpecialFlexibility].str(), "mm/N");
}

TEST(OldRepairs, TeesRatingsAndBendNames) {
  TDoc doc = vormtest::NewDoc();
  CTee t;
  t.type.assign("T2");
  t.value1 = 3.0;
  t.value2 = -2.0;
  doc.Tees().Add(t);
  t.type.assign("5");
  doc.Tees().Add(t);
  doc.RepairOlderTees();
  EXPECT_DOUBLE_EQ(doc.Tees().Slot(0).value2, 1.0);
  EXPECT_DOUBLE_EQ(doc.Tees().Slot(1).value1, UnsetValue);

  TAnalysisParams a = doc.GetAnalysisParams();
  a.design_code = 5;  // BS 806 keeps the negative value
  doc.SetAnalysisParams(a);
  CTee bs = t;
  bs.type.assign("T2");
  doc.Tees().Set(0, bs);
  doc.RepairOlderTees();
  EXPECT_DOUBLE_EQ(doc.Tees().Slot(0).value2, -2.0);

  CBend b;
  b.name.assign("B1");
  doc.AddJobBend(b);
  b.name.assign("B3");
  doc.AddJobBend(b);
  const std::string next = doc.NextUnusedBendName();
  CBend found;
  EXPECT_FALSE(doc.FindBend(next, found));
  for (int n = 1; "B" + std::to_string(n) != next; ++n) EXPECT_TRUE(doc.FindBend("B" + std::to_string(n), found));
}

TEST(OldRepairs, OlderBendsOfOneNameButDifferentRadiiAreSeparated) {
  TDoc doc = vormtest::NewDoc();
  for (int i = 0; i < 3; ++i) doc.Points().Add(TVormPoint(i, 0, 0));
  std::vector<std::optional<libfiles::COldBend>> bends(3);
  bends[0] = libfiles::COldBend::New(0);
  bends[0]->name.assign("X");
  bends[0]->SetRadius(3, 100.0);
  bends[1] = bends[0];
  bends[1]->SetRadius(3, 200.0);
  bends[2] = libfiles::COldBend::New(0);  // unnamed
  doc.ConvertOlderBends({{0, 0}, {1, 1}, {2, 2}}, bends);
  const std::string n1 = doc.Points().Slot(1).bend.str(), n2 = doc.Points().Slot(2).bend.str();
  EXPECT_EQ(doc.Points().Slot(0).bend.str(), "X");
  EXPECT_NE(n1, "X");
  EXPECT_FALSE(n2.empty());
  EXPECT_NE(n1, n2);
  ASSERT_EQ(doc.GetJobBendCount(), 3);
  EXPECT_DOUBLE_EQ(doc.GetJobBends()[1].radius_length, 200.0);
}

TEST(NodeTree, WalksLevelsAndRefusesCircles) {
  // Root -> A (payload 7) -> child B (payload 8); A's sibling C (payload 9).
  oldjob::Out o;
  o.i4(4).i4(0).i4(1).i4(2).i4(3).i4(4);
  o.i4(0).i4(-1).i4(-1).i4(1).i4(-1);
  o.i4(0).i4(0).i4(3).i4(2).i4(0);
  o.i4(0).i4(1).i4(-1).i4(0).i4(1);
  o.i4(0).i4(0).i4(-1).i4(0).i4(2);
  o.i4(1).i4(1).i4(1).i4(1);
  o.i4(3).i4(0).i4(1).i4(2).i4(3).i4(7).i4(8).i4(9).i4(1).i4(1).i4(1);
  std::vector<std::pair<int, int>> seen;
  {
    rt::ByteReader in(o.b);
    TNodeTree t;
    t.Read(in);
    EXPECT_TRUE(in.at_end());
    t.Walk({1, 1}, [&](int level, const std::vector<std::int32_t>& w) { seen.emplace_back(level, w[0]); });
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 7}, {1, 8}, {0, 9}}));
  // C's sibling link back to A.
  std::vector<char> circle = o.b;
  const std::int32_t back = 1;
  std::memcpy(circle.data() + 4 * (6 + 15 + 2), &back, 4);
  rt::ByteReader in(circle);
  TNodeTree t;
  t.Read(in);
  EXPECT_THROW(t.Walk({1, 1}, [](int, const std::vector<std::int32_t>&) {}), rt::FormatError);
  // A count the data cannot hold.
  std::vector<char> big = o.b;
  const std::int32_t huge = 1 << 28;
  std::memcpy(big.data(), &huge, 4);
  rt::ByteReader in2(big);
  EXPECT_THROW(TNodeTree().Read(in2), rt::FormatError);
}

}  // namespace
