#include <gtest/gtest.h>

#include <memory>

#include "checker.hpp"
#include "reader_fixture.hpp"

namespace {

using namespace tlinht;
using thermbin::Body;

std::string head(const std::string& units = "SI") {
  return "NAME TESTJOB\nTITLE\nT1\nT2\nT3\nT4\nT5\nUNIT " + units + "\n";
}

// Sections of a complete job that validates without errors (SI input).
const char* kGoodBody =
    "PIPE\n"
    "1 0.3239 0.0254 11 45 7850 460,,2.0E11 1.2E-5\n"
    "FLUID\n"
    "1 1000 0.6 4180 998 0.001 0\n"
    "FLT\n"
    "1 RAMP 20 100 10\n"
    "AFLT\n"
    "3 20 0 100 10 100 20\n"
    "FLTV\n"
    "1 1 0 2 10\n"
    "INSL\n"
    "1 0.05 0.04 10 0 20\n"
    "INIT\n"
    "1 20 20 20 20 20 20 $\n"
    "  20 20 20 20 20\n"
    "DISC\n"
    "1 1 2\n"
    "TIME\n"
    "1 0 100 10 5 0\n"
    "RUN\n"
    "2 1 0 -1 1 0 0 3 1\n"
    "1 1 1 1 1 1 1 0 1\n";

struct Checked {
  std::unique_ptr<ReaderFixture> f;
  std::unique_ptr<Checker> c;
  bool ok = false;
  bool ended = true;  // false when the data ended before END

  bool said(const std::string& text) const {
    for (const auto& l : f->console)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& l : f->console)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }
  int errors() const { return f->rd.NERR; }
  std::string console() const { return f->all_console(); }
  // The stored card `number` of list `code`: its data words (after link and number).
  int item(int code, int number) const {
    int ip = c->store.IHEAD[code];
    c->store.ISRCH(ip, 2, number);
    return ip == 0 ? 0 : ip + 2;
  }
  float r(int code, int number, int k) const { return c->store.getr(item(code, number) + k - 1); }
  int i(int code, int number, int k) const { return c->store.geti(item(code, number) + k - 1); }
};

Checked check(const std::string& text) {
  Checked run;
  run.f = std::make_unique<ReaderFixture>(text);
  run.c = std::make_unique<Checker>(run.f->rd);
  try {
    run.ok = run.c->VALIDATE();
  } catch (const freeread::EndOfData&) {
    run.ended = false;
  }
  return run;
}

Checked check_body(const std::string& body, const std::string& units = "SI") {
  return check(head(units) + body + "END\n");
}

TEST(Checker, GoodJobValidates) {
  Checked run = check_body(kGoodBody);
  EXPECT_TRUE(run.ok) << run.console();
  EXPECT_EQ(run.errors(), 0);
  EXPECT_EQ(run.c->DECKNAM, "TESTJOB");
  EXPECT_EQ(run.c->ITITLE[4], "T5");
  EXPECT_TRUE(run.said("NO ERRORS DETECTED"));
  // A diffusivity not given is replaced by k / (c rho) = 45 / (460 * 7850) = 1.24619e-5 m2/s.
  EXPECT_NEAR(run.r(cw::PIPE, 1, 7), 1.24619e-5f, 1e-9f);
  EXPECT_EQ(run.i(cw::PIPE, 1, 3), 11);
  EXPECT_EQ(run.i(cw::INIT, 1, 1), 11);  // the continuation line belongs to the statement
  EXPECT_EQ(run.i(cw::FLUI, 1, 7), -1);
}

TEST(Checker, DumpWritesRecordsInFileOrder) {
  Checked run = check_body(kGoodBody, "MKS");
  // MKS input values are converted: 0.3239 mm is a tiny pipe, so use only the order here.
  Checked si = check_body(kGoodBody);
  ASSERT_TRUE(si.ok);
  std::vector<Body> recs = si.c->DUMP();
  std::vector<std::string> words;
  for (const Body& b : recs) words.push_back(thermbin::control_word(b).str());
  EXPECT_EQ(words, (std::vector<std::string>{"NAME", "RUN ", "RUN ", "TITL", "PIPE", "FLUI",
                                             "FLT ", "AFLT", "FLTV", "INSL", "INIT", "DISC",
                                             "TIME", "END "}));
  const auto& name = std::get<thermbin::NameRec>(recs[0]);
  EXPECT_EQ(name.name, "TESTJOB");
  EXPECT_EQ(name.iunits, 3);
  const auto& run1 = std::get<thermbin::RunRec>(recs[1]);  // ascending run number
  EXPECT_EQ(run1.i, 1.0f);
  EXPECT_EQ(run1.fltv, 1.0f);
  const auto& run2 = std::get<thermbin::RunRec>(recs[2]);
  EXPECT_EQ(run2.insl, -1.0f);
  EXPECT_EQ(run2.aflt, 3.0f);
  const auto& flt = std::get<thermbin::FltRec>(recs[6]);
  EXPECT_EQ(flt.s, "RAMP");
  EXPECT_EQ(flt.dt, 10.0f);
  const auto& aflt = std::get<thermbin::AfltRec>(recs[7]);
  EXPECT_EQ(aflt.i, 3.0f);
  EXPECT_EQ(aflt.xt, (std::vector<thermbin::Pair>{{20, 0}, {100, 10}, {100, 20}}));
  EXPECT_EQ(std::get<thermbin::InitRec>(recs[10]).u0.size(), 11u);
  EXPECT_EQ(std::get<thermbin::DiscRec>(recs[11]).ab, (std::vector<thermbin::Pair>{{1, 2}}));
  EXPECT_EQ(std::get<thermbin::TimeRec>(recs[12]).dt_crit, 5.0f);
  EXPECT_EQ(std::get<thermbin::PipeRec>(recs[4]).npts, 11.0f);
}

// ---- Head and dispatcher -----------------------------------------------------------------------

TEST(CheckerHead, NoRunCardsIsAnError) {
  std::string body = kGoodBody;
  body = body.substr(0, body.find("RUN\n"));
  Checked run = check_body(body);
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(run.said(" ********** ERROR-NO RUN CARDS PRESENT"));
  EXPECT_TRUE(run.said("1 FATAL ERRORS IN DATA:NO OUTPUT FILES PRODUCED"));
}

TEST(CheckerHead, HeadWordsAfterTheHeadAreOutOfPlace) {
  Checked run = check_body(std::string("NAME OTHER\nTITLE\nRAMP\nFPS\n") + kGoodBody);
  EXPECT_EQ(run.count(":ERROR-ILLEGAL POSITION FOR THIS CONTROL WORD"), 4);
  EXPECT_EQ(run.c->DECKNAM, "TESTJOB");
  EXPECT_TRUE(run.said(" LINE    9:ERROR-ILLEGAL POSITION"));  // quotes the line itself
}

TEST(CheckerHead, UnknownWordsAndEmptySlotsDoNotStall) {
  Checked run = check_body(std::string("NULL 1 2\nNULL\nFOO\nPIPES\n") + kGoodBody);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.count(":ERROR-UNKNOWN CONTROL WORD"), 3);
  EXPECT_TRUE(run.said(" LINE   11:ERROR-UNKNOWN CONTROL WORD"));
  EXPECT_TRUE(run.ok == false);
  EXPECT_EQ(run.errors(), 3);  // PIPES is PIPE: an empty section
}

TEST(CheckerHead, LaterUnitCardChangesInputOnly) {
  Checked run = check_body(
      "PIPE\n1 300 20 11 45 7850 460,,2.0E11 1.2E-5\n"
      "UNIT SI\n"
      "PIPE\n2 0.3 0.02 11 45 7850 460,,2.0E11 1.2E-5\n",
      "MKS");
  EXPECT_EQ(run.c->UNIT.out, 2);
  EXPECT_EQ(run.c->UNIT.in, 3);
  EXPECT_FLOAT_EQ(run.r(cw::PIPE, 1, 1), 0.3f);  // 300 mm
  EXPECT_FLOAT_EQ(run.r(cw::PIPE, 1, 2), 0.02f);
  EXPECT_FLOAT_EQ(run.r(cw::PIPE, 2, 1), 0.3f);
}

TEST(CheckerHead, InputUnitsConvertToSi) {
  // Published conversions: 1 in = 0.0254 m; 1 Btu/(h ft F) = 1.730735 W/(m K);
  // 1 lb/ft3 = 16.01846 kg/m3; 1 Btu/(lb F) = 4186.8 J/(kg K); 1 psi = 6894.757 Pa;
  // 1 kcal/(h m C) = 1.163 W/(m K); 1 kgf/mm2 = 9.80665E6 Pa.
  struct {
    const char* units;
    const char* line;
    float diam, thick, conduc, rho, spec_ht, emod, expan;
  } cases[] = {
      {"FPS", "1 12 0.5 11 26 490 0.11,,29E6 6.5E-6", 0.3048f, 0.0127f, 26 * 1.730735f,
       490 * 16.01846f, 0.11f * 4186.8f, 29e6f * 6894.757f, 6.5e-6f * 1.8f},
      {"MKS", "1 300 10 11 38.7 7850 0.11,,2.04E4 1.2E-5", 0.3f, 0.01f, 38.7f * 1.163f, 7850.0f,
       0.11f * 4186.8f, 2.04e4f * 9.80665e6f, 1.2e-5f},
  };
  for (const auto& c : cases) {
    Checked run = check_body(std::string("PIPE\n") + c.line + "\n", c.units);
    EXPECT_EQ(run.count(":ERROR-"), 0) << c.units << run.console();
    const float want[] = {c.diam, c.thick, 0, c.conduc, c.rho, c.spec_ht, 0, c.emod, c.expan};
    for (int k = 1; k <= 9; ++k) {
      if (want[k - 1] == 0) continue;  // the number of points and the diffusivity
      EXPECT_NEAR(run.r(cw::PIPE, 1, k), want[k - 1], 2e-4f * want[k - 1]) << c.units << k;
    }
  }
}

TEST(CheckerHead, IllegalAndMissingUnitWords) {
  Checked kg = check_body("", "KG");
  EXPECT_TRUE(kg.said(" LINE    8:ERROR-ILLEGAL UNITS TYPE"));
  EXPECT_EQ(kg.c->UNIT.in, 3);
  Checked none = check_body("", "");
  EXPECT_TRUE(none.said(":ERROR-UNITS TYPE MISSING"));
}

TEST(CheckerHead, MissingUnitCardStillConvertsWithSiFactors) {
  Checked run = check("NAME J\nTITLE\n1\n2\n3\n4\n5\n"
                  "PIPE\n1 0.3 0.02 11 45 7850 460,,2.0E11 1.2E-5\nEND\n");
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(run.said(" LINE    8:ERROR-'UNIT' CONTROL WORD EXPECTED"));
  EXPECT_EQ(run.c->UNIT.in, 3);
  EXPECT_EQ(run.c->CONV(1), 1.0f);
  EXPECT_FLOAT_EQ(run.r(cw::PIPE, 1, 1), 0.3f);
}

TEST(CheckerHead, NameAndTitleCards) {
  Checked run = check("NAME ABCDEFGHIJKLMNOPQRS\nTITLE\n! not a comment here\n2\n3\n4\n5\nUNIT SI\n"
                  "END\n");
  EXPECT_EQ(run.c->DECKNAM, "ABCDEFGHIJKLMNOP");
  EXPECT_TRUE(run.said(":WARNING-NAME TOO LONG - TRUNCATED TO 16 CHARS"));
  EXPECT_EQ(run.f->rd.NWARN, 0);  // that message is not counted
  EXPECT_EQ(run.c->ITITLE[0], "! not a comment here");
  Checked bad = check("JOB X\nTITEL\nUNIT SI\nEND\n");
  EXPECT_TRUE(bad.said(" LINE    1:ERROR-'NAME' CONTROL WORD EXPECTED"));
  EXPECT_TRUE(bad.said(" LINE    2:ERROR-'TITLE' KEY WORD MISSING"));
  Checked noname = check("NAME\nTITLE\n1\n2\n3\n4\n5\nUNIT SI\nEND\n");
  EXPECT_TRUE(noname.said(":WARNING-NAME NOT FOUND"));
  EXPECT_EQ(noname.f->rd.NWARN, 1);
}

TEST(CheckerHead, BounSwitchesRangeChecksOffAndOn) {
  Checked run = check_body(
      "BOUN\nPIPE\n1 11 0.02 11 45 7850 460,,2.0E11 1.2E-5\n"
      "BOUN\nPIPE\n2 11 0.02 11 45 7850 460,,2.0E11 1.2E-5\n");
  EXPECT_EQ(run.count(": ILLEGAL VALUE FOR pipe diameter"), 1);
  EXPECT_TRUE(run.said(" LINE   14: ILLEGAL VALUE FOR pipe diameter"));
  EXPECT_EQ(run.c->IBOUND, -1);
  // Range checks off still refuse negative counts.
  Checked neg = check_body("BOUN\nPIPE\n1 0.3 0.02 -11 45 7850 460,,2.0E11 1.2E-5\n");
  EXPECT_TRUE(neg.said(": VALUE SHOULD NOT BE NEGATIVE"));
}

// What a quantity can be holds whether the range checks are on or off: the binary file's reader
// would refuse such a value. Each is one error on its line naming the value and the range.
TEST(CheckerHead, ValuesBeyondWhatTheyCanBeAreRefusedWithBounOff) {
  const struct {
    const char* body;
    const char* said;
  } cases[] = {
      {"PIPE\n1 0.3 0.02 11 45 -2 460,,2.0E11 1.2E-5\n",
       " LINE   11: VALUE -2 FOR density IS BEYOND WHAT IT CAN BE (0 to 100000 kg/m**3)"},
      {"PIPE\n1 0.3 0.02 11 45 1988928 460,,2.0E11 1.2E-5\n", ": VALUE 1988928 FOR density IS BEYOND"},
      {"FLUID\n1 0 0.6 4180 998 -0.001 0\n", ": VALUE -0.001 FOR dynamic viscosity IS BEYOND WHAT IT CAN BE (0 to "
                                            "1000000 N-s/m**2)"},
      {"INSL\n1 -0.05 0.04 10 0 20\n", ": VALUE -0.05 FOR thickness IS BEYOND WHAT IT CAN BE (0 to 10 m)"},
      {"AFLT\n3 20 0 1E20 10\n", ": VALUE 1E+20 FOR temperature IS BEYOND WHAT IT CAN BE (-273.15 to 10000 Deg.C)"},
      {"FLTV\n1 1 0 2 1E20\n", ": VALUE 1E+20 FOR time IS BEYOND"},
      {"INIT\n1 20 20 -300 20 20\n", ": VALUE -300 FOR temperature IS BEYOND"},
      {"DISC\n1 1 1E9\n", ": VALUE 1E+09 FOR card number IS BEYOND WHAT IT CAN BE (-1 to 1E+07)"},
      {"TIME\n1 0 1E20 10 5 0\n", ": VALUE 1E+20 FOR time IS BEYOND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Checked off = check_body(std::string("BOUN\n") + c.body);
    EXPECT_EQ(off.count(" IS BEYOND WHAT IT CAN BE ("), 1) << off.console();
    EXPECT_TRUE(off.said(c.said)) << off.console();
    EXPECT_FALSE(off.ok);
  }
  // Below absolute zero is no temperature, though the range checks take down to -500 degrees.
  Checked on = check_body("INIT\n1 20 20 -300 20 20\n");
  EXPECT_TRUE(on.said(" LINE   10: VALUE -300 FOR temperature IS BEYOND WHAT IT CAN BE")) << on.console();
  // In Fahrenheit the zero counts: -460 F lies below absolute zero (-459.67 F), -459 F above it.
  Checked cold = check_body("FLT\n1 STEP -460 20\n2 STEP -459 20\n", "FPS");
  EXPECT_TRUE(cold.said(" LINE   10: VALUE -273.33")) << cold.console();  // (-460 - 32) / 1.8 = -273.33
  EXPECT_EQ(cold.count(" IS BEYOND WHAT IT CAN BE ("), 1) << cold.console();
}

TEST(CheckerHead, InputEndingBeforeEndAbandons) {
  Checked run = check(head() + "PIPE\n1 0.3 0.02 11 45 7850 460,,2.0E11 1.2E-5\n");
  EXPECT_FALSE(run.ended);
  EXPECT_TRUE(run.said(" LINE   11:ERROR-UNEXPECTED END OF DATA-THIS SET OF DATA ABANDONED"));
}

// ---- Sections ----------------------------------------------------------------------------------

TEST(CheckerSection, BlankLineAndControlWordLineData) {
  Checked run = check_body("PIPE 9 9 9\n1 0.3 0.02 11 45 7850 460,,2.0E11 1.2E-5\n\n");
  EXPECT_NE(run.item(cw::PIPE, 1), 0);
  EXPECT_EQ(run.item(cw::PIPE, 9), 0);
  EXPECT_TRUE(run.said(" LINE   11:ERROR-ILLEGAL PIPE NUMBER"));
  EXPECT_EQ(run.count(":ERROR-"), 1);
  EXPECT_TRUE(run.said("ERROR-NO RUN CARDS PRESENT"));
}

TEST(CheckerSection, CardNumbersTruncateAndDuplicatesAreRefused) {
  Checked run = check_body(
      "TIME\n2.9 0 100 10 5 0\n2 0 50 10 5 0\n0 0 10 1 1 0\n"
      "INIT\n1 20 20 20\n1 30 $\n 40\n3 5\n");
  EXPECT_EQ(run.r(cw::TIME, 2, 2), 100.0f);
  EXPECT_TRUE(run.said(" LINE   11:ERROR-THIS TIME NUMBER IS ALREADY DEFINED LINE IGNORED"));
  EXPECT_TRUE(run.said(" LINE   12:ERROR-ILLEGAL TIME NUMBER"));
  EXPECT_TRUE(run.said(" LINE   15:ERROR-THIS INIT NUMBER IS ALREADY DEFINED LINE IGNORED"));
  EXPECT_EQ(run.i(cw::INIT, 1, 1), 3);
  EXPECT_NE(run.item(cw::INIT, 3), 0);  // the duplicate's continuation line is not a card
  EXPECT_FALSE(run.said("WARNING-EXCESS"));
}

TEST(CheckerSection, PipeDiffusivityWithinFivePercent) {
  // k / (c rho) = 45 / (460 * 7850) = 1.24619e-5; 3 % off is accepted, 6 % off is not.
  Checked run = check_body(
      "PIPE\n"
      "1 0.3 0.02 11 45 7850 460 1.2836E-5 2.0E11 1.2E-5\n"
      "2 0.3 0.02 11 45 7850 460 1.3210E-5 2.0E11 1.2E-5\n"
      "3 0.3 0.02 11 0 7850 460,,2.0E11 1.2E-5\n"
      "4 0.3 0.02 11 45 7850 460,,2.0E11 1.2E-5\n");
  EXPECT_EQ(run.count(":ERROR-UNEQUAL VALUES FOR THERMAL DIFFUSIVITY"), 1);
  EXPECT_TRUE(run.said(" LINE   11:ERROR-UNEQUAL VALUES FOR THERMAL DIFFUSIVITY SUPPLIED AND "
                       "THERMAL DIFFUSIVITY CALCULATED"));
  EXPECT_FLOAT_EQ(run.r(cw::PIPE, 1, 7), 1.2836e-5f);  // the given value stays
  // Pipe 3: conductivity 0 is out of range and leaves nothing to compute from.
  EXPECT_TRUE(run.said(" LINE   12: ILLEGAL VALUE FOR thermal conductivity"));
  EXPECT_TRUE(run.said(" LINE   12:ERROR-UNABLE TO CALCULATE THERMAL DIFFUSIVITY"));
  EXPECT_NEAR(run.r(cw::PIPE, 4, 7), 1.24619e-5f, 1e-9f);
}

TEST(CheckerSection, PipePointsAndThickness) {
  struct {
    const char* line;
    bool points_ok;
  } cases[] = {{"1 0.3 0.02 5 45 7850 460,,2.0E11 1.2E-5", true},
               {"1 0.3 0.02 50 45 7850 460,,2.0E11 1.2E-5", true},
               {"1 0.3 0.02 4 45 7850 460,,2.0E11 1.2E-5", false},
               {"1 0.3 0.02 51 45 7850 460,,2.0E11 1.2E-5", false}};
  for (const auto& c : cases) {
    Checked run = check_body(std::string("PIPE\n") + c.line + "\n");
    EXPECT_EQ(run.said(":ERROR-ILLEGAL NUMBER OF POINTS ACROSS THE THICKNESS"), !c.points_ok)
        << c.line;
  }
  Checked thick = check_body("PIPE\n1 0.3 0.15 11 45 7850 460,,2.0E11 1.2E-5\n");
  EXPECT_TRUE(thick.said(":ERROR-THICKNESS GREATER THAN RADIUS"));
}

TEST(CheckerSection, FahrenheitTemperatures) {
  // (212 - 32) * 5/9 = 100, (32 - 32) * 5/9 = 0, (392 - 32) * 5/9 = 200.
  Checked run = check_body(
      "FLT\n1 RAMP 212 32 10\n2 STEP 32 392\n"
      "INIT\n1 32 212\n"
      "AFLT\n1 212 0 32 10\n"
      "INSL\n1 2 0.02 1 0 212\n",
      "FPS");
  EXPECT_NEAR(run.r(cw::FLT, 1, 2), 100.0f, 1e-3f);
  EXPECT_NEAR(run.r(cw::FLT, 1, 3), 0.0f, 1e-3f);
  EXPECT_EQ(run.r(cw::FLT, 1, 1), 3.0f);
  EXPECT_EQ(run.r(cw::FLT, 2, 1), 2.0f);
  EXPECT_NEAR(run.r(cw::FLT, 2, 3), 200.0f, 1e-3f);
  EXPECT_NEAR(run.r(cw::INIT, 1, 2), 0.0f, 1e-6f);
  EXPECT_NEAR(run.r(cw::INIT, 1, 3), 100.0f, 1e-3f);
  EXPECT_NEAR(run.r(cw::AFLT, 1, 2), 100.0f, 1e-3f);
  EXPECT_NEAR(run.r(cw::AFLT, 1, 4), 0.0f, 1e-3f);
  EXPECT_EQ(run.r(cw::AFLT, 1, 3), 0.0f);  // times are seconds in every system
  EXPECT_NEAR(run.r(cw::INSL, 1, 5), 100.0f, 1e-3f);
  EXPECT_NEAR(run.r(cw::INSL, 1, 1), 0.0508f, 1e-6f);  // 2 in
}

TEST(CheckerSection, FltChecks) {
  Checked run = check_body("FLT\n1 RAMP 20 100\n2 JUMP 20 100\n3 STEP 20 100\n");
  EXPECT_TRUE(run.said(" LINE   10:ERROR-DT REQUIED FOR RAMP TRANSIENT"));
  EXPECT_TRUE(run.said(" LINE   11:ERROR-ILLEGAL TRANSIENT TYPE"));
  EXPECT_EQ(run.r(cw::FLT, 2, 1), 2.0f);  // STEP assumed
}

TEST(CheckerSection, PairTimes) {
  struct {
    const char* line;
    int inconsistent, too_few;
  } cases[] = {{"1 20 0 50 10 60 10 80 20", 0, 0},  // one jump at 10
               {"1 20 0 50 10 60 10 70 10", 1, 0},
               {"1 20 0 50 10 60 5 70 1", 1, 0},  // reported once per card
               {"1 20 0", 0, 1},
               {"1 20 0 50", 1, 0}};  // a value without its time
  for (const auto& c : cases) {
    Checked run = check_body(std::string("AFLT\n") + c.line + "\nFLTV\n" + c.line + "\n");
    EXPECT_EQ(run.count(":ERROR-INCONSISTENT TIMES"), 2 * c.inconsistent) << c.line;
    EXPECT_EQ(run.count(":ERROR-TOO FEW DATA POINTS"), 2 * c.too_few) << c.line;
  }
  // DISC pairs are run numbers: no time checks.
  Checked disc = check_body("DISC\n1 3 2 1 2\n2 5 6\n");
  EXPECT_FALSE(disc.said("INCONSISTENT"));
  EXPECT_FALSE(disc.said("TOO FEW"));
  EXPECT_EQ(disc.i(cw::DISC, 1, 1), 4);
}

TEST(CheckerSection, FluidNeedsFilmOrItsData) {
  Checked run = check_body("FLUID\n1 0 0.6 4180 998 0.001 0\n2 500\n3 0 0.6 4180 998\n");
  EXPECT_EQ(run.count(":ERROR-FLUID FILM COEFFICIENT MISSING AND INSUFFICIENT INFORMATION"), 1);
  EXPECT_TRUE(run.said(" LINE   12:ERROR-FLUID FILM"));
}

TEST(CheckerSection, RunNumbers) {
  std::string cards = std::string(kGoodBody).substr(0, std::string(kGoodBody).find("RUN\n"));
  Checked run = check_body(cards +
                           "RUN\n1 1 0 -1 1 1 0 0 1\n2 1 0 -2 1 1 0 0 1\n3 1 0 0 -1 1 0 0 1\n"
                           "4 0 0 0 1 1 0 0 1\n5 1 0 0 1 1 0 0 0\n");
  EXPECT_FALSE(run.said(" LINE   29:"));
  EXPECT_FALSE(run.said(" LINE   30:"));  // -2 passes the line ...
  EXPECT_TRUE(run.said(" ********** ERROR-INSL CARD   -2 NOT DEFINED IN RUN CARD    2"));
  EXPECT_TRUE(run.said(" LINE   31: VALUE SHOULD NOT BE NEGATIVE"));
  EXPECT_TRUE(run.said(" LINE   31:ERROR-FLUID NUMBER MISSING"));
  EXPECT_TRUE(run.said(" LINE   32:ERROR-PIPE NUMBER MISSING"));
  EXPECT_TRUE(run.said(" LINE   33:ERROR-TIME NUMBER MISSING"));
}

TEST(CheckerSection, TimeCardChecks) {
  // Cards 4 to 6 print more than 10,000 times over their run (100 s / 1E-30, 100 s / 0.001 and
  // 100 s / 0.005 = 20,000 samples); card 7 prints 100 s / 0.01 = 10,000 times, the limit itself.
  Checked run = check_body(
      "TIME\n1 0 100 0 0 0\n2 0 100 200 5 0\n3 0 100 10 150 0\n"
      "4 0 100 1e-30 5 0\n5 0 100 0.001 0 0\n6 0 100 10 0.005 0\n7 0 100 0.01 5 0\n");
  EXPECT_NE(run.item(cw::TIME, 1), 0);
  EXPECT_TRUE(run.said(" LINE   10:ERROR-NO OUTPUT WILL BE PRODUCED BY THE ANALYSIS PROGRAM"));
  EXPECT_TRUE(run.said("            FOR THIS TIME CARD"));
  EXPECT_TRUE(run.said(" LINE   11:ERROR-TEMP. TIME STEP > DIFFERENCE BETWEEN"));
  EXPECT_TRUE(run.said(" LINE   12:ERROR-CRITICAL VARIABLES TIME STEP > DIFFERENCE"));
  for (const char* line : {" LINE   13:", " LINE   14:", " LINE   15:"})
    EXPECT_TRUE(run.said(line + std::string("ERROR-TIME STEP GIVES MORE THAN 10000 PRINTED TIMES"))) << line;
  EXPECT_FALSE(run.said(" LINE   16:ERROR-TIME STEP GIVES MORE THAN 10000 PRINTED TIMES"));
  EXPECT_EQ(run.count(":ERROR-"), 6);
}

TEST(CheckerSection, TablesBeyondTheSolversLimits) {
  std::string pairs51 = "1", temps52 = "1", disc = "DISC\n";
  for (int k = 0; k < 51; ++k) pairs51 += " 20 " + std::to_string(k) + (k % 5 == 4 ? " $\n" : "");
  for (int k = 0; k < 52; ++k) temps52 += std::string(" 20") + (k % 10 == 9 ? " $\n" : "");
  for (int n = 1; n <= 4; ++n) {
    disc += std::to_string(n);
    for (int k = 0; k < 8; ++k) disc += " 1 2";
    disc += "\n";
  }
  Checked run = check_body("AFLT\n" + pairs51 + "\nINIT\n" + temps52 + "\n" + disc);
  EXPECT_TRUE(run.said(" LINE   10:ERROR-TOO MANY DATA POINTS (MORE THAN 50)"));
  EXPECT_TRUE(run.said(" LINE   22:ERROR-TOO MANY TEMPERATURES (MORE THAN 51)"));
  EXPECT_TRUE(run.said(" LINE   32:ERROR-TOO MANY DISCONTINUITY PAIRS (MORE THAN 30 IN ALL)"));
  EXPECT_EQ(run.item(cw::AFLT, 1), 0);
  EXPECT_EQ(run.item(cw::INIT, 1), 0);
  EXPECT_NE(run.item(cw::DISC, 3), 0);  // 24 pairs so far
  EXPECT_EQ(run.item(cw::DISC, 4), 0);
}

TEST(CheckerSection, FullStoreGivesAMessageNotAnOverrun) {
  std::string body = "INIT\n";
  // Link, number, count and 50 temperatures: 53 words a card, so 75 cards fit.
  for (int n = 1; n <= 100; ++n) {
    body += std::to_string(n);
    for (int k = 0; k < 50; ++k) body += std::string(" 20") + (k % 10 == 9 && k < 49 ? " $\n" : "");
    body += "\n";
  }
  Checked run = check_body(body);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.count(":ERROR-DATA STORE FULL (4000 WORDS) - CARD NOT STORED"), 25);
  EXPECT_NE(run.item(cw::INIT, 75), 0);
  EXPECT_EQ(run.item(cw::INIT, 76), 0);
  EXPECT_LE(run.c->store.IPTR, ItemStore::kWords);
}

// ---- Cross-check of the runs ----------------------------------------------------------------

TEST(CheckerPass2, RunsNameDefinedCards) {
  std::string cards = std::string(kGoodBody).substr(0, std::string(kGoodBody).find("RUN\n"));
  Checked run = check_body(cards + "PIPE\n2 0.3 0.02 7 45 7850 460,,2.0E11 1.2E-5\n" +
                       "FLUID\n2 1000 0.6 4180 998 0.001 1.5\n" +
                       "RUN\n"
                       "1 9 0 0 1 1 0 0 1\n"  // pipe 9 missing
                       "2 2 1 0 1 1 0 0 1\n"  // init of 11 points, pipe of 7
                       "3 1 0 5 1 1 0 0 7\n"  // insulation 5 and time 7 missing
                       "4 1 0 0 2 0 0 3 1\n"  // fluid with a velocity beside an AFLT
                       "5 1 0 0 1 2 0 3 1\n"  // flt 2 missing, and an AFLT with it
                       "6 1 0 0 1 0 0 0 1\n"  // no transient at all
                       "7 1 0 0 1 0 0 4 1\n"  // aflt 4 missing
                       "8 1 0 0 3 1 0 0 1\n");  // fluid 3 missing
  const char* expected[] = {
      " ********** ERROR-PIPE CARD    9 NOT DEFINED IN RUN CARD    1",
      " ********** ERROR-INIT CARD   1 AND PIPE CARD   2 HAVE DIFFERENT NOS. OF POINTS",
      " ********** ERROR-INSL CARD    5 NOT DEFINED IN RUN CARD    3",
      " ********** ERROR-TIME CARD    7 NOT DEFINED IN RUN CARD    3",
      " ********** ERROR-FLUID SHOULD NOT BE PRESENT IN RUN    4",
      " ********** ERROR-FLT  CARD    2 NOT DEFINED IN RUN CARD    5",
      " ********** ERROR-FLT AND AFLT CONFLICT IN RUN CARD    5",
      " ********** ERROR-AFLT MUST BE PRESENT IN THIS RUN    6",
      " ********** ERROR-AFLT CARD    4 NOT DEFINED IN RUN CARD    7",
      " ********** ERROR-FLUID  CARD    3 NOT DEFINED IN RUN CARD    8",
  };
  for (const char* e : expected) EXPECT_TRUE(run.said(e)) << e << "\n" << run.console();
  EXPECT_EQ(run.count(" ********** ERROR-"), 10);
  EXPECT_EQ(run.errors(), 10);
  EXPECT_FALSE(run.ok);
}

TEST(CheckerFinn, SummaryLines) {
  Checked run = check_body(std::string(kGoodBody) + "UNIT SI EXTRA\n");
  std::vector<std::string>& l = run.f->listing;
  ASSERT_GE(l.size(), 10u);
  EXPECT_EQ(l[l.size() - 1], "           PROGRAM COMPLETED");
  EXPECT_EQ(l[l.size() - 3], "           32 LINES OF DATA READ");
  EXPECT_EQ(l[l.size() - 4], "           1 WARNINGS IN DATA");
  EXPECT_EQ(l[l.size() - 7], "           END OF DATA VALIDATION FOR JOB : TESTJOB         ");
  EXPECT_TRUE(run.ok);  // warnings never stop the binary file
  EXPECT_FALSE(run.said("NO ERRORS DETECTED"));
}

}  // namespace
