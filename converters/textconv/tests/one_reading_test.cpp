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
