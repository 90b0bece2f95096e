// What the validator tells of the code checks down the chain: a design-code edition no check
// program takes, an occasional case at a lower pressure than the sustained one, a B31.3
// combination without its multiplier of the sustained factors, and blank allowables that the
// validator refuses or that no check needs.
#include <gtest/gtest.h>

#include "free/validate.hpp"
#include "jobs.hpp"

namespace {

using freeval::Outcome;
using inpcards::Severity;

Outcome check(const std::string& text) { return freeval::validate(inpcards::read_input_text(text)); }

std::string all(const Outcome& o) {
  std::string s;
  for (const auto& f : o.findings.list()) s += std::to_string(f.line) + ": " + f.text + "\n";
  return s;
}

// The findings of one severity whose text holds `part`.
int count(const Outcome& o, Severity sev, const std::string& part) {
  int n = 0;
  for (const auto& f : o.findings.list()) n += f.severity == sev && f.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

const std::string kOptions = "1,Y,31.3,2018,Y,Y,N,20";   // the sample's options card (line 7)

std::string with_code(const std::string& code, const std::string& edition) {
  return jobs::replace_line(jobs::sample(), kOptions, "1,Y," + code + "," + edition + ",Y,Y,N,20");
}

struct CodeCase {
  const char* code;
  const char* edition;
  Severity severity;
  const char* text;   // the whole finding
};

// The editions each code check takes, as the options card names them: the editions' base years,
// and for ASME III the years of the addenda (the code years), as the editor offers them.
const CodeCase kCodes[] = {
    {"31.1", "1977", Severity::Error,
     "EDITION \"1977\" OF DESIGN CODE \"31.1\" IS NOT ONE THAT A CODE CHECK OF THE CHAIN TAKES: THE CODE CHECKS TAKE "
     "\"31.1\" OF THE EDITIONS 1980, 1983, 1986, 1989, 1992, 1995, 1998, 2001, 2004, 2007, 2010, 2012, 2014, 2016 "
     "AND 2018"},
    {"31.3", "1976", Severity::Error,
     "EDITION \"1976\" OF DESIGN CODE \"31.3\" IS NOT ONE THAT A CODE CHECK OF THE CHAIN TAKES: THE CODE CHECKS TAKE "
     "\"31.3\" OF THE EDITIONS 1980, 1984, 1987, 1990, 1993, 1996, 1999, 2002, 2004, 2006, 2008, 2010, 2012, 2014, "
     "2016 AND 2018"},
    {"BS806", "1967", Severity::Error,
     "EDITION \"1967\" OF DESIGN CODE \"BS806\" IS NOT ONE THAT A CODE CHECK OF THE CHAIN TAKES: THE CODE CHECKS TAKE "
     "\"BS806\" OF THE EDITIONS 1975, 1986, 1990 AND 1993"},
    {"ASM3", "1971", Severity::Error,
     "EDITION \"1971\" OF DESIGN CODE \"ASM3\" IS NOT ONE THAT A CODE CHECK OF THE CHAIN TAKES: THE CODE CHECKS TAKE "
     "\"ASM3\" OF THE EDITIONS 1980, 1981, 1982, 1983, 1984, 1985, 1986, 1987, 1988, 1989, 1990, 1991, 1992, 2006, "
     "2007, 2011 AND 2013"},
    {"13480", "2000", Severity::Error,
     "EDITION \"2000\" OF DESIGN CODE \"13480\" IS NOT KNOWN: THE CODE CHECKS TAKE \"13480\" OF THE EDITIONS 2002, 2012 "
     "AND 2017"},
    {"CLAS", "1", Severity::Error, "EDITION \"1\" OF DESIGN CODE \"CLAS\" IS NOT KNOWN: THE CODE CHECKS TAKE \"CLAS\" OF 0"},
    {"8010", "1992", Severity::Warning,
     "NO CODE CHECK OF THE CHAIN TAKES DESIGN CODE \"8010\": THE RUN ENDS AFTER STATICS, WITHOUT A CODE CHECK"},
    {"8010", "1990", Severity::Error, "EDITION \"1990\" OF DESIGN CODE \"8010\" IS NOT KNOWN"},
};

class DesignCodeOfTheChain : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DesignCodeOfTheChain, IsRefusedNamingTheEditionsTheChecksTake) {
  const CodeCase& c = GetParam();
  std::string text = with_code(c.code, c.edition);
  // BS 8010 takes no combination cards.
  if (c.severity == Severity::Warning)
    text = jobs::replace_line(jobs::replace_line(text, "S,SUS,,,1,1,,0.75", ""), "S,,,EXP,1,1", "");
  const Outcome o = check(text);
  bool found = false;
  for (const auto& f : o.findings.list())
    if (f.text.find("DESIGN CODE") != std::string::npos && f.text.find(c.code) != std::string::npos) {
      EXPECT_EQ(f.text, c.text);
      EXPECT_EQ(f.severity, c.severity);
      EXPECT_EQ(f.line, 7);
      found = true;
    }
  EXPECT_TRUE(found) << all(o);
  // A refused edition writes no model file; BS 8010 runs statics alone.
  EXPECT_EQ(o.model.has_value(), c.severity == Severity::Warning) << all(o);
}

INSTANTIATE_TEST_SUITE_P(Codes, DesignCodeOfTheChain, ::testing::ValuesIn(kCodes), [](const auto& info) {
  std::string n = std::string(info.param.code) + "_" + info.param.edition;
  for (char& ch : n) ch = ch == '.' ? '_' : ch;
  return n;
});

TEST(DesignCodeOfTheChain, EveryEditionTheEditorOffersPasses) {
  for (const auto& [code, edition] : std::vector<std::pair<const char*, const char*>>{
           {"31.1", "1980"}, {"31.1", "1986"}, {"31.1", "2018"}, {"31.3", "1980"}, {"31.3", "1999"}, {"31.3", "2018"},
           {"ASM3", "1980"}, {"ASM3", "2006"}, {"ASM3", "2011"}, {"BS806", "1975"}, {"13480", "2002"}}) {
    const Outcome o = check(with_code(code, edition));
    EXPECT_EQ(count(o, Severity::Error, "OF DESIGN CODE"), 0) << code << " " << edition << "\n" << all(o);
  }
}

// The sample with a fourth load case WIND (field 3, the pressure, as given) and combination 1
// "S,SUS,WIND,,1,1,,0.75" (line 43).
std::string with_wind(const std::string& options, const std::string& pressure) {
  std::string t = jobs::replace_line(jobs::sample(), kOptions, options);
  t = jobs::replace_line(t, "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1",
                         "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1\n5,WIND,0," + pressure + ",0.20339,0.1379,1,1,,,,,,1");
  return jobs::replace_line(t, "S,SUS,,,1,1,,0.75", "S,SUS,WIND,,1,1,,0.75");
}

TEST(OccasionalPressure, BelowTheSustainedCaseIsAWarningOfTheChecksThatTakeIt) {
  struct Case {
    const char* options;
    const char* pressure;
    const char* code;   // nullptr: no warning
  } cases[] = {
      {"1,Y,31.3,2018,Y,Y,N,20", "0", "B31.3"},   {"1,Y,31.3,2018,Y,Y,N,20", "", "B31.3"},
      {"1,Y,31.1,2018,Y,Y,N,20", "5", "B31.1"},   {"1,Y,BS3351,1971,Y,Y,N,20", "0", "BS 3351"},
      {"1,Y,31.3,2018,Y,Y,N,20", "10", nullptr},  {"1,Y,31.3,2018,Y,Y,N,20", "12", nullptr},
      // B31.4 keeps the sustained case's pressure where the occasional case's is lower.
      {"1,Y,31.4,1979,Y,Y,N,20", "0", nullptr},
  };
  for (const Case& c : cases) {
    const Outcome o = check(with_wind(c.options, c.pressure));
    const std::string what = std::string(c.options) + " at " + c.pressure + "\n" + all(o);
    EXPECT_EQ(o.findings.errors(), 0) << what;
    if (c.code == nullptr) {
      EXPECT_EQ(count(o, Severity::Warning, "LOWER PRESSURE"), 0) << what;
      continue;
    }
    const std::string text = std::string("COMBINATION 1: ITS OCCASIONAL CASE \"WIND\" IS AT A LOWER PRESSURE THAN ITS "
                                         "SUSTAINED CASE \"SUS\" ON BRANCH 1 (AND ON 5 MORE BRANCHES): THE ") +
                             c.code + " OCCASIONAL STRESSES TAKE THEIR PRESSURE STRESS FROM THE OCCASIONAL CASE";
    bool found = false;
    for (const auto& f : o.findings.list()) found = found || (f.severity == Severity::Warning && f.line == 43 && f.text == text);
    EXPECT_TRUE(found) << text << "\n" << what;
  }
}

TEST(SifMultiplier, ABlankOneOfACombinationWithASustainedCaseIsAWarningFrom2016) {
  const std::string warning = "NO MULTIPLIER OF THE SUSTAINED SIFS (FIELD 7)";
  struct Case {
    const char* options;
    const char* combination;
    bool warned;
  } cases[] = {
      {"1,Y,31.3,2018,Y,Y,N,20", "S,SUS,,,1,1", true},   {"1,Y,31.3,2016,Y,Y,N,20", "S,SUS,,,1,1", true},
      {"1,Y,31.3,2018,Y,Y,N,20", "S,SUS,,,1,1,,0.75", false},   // the editor's card
      {"1,Y,31.3,2014,Y,Y,N,20", "S,SUS,,,1,1", false},  {"1,Y,31.1,2018,Y,Y,N,20", "S,SUS,,,1,1", false},
  };
  for (const Case& c : cases) {
    std::string t = jobs::replace_line(jobs::sample(), kOptions, c.options);
    t = jobs::replace_line(t, "S,SUS,,,1,1,,0.75", c.combination);
    const Outcome o = check(t);
    EXPECT_EQ(count(o, Severity::Warning, warning), c.warned ? 1 : 0) << c.options << " " << c.combination << "\n" << all(o);
  }
  // The sample's second combination, "S,,,EXP,1,1", has neither a sustained nor an occasional case.
  EXPECT_EQ(count(check(jobs::sample()), Severity::Warning, warning), 0);
}

// A blank allowable (field 5) that a combination needs is refused, and then no "TAKEN AS 0" warns
// of it; one that no combination needs keeps the warning (the model file takes 0).
TEST(BlankAllowable, RefusedWithoutAWarningThatContradictsIt) {
  const std::string taken = "ALLOWABLE STRESS NOT GIVEN ON BRANCH";
  // SUS is combination 1's sustained case, EXP combination 2's thermal one.
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,0.20339,,1,1,,,,,,1"},
           {"5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1", "5,EXP,2.214,10,0.20339,,0,0,,,,,,1"}}) {
    const Outcome o = check(jobs::replace_line(jobs::sample(), from, to));
    EXPECT_EQ(count(o, Severity::Error, "HAS NO ALLOWABLE STRESS (FIELD 5"), 1) << all(o);
    EXPECT_EQ(count(o, Severity::Warning, taken), 0) << all(o);
  }
  // OPE is in no combination: nothing needs its allowable.
  const Outcome o = check(jobs::replace_line(jobs::sample(), "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627",
                                             "5,OPE,2.214,10,0.19139,,1,1,,,,,,1.0627"));
  EXPECT_EQ(o.findings.errors(), 0) << all(o);
  EXPECT_EQ(count(o, Severity::Warning, taken + " 1: TAKEN AS 0"), 1) << all(o);
  // The classical check needs every case's allowable.
  std::string classical = jobs::replace_line(jobs::sample(), kOptions, "1,Y,CLAS,0,Y,Y,N,20");
  classical = jobs::replace_line(classical, "S,SUS,,,1,1,,0.75", "");
  classical = jobs::replace_line(classical, "S,,,EXP,1,1", "");
  const Outcome c = check(jobs::replace_line(classical, "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627",
                                             "5,OPE,2.214,10,0.19139,,1,1,,,,,,1.0627"));
  EXPECT_EQ(count(c, Severity::Error, "WHICH THE CLASSICAL CHECK NEEDS"), 1) << all(c);
  EXPECT_EQ(count(c, Severity::Warning, taken), 0) << all(c);
}

}  // namespace
