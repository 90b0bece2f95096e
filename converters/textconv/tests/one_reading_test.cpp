// One reading of an input: what the validator takes as the sample's model (the same model file,
// record for record) converts to the sample's keyword file, and what it ignores is not converted.
// The converter's values where the validator reads them otherwise than a plain card would: units
// cards of a kind given twice, mitres, user bends, a rigid part's contents, an ASME III junction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "free/validate.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_host.hpp"

using namespace textconv;
using textconv::test::Host;

namespace {

std::string Sample() { return talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"); }

// The validator's model file records of an input; empty when it refuses the input.
std::vector<std::vector<char>> FreeModel(const std::string& text) {
  const freeval::Outcome o = freeval::validate(inpcards::read_input_text(text));
  if (!o.model) return {};
  binmodel::MemoryRecords records;
  binmodel::write_model(*o.model, records);
  return records.records();
}

class OneReading : public ::testing::Test {
 protected:
  talvtest::TempDir data{"textconv_one_data"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", data.path()};
  talvtest::TempDir dir{"textconv_one"};
  TextconvOptions options = test::Off();

  // The keyword file of an input as the program writes it (empty when none is written) and the
  // notes without the cards as they stand (a card's text changes with its blanks and case).
  struct Converted {
    std::string keywords;
    std::vector<std::string> notes;
    std::vector<std::string> lines;
  };
  Converted Convert(const std::string& input) {
    dir.write("J.INP", input);
    std::filesystem::remove(dir.file("J.CNV"));
    Host host;
    CFreeFormatConverter c(host, options);
    Converted out;
    if (c.Convert(dir.file("J.INP"), dir.file("J.CNV"))) out.keywords = dir.read("J.CNV");
    for (std::string n : c.LostValues()) out.notes.push_back(n.substr(0, n.rfind('|')));
    out.lines = host.lines;
    return out;
  }
};

}  // namespace

TEST_F(OneReading, WhatTheValidatorTakesAsTheSampleConvertsAsTheSample) {
  const std::string sample = Sample();
  const auto model = FreeModel(sample);
  ASSERT_FALSE(model.empty());
  const Converted plain = Convert(sample);
  ASSERT_FALSE(plain.keywords.empty());
  struct Case {
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      // Tabs around the fields of the supports, the anchor movement, the point force, a units card.
      {"9,S40,T,Y,,,,SUS,20,40", "9,\tS40\t,\tT\t,\tY\t,,,,SUS,20,40"},
      {"9,B20,T,Y", "9, B20 ,\tT,Y\t"},
      {"9,L50,L,Y,,,,,0,2,-3", "9,\tL50\t,L,Y,,,,,0,2,-3"},
      {"7,C60,OPE,2,0,0,0,0,0", "7,\tC60\t,OPE,2,0,0,0,0,0"},
      {"8,D70,SUS,0,0,0,0,0,0", "8,\tD70,\tSUS\t,0,0,0,0,0,0"},
      {"4,UNITS,MM,MM,MM,MM,KG,M,KG,M", "4,\tUNITS\t,\tMM\t,MM,MM,MM,KG,M,KG,M"},
      {"3,3,T30,S40,5000.0,0.0,3000.0", "3\t,3 ,\tT30, S40 ,5000.0,0.0,3000.0"},
      // Keys, unit words and answers in lower case.
      {"4,UNITS,MM,MM,MM,MM,KG,M,KG,M", "4,units,mm,mm,mm,mm,kg,m,kg,m"},
      {"5,UNITS,MM,M,BAR,,N,MM,N,MM,MM", "5,units,mm,m,bar,,n,mm,n,mm,mm"},
      {"S,SUS,,,1,1,,0.75", "s,SUS,,,1,1,,0.75"},
      {"1,WEIGHT,,-Y", "1,weight,,-y"},
      {"1,Y,31.3,2018,Y,Y,N,20", "1,y,31.3,2018,y,y,n,20"},
      {"9,B20,T,Z", "9,B20,t,z"},
      // Cards after the closing card, which the validator ignores.
      {"*", "*\n3,9,X1,X2,0,0,0\n4,100,0,0\n9,X1,T,Y"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.to);
    const std::string input = test::ReplaceLine(sample, k.from, k.to);
    ASSERT_FALSE(input.empty());
    EXPECT_EQ(FreeModel(input), model);
    const Converted c = Convert(input);
    EXPECT_EQ(c.keywords, plain.keywords);
    EXPECT_EQ(c.notes, plain.notes);
  }
}

// A blank inside a label is the label's for the validator; the editor holds its labels without
// blanks, so the keyword file gives the sample's label, and the notes say so. Two labels that would
// become one are refused.
TEST_F(OneReading, ABlankInsideALabelIsNamed) {
  const std::string sample = Sample();
  const std::string input = test::ReplaceLine(sample, "3,1,A10,B20,0.0,0.0,0.0", "3,1,A 10,B20,0.0,0.0,0.0");
  ASSERT_FALSE(FreeModel(input).empty());
  const Converted c = Convert(input);
  // The same keyword file but for the count of the notes' lines, one more.
  const auto lines = [](const std::string& k) { return k.substr(0, k.rfind("NOTES=")); };
  EXPECT_EQ(lines(c.keywords), lines(Convert(sample).keywords));
  EXPECT_NE(std::find(c.notes.begin(), c.notes.end(), "|12|the label \"A 10\", which the editor holds without its blanks: \"A10\""),
            c.notes.end());
  std::string two = test::ReplaceLine(input, "3,5,L50,C60,,,,10000.0,0.0,8000.0", "3,5,L50,A10,,,,10000.0,0.0,8000.0");
  two = test::ReplaceLine(two, "7,C60,OPE,2,0,0,0,0,0", "7,A10,OPE,2,0,0,0,0,0");
  ASSERT_FALSE(FreeModel(two).empty());
  const Converted refused = Convert(two);
  EXPECT_TRUE(refused.keywords.empty());
  EXPECT_TRUE(std::any_of(refused.lines.begin(), refused.lines.end(), [](const std::string& l) {
    return l.rfind("ERROR: The labels \"A 10\" and \"A10\" are one label \"A10\"", 0) == 0;
  }));
}

// A units card holds until the next of its kind, for the converter as for the validator: a spring
// in inches and pounds (0.5: 0.5/1000 in/lb; 0.25 in), then a limit stop in feet (2 ft = 24 in,
// -3 ft = -36 in, the keyword file's minus gap negated as the converter writes every one).
TEST_F(OneReading, EachSupportCardIsConvertedInTheUnitsInForceWhereItStands) {
  std::string t = test::ReplaceLine(Sample(), "9,UNITS,MM,N,MM", "9,UNITS,IN,LB,IN");
  t = test::ReplaceLine(t, "9,S40,T,Y,,,,SUS,20,40", "9,S40,T,Y,,,,SUS,0.5,0.25");
  t = test::ReplaceLine(t, "9,,,,,,,OPE,20,40", "9,,,,,,,OPE,0.5,0.25");
  t = test::ReplaceLine(t, "9,,,,,,,EXP,20", "9,,,,,,,EXP,0.5\n9,UNITS,FT,KIP,FT");
  ASSERT_FALSE(FreeModel(t).empty());
  const std::string k = Convert(t).keywords;
  for (const char* line : {"INPUTUNIT=SUPPORT_STIFFNESS,lb/in", "INPUTUNIT=SUPPORT_DISP,in", "CONSTRAINT=T,Y,,,,SUS,0.0005,0.25,,",
                           "CONSTRAINT=,,,,,EXP,0.0005,,,", "CONSTRAINT=L,Y,,,,,0,24,36,"})
    EXPECT_NE(k.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << k;
}

// A mitre's joints and a user bend's one SIF of both planes go with the bend; what the keyword
// file's bends have no place for (flexibility factors, other SIFs) is named with its card, and so
// is a rigid part's contents.
TEST_F(OneReading, BendFactorsMitreJointsAndARigidsContents) {
  std::string t = test::ReplaceLine(Sample(), "4,2000.0,0.0,0.0,,229", "4,2000.0,0.0,0.0,M,229,,,,,,,,,3");
  t = test::ReplaceLine(t, "4,0.0,0.0,2000.0,,229", "4,0.0,0.0,2000.0,IB,229,,,,,,,3,4,2,2.5");
  t = test::ReplaceLine(t, "4,2000.0,0.0,0.0", "4,2000.0,0.0,0.0,R,,,,,120,6");
  ASSERT_FALSE(FreeModel(t).empty());
  const Converted c = Convert(t);
  ASSERT_FALSE(c.keywords.empty()) << c.lines.at(c.lines.size() - 2);
  EXPECT_NE(c.keywords.find("\nUSERFIT=BEND1,M,,,,,,,229,3,\n"), std::string::npos) << c.keywords;
  EXPECT_NE(c.keywords.find("\nUSERFIT=BEND2,IB,,,,,,,229\n"), std::string::npos) << c.keywords;
  const auto named = [&](const std::string& n) { return std::find(c.notes.begin(), c.notes.end(), n) != c.notes.end(); };
  EXPECT_TRUE(named("|25|the flexibility factors and SIFs of the bend (field 12 3, field 13 4, field 14 2, field 15 2.5): "
                    "the keyword file's pieces take the design code's; enter them in a user bend (IB) of the library"));
  EXPECT_TRUE(named("|28|the contents mass 6 kg of the rigid part (field 10): add it to the part's weight"));
  // A user bend with one SIF for both planes carries it.
  const std::string same = test::ReplaceLine(Sample(), "4,0.0,0.0,2000.0,,229", "4,0.0,0.0,2000.0,IB,229,,,,,,,,,2.5,2.5");
  EXPECT_NE(Convert(same).keywords.find("\nUSERFIT=BEND2,IB,,,,,,,229,,2.5\n"), std::string::npos);
}

// An ASME III job's junction without a tee marker, which the import makes a tee T3, is named.
TEST_F(OneReading, AnAsmeThreeJunctionWithoutATeeMarkerIsNamed) {
  std::string t = test::ReplaceLine(Sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,ASM3,1989,Y,Y,N,20");
  t = test::ReplaceLine(t, "S,SUS,,,1,1,,0.75", "R,SUS,,EXP");
  t = test::ReplaceLine(t, "S,,,EXP,1,1", "");
  for (const std::string from : {"4,0.0,0.0,3000.0,T3", "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21"})
    for (std::string to = std::string(from).replace(from.find(",T3"), 3, ","), r; !(r = test::ReplaceLine(t, from, to)).empty();)
      t = r;
  ASSERT_FALSE(FreeModel(t).empty());
  const Converted c = Convert(t);
  ASSERT_FALSE(c.keywords.empty()) << c.lines.at(c.lines.size() - 2);
  EXPECT_TRUE(std::any_of(c.notes.begin(), c.notes.end(), [](const std::string& n) {
    return n.find("the junction T30 without a tee marker") != std::string::npos;
  }));
}

// The notes file that cannot be written is the file the list names.
TEST_F(OneReading, TheFileThatCannotBeWrittenIsNamed) {
  dir.write("J.INP", Sample());
  std::filesystem::create_directories(dir.file("J.CNV.notes") + "/blocked");
  Host host;
  CFreeFormatConverter c(host, options);
  EXPECT_FALSE(c.Convert(dir.file("J.INP"), dir.file("J.CNV")));
  EXPECT_TRUE(host.Has("ERROR: Unable to create output file " + dir.file("J.CNV.notes") + " (")) << host.lines.at(1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("J.CNV")));
}

// An ASME III job's checks ask for each branch's strengths, which no card gives: the notes name
// them in the Branch Data dialog's terms, and the extra data file only when there is one.
TEST_F(OneReading, AnAsmeThreeJobNamesTheStrengthsItsChecksAskFor) {
  std::string t = test::ReplaceLine(Sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,ASM3,1989,Y,Y,N,20");
  t = test::ReplaceLine(t, "S,SUS,,,1,1,,0.75", "R,SUS,,EXP");
  t = test::ReplaceLine(t, "S,,,EXP,1,1", "");
  const std::string strengths =
      "|7|the ASME III checks' material data: enter each branch's Yield stress, Ultimate tensile strength and Allowable "
      "stress intensity under Branch Data (ASME III) before the run";
  const auto has = [](const Converted& c, const std::string& n) {
    return std::find(c.notes.begin(), c.notes.end(), n) != c.notes.end();
  };
  EXPECT_TRUE(has(Convert(t), strengths));
  dir.write("J.ASM", "extra data");
  EXPECT_TRUE(has(Convert(t), strengths + "; the job's extra data file J.ASM, which gives them, is not converted"));
}

// A classical check, which the editor has no design code for, converts without one and is named.
TEST_F(OneReading, AClassicalCheckComesWithoutADesignCode) {
  std::string t = test::ReplaceLine(Sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,CLAS,0,Y,Y,N,20");
  t = test::ReplaceLine(t, "S,SUS,,,1,1,,0.75", "");
  t = test::ReplaceLine(t, "S,,,EXP,1,1", "");
  ASSERT_FALSE(FreeModel(t).empty());
  const Converted c = Convert(t);
  ASSERT_FALSE(c.keywords.empty()) << c.lines.at(c.lines.size() - 2);
  EXPECT_EQ(c.keywords.find("DESIGNCODE="), std::string::npos);
  EXPECT_TRUE(std::any_of(c.notes.begin(), c.notes.end(),
                          [](const std::string& n) { return n.rfind("|7|the classical check (design code CLAS)", 0) == 0; }));
}

namespace {

// The notes without their line numbers: a twin with a card more or less has them elsewhere.
std::vector<std::string> WithoutLines(const std::vector<std::string>& notes) {
  std::vector<std::string> out;
  for (const std::string& n : notes) out.push_back(n[0] == '|' ? n.substr(n.find('|', 1)) : n);
  return out;
}

bool HasNote(const std::vector<std::string>& notes, const std::string& n) {
  return std::find(notes.begin(), notes.end(), n) != notes.end();
}

// The keyword file without its count of notes.
std::string WithoutNotesCount(const std::string& k) { return k.substr(0, k.rfind("NOTES=")); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

// A units card holds from where it stands and a remembered value keeps the value it was read as,
// for the converter as for the validator: each job converts to its twin's keyword file (the twins
// of the chain's test, where the validator gives them one model file).
TEST_F(OneReading, AUnitsCardHoldsFromWhereItStands) {
  const std::string sample = Sample();
  const std::string sus = "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1\n", n_mm2 = "5,UNITS,MM,M,N,MM,N,MM,N,MM,MM\n";
  const std::string branch4 = "4,3000.0,0.0,0.0\n3,5";
  const std::string drain = "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21\n";
  const std::string half = "4,0.0,-750.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21\n";
  const std::pair<std::string, std::string> twins[] = {
      {Replaced(Replaced(Replaced(sample, sus, sus + n_mm2), "5,OPE,2.214,10,", "5,OPE,2.214,1.0,"), "5,EXP,2.214,10,",
                "5,EXP,2.214,1.0,"),
       sample},
      {Replaced(sample, branch4, "4,3000.0,0.0,0.0\n" + n_mm2 + "5,OPE,,1.0\n3,5"),
       Replaced(sample, branch4, "4,3000.0,0.0,0.0\n5,OPE,,10\n3,5")},
      {Replaced(sample, drain, half + "4,UNITS,M\n4,0.0,-0.75,0.0\n"), Replaced(sample, drain, half + "4,0.0,-750.0,0.0\n")},
  };
  for (const auto& [cards, twin] : twins) {
    ASSERT_EQ(FreeModel(cards), FreeModel(twin));
    const Converted c = Convert(cards), t = Convert(twin);
    ASSERT_FALSE(t.keywords.empty());
    EXPECT_EQ(c.keywords, t.keywords);
    EXPECT_EQ(WithoutLines(c.notes), WithoutLines(t.notes));
  }
  // The sample's pressure of 10 bar in the keyword file's N/mm2 on every branch.
  EXPECT_NE(Convert(twins[0].first).keywords.find("\nLCDATA=OPE,,1,"), std::string::npos);
}

// Words and numbers reach the keyword file in the one form the import reads, whatever form the
// card gives them: service levels in lower case, cycles with an exponent, load case names as the
// validator holds them, numbers with a sign, blank and repeated load case cards.
TEST_F(OneReading, EveryValueAsTheReaderReadsIt) {
  // A Class 2 job (ASME III 1989, class 2 on the branch cards) with levels on its R cards.
  std::string class2 = test::ReplaceLine(Sample(), "1,Y,31.3,2018,Y,Y,N,20", "1,Y,ASM3,1989,Y,Y,N,20");
  class2 = test::ReplaceLine(class2, "3,1,A10,B20,0.0,0.0,0.0", "3,1,A10,B20,0.0,0.0,0.0,,,,2");
  const std::string plain2 = test::ReplaceLine(test::ReplaceLine(class2, "S,SUS,,,1,1,,0.75", "R,SUS,,EXP\nR,SUS,OPE,,,B"),
                                               "S,,,EXP,1,1", "R,SUS,OPE,,,D");
  const std::string lower2 = test::ReplaceLine(test::ReplaceLine(class2, "S,SUS,,,1,1,,0.75", "R,SUS,,EXP\nR,SUS,OPE,,,b"),
                                               "S,,,EXP,1,1", "R,SUS,OPE,,,d");
  // The Class 1 sample with loadings of 100 and 20 cycles at levels A and B.
  const std::string class1 = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/CLASS1.INP");
  const std::string plain1 = test::ReplaceLine(class1, "Q,1000,A,W,SUS,M,CYC", "Q,100,A,W,SUS,M,CYC\nQ,20,B,W,SUS,M,CYC");
  const std::string exponents1 = test::ReplaceLine(class1, "Q,1000,A,W,SUS,M,CYC", "Q,1E2,a,W,SUS,M,CYC\nQ,2.0E1,b,W,SUS,M,CYC");
  // A sign before a number; a blank and a repeated load case card.
  const std::string sample = Sample();
  const std::string signs = test::ReplaceLine(sample, "S,SUS,,,1,1,,0.75", "S,SUS,,,+1,1.0,,+0.75");
  const std::string cards =
      Replaced(Replaced(sample, "4,0.0,0.0,3000.0,T3\n3,4", "4,0.0,0.0,3000.0,T3\n5,SUS\n3,4"), "4,3000.0,0.0,0.0\n3,5",
               "4,3000.0,0.0,0.0\n5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1\n3,5");
  struct Case {
    const char* what;
    std::string cards, plain;
  } cases[] = {
      {"lower-case levels on R cards", lower2, plain2},
      {"cycles with an exponent, levels in lower case", exponents1, plain1},
      {"a sign and a point", signs, sample},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_EQ(FreeModel(k.cards), FreeModel(k.plain));
    ASSERT_FALSE(FreeModel(k.plain).empty());
    const Converted c = Convert(k.cards), p = Convert(k.plain);
    ASSERT_FALSE(p.keywords.empty());
    EXPECT_EQ(c.keywords, p.keywords);
    EXPECT_EQ(c.notes, p.notes);
  }
  EXPECT_NE(Convert(exponents1).keywords.find("\nCLASS1=100,A,W:SUS,M:CYC\nCLASS1=20,B,W:SUS,M:CYC\n"), std::string::npos);
  EXPECT_NE(Convert(lower2).keywords.find("\nDCODE=R,SUS,OPE,,,,,B\n"), std::string::npos);
  // The blank and the repeated card give the case what it has: no second LCDATA line.
  ASSERT_NE(cards.find("\n5,SUS\n"), std::string::npos);
  const Converted c = Convert(cards);
  EXPECT_EQ(c.keywords, Convert(sample).keywords);
  EXPECT_EQ(WithoutLines(c.notes), WithoutLines(Convert(sample).notes));
}

// A load case name of nine characters is cut to eight, as the validator cuts it, and named in its
// words with the card; an O card's dynamic case stands where the import reads it.
TEST_F(OneReading, ALongLoadCaseNameIsCutAsTheValidatorCutsIt) {
  std::string longer = Sample(), cut = Sample();
  for (std::string* t : {&longer, &cut})
    for (std::size_t at = 0; (at = t->find(",OPE,", at)) != std::string::npos; ++at)
      t->replace(at, 5, t == &longer ? ",OPERATING," : ",OPERATIN,");
  ASSERT_EQ(FreeModel(longer), FreeModel(cut));
  const Converted l = Convert(longer), c = Convert(cut);
  ASSERT_FALSE(l.keywords.empty()) << l.lines.at(l.lines.size() - 2);
  EXPECT_EQ(WithoutNotesCount(l.keywords), WithoutNotesCount(c.keywords));
  EXPECT_TRUE(HasNote(l.notes, "|17|LOAD CASE NAME \"OPERATING\" IS CUT TO \"OPERATIN\" IN THE MODEL FILE: the keyword file gives it so"));
}

// Tees are the codes T1 to T8: a branch ending in a tapered transition (TT) or starting with a
// threaded joint (TJ) at the tee T30 leaves the tee the other branches give it, and the two
// markers, which the keyword file has no line for, are named where they stand; a second tee type
// at a label is named too.
TEST_F(OneReading, TeesAfterJointMarkersConvertAsTees) {
  const std::string sample = Sample();
  const std::string end_of_2 = "4,0.0,0.0,3000.0,T3\n3,3";
  const std::string drain = "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21";
  const std::string marked = test::ReplaceLine(Replaced(sample, end_of_2, "4,0.0,0.0,1500.0\n4,0.0,0.0,1500.0,TT\n3,3"), drain,
                                               "4,0.0,-1500.0,0.0,TJ,,114.3,6.02,4.268,16.0407,8.21");
  const std::string plain = test::ReplaceLine(Replaced(sample, end_of_2, "4,0.0,0.0,1500.0\n4,0.0,0.0,1500.0\n3,3"), drain,
                                              "4,0.0,-1500.0,0.0,,,114.3,6.02,4.268,16.0407,8.21");
  ASSERT_FALSE(FreeModel(marked).empty());
  const Converted m = Convert(marked), p = Convert(plain);
  ASSERT_FALSE(m.keywords.empty()) << m.lines.at(m.lines.size() - 2);
  EXPECT_EQ(WithoutNotesCount(m.keywords), WithoutNotesCount(p.keywords));
  EXPECT_NE(m.keywords.find("\nLABEL=T30,5000,0,3000\nTEE=T3,,\n"), std::string::npos) << m.keywords;
  const std::string where = ", which the keyword file has no line for: enter it under Point > SIF/Marker...";
  EXPECT_TRUE(HasNote(m.notes, "|22|the SIF marker TT at the branch's end T30" + where));
  EXPECT_TRUE(HasNote(m.notes, "|31|the SIF marker TJ at the branch's start T30" + where));
  // A pad tee (T2) at the drain's start where branch 2 ends with a welding tee (T3).
  const Converted two = Convert(test::ReplaceLine(sample, drain, "4,0.0,-1500.0,0.0,T2,,114.3,6.02,4.268,16.0407,8.21"));
  EXPECT_NE(two.keywords.find("\nLABEL=T30,5000,0,3000\nTEE=T3,,\n"), std::string::npos);
  EXPECT_TRUE(HasNote(two.notes, "|30|the tee T2 at T30, which line 21 makes a tee T3: the keyword file holds one tee at a label"));
}

// What the editor holds of a title (its first 71 characters), an ASME III junction's default tee
// by the edition's rules, and a spring in pound-force by the card reader's factor.
TEST_F(OneReading, TitlesDefaultTeesAndPoundsAsTheChainTakesThem) {
  const std::string sample = Sample();
  const std::string title = "1,Sample job: 6 inch line between two anchors with a 4 inch drain branch";
  const std::string longer = test::ReplaceLine(sample, title, title + " and a spring");
  const Converted t = Convert(longer);
  EXPECT_TRUE(HasNote(t.notes, "|2|the title's characters after its first 71 (\"and a spring\"), which the editor does not hold"));
  // 1989 and 1980: the later rules take a tee T7, the 1980 rules a tee T1.
  for (const auto& [edition, tee] : {std::pair{"1989", "T7"}, std::pair{"1980", "T1"}}) {
    std::string a = test::ReplaceLine(sample, "1,Y,31.3,2018,Y,Y,N,20", std::string("1,Y,ASM3,") + edition + ",Y,Y,N,20");
    a = test::ReplaceLine(test::ReplaceLine(a, "S,SUS,,,1,1,,0.75", "R,SUS,,EXP"), "S,,,EXP,1,1", "");
    a = test::ReplaceLine(a, "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21", "4,0.0,-1500.0,0.0,,,114.3,6.02,4.268,16.0407,8.21");
    a = Replaced(a, "4,0.0,0.0,3000.0,T3\n3,3", "4,0.0,0.0,3000.0\n3,3");
    a = Replaced(a, "4,0.0,0.0,3000.0,T3\n3,4", "4,0.0,0.0,3000.0\n3,4");
    ASSERT_FALSE(FreeModel(a).empty()) << edition;
    const Converted c = Convert(a);
    const std::string note = std::string("the junction T30 without a tee marker, which the ASME III checks take as a tee ") + tee +
                             " (their default): the import makes it a tee T3 (\"Make unmarked junctions into tees\"); give "
                             "the tee its type under Label > Edit label..., Tee, or delete the tee there for the checks' " + tee;
    EXPECT_TRUE(std::any_of(c.notes.begin(), c.notes.end(), [&](const std::string& n) { return n.find(note) != std::string::npos; }))
        << edition;
  }
  // A spring of 20 lb/in (flexibility card 1000 / 20 = 50) under a second units card: 0.05 in/lb
  // x 25.4 mm/in / 4.4482216152605 N/lbf = 0.2855074 mm/N in the first card's N/mm.
  const std::string spring = test::ReplaceLine(sample, "9,L50,L,Y,,,,,0,2,-3", "9,UNITS,IN,LB,IN\n9,L50,T,Y,,,,,50");
  ASSERT_FALSE(FreeModel(spring).empty());
  EXPECT_NE(Convert(spring).keywords.find("\nCONSTRAINT=T,Y,,,,,0.2855074,,,\n"), std::string::npos) << Convert(spring).keywords;
}
