// The validator's checks and its model file contents, worked out by hand from the cards.
#include <gtest/gtest.h>

#include <cstring>

#include "free/validate.hpp"
#include "jobs.hpp"

using freeval::Outcome;

namespace {

Outcome check(const std::string& text) { return freeval::validate(inpcards::read_input_text(text)); }

std::string all(const Outcome& o) {
  std::string s;
  for (const auto& f : o.findings.list()) s += std::to_string(f.line) + ": " + f.text + "\n";
  return s;
}

bool has_error(const Outcome& o, int line, const std::string& part) {
  for (const auto& f : o.findings.list())
    if (f.severity == inpcards::Severity::Error && (line < 0 || f.line == line) && f.text.find(part) != std::string::npos)
      return true;
  return false;
}

// The one error an input gives, with its line and text, or (no text) none.
void expect_only(const Outcome& o, int line, const char* error, const std::string& what) {
  if (!error) {
    EXPECT_EQ(o.findings.errors(), 0) << what << "\n" << all(o);
    return;
  }
  EXPECT_TRUE(has_error(o, line, error)) << what << "\n" << all(o);
  EXPECT_EQ(o.findings.errors(), 1) << what << "\n" << all(o);
}

// One line of a job changed into another, and the one error that gives on its line (none: valid).
struct LineChange {
  const char* from;
  const char* to;
  int line;
  const char* error;   // nullptr: valid
};

void expect_each(const std::string& job, std::initializer_list<LineChange> changes) {
  for (const LineChange& c : changes) expect_only(check(jobs::replace_line(job, c.from, c.to)), c.line, c.error, c.to);
}

// Tag of a raw tail record.
std::string tag(const std::vector<char>& r) { return std::string(r.data(), r.size() < 4 ? r.size() : 4); }

std::int32_t word(const std::vector<char>& r, std::size_t k) {
  std::int32_t v = 0;
  std::memcpy(&v, r.data() + 4 + 4 * k, 4);
  return v;
}

}  // namespace

TEST(DesignCodeRow, CardNameAndEditionYear) {
  struct Case {
    const char* code;
    const char* edition;
    int row;
  } cases[] = {
      {"", "", 1},            {"31.3", "2018", 66}, {"31.3", "1996", 40},   // base year 1996, addenda 1998
      {"31.1", "1980", 12},   {"31.1", "1983", 18}, {"ASM3", "1980", 5},    {"BS806", "1993", 37},
      {"BS7159", "1989", 10}, {"13480", "2017", 64}, {"8010", "1992", 38},  {"31.3", "1900", 0},
      {"NONE", "2018", 0},    {"CLAS", "0", 4},      // the classical check, edition 0
  };
  for (const Case& c : cases) EXPECT_EQ(freeval::design_code_row(c.code, c.edition), c.row) << c.code << " " << c.edition;
}

TEST(SampleModel, HeaderCountsAndWalk) {
  const Outcome o = check(jobs::sample());
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  ASSERT_TRUE(o.model);
  const binmodel::Model& m = *o.model;
  EXPECT_EQ(m.h1.ncalc, "SAMPLE");
  EXPECT_EQ(m.h2.istat, 2);
  EXPECT_EQ(m.h2.isdy, 1);
  EXPECT_EQ(m.h2.vertical, 1);  // Y: weight along -Y
  EXPECT_EQ(m.h4.iscm, 66);
  EXPECT_EQ(m.h4.nbran, 6);
  EXPECT_EQ(m.h4.nrhv, 3);
  EXPECT_EQ(m.h4.noend, 7);
  // Anchors A10 and C60; D70 is a free end (point force card), the rest meet other branches.
  EXPECT_EQ(m.h4.nanch, 2);
  EXPECT_EQ(m.h4.nloop, 0);
  EXPECT_EQ(m.h4.ntees, 1);
  EXPECT_EQ(m.h4.nq, 4);
  EXPECT_EQ(m.h4.nlims, 1);
  EXPECT_EQ(m.h4.miter, 20);
  EXPECT_EQ(m.h4.isw, 2);
  EXPECT_EQ(m.h4.iswin, 2);
  EXPECT_EQ(m.h4.iuno, 2);
  EXPECT_FLOAT_EQ(m.h4.fmu, 0.3f);
  EXPECT_EQ(m.h8.names[1], "OPE");
  ASSERT_EQ(m.h11.items.size(), 3u);
  EXPECT_EQ(m.h11.items[2].wdir, "-Y");
  EXPECT_EQ(m.h11.items[2].lcase, 3);
  // Breadth first from A10: B20, T30 (branches 3 and 6 leave it), S40, L50.
  EXPECT_EQ(m.branch_order, (std::vector<binmodel::i32>{1, 2, 3, 6, 4, 5}));
  ASSERT_EQ(m.chain.size(), 7u);
  EXPECT_EQ(m.chain[2].name, "T30");
  EXPECT_EQ(m.chain[2].ends, (std::vector<binmodel::i32>{-2, 3, 6}));
  EXPECT_FALSE(m.specials);
}

TEST(SampleModel, BranchesPiecesAndLoadCases) {
  const binmodel::Model m = *check(jobs::sample()).model;
  // Branch 4 runs between two labels without co-ordinates: S40 = T30 + 3000 mm along Z,
  // L50 = S40 + 2000 mm along Z + 3000 mm along X; in metres.
  const binmodel::Branch& b4 = m.branches[3];
  EXPECT_EQ(b4.head.is, 4);
  EXPECT_EQ(b4.head.jel1, "S40");
  EXPECT_DOUBLE_EQ(b4.head.g1[0], 5.0);
  EXPECT_DOUBLE_EQ(b4.head.g1[2], 6.0);
  EXPECT_DOUBLE_EQ(b4.head.g2[0], 8.0);
  EXPECT_DOUBLE_EQ(b4.head.g2[2], 8.0);
  EXPECT_EQ(b4.units.proj, "MM");
  EXPECT_EQ(b4.units.wforce, "KG");
  EXPECT_EQ(b4.units.wlen, "M");
  ASSERT_EQ(b4.pieces.size(), 2u);
  EXPECT_FLOAT_EQ(b4.pieces[0].ri, 229.0f);
  EXPECT_FLOAT_EQ(b4.pieces[1].odi, 168.3f);       // remembered from branch 1
  EXPECT_FLOAT_EQ(b4.pieces[1].thickr, 5.221f);
  EXPECT_FLOAT_EQ(b4.pieces[1].swp[1], 18.64f);
  EXPECT_EQ(m.branches[1].pieces[1].ki, 21);       // T3
  EXPECT_EQ(m.branches[1].pieces[0].ki, 1);
  EXPECT_FLOAT_EQ(m.branches[5].pieces[0].odi, 114.3f);
  // Load-case records: modulus 0.20339 x 1e6 N/mm2, stress 0.132 x 1000 N/mm2, pressure in bar.
  EXPECT_EQ(b4.load_units.pforce, "BA");
  EXPECT_EQ(b4.load_units.eforce, "N");
  ASSERT_EQ(b4.cases.size(), 3u);
  EXPECT_FLOAT_EQ(b4.cases[0].ymi, 203390.0f);
  EXPECT_FLOAT_EQ(b4.cases[1].asti, 132.0f);
  EXPECT_FLOAT_EQ(b4.cases[1].presi, 10.0f);
  EXPECT_FLOAT_EQ(b4.cases[1].reli, 2.214f);
  EXPECT_FLOAT_EQ(b4.cases[1].rati, 1.0627f);
  EXPECT_FLOAT_EQ(b4.cases[2].wefac, 0.0f);
  EXPECT_EQ(b4.cold_pull.nrcpull, 0);
}

TEST(SampleModel, AnchorMovementPointForceConstraintsAndCombinations) {
  const binmodel::Model m = *check(jobs::sample()).model;
  ASSERT_TRUE(m.anchor_movements);
  EXPECT_EQ(m.anchor_movements->first.u1, "MM");
  ASSERT_EQ(m.anchor_movements->second.size(), 1u);
  EXPECT_EQ(m.anchor_movements->second[0].point, "C60");
  EXPECT_EQ(m.anchor_movements->second[0].lvec, 2);
  EXPECT_FLOAT_EQ(m.anchor_movements->second[0].v[0], 2.0f);
  ASSERT_TRUE(m.point_loads);
  EXPECT_EQ(m.point_loads->second[0].point, "D70");
  EXPECT_EQ(m.point_loads->second[0].lvec, 1);

  ASSERT_TRUE(m.constraints);
  const auto& u = m.constraints->first;
  EXPECT_EQ(u.u1.str() + u.u2.str() + u.u3.str(), "MM  N   MM  ");
  const auto& c = m.constraints->second;
  ASSERT_EQ(c.size(), 4u);
  // Guided support at B20: a vertical and a lateral translation, in every load case.
  EXPECT_EQ(c[0].dir, "Y");
  EXPECT_EQ(c[1].dir, "Z");
  EXPECT_EQ(c[1].ctype, 2);
  EXPECT_EQ(c[1].cases.size(), 3u);
  // Spring of 50 N/mm: flexibility 1/50 = 0.02 mm/N (card: 20 = 1000/k); preload deflexion
  // 40 mm in the force cases, none in the thermal case.
  ASSERT_EQ(c[2].cases.size(), 3u);
  EXPECT_FLOAT_EQ(c[2].cases[0].v[0], 0.02f);
  EXPECT_FLOAT_EQ(c[2].cases[1].v[1], 40.0f);
  EXPECT_FLOAT_EQ(c[2].cases[2].v[1], 0.0f);
  // Limit stop: rigid, +2 mm and -3 mm gaps.
  EXPECT_EQ(c[3].ctype, 5);
  ASSERT_EQ(c[3].cases.size(), 3u);
  EXPECT_FLOAT_EQ(c[3].cases[1].v[0], 0.0f);
  EXPECT_FLOAT_EQ(c[3].cases[1].v[1], 2.0f);
  EXPECT_FLOAT_EQ(c[3].cases[1].v[2], -3.0f);

  ASSERT_TRUE(m.combinations);
  EXPECT_EQ(m.combinations->tag, "S");
  EXPECT_EQ(m.h5.nb31lc, 2);
  const auto& k = m.combinations->combinations;
  EXPECT_EQ(k[0].sus, 1);
  EXPECT_FLOAT_EQ(k[0].sifmul, 0.75f);
  EXPECT_FLOAT_EQ(k[0].kst[0], 1.0f);
  EXPECT_FLOAT_EQ(k[0].f, 1.0f);
  EXPECT_EQ(k[1].sus, 0);
  EXPECT_EQ(k[1].therm, 3);
  ASSERT_FALSE(m.tail.empty());
  EXPECT_EQ(tag(m.tail.back()), "END ");
}

// A force card without a load case acts in every case, as the hanger programs write it for a
// constant-load support; a movement card still names its case.
TEST(SampleModel, AForceWithoutALoadCaseActsInEveryCase) {
  const Outcome o = check(jobs::replace_line(jobs::sample(), "8,D70,SUS,0,0,0,0,0,0", "8,D70,,0,-1250.5,0,0,0,0"));
  ASSERT_TRUE(o.model) << all(o);
  const auto& loads = o.model->point_loads->second;
  ASSERT_EQ(loads.size(), 3u);  // SUS, OPE, EXP
  for (std::size_t i = 0; i < loads.size(); ++i) {
    EXPECT_EQ(loads[i].point, "D70");
    EXPECT_EQ(loads[i].lvec, static_cast<int>(i) + 1);
    EXPECT_FLOAT_EQ(loads[i].v[1], -1250.5f);  // the card's unit is N, as the model file's
  }
  const Outcome m = check(jobs::replace_line(jobs::sample(), "7,C60,OPE,2,0,0,0,0,0", "7,C60,,2,0,0,0,0,0"));
  EXPECT_TRUE(has_error(m, 32, "LOAD CASE NAME MISSING")) << all(m);
  EXPECT_FALSE(m.model);
}

TEST(Checks, BadCardsGiveTheirErrors) {
  struct Case {
    const char* from;
    const char* to;
    int line;
    const char* text;
  } cases[] = {
      {"9,B20,T,Y", "9,X99,T,Y", 36, "CONSTRAINT AT LABEL \"X99\", WHICH ENDS NO BRANCH"},
      {"8,D70,SUS,0,0,0,0,0,0", "8,D70,HYD,0,0,0,0,0,0", 34, "NAMES LOAD CASE \"HYD\""},
      // The shifted label L50 has no co-ordinates of its own: the mismatch shows where the
      // co-ordinates carried along meet the given ones, at C60.
      {"4,3000.0,0.0,0.0", "4,3100.0,0.0,0.0", 27, "END 100 MM AWAY FROM ITS END LABEL \"C60\""},
      {"3,5,L50,C60,,,,10000.0,0.0,8000.0", "3,5,L50,C60,,,,10000.0,0.0,8000.0\n4,2000.0,0.0,0.0\n3,7,P1,P2,0.0,0.0,0.0", 29,
       "IS NOT CONNECTED TO THE REST OF THE MODEL"},
      {"4,3000.0,0.0,0.0", "4,3000.0,0.0,0.0,Q7", 26, "END CODE \"Q7\" IS NOT KNOWN"},
      {"3,2,B20,T30,,,,5000.0,0.0,3000.0", "3,1,B20,T30,,,,5000.0,0.0,3000.0", 19, "BRANCH NUMBER 1 IS USED AGAIN"},
      {"4,2000.0,0.0,0.0", "4,2000.0,0.0,0.0,S", 28, "WITHOUT ITS SPECIAL PART GROUP"},
      {"1,Y,31.3,2018,Y,Y,N,20", "1,Y,31.3,1901,Y,Y,N,20", 7, "EDITION \"1901\" OF DESIGN CODE \"31.3\""},
      {"S,,,EXP,1,1", "U,,T,EXP", 43, "DO NOT BELONG TO THE JOB'S DESIGN CODE"},
      {"S,,,EXP,1,1", "S,,,EXPANSION,1,1", 43, "NAMES LOAD CASE \"EXPANSION\""},
      {"7,C60,OPE,2,0,0,0,0,0", "7,C61,OPE,2,0,0,0,0,0", 32, "ANCHOR MOVEMENT AT LABEL \"C61\""},
      {"9,,,,,,,EXP,20", "9,,,,,,,OPE,20", 40, "GIVEN TWICE FOR LOAD CASE \"OPE\""},
  };
  for (const Case& c : cases) {
    const std::string text = jobs::replace_line(jobs::sample(), c.from, c.to);
    ASSERT_EQ(text.find("LINE NOT FOUND"), std::string::npos) << c.from;
    const Outcome o = check(text);
    EXPECT_TRUE(has_error(o, c.line, c.text)) << c.to << "\n" << all(o);
    EXPECT_FALSE(o.model) << c.to;
  }
}

// What the solver would refuse in the model file is an error of the card it comes from: a value
// beyond 1E30 after its unit factor (the modulus is stored in N/mm2 times 1E6), an iteration
// limit the solver cannot count to, a special part whose local axis has no direction.
TEST(Checks, ValuesAndLimitsTheSolverRefuses) {
  struct Case {
    const char* from;
    const char* to;
    int line;
    const char* text;
  } cases[] = {
      {"5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,1E25,0.1379,1,1,,,,,,1", 16, "A VALUE IS TOO LARGE"},
      {"8,D70,SUS,0,0,0,0,0,0", "8,D70,SUS,0,-2E30,0,0,0,0", 34, "A VALUE IS TOO LARGE"},
      {"3,1,A10,B20,0.0,0.0,0.0", "3,1,A10,B20,0.0,0.0,1E34", 12, "A VALUE IS TOO LARGE"},
      {"9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,0,2,-3E33", 41, "A VALUE IS TOO LARGE"},
      {"1,Y,31.3,2018,Y,Y,N,20", "1,Y,31.3,2018,Y,Y,N,100", 7, "ITERATION LIMIT 100 IS ABOVE 99"},
  };
  for (const Case& c : cases) {
    const std::string text = jobs::replace_line(jobs::sample(), c.from, c.to);
    ASSERT_EQ(text.find("LINE NOT FOUND"), std::string::npos) << c.from;
    const Outcome o = check(text);
    EXPECT_TRUE(has_error(o, c.line, c.text)) << c.to << "\n" << all(o);
    EXPECT_FALSE(o.model) << c.to;
  }
  // The limits themselves are taken.
  Outcome o = check(jobs::replace_line(jobs::sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,31.3,2018,Y,Y,N,99"));
  EXPECT_EQ(o.findings.errors(), 0) << all(o);
  ASSERT_TRUE(o.model);
  EXPECT_EQ(o.model->h4.miter, 99);
  o = check(jobs::replace_line(jobs::sample(), "8,D70,SUS,0,0,0,0,0,0", "8,D70,SUS,0,-1E30,0,0,0,0"));
  EXPECT_EQ(o.findings.errors(), 0) << all(o);
  // A special part with its local y axis (fields 7 to 9 of its last card) all 0.
  const std::string text = jobs::replace_line(jobs::kSpecials, "2,7,1,1,1,0,0,0,1,0,0,0,1,+", "2,7,1,1,1,0,0,0,0,0,0,0,1,+");
  ASSERT_EQ(text.find("LINE NOT FOUND"), std::string::npos);
  o = check(text);
  EXPECT_TRUE(has_error(o, 13, "SPECIAL PART: ITS LOCAL Y AXIS HAS NO DIRECTION")) << all(o);
  EXPECT_FALSE(o.model);
}

// A value that is a number but beyond what its quantity can be is an error of its card, naming
// the field and the range: a negative SIF multiplier (the check floored every sustained factor at
// 1), an occasional factor of 100 or a typed 12 for 1.2 (every occasional ratio too small), an
// allowable of 1E+06 kN/mm2 (every ratio 0), a wall of 2.3E-35 mm.
TEST(Checks, AValueBeyondItsQuantitysRangeIsAnErrorOfItsCard) {
  const struct {
    const char* job;
    const char* from;
    const char* to;
    int line;
    const char* text;
  } cases[] = {
      {nullptr, "S,SUS,,,1,1,,0.75", "S,SUS,,,1,1,,-0.75", 42,
       "THE SIF MULTIPLIER (FIELD 7 OF THE \"S\" CARD) IS -0.75, OUTSIDE ITS RANGE FROM 0 TO 1"},
      {nullptr, "S,SUS,,,1,1,,0.75", "S,SUS,,,12,1,,0.75", 42,
       "THE STRESS SCALE FACTOR (FIELD 4 OF THE \"S\" CARD) IS 12, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2"},
      {nullptr, "S,,,EXP,1,1", "S,,,EXP,1,-0.5", 43,
       "THE STRESS RANGE REDUCTION FACTOR (FIELD 5 OF THE \"S\" CARD) IS -0.5, OUTSIDE ITS RANGE FROM 0 TO 1.2"},
      {jobs::kBs806, "N,S,SUS,F,1.2,O,OCC", "N,S,SUS,F,100,O,OCC", 27,
       "THE OCCASIONAL STRESS FACTOR (ITEM F OF THE \"N\" CARD) IS 100, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2"},
      {jobs::kBs806, "N,S,SUS,F,1.2,O,OCC", "N,S,SUS,F,1E+30,O,OCC", 27, "OCCASIONAL STRESS FACTOR (ITEM F OF THE \"N\" CARD) IS 1E+30"},
      // A Class 1 loading of -100 cycles: its share of the usage factor would be negative.
      {jobs::kAsme, "Q,100,B,W,SUS,T,EXP,Z,,D,2", "Q,-100,B,W,SUS,T,EXP,Z,,D,2", 21,
       "THE NUMBER OF CYCLES (FIELD 1 OF THE \"Q\" CARD) IS -100, OUTSIDE ITS RANGE FROM 0 TO 2.147E+09"},
      {jobs::kSpecials, "U,0.9,T,EXP", "U,0.9,T,EXP,O,SUS,K,12", 37,
       "THE OCCASIONAL FACTOR (ITEM K AFTER O,SUS OF THE \"U\" CARD) IS 12, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2"},
      {nullptr, "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,0.20339,1E+06,1,1,,,,,,1", 16,
       "THE ALLOWABLE STRESS OF LOAD CASE \"SUS\" (FIELD 5 OF THE \"5\" CARD) IS 1E+06, 1E+09 N/MM2: NO MATERIAL HOLDS "
       "THAT (ITS RANGE FROM 0 TO 10000 N/MM2)"},
      {nullptr, "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,0.20339,-0.1379,1,1,,,,,,1", 16,
       "(FIELD 5 OF THE \"5\" CARD) IS -0.1379, -137.9 N/MM2: AN ALLOWABLE IS NOT NEGATIVE"},
      {nullptr, "4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64", "4,3000.0,0.0,0.0,,,168.3,2.3E-35,,28.2025,18.64", 14,
       "THE WALL THICKNESS (FIELD 7 OF THE \"4\" CARD) IS 2.3E-35 MM, OUTSIDE THE RANGE OF A PIPE'S SIZES FROM 0.001 TO "
       "100000 MM"},
      {nullptr, "4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64", "4,3000.0,0.0,0.0,,,2E+08,7.11,5.221,28.2025,18.64", 14,
       "THE OUTSIDE DIAMETER (FIELD 6 OF THE \"4\" CARD) IS 2E+08 MM"},
  };
  for (const auto& c : cases) {
    const std::string text = jobs::replace_line(c.job ? c.job : jobs::sample(), c.from, c.to);
    ASSERT_EQ(text.find("LINE NOT FOUND"), std::string::npos) << c.from;
    const Outcome o = check(text);
    EXPECT_TRUE(has_error(o, c.line, c.text)) << c.to << "\n" << all(o);
    EXPECT_FALSE(o.model) << c.to;
  }
  // A remembered wall is named once, on the card that wrote it; the bounds themselves are taken.
  Outcome o = check(jobs::replace_line(jobs::sample(), "4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64",
                                       "4,3000.0,0.0,0.0,,,168.3,1E-06,,28.2025,18.64"));
  EXPECT_EQ(o.findings.errors(), 1) << all(o);
  o = check(jobs::replace_line(jobs::sample(), "S,SUS,,,1,1,,0.75", "S,SUS,,,2,1.2,,1"));
  EXPECT_EQ(o.findings.errors(), 0) << all(o);
}

TEST(Checks, ProjectionLimitAndMissingSection) {
  std::string many = "3,5,L50,C60,,,,10000.0,0.0,8000.0";
  for (int k = 0; k < 21; ++k) many += "\n4,100.0,0.0,0.0";
  many += "\n4,-100.0,0.0,0.0";
  Outcome o = check(jobs::replace_line(jobs::replace_line(jobs::sample(), "4,2000.0,0.0,0.0", ""),
                                       "3,5,L50,C60,,,,10000.0,0.0,8000.0", many));
  EXPECT_TRUE(has_error(o, 27, "HAS 22 PROJECTIONS; A BRANCH HOLDS AT MOST 20")) << all(o);

  o = check(jobs::replace_line(jobs::sample(), "4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64", "4,3000.0,0.0,0.0"));
  EXPECT_TRUE(has_error(o, 14, "OUTSIDE DIAMETER NOT GIVEN")) << all(o);
}

TEST(Checks, LoadCaseNamesLongerThanTheModelFileHolds) {
  std::string t = jobs::replace_line(jobs::sample(), "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627",
                                     "5,OPERATING1,2.214,10,0.19139,0.132,1,1,,,,,,1.0627");
  t = jobs::replace_line(t, "7,C60,OPE,2,0,0,0,0,0", "7,C60,OPERATING1,2,0,0,0,0,0");
  t = jobs::replace_line(t, "9,,,,,,,OPE,20,40", "9,,,,,,,OPERATING1,20,40");
  Outcome o = check(t);
  EXPECT_EQ(o.findings.errors(), 0) << all(o);
  EXPECT_EQ(o.findings.warnings(), 1) << all(o);
  EXPECT_EQ(o.model->h8.names[1], "OPERATIN");
  t = jobs::replace_line(t, "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1", "5,OPERATING2,2.214,10,0.20339,0.1379,0,0,,,,,,1");
  o = check(t);
  EXPECT_TRUE(has_error(o, 0, "BOTH BECOME \"OPERATIN\"")) << all(o);
}

TEST(SpecialsModel, NozzleAndBellowsRecords) {
  const Outcome o = check(jobs::kSpecials);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  ASSERT_TRUE(m.specials);
  EXPECT_EQ(m.specials->units.lunit, "MM");
  EXPECT_EQ(m.specials->units.funit, "N");
  ASSERT_EQ(m.specials->records.size(), 2u);
  const auto& noz = m.specials->records[0];
  EXPECT_EQ(noz.nrow, 1);
  EXPECT_EQ(noz.iswich, 1);
  EXPECT_DOUBLE_EQ(noz.flex[0], 5.0e-6);
  EXPECT_DOUBLE_EQ(noz.flex[18], 2.1e-5);   // (5,5): 6 + 5 + 4 + 3 = 18
  EXPECT_DOUBLE_EQ(noz.flex[20], 3.3e-5);   // (6,6)
  const auto& bel = m.specials->records[1];
  EXPECT_EQ(bel.nbran, 1);
  EXPECT_EQ(bel.nrow, 3);
  EXPECT_EQ(bel.iswich, 2);
  EXPECT_FLOAT_EQ(bel.dc[4], 1.0f);
  EXPECT_EQ(m.h4.nspec, 2);
  const auto& p = m.branches[0].pieces;
  EXPECT_EQ(p[0].ki, 2);
  EXPECT_FLOAT_EQ(p[0].swp[0], 0.0001f);   // the nozzle's mass and rotary inertia
  EXPECT_FLOAT_EQ(p[0].unused, 0.0001f);
  EXPECT_FLOAT_EQ(p[2].swp[0], 40.0f);     // the bellows' weight, a total
  // EN 13480: the two further allowable stresses, and the "U" combinations.
  EXPECT_FLOAT_EQ(m.branches[0].cases[0].alli2, 130.0f);
  EXPECT_FLOAT_EQ(m.branches[0].cases[0].alli3, 120.0f);
  ASSERT_TRUE(m.combinations);
  EXPECT_EQ(m.combinations->tag, "U");
  EXPECT_EQ(m.combinations->combinations[0].sus, 1);
  EXPECT_FLOAT_EQ(m.combinations->combinations[0].f, 1.0f);
  EXPECT_FLOAT_EQ(m.combinations->combinations[0].sifmul, 0.75f);
  EXPECT_EQ(m.combinations->combinations[1].therm, 2);
  EXPECT_FLOAT_EQ(m.combinations->combinations[1].f, 0.9f);
}

TEST(LoopModel, BackwardBranchLoopAndRigid) {
  const Outcome o = check(jobs::kLoop);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  // No branch starts at a free end: the walk starts at A, the end of branch 1, backwards.
  EXPECT_EQ(m.branch_order, (std::vector<binmodel::i32>{-1, 2, 3, 4}));
  EXPECT_EQ(m.h4.nloop, 1);
  EXPECT_EQ(m.h4.nanch, 2);
  EXPECT_EQ(m.h4.ntees, 2);
  EXPECT_EQ(m.h4.iuno, 3);
  EXPECT_EQ(m.h4.iscm, 12);
  ASSERT_TRUE(m.combinations);
  EXPECT_EQ(m.combinations->tag, "O");
  EXPECT_EQ(m.combinations->combinations[1].therm, 2);
  const auto& rigid = m.branches[3].pieces[1];
  EXPECT_EQ(rigid.ki, 3);
  EXPECT_FLOAT_EQ(rigid.swp[0], 45.0f);
  EXPECT_FLOAT_EQ(rigid.odi, 114.3f);
  // Cold pull on branch 3 at its second piece, in EXP only (SUS has no card there).
  EXPECT_EQ(m.branches[2].cold_pull.nrcpull, 2);
  EXPECT_FLOAT_EQ(m.branches[2].cases[1].cpi[2], -5.0f);
  EXPECT_FLOAT_EQ(m.branches[2].cases[1].reli, 1.1f);   // the rest from memory
  EXPECT_FLOAT_EQ(m.branches[2].cases[0].cpi[2], 0.0f);
  EXPECT_FLOAT_EQ(m.branches[3].cases[1].cpi[2], 0.0f);  // not carried to branch 4
  // Corroded thickness not given: the nominal wall.
  EXPECT_FLOAT_EQ(m.branches[0].pieces[0].thickr, 6.02f);
}

TEST(AsmeModel, CombinationGroupAndCounts) {
  const Outcome o = check(jobs::kAsme);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  EXPECT_TRUE(o.asme3);
  const binmodel::Model& m = *o.model;
  EXPECT_EQ(m.h4.iscm, 5);
  EXPECT_EQ(m.h6.nasme3c, 1);
  EXPECT_EQ(m.h6.nclass2, 1);
  EXPECT_EQ(m.branches[0].units.pclass, 1);
  EXPECT_EQ(m.branches[1].units.pclass, 2);
  std::vector<std::vector<char>> q;
  for (const auto& r : m.tail)
    if (tag(r) == "Q   " || tag(r) == "R   ") q.push_back(r);
  ASSERT_EQ(q.size(), 5u);   // opening, one loading, Class 1 closing, Class 2/3 opening, one combination
  const auto& l = q[1];
  ASSERT_EQ(l.size(), 4u + 22 * 4);
  EXPECT_EQ(word(l, 0), 100);   // cycles
  EXPECT_EQ(word(l, 1), 3);     // level B
  EXPECT_EQ(word(l, 2), 3);     // self weight ...
  EXPECT_EQ(word(l, 3), 1);     // ... of SUS
  EXPECT_EQ(word(l, 4), 5);     // thermal ...
  EXPECT_EQ(word(l, 5), 2);     // ... of EXP
  EXPECT_EQ(word(l, 6), 2);     // null load
  EXPECT_EQ(word(l, 8), 6);     // dynamic case 2
  EXPECT_EQ(word(l, 9), 2);
  // Closing record: the cold case is the first self-weight loadset's vector (SUS, 1); no loading
  // of the design level.
  ASSERT_EQ(q[2].size(), 4u + 2 * 4);
  EXPECT_EQ(word(q[2], 0), 1);
  EXPECT_EQ(word(q[2], 1), 0);
  const auto& c2 = q[4];
  EXPECT_EQ(word(c2, 0), 1);
  EXPECT_EQ(word(c2, 2), 2);
  EXPECT_EQ(word(c2, 5), 2);    // level B
}

TEST(Bs806Model, ListsOccasionalAndPointForceUnits) {
  const Outcome o = check(jobs::kBs806);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  EXPECT_EQ(m.h4.iscm, 37);
  std::vector<std::vector<char>> g;
  for (const auto& r : m.tail)
    if (tag(r) == "M   ") g.push_back(r);
  ASSERT_EQ(g.size(), 7u);   // opening, parameters, two lists, count, combination and its statics
  EXPECT_EQ(word(g[1], 0), 1);   // not sectionalised
  EXPECT_EQ(word(g[1], 1), 1);
  EXPECT_EQ(word(g[1], 2), 1);
  EXPECT_EQ(word(g[1], 3), 1);
  EXPECT_EQ(word(g[2], 0), 2);   // EXP
  EXPECT_EQ(word(g[4], 0), 1);   // one occasional combination
  float factor = 0;
  std::memcpy(&factor, g[5].data() + 4, 4);
  EXPECT_FLOAT_EQ(factor, 1.2f);
  EXPECT_EQ(word(g[5], 1), 1);   // sustained SUS
  EXPECT_EQ(word(g[5], 2), 1);   // one static occasional case ...
  EXPECT_EQ(word(g[5], 3), 0);
  EXPECT_EQ(word(g[6], 0), 3);   // ... OCC
  // Point force in kN: 1.5 kN = 1500 N.
  ASSERT_TRUE(m.point_loads);
  EXPECT_EQ(m.point_loads->first.u1, "N");
  EXPECT_FLOAT_EQ(m.point_loads->second[0].v[2], 1500.0f);
  EXPECT_EQ(m.point_loads->second[0].lvec, 3);
}

TEST(SpectraModel, DynamicsGroups) {
  const Outcome o = check(jobs::kSpectra);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  EXPECT_EQ(m.h2.isdy, 2);
  EXPECT_EQ(m.h7.nfreq, 20);
  EXPECT_EQ(m.h7.ibac, 1);
  EXPECT_EQ(m.h7.nrscas, 2);
  EXPECT_EQ(m.h7.nrscom, 1);
  std::string tags;
  for (const auto& r : m.tail) tags += tag(r).substr(0, 1);
  // B: opening, counts, two cases, closing; C: opening, one spectrum, closing; D likewise; then
  // the design-code group (opening, count, one combination) and END.
  EXPECT_EQ(tags, "BBBB#CC#DD#SNCE");
  EXPECT_FALSE(m.combinations);
  EXPECT_EQ(m.h5.nb31lc, 1);
  const auto& c = m.tail[6];
  EXPECT_EQ(word(c, 0), 4);
  EXPECT_EQ(word(c, 2), 1);   // logarithmic abscissae
  EXPECT_EQ(word(c, 3), 2);
  EXPECT_EQ(c.size(), 4u + 4 * 4 + 4 * 4);
}

TEST(Checks, DynamicsReferences) {
  const Outcome th = check(jobs::kTimeHistory);
  EXPECT_EQ(th.findings.errors(), 0) << all(th);
  EXPECT_EQ(th.model->h7.ith, 1);
  EXPECT_EQ(check(jobs::replace_line(jobs::kTimeHistory, "E,B,2,T,0,1,Y,0,1,0", "E,B,3,T,0,1,Y,0,1,0")).findings.errors(), 1);
  EXPECT_TRUE(has_error(check(jobs::replace_line(jobs::kTimeHistory, "E,B,1,T,0,1,X,1,0,0", "E,Q,1,T,0,1,X,1,0,0")), 19,
                        "TIME HISTORY LOAD AT LABEL \"Q\""));
  std::string t = jobs::replace_line(jobs::kSpectra, "B,USER,X,1,0,0,,,5,4", "B,USER,X,1,0,0,,,5,7");
  Outcome o = check(t);
  EXPECT_TRUE(has_error(o, 17, "SPECTRUM 7 IS NOT DEFINED")) << all(o);
  t = jobs::replace_line(jobs::kSpectra, "D,1,2", "D,1,3");
  o = check(t);
  EXPECT_TRUE(has_error(o, -1, "NAMES EARTHQUAKE 3 OF 2")) << all(o);
}

TEST(Units, CardUnitsBecomeModelFileUnits) {
  // Spring rate in N/mm written as 1000/k = 20 with the rate's force in kN: 20/1000 mm/kN is
  // 0.02/1000 mm/N. Anchor movement in cm: 0.2 cm = 2 mm.
  std::string t = jobs::replace_line(jobs::sample(), "9,UNITS,MM,N,MM", "9,UNITS,MM,KN,CM");
  t = jobs::replace_line(t, "7,UNITS,MM", "7,UNITS,CM");
  t = jobs::replace_line(t, "7,C60,OPE,2,0,0,0,0,0", "7,C60,OPE,0.2,0,0,0,0,1.5");
  const Outcome o = check(t);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  EXPECT_EQ(m.constraints->first.u2, "N");
  EXPECT_EQ(m.constraints->first.u3, "MM");
  const auto& spring = m.constraints->second[2];
  EXPECT_FLOAT_EQ(spring.cases[0].v[0], 0.00002f);
  EXPECT_FLOAT_EQ(spring.cases[0].v[1], 400.0f);   // 40 cm preload deflexion
  EXPECT_EQ(m.anchor_movements->first.u1, "MM");
  EXPECT_FLOAT_EQ(m.anchor_movements->second[0].v[0], 2.0f);
  EXPECT_FLOAT_EQ(m.anchor_movements->second[0].v[5], 1.5f);   // degrees stay degrees
}

TEST(Checks, WithoutStaticsTheCodeCardsAreNotCarried) {
  const std::string t = jobs::replace_line(jobs::sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,N");
  const Outcome o = check(t);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  EXPECT_EQ(o.findings.warnings(), 1) << all(o);
  EXPECT_EQ(o.model->h2.istat, 1);
  EXPECT_EQ(o.model->h4.iscm, 1);
  EXPECT_FALSE(o.model->combinations);
}

TEST(Checks, ACodeWithoutCombinationCardsStillGetsItsGroup) {
  std::string t = jobs::replace_line(jobs::sample(), "S,SUS,,,1,1,,0.75", "");
  t = jobs::replace_line(t, "S,,,EXP,1,1", "");
  const Outcome o = check(t);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  ASSERT_TRUE(o.model->combinations);
  EXPECT_TRUE(o.model->combinations->combinations.empty());
  // BS 7159 has no cards of its own but the solver looks for the BS 806 family's group.
  t = jobs::replace_line(t, "1,Y,31.3,2018,Y,Y,N,20", "1,Y,BS7159,1989,Y,Y,N,20");
  const Outcome b = check(t);
  ASSERT_EQ(b.findings.errors(), 0) << all(b);
  ASSERT_GE(b.model->tail.size(), 4u);
  EXPECT_EQ(tag(b.model->tail[0]), "M   ");
  EXPECT_EQ(tag(b.model->tail[2]), "M   ");   // the count of occasional combinations: 0
  EXPECT_EQ(word(b.model->tail[2], 0), 0);
}

// A code whose check needs combinations the job does not give: the validator warns, naming the
// cards; with them it says nothing of the kind.
TEST(Checks, ACodeCheckThatCannotRunIsAWarningNamingWhatIsMissing) {
  const std::string b31 = jobs::replace_line(jobs::replace_line(jobs::sample(), "S,SUS,,,1,1,,0.75", ""), "S,,,EXP,1,1", "");
  const std::string en = jobs::replace_line(jobs::replace_line(jobs::kSpecials, "U,,S,SUS", ""), "U,0.9,T,EXP", "");
  const std::string asme = jobs::replace_line(jobs::replace_line(jobs::kAsme, "Q,100,B,W,SUS,T,EXP,Z,,D,2", ""),
                                              "R,SUS,,EXP,,B", "");
  struct Case {
    std::string text;
    const char* warning;   // nullptr: none of the kind
  } cases[] = {
      {b31, "THE JOB HAS NO COMBINATION CARDS (\"S\"/\"O\"): ITS CODE CHECK CANNOT RUN"},
      {en, "THE JOB HAS NO COMBINATION CARDS (\"U\"): ITS CODE CHECK CANNOT RUN"},
      {asme, "THE JOB HAS NO CLASS 1 LOADINGS (\"Q\" CARDS) AND NO CLASS 2/3 COMBINATIONS (\"R\" CARDS): ITS CODE "
             "CHECK CANNOT RUN"},
      {jobs::sample(), nullptr},
      {jobs::kSpecials, nullptr},
      {jobs::kAsme, nullptr},
  };
  for (const Case& c : cases) {
    const Outcome o = check(c.text);
    ASSERT_EQ(o.findings.errors(), 0) << all(o);
    int found = 0;
    for (const auto& f : o.findings.list())
      if (f.text.find("CODE CHECK CANNOT RUN") != std::string::npos) {
        ++found;
        EXPECT_EQ(f.severity, inpcards::Severity::Warning);
        if (c.warning) {
          EXPECT_EQ(f.text, c.warning);
        }
      }
    EXPECT_EQ(found, c.warning ? 1 : 0) << all(o);
  }
}

// The sample as EN 13480 2017 with a sustained and a thermal combination: its "5" cards give no
// cold allowable (field 14), which the thermal range's allowable fa = f (1.25 fc + 0.25 fh) / (Ec/Eh)
// is made of. The error names the case, the branch and the field, once for the six branches.
TEST(Checks, AnEn13480AllowableTheCheckNeedsIsAnError) {
  std::string t = jobs::replace_line(jobs::sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,13480,2017,Y,Y,N,20");
  t = jobs::replace_line(t, "S,SUS,,,1,1,,0.75", "U,1,S,SUS");
  t = jobs::replace_line(t, "S,,,EXP,1,1", "U,1,T,EXP");
  const Outcome o = check(t);
  EXPECT_EQ(o.findings.errors(), 1) << all(o);
  EXPECT_TRUE(has_error(o, 18,
                        "LOAD CASE \"EXP\" HAS NO COLD ALLOWABLE (FIELD 14 OF ITS \"5\" CARD) ON BRANCH 1 (AND ON 5 "
                        "MORE BRANCHES), WHICH EN 13480 COMBINATION 2 NEEDS"))
      << all(o);
  // Given on the card (130 N/mm2 cold), it carries to every branch: no error. The 2012 edition
  // limits the sustained allowable by the cold one too, so SUS then needs it as well.
  const std::string given = jobs::replace_line(t, "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1", "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1,130");
  EXPECT_EQ(check(given).findings.errors(), 0) << all(check(given));
  const Outcome y2012 = check(jobs::replace_line(given, "1,Y,13480,2017,Y,Y,N,20", "1,Y,13480,2012,Y,Y,N,20"));
  EXPECT_EQ(y2012.findings.errors(), 0) << all(y2012);
  const Outcome y2002 = check(jobs::replace_line(given, "1,Y,13480,2017,Y,Y,N,20", "1,Y,13480,2002,Y,Y,N,20"));
  EXPECT_EQ(y2002.findings.errors(), 1) << all(y2002);
  EXPECT_TRUE(has_error(y2002, 16, "LOAD CASE \"SUS\" HAS NO COLD ALLOWABLE (FIELD 14 OF ITS \"5\" CARD) ON BRANCH 1 (AND ON 5 "
                                   "MORE BRANCHES), WHICH EN 13480 COMBINATION 1 NEEDS"))
      << all(y2002);
}

// Every code's check divides its stresses by allowables of the "5" cards: a combination whose
// case lacks one is refused, naming the case, the field, the branch and the combination, so that no
// listing shows a ratio to an allowable of 0. The sample's EXP (thermal, combination 2) without
// its allowable (field 5), in each B31-family code; the classical check judges every case.
TEST(Checks, AnAllowableACombinationNeedsIsAnErrorForEveryCode) {
  const std::string blank_exp =
      jobs::replace_line(jobs::sample(), "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1", "5,EXP,2.214,10,0.20339,,0,0,,,,,,1");
  for (const char* code : {"31.3,2018", "31.1,2018", "31.1,1980", "31.4,1979", "BS3351,1971"}) {
    SCOPED_TRACE(code);
    const std::string options = std::string("1,Y,") + code + ",Y,Y,N,20";
    const std::string name = std::string(code).substr(0, std::string(code).find(','));
    const std::string who = name == "BS3351" ? "BS 3351" : "B31." + name.substr(3);
    const Outcome o = check(jobs::replace_line(blank_exp, "1,Y,31.3,2018,Y,Y,N,20", options));
    EXPECT_TRUE(has_error(o, 18,
                          "LOAD CASE \"EXP\" HAS NO ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD) ON BRANCH 1 (AND ON 5 "
                          "MORE BRANCHES), WHICH " + who + " COMBINATION 2 NEEDS"))
        << all(o);
    EXPECT_EQ(o.findings.errors(), 1) << all(o);
    // Given, the job passes.
    EXPECT_EQ(check(jobs::replace_line(jobs::sample(), "1,Y,31.3,2018,Y,Y,N,20", options)).findings.errors(), 0);
  }
  // The sustained case's allowable, which combination 1 judges by: B31.3 refuses it too.
  const std::string blank_sus =
      jobs::replace_line(jobs::sample(), "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,0.20339,0,1,1,,,,,,1");
  const Outcome sus = check(blank_sus);
  EXPECT_TRUE(has_error(sus, 16,
                        "LOAD CASE \"SUS\" HAS NO ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD) ON BRANCH 1 (AND ON 5 "
                        "MORE BRANCHES), WHICH B31.3 COMBINATION 1 NEEDS"))
      << all(sus);
  // The classical check (CLAS, no combination cards) judges OPE, which has no combination here.
  std::string clas = jobs::replace_line(jobs::sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,CLAS,0,Y,Y,N,20");
  clas = jobs::replace_line(jobs::replace_line(clas, "S,SUS,,,1,1,,0.75", ""), "S,,,EXP,1,1", "");
  EXPECT_EQ(check(clas).findings.errors(), 0) << all(check(clas));
  const Outcome c =
      check(jobs::replace_line(clas, "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627", "5,OPE,2.214,10,0.19139,,1,1,,,,,,1.0627"));
  EXPECT_EQ(c.findings.errors(), 1) << all(c);
  EXPECT_TRUE(has_error(c, 17,
                        "LOAD CASE \"OPE\" HAS NO ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD) ON BRANCH 1 (AND ON 5 "
                        "MORE BRANCHES), WHICH THE CLASSICAL CHECK NEEDS"))
      << all(c);
}

// B31.4 uses neither the stress scale factor nor the reduction factor of a combination card:
// given other than 1, the validator says they go unused.
TEST(Checks, B31_4WarnsOfTheFactorsItDoesNotTake) {
  const std::string b31_4 = jobs::replace_line(jobs::sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,31.4,1979,Y,Y,N,20");
  const std::string text = "B31.4 TAKES NO STRESS SCALE FACTOR (FIELD 4) AND NO REDUCTION FACTOR (FIELD 5): THOSE OF "
                           "THIS COMBINATION ARE NOT USED";
  const auto warned = [&](const Outcome& o, int line) {
    int n = 0;
    for (const auto& f : o.findings.list())
      if (f.text == text) {
        ++n;
        EXPECT_EQ(f.line, line);
        EXPECT_EQ(f.severity, inpcards::Severity::Warning);
      }
    return n;
  };
  const Outcome plain = check(b31_4);   // factors 1 and 1: nothing to say
  ASSERT_EQ(plain.findings.errors(), 0) << all(plain);
  EXPECT_EQ(warned(plain, 0), 0);
  const Outcome scaled = check(jobs::replace_line(b31_4, "S,SUS,,,1,1,,0.75", "S,SUS,,,1.2,0.8,,0.75"));
  EXPECT_EQ(warned(scaled, 42), 1) << all(scaled);
  // B31.3 takes them: no such warning.
  EXPECT_EQ(warned(check(jobs::replace_line(jobs::sample(), "S,SUS,,,1,1,,0.75", "S,SUS,,,1.2,0.8,,0.75")), 0), 0);
  // Nor a multiplier of the sustained factors (field 7, 0.75 on the sample's first card): B31.4
  // says it is not used; blank, nothing is said.
  const std::string sif_text = "B31.4 TAKES NO MULTIPLIER OF THE SUSTAINED SIFS (FIELD 7): THAT OF THIS COMBINATION IS NOT USED";
  const auto count = [&](const Outcome& o) {
    int n = 0;
    for (const auto& f : o.findings.list())
      if (f.text == sif_text && f.line == 42 && f.severity == inpcards::Severity::Warning) ++n;
    return n;
  };
  EXPECT_EQ(count(plain), 1) << all(plain);
  EXPECT_EQ(count(check(jobs::replace_line(b31_4, "S,SUS,,,1,1,,0.75", "S,SUS,,,1,1"))), 0);
  EXPECT_EQ(count(check(jobs::sample())), 0);
}

TEST(DummyStartModel, HangerSelectionInputValidates) {
  const Outcome o = check(jobs::kDummyStart);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  EXPECT_EQ(m.h4.ihng, 2);
  EXPECT_EQ(m.branch_order, (std::vector<binmodel::i32>{1, 2}));
  ASSERT_TRUE(m.specials);
  EXPECT_DOUBLE_EQ(m.specials->records[0].flex[0], 999999.0);
  // The dummy branch's load case: modulus 0.01 x 1e6; the real branch's own card replaces it.
  EXPECT_FLOAT_EQ(m.branches[0].cases[0].ymi, 10000.0f);
  EXPECT_FLOAT_EQ(m.branches[1].cases[0].ymi, 203390.0f);
  EXPECT_DOUBLE_EQ(m.branches[1].head.g1[0], 0.0);
  EXPECT_DOUBLE_EQ(m.branches[1].head.g2[0], 3.0);
}

TEST(Checks, CoordinatesInFeetCloseWithinTheSameLengthAsInMillimetres) {
  // A 10 ft run drawn as three pieces of 3.333, 3.333 and 3.334 ft reaches its end co-ordinate
  // 10.0 ft. The closing tolerance is a length: (3 + 2) x 0.05 mm + 0.5 mm = 0.75 mm, so an end
  // 0.003 ft (0.91 mm) beyond the sum is an error, and so is one 0.1 ft (30.5 mm) beyond, which
  // three pieces written with one decimal (3.3 ft) leave.
  const std::string head = "1,FT\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N\n1,N\n1,LBFT,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n";
  const std::string tail = "5,UNITS,IN,10,PSI,,LB,IN,LB,IN,IN\n5,SUS,0,150,29.5,20,1,1\n*\n";
  auto job = [&](const char* end_x, const char* piece) {
    return head + "3,1,A,B,0.0,0.0,0.0," + end_x + ",0.0,0.0\n4,UNITS,FT,IN,IN,IN,LB,FT,LB,FT\n" +
           "4,3.333,0.0,0.0,,,6.625,0.28,,18.97,12.5\n4,3.333,0.0,0.0\n4," + piece + ",0.0,0.0\n" + tail;
  };
  const Outcome ok = check(job("10.0", "3.334"));
  ASSERT_EQ(ok.findings.errors(), 0) << all(ok);
  EXPECT_EQ(ok.model->branches[0].units.proj, "FT");
  EXPECT_EQ(ok.model->branches[0].load_units.exp_per, "10");   // inches per 100 ft
  EXPECT_EQ(ok.model->branches[0].load_units.pforce, "LB");
  EXPECT_DOUBLE_EQ(ok.model->branches[0].head.g2[0], 3.048);   // 10 ft in metres
  EXPECT_FLOAT_EQ(ok.model->branches[0].cases[0].ymi, 29.5e6f);
  EXPECT_EQ(ok.model->h4.iuno, 1);
  const Outcome near = check(job("10.003", "3.334"));
  EXPECT_TRUE(has_error(near, 12, "END 0.003 FT AWAY FROM ITS END LABEL \"B\"")) << all(near);
  const Outcome rounded = check(job("10.0", "3.234"));
  EXPECT_TRUE(has_error(rounded, 12, "END 0.1 FT AWAY FROM ITS END LABEL \"B\"")) << all(rounded);
}

// A tee leg without a tee marker is checked as an unreinforced fabricated tee: the validator
// names it. In the sample every leg at T30 carries T3 (branch 2's last piece, branches 3 and 6
// their first); without the marker on branch 6's first piece that start is named, and so is
// branch 3's when the marker stands on a second piece (which marks that piece's end, not T30).
TEST(Checks, TeeLegsWithoutATeeMarkerAreNamed) {
  auto named = [](const Outcome& o) {
    std::vector<std::string> w;
    for (const auto& f : o.findings.list())
      if (f.text.find("WITHOUT A TEE MARKER") != std::string::npos) w.push_back(std::to_string(f.line) + ": " + f.text);
    return w;
  };
  EXPECT_TRUE(named(check(jobs::sample())).empty()) << all(check(jobs::sample()));
  const Outcome bare = check(jobs::replace_line(jobs::sample(), "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21",
                                                "4,0.0,-1500.0,0.0,,,114.3,6.02,4.268,16.0407,8.21"));
  EXPECT_EQ(named(bare), (std::vector<std::string>{"29: BRANCH 6 STARTS AT THE TEE \"T30\" WITHOUT A TEE MARKER: IT IS "
                                                   "CHECKED AS AN UNREINFORCED FABRICATED TEE"}))
      << all(bare);
  EXPECT_EQ(bare.findings.errors(), 0) << all(bare);
  // The validator's own road, which gives back each branch's pieces once built, names it too.
  inpcards::ReadResult read = inpcards::read_input_text(jobs::replace_line(
      jobs::sample(), "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21", "4,0.0,-1500.0,0.0,,,114.3,6.02,4.268,16.0407,8.21"));
  EXPECT_EQ(named(freeval::validate_and_release(read)), named(bare));
  const Outcome later = check(jobs::replace_line(jobs::sample(), "3,3,T30,S40,5000.0,0.0,3000.0\n4,0.0,0.0,3000.0,T3",
                                                 "3,3,T30,S40,5000.0,0.0,3000.0\n4,0.0,0.0,1500.0\n4,0.0,0.0,1500.0,T3"));
  ASSERT_EQ(named(later).size(), 1u) << all(later);
  EXPECT_NE(named(later)[0].find("BRANCH 3 STARTS AT THE TEE \"T30\""), std::string::npos);
}

// The wall is compared with half the diameter in one unit: an OD of 6.626 in (168.3 mm) with a
// wall of 7.11 mm passes (2 x 7.11 = 14.22 mm < 168.3 mm); a wall of 3.4 in (86.36 mm) on an OD
// of 168.3 mm does not (2 x 86.36 = 172.72 mm >= 168.3 mm).
TEST(Checks, TheWallCheckComparesInOneUnit) {
  const std::string head = "1,W\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n";
  const std::string tail = "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n*\n";
  auto job = [&](const char* od_unit, const char* t_unit, const char* od, const char* t) {
    return head + "3,1,A,B,0.0,0.0,0.0\n4,UNITS,MM,MM," + od_unit + "," + t_unit + ",KG,M,KG,M\n4,1000.0,0.0,0.0,,," + od +
           "," + t + ",,28.2,0\n" + tail;
  };
  const Outcome inches = check(job("IN", "MM", "6.626", "7.11"));
  EXPECT_FALSE(has_error(inches, -1, "HALF THE OUTSIDE DIAMETER")) << all(inches);
  const Outcome thick = check(job("MM", "IN", "168.3", "3.4"));
  EXPECT_TRUE(has_error(thick, 14, "WALL THICKNESS IS NOT BELOW HALF THE OUTSIDE DIAMETER")) << all(thick);
}

// A section given that no pipe has is named as written, once, on the card that wrote it: the
// sample's first projection (line 14) gives the 6 inch pipe that the cards of lines 20 to 28
// take as remembered, so each fault is one error. A diameter of 0 or a wall of -7.11 is not a
// value "not given"; a wall of 90 mm on 168.3 mm is more than half (2 x 90 = 180 >= 168.3);
// a corroded wall of 8 mm is more than the wall of 7.11 mm. "1,000" typed for 1000 shifts the
// fields: a diameter of 1 mm and a wall of 0.
TEST(Checks, ASectionNoPipeHasIsNamedAsWrittenOnceOnItsCard) {
  const std::string first = "4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64";
  struct Case {
    const char* card;
    const char* error;
  } cases[] = {
      {"4,3000.0,0.0,0.0,,,0,7.11,5.221,28.2025,18.64",
       "THE OUTSIDE DIAMETER (FIELD 6 OF THE \"4\" CARD) IS 0 MM: A PIPE'S DIAMETER IS ABOVE 0"},
      {"4,3000.0,0.0,0.0,,,-168.3,7.11,5.221,28.2025,18.64",
       "THE OUTSIDE DIAMETER (FIELD 6 OF THE \"4\" CARD) IS -168.3 MM: A PIPE'S DIAMETER IS ABOVE 0"},
      {"4,3000.0,0.0,0.0,,,168.3,-7.11,5.221,28.2025,18.64",
       "THE WALL THICKNESS (FIELD 7 OF THE \"4\" CARD) IS -7.11 MM: A PIPE'S WALL IS ABOVE 0"},
      {"4,3000.0,0.0,0.0,,,1,000,7.11,5.221,28.2025,18.64",
       "THE WALL THICKNESS (FIELD 7 OF THE \"4\" CARD) IS 0 MM: A PIPE'S WALL IS ABOVE 0"},
      {"4,3000.0,0.0,0.0,,,168.3,90,5.221,28.2025,18.64",
       "WALL THICKNESS IS NOT BELOW HALF THE OUTSIDE DIAMETER: A WALL OF 90 MM ON AN OUTSIDE DIAMETER OF 168.3 MM"},
      {"4,3000.0,0.0,0.0,,,168.3,7.11,8,28.2025,18.64",
       "CORRODED THICKNESS IS NOT ABOVE 0 AND AT MOST THE WALL THICKNESS: 8 MM (FIELD 8 OF THE \"4\" CARD) WITH A WALL OF 7.11 MM"},
  };
  for (const Case& c : cases) expect_only(check(jobs::replace_line(jobs::sample(), first, c.card)), 14, c.error, c.card);
  // A diameter that no card gives is named on every card that lacks it.
  const Outcome none = check(jobs::replace_line(jobs::sample(), first, "4,3000.0,0.0,0.0,,,,7.11,5.221,28.2025,18.64"));
  EXPECT_TRUE(has_error(none, 14, "OUTSIDE DIAMETER NOT GIVEN (NOR ON AN EARLIER PROJECTION CARD)")) << all(none);
  EXPECT_TRUE(has_error(none, 28, "OUTSIDE DIAMETER NOT GIVEN (NOR ON AN EARLIER PROJECTION CARD)")) << all(none);
}

// The contents mass per length (field 10) fills the bore: the sample's 6 inch pipe (line 14)
// has a bore of 168.3 - 2 x 7.11 = 154.08 mm, pi/4 x 0.15408^2 = 0.01864586 m2, so its 18.64 kg/m
// is water (999.7 kg/m3). 420 kg/m is 22 525 kg/m3, still below osmium's 22 590; 430 kg/m is
// 23 061.4 kg/m3 and 1E+09 kg/m a density of 5.36312E+10: no matter is that dense. Named once, on the
// card that wrote it (the cards after it remember it).
TEST(Checks, ContentsDenserThanAnyMatterAreRefused) {
  const std::string first = "4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64";
  struct Case {
    const char* contents;
    const char* density;   // nullptr: valid
  } cases[] = {{"420", nullptr}, {"-5", nullptr}, {"430", "23061.4"}, {"1e9", "5.36312E+10"}};
  for (const Case& c : cases) {
    const std::string card = std::string("4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,") + c.contents;
    const std::string error = c.density ? std::string("(FIELD 10 OF THE \"4\" CARD) IS ") +
                                              (c.contents == std::string("1e9") ? "1E+09" : c.contents) +
                                              " KG/M: IN A BORE OF 154.08 MM THAT IS A DENSITY OF " + c.density +
                                              " KG/M3, DENSER THAN ANY MATTER (AT MOST 22590)"
                                        : std::string();
    expect_only(check(jobs::replace_line(jobs::sample(), first, card)), 14, c.density ? error.c_str() : nullptr, card);
  }
}

// A special part's local axes (fields 4 to 12 of its "2,7" card, three vectors of three) stand at
// right angles, to a cosine of 0.01; its flexibility along each axis is not negative. Errors
// stand on the group's "2,1" card (line 13, the second group's line 20).
TEST(Checks, ASpecialPartsAxesStandAtRightAnglesAndItsFlexibilityIsNotNegative) {
  expect_each(jobs::kSpecials, {
      // X and Y both along the global X: cosine 1.
      {"2,7,1,1,1,0,0,0,1,0,0,0,1,+", "2,7,1,1,1,0,0,1,0,0,0,0,1,+", 13,
       "SPECIAL PART: ITS LOCAL X AND Y AXES (FIELDS 4 TO 12 OF ITS \"2,7\" CARD) ARE NOT AT RIGHT ANGLES: THE COSINE "
       "BETWEEN THEM IS 1"},
      // (1, 0, 0) and (0.1, 1, 0): 0.1 / sqrt(1.01) = 0.0995037.
      {"2,7,1,1,1,0,0,0,1,0,0,0,1,+", "2,7,1,1,1,0,0,0.1,1,0,0,0,1,+", 13, "THE COSINE BETWEEN THEM IS 0.0995037"},
      // Turned 45 degrees about Z, written to four decimals: at right angles.
      {"2,7,1,1,1,0,0,0,1,0,0,0,1,+", "2,7,1,1,0.7071,0.7071,0,-0.7071,0.7071,0,0,0,1,+", 0, nullptr},
      {"2,1,5.0E-06", "2,1,-5.0E-06", 13,
       "SPECIAL PART: THE FLEXIBILITY OF ROW 1 ON ITS DIAGONAL (FIELD 2 OF ITS \"2,1\" CARD) IS -5E-06: A FLEXIBILITY IS NOT NEGATIVE"},
      {"2,4,1.0E-06", "2,4,-1.0E-06", 20, "THE FLEXIBILITY OF ROW 4 ON ITS DIAGONAL (FIELD 2 OF ITS \"2,4\" CARD) IS -1E-06"},
  });
}

// A title holds 80 characters in the model file: a longer one (line 2 of the sample) is cut with a
// warning that says where; one of 80 passes without.
TEST(Checks, ATitleLongerThanTheModelFileHoldsIsCutWithAWord) {
  const std::string title = "1,Sample job: 6 inch line between two anchors with a 4 inch drain branch";
  const std::string eighty(80, 'A');
  const Outcome whole = check(jobs::replace_line(jobs::sample(), title, "1," + eighty));
  EXPECT_EQ(whole.findings.warnings(), 0) << all(whole);
  const Outcome cut = check(jobs::replace_line(jobs::sample(), title, "1," + eighty + "BCDE"));
  ASSERT_EQ(cut.findings.warnings(), 1) << all(cut);
  EXPECT_EQ(cut.findings.list()[0].line, 2);
  EXPECT_EQ(cut.findings.list()[0].text,
            "TITLE 1 HAS 84 CHARACTERS: THE MODEL FILE HOLDS 80, THE LISTINGS SHOW IT CUT AFTER \"AAAAAAAA\"");
  ASSERT_TRUE(cut.model);
  EXPECT_EQ(cut.model->h3.title[0].str(), eighty);
}

// A load case's thermal expansion is a strain of at most a tenth either way. The sample's OPE and
// EXP cases (lines 17, 18) give 2.214 mm/m, 0.002214; the same number read per millimetre (a
// units card of MM,MM) is a strain of 2.214, refused on each case's card. 99 mm/m (0.099) is
// within, 101 mm/m (0.101) not.
TEST(Checks, AThermalExpansionNoMetalHasIsRefused) {
  const Outcome per_mm = check(jobs::replace_line(jobs::sample(), "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM", "5,UNITS,MM,MM,BAR,,N,MM,N,MM,MM"));
  EXPECT_TRUE(has_error(per_mm, 17, "THE THERMAL EXPANSION OF LOAD CASE \"OPE\" (FIELD 2 OF THE \"5\" CARD) IS 2.214 MM/MM, A STRAIN "
                                    "OF 2.214: NO METAL GROWS OR SHRINKS SO MUCH (ITS RANGE FROM -0.1 TO 0.1)"))
      << all(per_mm);
  EXPECT_TRUE(has_error(per_mm, 18, "THE THERMAL EXPANSION OF LOAD CASE \"EXP\"")) << all(per_mm);
  EXPECT_EQ(per_mm.findings.errors(), 2) << all(per_mm);
  const std::string ope = "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627";
  expect_only(check(jobs::replace_line(jobs::sample(), ope, "5,OPE,99,10,0.19139,0.132,1,1,,,,,,1.0627")), 0, nullptr, "99");
  expect_only(check(jobs::replace_line(jobs::sample(), ope, "5,OPE,-101,10,0.19139,0.132,1,1,,,,,,1.0627")), 17,
              "IS -101 MM/M, A STRAIN OF -0.101", "-101");
}

// A modulus of 0 or below, given on the sample's load case card of line 16 and remembered by the
// five branches after it, is one error on that card, naming its field and value.
TEST(Checks, AModulusNotAboveZeroIsNamedOnceOnItsCard) {
  for (const char* e : {"0", "-0.2"}) {
    const Outcome o = check(jobs::replace_line(jobs::sample(), "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1",
                                               std::string("5,SUS,0,10,") + e + ",0.1379,1,1,,,,,,1"));
    const std::string error = std::string("THE YOUNG'S MODULUS OF LOAD CASE \"SUS\" (FIELD 4 OF THE \"5\" CARD) IS ") + e +
                              ": A MODULUS IS ABOVE 0";
    expect_only(o, 16, error.c_str(), e);
  }
}

// A support's flexibility (field 8, length per 1000 force units) is 0 for a rigid one or the
// inverse of a spring's rate, never negative; field 10 is the - gap of a limit stop, which a
// constraint of another type does not have: a value there is refused, not dropped; a limit
// stop's gaps have their signs. The sample's constraints stand on lines 36 to 41.
TEST(Checks, ASupportsFlexibilityAndTheGapOfAnotherType) {
  expect_each(jobs::sample(), {
      {"9,S40,T,Y,,,,SUS,20,40", "9,S40,T,Y,,,,SUS,-20,40", 38,
       "THE FLEXIBILITY (FIELD 8 OF THE \"9\" CARD) IS -20: A SUPPORT'S FLEXIBILITY IS NOT NEGATIVE (0: RIGID)"},
      {"9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,-0.5,2,-3", 41, "THE FLEXIBILITY (FIELD 8 OF THE \"9\" CARD) IS -0.5"},
      {"9,B20,T,Y", "9,B20,T,Y,,,,,,,5", 36,
       "FIELD 10 OF THE \"9\" CARD (5) IS THE - GAP OF A LIMIT STOP: A CONSTRAINT OF TYPE \"T\" HAS NONE"},
      {"9,,,,,,,EXP,20", "9,,,,,,,EXP,20,,-4", 40, "FIELD 10 OF THE \"9\" CARD (-4) IS THE - GAP OF A LIMIT STOP"},
      {"9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,0.5,2,-3", 0, nullptr},
      // The gaps either side of the pipe: + gap 2 above it, - gap 3 below it, written -3.
      {"9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,0,2,3", 41,
       "THE - GAP OF THE LIMIT STOP (FIELD 10 OF THE \"9\" CARD) IS 3: IT IS WRITTEN NEGATIVE (-3)"},
      {"9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,0,-2,-3", 41,
       "THE + GAP OF THE LIMIT STOP (FIELD 9 OF THE \"9\" CARD) IS -2: IT IS NOT BELOW 0"},
      {"9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,0,0,0", 0, nullptr},
  });
}

TEST(Checks, ABendNeedsATurnIntoTheNextProjectionOfItsBranch) {
  // Branch 1 from A along X with a bend radius of 152 mm on its projection (line 14), then the
  // projections of each case, its load case card and perhaps a branch 2 from B. The solver bends
  // from the direction of line 14 into the next projection's direction; without a turn of at
  // least 0.001 rad (or with a turn back through 180 degrees) it cannot form the bend.
  const std::string head = "1,BENDS\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
                           "3,1,A,B,0.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
                           "4,2000.0,0.0,0.0,,152,114.3,6.02,,17.5,8.21\n";
  const std::string cases_card = "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.20339,0.1379,1,1\n";
  const std::string branch2 = "3,2,B,C\n4,0.0,0.0,2000.0\n";
  struct Case {
    const char* next;    // branch 1's cards after line 14
    bool second;         // branch 2 goes on from B along Z
    const char* error;   // nullptr: valid
  } cases[] = {
      {"", false, "BEND RADIUS ON PROJECTION 1 OF BRANCH 1, ITS LAST"},
      // The bend laid at B, where branch 2 turns along Z: still the last projection of branch 1.
      {"", true, "BEND RADIUS ON PROJECTION 1 OF BRANCH 1, ITS LAST"},
      {"4,1000.0,0.0,0.0\n", false, "THE NEXT PROJECTION DOES NOT CHANGE DIRECTION"},
      // A projection of no length keeps the direction in force.
      {"4,0.0,0.0,0.0\n4,0.0,0.0,1000.0\n", false, "THE NEXT PROJECTION DOES NOT CHANGE DIRECTION"},
      // atan(0.5 / 1000) = 0.0005 rad: below 0.001 rad.
      {"4,1000.0,0.5,0.0\n", false, "THE NEXT PROJECTION DOES NOT CHANGE DIRECTION"},
      {"4,-1000.0,0.0,0.0\n", false, "THE NEXT PROJECTION TURNS BACK THROUGH 180 DEGREES"},
      // atan(5 / 1000) = 0.005 rad, and right angles: bends the solver forms.
      {"4,1000.0,5.0,0.0\n", false, nullptr},
      {"4,0.0,0.0,1000.0\n", false, nullptr},
      {"4,0.0,0.0,1000.0\n", true, nullptr},
  };
  for (const Case& c : cases) {
    const Outcome o = check(head + c.next + cases_card + (c.second ? branch2 : "") + "*\n");
    if (c.error) {
      EXPECT_TRUE(has_error(o, 14, c.error)) << c.next << c.second << "\n" << all(o);
      EXPECT_EQ(o.findings.errors(), 1) << c.next << c.second << "\n" << all(o);
      EXPECT_FALSE(o.model) << c.next << c.second;
    } else {
      EXPECT_EQ(o.findings.errors(), 0) << c.next << c.second << "\n" << all(o);
    }
  }
}

// The vertical-axis word takes the coding of the results file that statics copies it into:
// 0 X, 1 Y, 2 Z, from the first weight card's axis or its largest component; Y without one.
TEST(SampleModel, VerticalAxisWordIsZeroOneTwo) {
  const std::string sample = jobs::sample();
  struct Case {
    const char* weight;  // the first weight card, or nothing
    int vertical;
  } cases[] = {
      {"1,WEIGHT,,-X", 0},         {"1,WEIGHT,,-Y", 1},        {"1,WEIGHT,,-Z", 2},
      {"1,WEIGHT,,+Z", 2},         {"1,WEIGHT,,Y", 1},         {"1,WEIGHT,,,0.1,0.2,-9.81", 2},
      {"1,WEIGHT,,,-9.81,0,0.5", 0}, {"1,WEIGHT,,,0,-1,0", 1},
  };
  for (const Case& c : cases) {
    // The second load follows the same axis, so that only the weight card differs.
    std::string text = jobs::replace_line(sample, "1,WEIGHT,,-Y", c.weight);
    const Outcome o = check(text);
    ASSERT_TRUE(o.model) << c.weight << "\n" << all(o);
    EXPECT_EQ(o.model->h2.vertical, c.vertical) << c.weight;
  }
  // Without self weight and second load no weight card is needed: the axis is Y.
  std::string bare = jobs::replace_line(sample, "1,WEIGHT,,-Y", "");
  bare = jobs::replace_line(bare, "1,2UDL,,-Y", "");
  bare = jobs::replace_line(bare, "1,Y,31.3,2018,Y,Y,N,20", "1,Y,31.3,2018,N,N,N,20");
  const Outcome o = check(bare);
  ASSERT_TRUE(o.model) << all(o);
  EXPECT_EQ(o.model->h2.vertical, 1);
}

TEST(Release, GivingBackThePiecesLeavesTheModelAsItIs) {
  // A special projection without its group is reported at the piece's line (31) after the
  // pieces are given back.
  const std::string missing_group = jobs::replace_line(jobs::kSpecials, "2,7,1,3,1,0,0,0,1,0,0,0,1,-", "2,7,1,2,1,0,0,0,1,0,0,0,1,-");
  {
    inpcards::ReadResult input = inpcards::read_input_text(missing_group);
    EXPECT_TRUE(has_error(freeval::validate_and_release(input), 31, "WITHOUT ITS SPECIAL PART GROUP"));
  }
  for (const std::string& text : {jobs::sample(), std::string(jobs::kSpecials), std::string(jobs::kLoop),
                                 std::string(jobs::kAsme), std::string(jobs::kSpectra), missing_group}) {
    const Outcome kept = check(text);
    inpcards::ReadResult input = inpcards::read_input_text(text);
    const Outcome given_back = freeval::validate_and_release(input);
    EXPECT_EQ(all(given_back), all(kept));
    ASSERT_EQ(given_back.model.has_value(), kept.model.has_value());
    for (const auto& b : input.job.branches) EXPECT_TRUE(b.pieces.empty());
    if (!kept.model) continue;
    binmodel::MemoryRecords a, b;
    binmodel::write_model(*kept.model, a);
    binmodel::write_model(*given_back.model, b);
    EXPECT_EQ(a.records(), b.records());
  }
}

// A units card holds until the next of its kind: a spring given in inches and pounds keeps them
// when a later units card gives feet and kips for a limit stop, and a point force and an anchor
// movement likewise. The group's record holds the units of its first card; a card under another
// units card is scaled to them by hand: 1 ft = 12 in, 1 kip = 1000 lb, 1 kN = 1000 N, 1 cm = 10 mm.
TEST(Units, EachCardIsReadInTheUnitsInForceWhereItStands) {
  std::string t = jobs::replace_line(jobs::sample(), "9,UNITS,MM,N,MM", "9,UNITS,IN,LB,IN");
  // The spring at S40: 0.5 (1000 in/lb over the rate), preload 0.25 in; then feet and kips.
  t = jobs::replace_line(t, "9,S40,T,Y,,,,SUS,20,40", "9,S40,T,Y,,,,SUS,0.5,0.25");
  t = jobs::replace_line(t, "9,,,,,,,OPE,20,40", "9,,,,,,,OPE,0.5,0.25");
  t = jobs::replace_line(t, "9,,,,,,,EXP,20", "9,,,,,,,EXP,0.5\n9,UNITS,FT,KIP,FT");
  t = jobs::replace_line(t, "8,D70,SUS,0,0,0,0,0,0", "8,D70,SUS,1,0,0,0,0,2\n8,UNITS,KN,KN,M\n8,D70,OPE,1,0,0,0,0,2");
  t = jobs::replace_line(t, "7,C60,OPE,2,0,0,0,0,0", "7,C60,OPE,2,0,0,0,0,0\n7,UNITS,CM\n7,C60,EXP,2,0,0,0,0,5");
  const Outcome o = check(t);
  ASSERT_EQ(o.findings.errors(), 0) << all(o);
  const binmodel::Model& m = *o.model;
  const auto& u = m.constraints->first;
  EXPECT_EQ(u.u1.str() + u.u2.str() + u.u3.str(), "IN  LB  IN  ");
  const auto& c = m.constraints->second;
  ASSERT_EQ(c.size(), 4u);
  // The spring in its own units: 0.5/1000 in/lb, 0.25 in.
  EXPECT_FLOAT_EQ(c[2].cases[0].v[0], 0.0005f);
  EXPECT_FLOAT_EQ(c[2].cases[0].v[1], 0.25f);
  EXPECT_FLOAT_EQ(c[2].cases[2].v[0], 0.0005f);
  // The limit stop "0,2,-3" in feet: gaps of 24 and -36 in.
  EXPECT_FLOAT_EQ(c[3].cases[0].v[1], 24.0f);
  EXPECT_FLOAT_EQ(c[3].cases[0].v[2], -36.0f);
  // Point forces: the record in N, N and m; 1 kN is 1000 N, 2 kN m is 2000 N m.
  ASSERT_EQ(m.point_loads->second.size(), 2u);
  EXPECT_FLOAT_EQ(m.point_loads->second[0].v[0], 1.0f);
  EXPECT_FLOAT_EQ(m.point_loads->second[0].v[5], 2.0f);
  EXPECT_FLOAT_EQ(m.point_loads->second[1].v[0], 1000.0f);
  EXPECT_FLOAT_EQ(m.point_loads->second[1].v[5], 2000.0f);
  // Anchor movements in mm: 2 cm is 20 mm, the rotation stays 5 degrees.
  ASSERT_EQ(m.anchor_movements->second.size(), 2u);
  EXPECT_FLOAT_EQ(m.anchor_movements->second[0].v[0], 2.0f);
  EXPECT_FLOAT_EQ(m.anchor_movements->second[1].v[0], 20.0f);
  EXPECT_FLOAT_EQ(m.anchor_movements->second[1].v[5], 5.0f);
}
