/*
 * Tests the rules behind the dynamics dialogs directly on a document, without opening a window.
 * They cover the choice of new numbers, renumbering together with the records that refer to those
 * numbers, the check of raft axes, graph points, directions, and the removal of dynamic
 * combinations from the code data. Code data is kept as encoded byte images, so the last test
 * encodes a record, stores it, applies the rule and decodes what it reads back. Several rules
 * return whether they changed something, and a second call confirms that nothing is left to do.
 */
#include <cmath>
#include <numbers>

#include "dyn_fixture.hpp"
#include "dyndlgs/dynamics_rules.hpp"
#include "vormdoc/record_io.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;

namespace {

class Rules : public DynTest {};

}  // namespace

TEST_F(Rules, NewNumbersFillGapsOrFollowTheHighest) {
  for (int n : {1, 2, 4}) AddRaft(n, "R" + std::to_string(n));
  EXPECT_EQ(NewRaftNumber(Doc()), 3);
  for (int n : {1, 2, 4}) AddEarthquake(n, "E");
  EXPECT_EQ(NewEarthquakeNumber(Doc()), 3);
  // With the gap closed, 1 to 4 are in use and the next number is 5.
  AddEarthquake(3, "E");
  EXPECT_EQ(NewEarthquakeNumber(Doc()), 5);
  AddPointwise(2, "a");
  AddPointwise(5, "b");
  AddPointwise(9, "gone", 1);  // a deleted slot carries no number
  // Pointwise numbers follow the highest in use, 5, and ignore the gaps at 1, 3 and 4.
  EXPECT_EQ(NewPointwiseNumber(Doc()), 6);
  // The range 1 to 3 is full, so the last argument is returned.
  EXPECT_EQ(LowestFreeNumber({1, 2, 3}, 1, 3, 1000), 1000);
}

TEST_F(Rules, ANewTrigonometricFunctionNeverTakesANumberInUse) {
  CTrig t;
  t.number = 1;
  Doc().Trigs().Add(t);
  t.number = 2;
  Doc().Trigs().Add(t);
  Doc().Trigs().Add(t);
  Doc().Trigs().Remove(2);  // three slots, one deleted: the new function is 4
  EXPECT_EQ(NewTrigNumber(Doc()), 4);
  t.number = 4;
  Doc().Trigs().Set(2, t);  // 4 is taken by the slot brought back: the next free number above
  EXPECT_EQ(NewTrigNumber(Doc()), 5);
}

TEST_F(Rules, RenumberingPointwiseFunctionsCarriesTheDefinitions) {
  AddPointwise(3, "a");
  AddPointwise(7, "b", 0);
  AddPointwise(8, "gone", 1);
  AddPointwise(9, "c");
  const int seven = AddDefinition("A1", 7, 1);
  const int trig7 = AddDefinition("A2", 7, 0);  // a trigonometric function 7 stays
  // The functions 3, 7 and 9 become 1, 2 and 3; the deleted 8 uses up no number. The result is
  // true because numbers changed, and the repeat below returns false.
  EXPECT_TRUE(RenumberPointwiseFunctions(Doc()));
  EXPECT_EQ(PointwiseNumbersInUse(Doc()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Doc().TimeHistoryDefinitions().Slot(seven).function, 2);
  EXPECT_EQ(Doc().TimeHistoryDefinitions().Slot(trig7).function, 7);
  EXPECT_FALSE(RenumberPointwiseFunctions(Doc()));
}

TEST_F(Rules, RenumberingSpectraKeepsEveryCaseOnItsSpectrum) {
  SetType(1);
  AddSpectrum(1, "one");
  const int slot2 = AddSpectrum(2, "two");
  AddSpectrum(3, "three");
  // Leaves spectra 1 and 3, so 3 becomes 2 and the case that names it has to follow, while the
  // case on 1 stays.
  Doc().ResponseSpectra().Remove(slot2);
  TSRSCase c;
  c.spectrum = 3;
  Doc().SpectrumCases().Add(c);
  c.spectrum = 1;
  Doc().SpectrumCases().Add(c);
  EXPECT_TRUE(RenumberAllSpectra(Doc()));
  // The third spectrum lies in slot 3, so the three added here do not start at slot 0.
  EXPECT_EQ(Doc().ResponseSpectra().Slot(3).number, 2);
  EXPECT_EQ(Doc().SpectrumCases().Slot(0).spectrum, 2);
  EXPECT_EQ(Doc().SpectrumCases().Slot(1).spectrum, 1);
}

TEST_F(Rules, RenumberingRaftsMapsTheEarthquakesInOnePass) {
  SetType(2);
  AddRaft(2, "first");
  AddRaft(1, "second");
  // The two numbers swap. Replacing them one after the other would turn {2, 1} into {1, 1} and
  // then {2, 2}; mapping from the old numbers gives {1, 2}.
  AddEarthquake(1, "E", {2, 1});
  bool changed = false;
  RenumberAllRafts(Doc(), changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(RaftNumbersInUse(Doc()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Doc().EarthquakeCases().Slot(0).entries[0].raft, 1);  // the raft of slot 0
  EXPECT_EQ(Doc().EarthquakeCases().Slot(0).entries[1].raft, 2);
}

TEST_F(Rules, RaftAxesMustBeGivenAndAtRightAngles) {
  const double U = UnsetValue;
  struct Case {
    std::array<double, 6> axes;
    int code;
  };
  // (1,1,0).(1,0,0) / (|a||b|) = 1/sqrt(2) = 0.7071 > 0.001.
  for (const Case& c : {Case{{1, 0, 0, 0, 1, 0}, 0}, Case{{1, 1, 0, 1, 0, 0}, 102}, Case{{U, U, U, 0, 1, 0}, 101},
                        Case{{1, 0, 0, U, U, U}, 101}, Case{{0, 0, 0, 1, 1, 1}, 0}, Case{{1, U, U, U, 1, U}, 0}}) {
    // A copy is needed because the check writes zeros into the empty components.
    std::array<double, 6> axes = c.axes;
    EXPECT_EQ(CheckRaftAxes(axes), c.code);
  }
  std::array<double, 6> axes{2, U, U, U, 3, U};
  EXPECT_EQ(CheckRaftAxes(axes), 0);
  EXPECT_EQ(axes, (std::array<double, 6>{2, 0, 0, 0, 3, 0}));  // as entered, 0 where empty
}

TEST_F(Rules, TrigonometricGraphSamplesFourPeriodsOfTheLowerFrequency) {
  CTrig t;
  t.amplitude1 = 10.0;
  t.frequency1 = 2.0;
  // Four periods at 2 Hz make 2 s, and 120 samples make 30 for each period.
  std::vector<uilib::GraphPoint> p = TrigGraphPoints(t);
  ASSERT_EQ(p.size(), 120u);
  EXPECT_DOUBLE_EQ(p[0].x, 0.0);
  EXPECT_DOUBLE_EQ(p[0].y, 0.0);
  EXPECT_NEAR(p[1].x, 1.0 / 60.0, 1e-12);
  EXPECT_NEAR(p[119].x, 119.0 / 60.0, 1e-12);  // 2 s span, the last point one step before
  EXPECT_NEAR(p[5].x, 1.0 / 12.0, 1e-12);
  EXPECT_NEAR(p[5].y, 8.660254, 1e-6);  // 10 sin(2 pi 2 / 12) = 10 sin(pi / 3)
  // Turns the second term into a cosine, so at 0.1 s it adds 4 cos(pi) = -4.
  t.sine2 = 0;
  t.amplitude2 = 4.0;
  t.frequency2 = 5.0;
  p = TrigGraphPoints(t);
  ASSERT_EQ(p.size(), 120u);
  EXPECT_NEAR(p[119].x, 119.0 / 60.0, 1e-12);  // still four periods of 2 Hz
  // t = 0.1: 10 sin(0.4 pi) + 4 cos(pi) = 9.510565 - 4.
  EXPECT_NEAR(p[6].y, 5.510565, 1e-6);
  t.frequency1 = 0.0;
  // Without a second term the zero frequency is all there is, so no time span can be derived and
  // no points come back.
  t.amplitude2 = t.frequency2 = UnsetValue;
  EXPECT_TRUE(TrigGraphPoints(t).empty());
}

TEST_F(Rules, DirectionsAndCosines) {
  EXPECT_EQ(CosinesOfDirection("-Y"), (std::array<double, 3>{0, -1, 0}));
  EXPECT_EQ(CosinesOfDirection("+Z"), (std::array<double, 3>{0, 0, 1}));
  // An unknown letter gives the zero vector instead of an error.
  EXPECT_EQ(CosinesOfDirection("Q"), (std::array<double, 3>{0, 0, 0}));
  // The length does not matter, just the axis and the sign; a positive direction comes back
  // without a plus. Skew and zero vectors give an empty text.
  EXPECT_EQ(DirectionOfCosines(0, 0, 2), "Z");
  EXPECT_EQ(DirectionOfCosines(-3, 0, 0), "-X");
  EXPECT_EQ(DirectionOfCosines(1, 1, 0), "");
  EXPECT_EQ(DirectionOfCosines(0, 0, 0), "");
}

namespace {

// A B31.3 job whose combinations 3 and 4 of five name dynamic cases.
void FiveCombinations(TDoc& doc, int code, int edition) {
  TLoadcaseCombinations r;
  r.count = 5;
  for (int i = 0; i < 5; ++i) {
    r.entries[static_cast<std::size_t>(i)].sustained = "C" + std::to_string(i + 1);
    // Indexes 2 and 3 are the combinations named C3 and C4.
    r.entries[static_cast<std::size_t>(i)].dynamic_occasional = (i == 2 || i == 3) ? i : 0;
  }
  const std::vector<char> image = EncodeRecord(r);
  doc.SetCodeData(code, edition, image.data(), image.size(), true);
}

}  // namespace

TEST_F(Rules, DynamicCombinationsLeaveEveryLayout) {
  const int b313 = FindEditionSlot(2, 2004);
  FiveCombinations(Doc(), 2, b313);
  ASSERT_TRUE(RemoveDynamicCombinations(Doc()));
  // Encoded from an empty record to get a buffer of the right size for reading back.
  std::vector<char> image = EncodeRecord(TLoadcaseCombinations{});
  Doc().GetCodeData(2, b313, image.data(), image.size());
  const auto r = DecodeRecord<TLoadcaseCombinations>(image);
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(r.entries[0].sustained.str(), "C1");
  // C3 and C4 are gone and C5 has moved up to index 2, so the remaining entries have no gap.
  EXPECT_EQ(r.entries[2].sustained.str(), "C5");
  EXPECT_FALSE(RemoveDynamicCombinations(Doc()));  // nothing left to remove

  TBS806Table t;
  t.occasional_count = 2;
  t.occasional[0].sustained = "S1";
  t.occasional[1].sustained = "S2";
  // In this layout a dynamic case is named by text among the loads, which marks the second
  // combination for removal.
  t.occasional[1].loads[4] = "Dyn 2";
  image = EncodeRecord(t);
  Doc().SetCodeData(5, FindEditionSlot(5, 1993), image.data(), image.size(), true);
  ASSERT_TRUE(RemoveDynamicCombinations(Doc()));
  Doc().GetCodeData(5, FindEditionSlot(5, 1993), image.data(), image.size());
  const auto b = DecodeRecord<TBS806Table>(image);
  EXPECT_EQ(b.occasional_count, 1);
  EXPECT_EQ(b.occasional[0].sustained.str(), "S1");

  auto a = std::make_unique<TAsme3Data>();
  // This record holds two separate lists, and both must be filtered: class1 loses its second
  // entry, class23 its first.
  a->class1_count = 2;
  a->class1[0].conditions[0] = 0;
  a->class1[1].conditions[9] = 3;  // a non-reversing dynamic loadset
  a->class23_count = 2;
  a->class23[0].dynamic_occasional = 1;
  a->class23[1].sustained = "KEEP";
  image = EncodeRecord(*a);
  Doc().SetCodeData(4, FindEditionSlot(4, 2013), image.data(), image.size(), true);
  ASSERT_TRUE(RemoveDynamicCombinations(Doc()));
  Doc().GetCodeData(4, FindEditionSlot(4, 2013), image.data(), image.size());
  const auto a2 = DecodeRecord<TAsme3Data>(image);
  EXPECT_EQ(a2.class1_count, 1);
  EXPECT_EQ(a2.class23_count, 1);
  // The kept entry moves from index 1 to the front of its list.
  EXPECT_EQ(a2.class23[0].sustained.str(), "KEEP");

  Doc().SetCodeData(6, FindEditionSlot(6, 1989), image.data(), 0, true);  // BS 7159: nothing to do
  EXPECT_FALSE(RemoveDynamicCombinations(Doc()));
}
