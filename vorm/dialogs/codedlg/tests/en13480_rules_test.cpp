/*
 * Runs the EN 13480 combination rules on plain data, with no dialog and no fixture. Combination
 * turns short load tuples into a TEN13480Data, which goes to a rule directly or inside a
 * TEN13480Block. ValidateCombination and CheckEN13480Block return a message number and set a
 * separate ok flag, so a non-zero number with ok true is a warning that still passes. The other
 * rules return finished texts or a plain yes or no. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "codedlg/en13480_rules.hpp"

using namespace codedlg;
using vormdoc::TEN13480Block;
using vormdoc::TEN13480Data;
using vormdoc::UnsetValue;

namespace {

// Loads as (kind, name or case, factor).
TEN13480Data Combination(std::initializer_list<std::tuple<int, const char*, double>> loads, double u = 0.0) {
  // Loads fill the array from the front. The index is not checked here, so keep the list within
  // what c.loads holds.
  TEN13480Data c;
  c.reduction = u;
  std::size_t i = 0;
  for (const auto& [kind, what, factor] : loads) {
    auto& l = c.loads[i++];
    l.kind = kind;
    // Kinds 3 and 4 are identified by number: the text "2" becomes dynamic_case 2, and atoi gives
    // 0 for text without digits. The other kinds keep the name itself.
    if (kind == 3 || kind == 4) l.dynamic_case = std::atoi(what);
    else l.loadcase = what;
    l.stress_scale = factor;
  }
  // Only the first count entries are in use; an empty list leaves it at 0.
  c.count = static_cast<int>(i);
  return c;
}

}  // namespace

TEST(EN13480Rules, StressScaleFactorTexts) {
  // Factors match within a tolerance: 1.15004 still reads as 1.15, while 1.16 below is an error,
  // so the tolerance is under 0.01.
  EXPECT_EQ(StressScaleFactorText(1.15004), "1.15 (<10% /24h)");
  EXPECT_EQ(StressScaleFactorText(1.0), "1.00 (>10% /24h)");
  EXPECT_EQ(StressScaleFactorText(1.2), "1.20 (<1%  /24h)");
  EXPECT_EQ(StressScaleFactorText(1.3), "1.30 (exceptional)");
  EXPECT_EQ(StressScaleFactorText(1.8), "1.80 (SSE)");
  EXPECT_EQ(StressScaleFactorText(1.16), "Error");
  EXPECT_EQ(StressScaleFactorText(UnsetValue), "Error");
}

TEST(EN13480Rules, Validation) {
  struct Case { TEN13480Data c; int message; bool ok; };
  // U is 0.0 where a case leaves it out. Neighbouring cases change one thing: a kind 3 load gives
  // 139 without U and 140 with U at 1.0, so supplying U there replaces the message instead of
  // clearing it.
  const Case cases[] = {
      {TEN13480Data(), 0, true},
      {Combination({{1, "SUS", UnsetValue}}), 0, true},
      {Combination({{2, "TH", UnsetValue}}), 138, false},  // thermal without U
      {Combination({{2, "TH", UnsetValue}}, 1.0), 0, true},
      {Combination({{5, "OCC", 1.15}}), 249, false},
      {Combination({{1, "SUS", UnsetValue}, {5, "OCC", 1.15}}), 0, true},
      {Combination({{3, "1", UnsetValue}}), 139, false},
      {Combination({{3, "1", UnsetValue}}, 1.0), 140, false},
      {Combination({{6, "SM", UnsetValue}}, -1.0), 0, true},
      {Combination({{6, "SM", UnsetValue}}), 251, true},  // U of 0 counts: a warning only
      {Combination({{6, "SM", UnsetValue}, {1, "SUS", UnsetValue}}, -1.0), 251, true},
  };
  for (const Case& c : cases) {
    // Starts false, so an accepted case proves that the call sets it.
    bool ok = false;
    EXPECT_EQ(ValidateCombination(c.c, ok), c.message) << c.c.count;
    EXPECT_EQ(ok, c.ok) << c.message;
  }
}

TEST(EN13480Rules, ReductionFactorOutsideItsBounds) {
  struct Case { double u; const char* given; };  // given: the value named, empty when U passes
  // The range is open at 0 and closed at 1: 1.0 passes, 0.0 is refused. UnsetValue passes because
  // no factor was given.
  const Case cases[] = {{1.0, ""}, {0.3, ""}, {UnsetValue, ""}, {2.0, "2"}, {0.0, "0"}, {-1.0, "-1"}};
  for (const Case& c : cases) {
    const std::string fault = ReductionFactorFault(Combination({{3, "1", UnsetValue}, {2, "TH", UnsetValue}}, c.u));
    EXPECT_EQ(fault, *c.given ? "The stress range reduction factor U is above 0 and at most 1 (1 up to 7,000 "
                                "equivalent full cycles, less beyond): " + std::string(c.given) + " was given."
                              : std::string())
        << c.u;
  }
}

TEST(EN13480Rules, SameAndEmpty) {
  EXPECT_TRUE(IsEmptyCombination(TEN13480Data()));
  // A U of 0.5 alone, without a single load, already makes the combination non-empty.
  EXPECT_FALSE(IsEmptyCombination(Combination({}, 0.5)));
  const TEN13480Data a = Combination({{1, "SUS", UnsetValue}, {5, "OCC", 1.15}, {6, "SM", UnsetValue}});
  TEN13480Data b = a;
  EXPECT_TRUE(IsSameCombination(a, b));
  // 0.0005 away from 1.15 still counts as the same factor; the step to 1.2 does not.
  b.loads[1].stress_scale = 1.1505;
  EXPECT_TRUE(IsSameCombination(a, b));
  b.loads[1].stress_scale = 1.2;
  EXPECT_FALSE(IsSameCombination(a, b));
  // Starting again from a keeps each difference on its own; otherwise the earlier factor would
  // already make the two differ.
  b = a;
  b.loads[2].loadcase = "SM2";  // support movement names take part
  EXPECT_FALSE(IsSameCombination(a, b));
  b = a;
  b.reduction = 0.002;
  EXPECT_FALSE(IsSameCombination(a, b));
}

TEST(EN13480Rules, TextLines) {
  // A line closes after the load that takes it past 20 characters, so a load is never split. A
  // factor is printed only where one is set: the last load shows plain "OCC:OCC".
  const TEN13480Data c = Combination({{1, "SUS", UnsetValue}, {2, "TH", UnsetValue}, {4, "2", 1.2}, {5, "OCC", UnsetValue}}, 0.8);
  // "SUS:SUS  " (9), + "TH:TH  " (16), + "OCC:Dyn2 (1.2)  " (32 > 20: closed), "OCC:OCC  " then U.
  EXPECT_EQ(CombinationTextLines(c),
            (std::vector<std::string>{"SUS:SUS  TH:TH  OCC:Dyn2 (1.2)  ", "OCC:OCC  U:0.8"}));
  EXPECT_TRUE(CombinationTextLines(TEN13480Data()).empty());
}

TEST(EN13480Rules, BlockChecksOfOk) {
  TEN13480Block b;
  // Starts true, so the refusal of the empty block has to clear it.
  bool ok = true;
  EXPECT_EQ(CheckEN13480Block(b, ok), 204);
  EXPECT_FALSE(ok);
  b.count = 1;
  b.combinations[0] = Combination({{1, "SUS", UnsetValue}, {2, "TH", UnsetValue}}, 1.0);
  EXPECT_EQ(CheckEN13480Block(b, ok), 204);  // no sustained-only combination
  b.count = 3;
  b.combinations[1] = Combination({{1, "SUS", UnsetValue}});
  b.combinations[2] = Combination({{2, "TH", UnsetValue}}, 1.0);
  EXPECT_EQ(CheckEN13480Block(b, ok), 203);
  EXPECT_TRUE(ok);
  // Dropping the third, thermal-only combination removes the 203 warning, so the first two
  // together are accepted without a message.
  b.count = 2;
  EXPECT_EQ(CheckEN13480Block(b, ok), 0);
  b.count = 1000;  // bounded by the 50 entries
  EXPECT_EQ(CheckEN13480Block(b, ok), 203);
}

// The refusal of a list without a sustained-only combination names the one to add: the sustained
// loadcase the combinations use, else the job's first sustained (or hydro-test) loadcase.
TEST(EN13480Rules, TheRefusalNamesTheSustainedOnlyCombinationToAdd) {
  // TH stands first and HYD before SUS, so the expected HYD shows that thermal is skipped and that
  // list order decides between hydro-test and sustained.
  const std::vector<vormdoc::CLoadcase> job{{"TH", 4, 1, 0}, {"HYD", 7, 2, 0}, {"SUS", 1, 3, 0}};
  const auto add = [](const std::string& name) {
    return "Add a combination of " + name + " alone beside the others: press Add, choose " + name +
           " under Sustained:, leave every other cell empty and press Apply.";
  };
  TEN13480Block b;
  EXPECT_EQ(SustainedOnlyInstruction(b, job), add("HYD"));
  EXPECT_EQ(SustainedOnlyInstruction(b, {{"TH", 4, 1, 0}}), add("a sustained loadcase"));
  b.count = 2;
  b.combinations[0] = Combination({{2, "TH", UnsetValue}}, 1.0);
  // SUS2 is absent from the job list and stands in the second combination, so the name can only
  // come from searching the combinations.
  b.combinations[1] = Combination({{1, "SUS2", UnsetValue}, {5, "SEIS", 1.2}});
  EXPECT_EQ(SustainedOnlyInstruction(b, job), add("SUS2"));
  b.count = 1;  // combinations past the count are not in use
  EXPECT_EQ(SustainedOnlyInstruction(b, job), add("HYD"));
}
