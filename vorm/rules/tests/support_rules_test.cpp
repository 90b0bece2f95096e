#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "fitting_jobs.hpp"
#include "vormrules/hanger_rules.hpp"
#include "vormrules/support_rules.hpp"

using namespace fittingdlgs;
using namespace fittingtest;

namespace {

// A straight pipe along x through the point p (and, with `bend`, a pipe along y instead of the
// second, making a direction change).
struct Straight {
  TDoc doc = vormtest::NewDoc();
  int p = -1, first = -1;
  Straight(double dx, double dy, double dz, bool bend = false) {
    p = doc.AddPoint(TVormPoint(0, 0, 0));
    const int a = doc.AddPoint(TVormPoint(-dx, -dy, -dz));
    const int b = bend ? doc.AddPoint(TVormPoint(0, 0, 1000)) : doc.AddPoint(TVormPoint(dx, dy, dz));
    TPipe p1(a, p), p2(p, b);
    first = doc.AddPipe(p1);
    doc.AddPipe(p2);
  }
};

std::vector<std::string> Kinds(const TUserSupport& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.count; ++i) {
    const auto& l = s.lines[static_cast<std::size_t>(i)];
    out.push_back(l.type.str() + ":" + l.direction.str());
  }
  return out;
}

}  // namespace

TEST(OfferedKinds, BendsAndVerticalPipesDecide) {
  const auto kinds = [](std::initializer_list<int> words) {
    std::vector<SupportKind> v;
    for (int w : words) v.push_back(talv::support_kind(w));
    return v;
  };
  const std::vector<SupportKind> all = kinds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  EXPECT_EQ(OfferedSupportKinds({false, true, true}), all);
  // At a bend: no Line Stop, Guide, Guided or Stopped Support; no vertical pipe: no double guides.
  EXPECT_EQ(OfferedSupportKinds({true, false, true}), kinds({1, 2, 3, 5, 7, 8, 12, 13, 15}));
  // Only vertical pipes: no guides, but the double guides.
  EXPECT_EQ(OfferedSupportKinds({false, true, false}), kinds({1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14, 15}));
}

TEST(OfferedKinds, LabelPrefixes) {
  EXPECT_EQ(SupportLabelPrefix(SupportKind::Anchor), "ANC");
  EXPECT_EQ(SupportLabelPrefix(SupportKind::Spring), "S");
  EXPECT_EQ(SupportLabelPrefix(SupportKind::DoubleGuidedSupport), "DGS");
  EXPECT_EQ(SupportLabelPrefix(SupportKind::NoSupport), "ERROR");
  EXPECT_EQ(SupportLabelPrefix(SupportKind::None), "ERROR");
  EXPECT_EQ(SupportLabelPrefix(talv::support_kind(16)), "ERROR");
}

TEST(OfferedKinds, FactsOfThePoint) {
  Straight x(1000, 0, 0);
  PointFacts f = FactsAtPoint(x.doc, x.p, "Y");
  EXPECT_FALSE(f.direction_change);
  EXPECT_FALSE(f.some_vertical);
  EXPECT_TRUE(f.some_not_vertical);
  Straight up(0, 1000, 0);
  f = FactsAtPoint(up.doc, up.p, "Y");
  EXPECT_TRUE(f.some_vertical);
  EXPECT_FALSE(f.some_not_vertical);
  // |cos| must exceed 0.99: a pipe 8 degrees off the vertical still counts, 9 degrees does not.
  Straight near(std::sin(0.139), std::cos(0.139), 0);
  EXPECT_TRUE(HasVerticalPipeAt(near.doc, near.p, "Y"));
  Straight off(std::sin(0.16), std::cos(0.16), 0);
  EXPECT_FALSE(HasVerticalPipeAt(off.doc, off.p, "Y"));
  Straight bend(1000, 0, 0, true);
  EXPECT_TRUE(FactsAtPoint(bend.doc, bend.p, "Y").direction_change);
}

TEST(ConvertSupport, EachKindGivesItsLines) {
  struct Case {
    SupportKind kind;
    std::string vertical;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {SupportKind::Hanger, "Y", {"T:Y"}},
      {SupportKind::Support, "Z", {"T:Z"}},
      {SupportKind::Anchor, "Y", {"T:X", "T:Y", "T:Z", "R:X", "R:Y", "R:Z"}},
      {SupportKind::LineStop, "Y", {"T:X"}},
      {SupportKind::Guide, "Y", {"T:Z"}},  // (z, 0, -x) of (1, 0, 0) is (0, 0, -1): stored "Z"
      {SupportKind::GuidedSupport, "Y", {"T:Z", "T:Y"}},
      {SupportKind::StoppedSupport, "Y", {"T:X", "T:Y"}},
      {SupportKind::DoubleGuide, "Y", {"T:X", "T:Z"}},
      {SupportKind::DoubleGuide, "X", {"T:Y", "T:Z"}},
      {SupportKind::DoubleGuidedSupport, "Y", {"T:X", "T:Y", "T:Z"}},
      {SupportKind::TranslationalAnchor, "Y", {"T:X", "T:Y", "T:Z"}},
  };
  Straight x(1000, 0, 0);
  for (const Case& c : cases) {
    CSupport s = ResetSupport();
    s.set_kind(c.kind);
    s.d1 = 5;
    TUserSupport lines;
    EXPECT_EQ(ConvertSupport(x.doc, x.p, c.vertical, s, lines), 0) << talv::word(c.kind);
    EXPECT_EQ(Kinds(lines), c.lines) << talv::word(c.kind);
    EXPECT_EQ(s.kind(), SupportKind::Definable);
    EXPECT_TRUE(libfiles::IsUnset(s.d1));  // the record was reset
  }
}

TEST(ConvertSupport, BendsConstantEffortAndNegativeAxes) {
  Straight bend(1000, 0, 0, true);
  CSupport s = ResetSupport();
  s.set_kind(SupportKind::Guide);
  TUserSupport lines;
  lines.count = 3;
  EXPECT_EQ(ConvertSupport(bend.doc, bend.p, "Y", s, lines), 45);
  EXPECT_EQ(lines.count, 1);
  EXPECT_EQ(Kinds(lines), (std::vector<std::string>{":"}));
  // Constant effort: the lines stay, the kind becomes 0.
  s.set_kind(SupportKind::ConstantEffort);
  lines.count = 2;
  lines.lines[0].type = "T";
  EXPECT_EQ(ConvertSupport(bend.doc, bend.p, "Y", s, lines), 46);
  EXPECT_EQ(lines.count, 2);
  EXPECT_EQ(s.type, 0);
  // A line stop on a pipe along -X: the sign is cut away. (The first pipe runs towards the point.)
  Straight neg(-1000, 0, 0);
  s = ResetSupport();
  s.set_kind(SupportKind::LineStop);
  EXPECT_EQ(ConvertSupport(neg.doc, neg.p, "Y", s, lines), 0);
  EXPECT_EQ(Kinds(lines), (std::vector<std::string>{"T:X"}));
  // A guide on a skew pipe: ratios, listed as "skew".
  Straight skew(1000, 0, 1000);
  s = ResetSupport();
  s.set_kind(SupportKind::Guide);
  EXPECT_EQ(ConvertSupport(skew.doc, skew.p, "Y", s, lines), 0);
  EXPECT_EQ(lines.lines[0].direction.str(), "");
  // (z, 0, -x) of the direction away from the point, (-1, 0, -1) / sqrt 2, is (-1, 0, 1) / sqrt 2.
  EXPECT_NEAR(lines.lines[0].ratios[0], -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(lines.lines[0].ratios[1], 0.0, 1e-12);
  EXPECT_NEAR(lines.lines[0].ratios[2], std::sqrt(0.5), 1e-12);
  EXPECT_EQ(DefinableListItems(lines)[0], "T\tskew\t\t\t\t");
}

TEST(ConvertSupport, SpringLinesPerLoadcaseSlot) {
  Straight x(1000, 0, 0);
  SetUnit(x.doc, kUnitSupportSpringRate, "N/mm");
  SetUnit(x.doc, kUnitSupportDisplacement, "mm");
  x.doc.AddLoadcase(CLoadcase("SUS", 1, 0, 0));
  x.doc.AddLoadcase(CLoadcase("GONE", 4, 0, 0));
  x.doc.AddLoadcase(CLoadcase("TH", 4, 0, 0));
  x.doc.AddLoadcase(CLoadcase("HYD", 7, 0, 0));
  x.doc.Loadcases().Remove(1);
  CSupport s = ResetSupport();
  s.set_kind(SupportKind::Spring);
  s.d1 = 10;  // N/mm
  s.i2 = 1;   // preset load 50 N: 5 mm
  s.d2 = 50;
  TUserSupport lines;
  ASSERT_EQ(ConvertSupport(x.doc, x.p, "Y", s, lines), 0);
  ASSERT_EQ(lines.count, 4);  // every slot, in use or not
  const auto& l = lines.lines;
  EXPECT_EQ(l[0].type.str(), "T");
  EXPECT_EQ(l[0].direction.str(), "Y");
  EXPECT_EQ(l[0].loadcase.str(), "SUS");
  EXPECT_DOUBLE_EQ(l[0].flexibility, 0.1);
  EXPECT_DOUBLE_EQ(l[0].positive, 5.0);
  EXPECT_EQ(l[1].loadcase.str(), "");  // slot not in use: empty
  EXPECT_EQ(l[2].type.str(), "");      // continues the first line
  EXPECT_EQ(l[2].loadcase.str(), "TH");
  EXPECT_DOUBLE_EQ(l[2].flexibility, 0.1);
  EXPECT_TRUE(libfiles::IsUnset(l[2].positive));  // thermal: no preset
  EXPECT_TRUE(libfiles::IsUnset(l[3].flexibility));  // hydro-test: no stiffness
  // A twin spring of its first conversion doubles the rate; a spring without a rate gets none.
  s = ResetSupport();
  s.set_kind(SupportKind::TwinSpring);
  s.d1 = 10;
  ASSERT_EQ(ConvertSupport(x.doc, x.p, "Y", s, lines), 0);
  EXPECT_DOUBLE_EQ(lines.lines[0].flexibility, 0.05);
  s = ResetSupport();
  s.set_kind(SupportKind::Spring);
  ASSERT_EQ(ConvertSupport(x.doc, x.p, "Y", s, lines), 0);
  EXPECT_TRUE(libfiles::IsUnset(lines.lines[0].flexibility));
}

// The one-way rest of the Support page is known again by the views, which draw it as a rest;
// any other definable support is not one.
TEST(OneWayRest, MadeAndKnownAgain) {
  auto s = std::make_unique<TUserSupport>();
  MakeOneWayRest(*s, "Z");
  EXPECT_EQ(Kinds(*s), std::vector<std::string>{"U:-Z"});
  EXPECT_TRUE(IsOneWayRest(*s, "Z"));
  EXPECT_FALSE(IsOneWayRest(*s, "Y"));
  s->lines[0].direction = "+Z";
  EXPECT_FALSE(IsOneWayRest(*s, "Z"));  // holds the pipe down, not a rest
  MakeOneWayRest(*s, "Z");
  s->lines[0].loadcase = "SUS";
  EXPECT_FALSE(IsOneWayRest(*s, "Z"));  // in one loadcase only
  MakeOneWayRest(*s, "Z");
  s->lines[0].type = "T";
  EXPECT_FALSE(IsOneWayRest(*s, "Z"));
  MakeOneWayRest(*s, "Z");
  s->lines[1].type = "T";
  s->lines[1].direction = "X";
  s->count = 2;
  EXPECT_FALSE(IsOneWayRest(*s, "Z"));  // a guided rest is drawn as a definable support
}

TEST(ConstraintLines, ValidateLineInOrder) {
  const std::vector<std::string> lcs{"SUS", "TH"};
  const auto line = [](std::string k, std::string d, double rx, std::string lc, double plus = UnsetValue,
                       double minus = UnsetValue) {
    ConstraintLine l;
    l.kind = std::move(k);
    l.direction = std::move(d);
    l.ratios[0] = rx;
    l.loadcase = std::move(lc);
    l.plus = plus;
    l.minus = minus;
    return l;
  };
  struct Case {
    ConstraintLine l;
    int message, column;
  };
  ConstraintLine stiffnessOnly;
  stiffnessOnly.stiffness = 4;
  const Case cases[] = {
      {line("Q", "X", UnsetValue, ""), 227, 0},
      {line("T", "W", UnsetValue, ""), 228, 1},
      {line("T", "", UnsetValue, ""), 230, 1},
      {line("T", "X", 1.0, ""), 229, 1},
      {line("T", "X", UnsetValue, "OPE"), 231, 5},
      {stiffnessOnly, 231, 5},
      {line("L", "X", UnsetValue, "", -2), 232, 7},
      {line("RL", "X", UnsetValue, "", 2, -1), 232, 8},
      {line("R", "X", UnsetValue, "", -2), 0, -1},
      {line("T", "-Z", UnsetValue, "TH"), 0, -1},
      {line("", "", UnsetValue, "SUS"), 0, -1},
      {line("t", "X", UnsetValue, ""), 227, 0},  // exact comparison
  };
  for (const Case& c : cases) {
    const LineFault f = ValidateLine(c.l, lcs);
    EXPECT_EQ(f.message, c.message) << c.l.kind << "/" << c.l.direction;
    EXPECT_EQ(f.column, c.column) << c.l.kind << "/" << c.l.direction;
  }
  EXPECT_TRUE(IsLineEmpty(ConstraintLine()));
  EXPECT_FALSE(IsLineEmpty(stiffnessOnly));
}

TEST(ConstraintLines, StiffnessIsStoredAsFlexibilityAndListedBack) {
  ConstraintLine l;
  l.kind = "T";
  l.direction = "X";
  l.stiffness = 4;
  l.plus = 2.5;
  TUserSupport s;
  s.count = 2;
  s.lines[0] = StoredLine(l);
  EXPECT_DOUBLE_EQ(s.lines[0].flexibility, 0.25);
  l.stiffness = 0;
  s.lines[1] = StoredLine(l);
  EXPECT_DOUBLE_EQ(s.lines[1].flexibility, 0.0);
  EXPECT_EQ(DefinableListItems(s), (std::vector<std::string>{"T\tX\t\t4\t2.5\t", "T\tX\t\t0\t2.5\t"}));
  EXPECT_EQ(DefinableListSamples().front(), "XX");
}

TEST(SpringOrder, ManufacturerThenLabel) {
  const auto rec = [](const char* label, const char* man) {
    SpringRecord r;
    r.label = label;
    r.support.manufacturer = man;
    return r;
  };
  std::set<SpringRecord, decltype(&SpringOrderLess)> set(&SpringOrderLess);
  for (const auto& r : {rec("S2", "B"), rec("S1", "B"), rec("S9", "A"), rec("S3", "")}) set.insert(r);
  std::vector<std::string> order;
  for (const auto& r : set) order.push_back(r.label);
  EXPECT_EQ(order, (std::vector<std::string>{"S3", "S9", "S1", "S2"}));
}

TEST(HangerRoles, ProposedFromTheLoadcaseTypes) {
  const std::vector<CLoadcase> lcs{CLoadcase("SUS", 1, 0, 0), CLoadcase("NIDW", 2, 0, 0), CLoadcase("TH", 4, 0, 0),
                                   CLoadcase("OP", 6, 0, 0), CLoadcase("SUS2", 1, 0, 0), CLoadcase("HOT", 5, 0, 0),
                                   CLoadcase("NEW", 8, 0, 0)};
  std::vector<std::string> texts;
  for (int r : ProposeHangerRoles(lcs)) texts.push_back(HangerRoleText(r));
  EXPECT_EQ(texts, (std::vector<std::string>{"Weight", "Not Used", "Thermal", "Operational", "Not Used",
                                             "Operational", "Not Used"}));
  EXPECT_EQ(HangerRoleFromText("Thermal"), 2);
  EXPECT_EQ(HangerRoleFromText("thermal"), 3);
  EXPECT_EQ(HangerRoleText(7), "Not Used");
}
