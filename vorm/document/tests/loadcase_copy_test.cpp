/*
 * Tests what copying a loadcase does to the rest of a document. A small job is built, CopyLoadcase
 * gets a source position and a new name, and the copy is looked up at the end of the list; with
 * three loadcases its data then sits at position 3 of the per-loadcase tables. Definable supports
 * refer to loadcases by name instead of position, so two helpers build such a support and read its
 * line names back. The last test leaves copying aside and checks which loadcase types count as
 * force loadcases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "doc_fixture.hpp"

using namespace vormdoc;

namespace {

// Loadcases SUS1 (sustained), OPE1 (operational), OCC1 (occasional) and two branches' loadcase
// data: item k of loadcase j holds 100 * (record + 1) + 10 * j + k.
TDoc Job() {
  TDoc doc = vormtest::NewDoc();
  doc.AddLoadcase(CLoadcase("SUS1", 1, 0, 0));
  doc.AddLoadcase(CLoadcase("OPE1", 6, 0, 1));
  doc.AddLoadcase(CLoadcase("OCC1", 3, 0, 0));
  for (int r = 0; r < 2; ++r) {
    CLoadcaseData d;
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < CLoadcaseData::kItems; ++k) d.items[k][j] = 100.0f * (r + 1) + 10.0f * j + k;
    doc.LoadcaseDataRecords().Add(d);
  }
  // Clears the flag after the job is built, so that a later IsModified tells of the tested call
  // alone.
  doc.SetModified(false);
  return doc;
}

// A label with a definable support whose lines name the given loadcases; the item index.
int DefinableSupport(TDoc& doc, const std::vector<std::string>& loadcases) {
  auto s = std::make_unique<TUserSupport>();
  s->count = static_cast<int>(loadcases.size());
  for (std::size_t j = 0; j < loadcases.size(); ++j) {
    s->lines[j].loadcase = loadcases[j];
    // The source position doubles as the flexibility, so a copied line can be traced to the line
    // it came from.
    s->lines[j].flexibility = static_cast<double>(j);
  }
  const int item = doc.AddUserSupport(*s);
  CSupport sup;
  sup.type = 8;
  // i1 of this type 8 support holds the index AddUserSupport returned. The label in turn holds the
  // support, which gives a chain from label to support to definition.
  sup.i1 = item;
  TBranchEndLabel l;
  l.support = doc.AddSupport(sup);
  doc.Labels().Add(l);
  return item;
}

// Reads the definition back and lists the names of its used lines. An empty name below count stays
// in the result as an empty string.
std::vector<std::string> LineLoadcases(const TDoc& doc, int item) {
  auto s = std::make_unique<TUserSupport>();
  EXPECT_TRUE(doc.GetUserSupport(item, *s));
  std::vector<std::string> v;
  for (int j = 0; j < s->count; ++j) v.push_back(s->lines[static_cast<std::size_t>(j)].loadcase.str());
  return v;
}

}  // namespace

TEST(LoadcaseCopy, TheCopyTakesTheSourcesLoadcaseData) {
  TDoc doc = Job();
  ASSERT_TRUE(doc.CopyLoadcase(1, "OPE2"));
  EXPECT_TRUE(doc.IsModified());
  std::vector<std::string> names;
  EXPECT_EQ(doc.GetLoadcaseNames(names), 4);
  EXPECT_EQ(names, (std::vector<std::string>{"SUS1", "OPE1", "OCC1", "OPE2"}));
  std::vector<CLoadcase> list;
  doc.GetLoadcases(list);
  EXPECT_EQ(list[3].type, 6);
  EXPECT_EQ(list[3].modulus_mode, 1);
  for (int r = 0; r < 2; ++r) {
    // For the first record, item 6 of the copy is 100 + 10 + 6 = 116, while item 1 is 110 and not
    // the 111 stored in the source.
    const CLoadcaseData& d = doc.LoadcaseDataRecords().Slot(r);
    // Item 1 (modulus temperature) follows item 0 for a loadcase of modulus mode 1.
    for (int k = 0; k <= 8; ++k)
      EXPECT_EQ(d.items[k][3], 100.0f * (r + 1) + 10.0f + (k == 1 ? 0 : k)) << "item " << k;
    // The source has numbers in these items too, so the copy is not a plain copy of the whole
    // column.
    for (int k = 9; k < CLoadcaseData::kItems; ++k) EXPECT_EQ(d.items[k][3], UnsetFloat) << "item " << k;
    EXPECT_EQ(d.items[6][3], d.items[6][1]);
    EXPECT_EQ(d.items[0][2], 100.0f * (r + 1) + 20.0f);  // the others stay
  }
}

TEST(LoadcaseCopy, DefinableSupportLinesFollowTheirSource) {
  TDoc doc = Job();
  const int item = DefinableSupport(doc, {"SUS1", "OPE1", "SUS1", ""});
  ASSERT_TRUE(doc.CopyLoadcase(0, "SUS2"));
  // Both SUS1 lines get their copy right behind them, which shifts what follows: the second SUS1
  // moves from 2 to 3 and its copy lands at 4. The empty name matches no source and stays single.
  EXPECT_EQ(LineLoadcases(doc, item), (std::vector<std::string>{"SUS1", "SUS2", "OPE1", "SUS1", "SUS2", ""}));
  auto s = std::make_unique<TUserSupport>();
  ASSERT_TRUE(doc.GetUserSupport(item, *s));
  EXPECT_EQ(s->lines[1].flexibility, 0.0);  // a copy of the line before it
  EXPECT_EQ(s->lines[4].flexibility, 2.0);
}

TEST(LoadcaseCopy, LinesBeyondFiveHundredAreReported) {
  TDoc doc = Job();
  std::vector<std::string> lines(300, "OPE1");
  lines.resize(400, "OCC1");
  const int item = DefinableSupport(doc, lines);
  const int small = DefinableSupport(doc, {"OPE1"});
  // Unlimited, the 400 lines would grow to 300 pairs and 100 single lines, 700 in all, against
  // room for 500.
  LoadcaseCopyReport report;
  ASSERT_TRUE(doc.CopyLoadcase(1, "OPE2", &report));
  const std::vector<std::string> got = LineLoadcases(doc, item);
  ASSERT_EQ(got.size(), 500u);
  EXPECT_EQ(got[0], "OPE1");
  EXPECT_EQ(got[1], "OPE2");
  EXPECT_EQ(got[499], "OPE2");  // 250 source lines with their copies fill the definition
  EXPECT_EQ(report.dropped_lines, 200);  // 50 more pairs and the 100 OCC1 lines
  EXPECT_EQ(report.cut_supports, std::vector<int>{item});
  // The overflow of one support does not stop the work on the next, which gets its pair and is not
  // listed as cut.
  EXPECT_EQ(LineLoadcases(doc, small), (std::vector<std::string>{"OPE1", "OPE2"}));
}

TEST(LoadcaseCopy, PointForcesAnchorsAndColdPulls) {
  TDoc doc = Job();
  TLoadcaseVectors v;
  for (int j = 0; j < 3; ++j) v.values[static_cast<std::size_t>(j)] = {1.0 + j, 2, 3, 4, 5, 6.0 * j};
  TBranchEndLabel l;
  l.point_force = doc.PointForces().Add(v);
  l.anchor_disp = doc.AnchorDisps().Add(v);
  doc.Labels().Add(l);
  CColdPull axial, general;
  axial.axial = 1;
  axial.applied = {1, 0, 1};
  general.axial = 0;
  general.dx[2] = 7.0;
  general.dy[2] = 8.0;
  general.dz[2] = 9.0;
  doc.ColdPulls().Add(axial);
  doc.ColdPulls().Add(general);
  ASSERT_TRUE(doc.CopyLoadcase(2, "OCC2"));
  // Position 2 holds 3, 2, 3, 4, 5 and 12, and the copy at 3 must match in all six components.
  EXPECT_EQ(doc.PointForces().Slot(0).values[3], doc.PointForces().Slot(0).values[2]);
  EXPECT_EQ(doc.PointForces().Slot(0).values[3][5], 12.0);
  EXPECT_EQ(doc.AnchorDisps().Slot(0).values[3], doc.AnchorDisps().Slot(0).values[2]);
  // The axial pull hands on its applied flag, the general one its dx, dy and dz.
  EXPECT_EQ(doc.ColdPulls().Slot(0).applied[3], 1);
  EXPECT_EQ(doc.ColdPulls().Slot(1).dx[3], 7.0);
  EXPECT_EQ(doc.ColdPulls().Slot(1).dy[3], 8.0);
  EXPECT_EQ(doc.ColdPulls().Slot(1).dz[3], 9.0);
}

TEST(LoadcaseCopy, HangerRolesExceptWeight) {
  TDoc doc = vormtest::NewDoc();
  doc.AddLoadcase(CLoadcase("W", 4, 0, 0));  // thermal, yet in the role "Weight"
  doc.AddLoadcase(CLoadcase("T", 1, 0, 0));  // sustained, in the role "Thermal"
  THangerDesign h;
  h.roles[0] = 1;
  h.roles[1] = 2;
  doc.SetHangerLoadcaseRoles(h);
  // The copies land at positions 2 and 3. T2 inherits role 2 against its own type, whereas W2 gets
  // the role that type 4 calls for, so position 0 stays the one loadcase in role 1.
  ASSERT_TRUE(doc.CopyLoadcase(1, "T2"));
  ASSERT_TRUE(doc.CopyLoadcase(0, "W2"));
  THangerDesign out;
  ASSERT_EQ(doc.GetHangerLoadcases(out), 1);
  EXPECT_EQ(out.roles[2], 2);  // "Thermal" like its source
  EXPECT_EQ(out.roles[3], 2);  // the replacement's role for a new thermal loadcase, not "Weight"
  EXPECT_EQ(out.roles[0], 1);
}

TEST(LoadcaseCopy, PositionsOutsideTheListChangeNothing) {
  TDoc doc = Job();
  // With three loadcases, 3 is the first position past the end. The throw has to come before any
  // change, which the flag and the count below confirm.
  EXPECT_THROW(doc.CopyLoadcase(3, "X"), std::out_of_range);
  EXPECT_THROW(doc.IsForceLoadcase(3), std::out_of_range);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetLoadcaseCount(), 3);
  try {
    doc.CopyLoadcase(7, "X");
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid vector subscript");
  }
}

TEST(LoadcaseCopy, ANameTooLongIsCutAndAFullListRefuses) {
  TDoc doc = Job();
  ASSERT_TRUE(doc.CopyLoadcase(0, "ABCDEFGHIJKLMN"));
  std::vector<std::string> names;
  doc.GetLoadcaseNames(names);
  // Fourteen characters are cut to eleven, which is more than the eight the CLoadcase constructor
  // keeps of a name.
  EXPECT_EQ(names.back(), "ABCDEFGHIJK");

  TDoc full = vormtest::NewDoc();
  for (int i = 0; i < kMaxLoadcases; ++i) full.AddLoadcase(CLoadcase("L" + std::to_string(i), 1, 0, 0));
  EXPECT_FALSE(full.CopyLoadcase(0, "NEW"));  // the replacement keeps 100: the copy is not there
}

TEST(LoadcaseCopy, ForceLoadcases) {
  TDoc doc = vormtest::NewDoc();
  const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  for (int k : kinds) doc.AddLoadcase(CLoadcase("K" + std::to_string(k), k, 0, 0));
  for (unsigned i = 0; i < std::size(kinds); ++i) {
    const int k = kinds[i];
    // The argument is a position and not a type: position 3 holds type 4 and gives false, position
    // 4 holds type 5 and gives true.
    EXPECT_EQ(doc.IsForceLoadcase(i), k == 1 || k == 2 || k == 5 || k == 6) << "kind " << k;
  }
}
