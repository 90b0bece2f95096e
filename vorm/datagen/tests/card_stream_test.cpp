#include <gtest/gtest.h>

#include <sstream>

#include "vormdatagen/card_stream.hpp"
#include "vormdatagen/messages.hpp"

using namespace vormdatagen;

namespace {

struct Stream {
  std::stringbuf target;
  CInpFile s{&target, 3};
  std::string text() const { return target.str(); }
};

// A target that takes `room` characters and refuses the rest, as a full disk does.
class FullTarget : public std::streambuf {
 public:
  explicit FullTarget(int room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (room_-- <= 0) return traits_type::eof();
    taken += traits_type::to_char_type(c);
    return c;
  }

 private:
  int room_;
};

}  // namespace

TEST(CardStream, TrailingEmptyFieldsAndCommasNeverReachTheFile) {
  Stream t;
  t.s << "1,";
  t.s.WriteText("N");
  for (int k = 0; k < 12; ++k) t.s << ',';
  t.s.EndCard();
  // Empty fields inside a card keep their place; commas inside a text stay when more follows.
  t.s << "4,";
  t.s.WriteText("");
  t.s.WriteText("A,B");
  t.s.WriteGiven(kUnset);
  t.s.WriteGiven(2.5);
  t.s.WriteText("X,,");
  t.s.EndCard();
  EXPECT_EQ(t.text(), "1,N\n4,,A,B,,2.5,X\n");
}

// Every value keeps its digits in either notation, whatever was written before it: the wall of
// 0.1825 in, a fitting of 5511.5566 kg and a valve of 251.33 lb read back as typed.
TEST(CardStream, CompactAndGeneralNumbersKeepTheirDigits) {
  Stream t;
  const std::pair<double, const char*> compact[] = {
      {2.5, "2.5"},         {100.0, "100"},     {12.34567, "12.34567"}, {0.1825, "0.1825"},
      {5511.5566, "5511.5566"}, {251.33, "251.33"}, {0.0004, "0.0004"},     {-0.0004, "-0.0004"},
      {1e-12, "0"},          {2e20, "*****"},    {-1e21, "-1000000000000000000000"}};
  for (const auto& [x, text] : compact) EXPECT_EQ(t.s.NumberText(x), text) << x;
  t.s.compact = false;
  const std::pair<double, const char*> general[] = {
      {210000.0, "2.1E+05"}, {0.3, "0.3"},           {0.000012, "1.2E-05"}, {0.0025, "0.0025"},
      {1234.5, "1234.5"},    {5511.5566, "5511.5566"}, {251.33, "251.33"},   {2e11, "2E+11"},
      {1.2e-5, "1.2E-05"},   {0.0, "0"},             {0.1 + 0.2, "0.3"}};
  for (const auto& [x, text] : general) EXPECT_EQ(t.s.NumberText(x), text) << x;
  // The same value in the same notation, before and after a card of another kind.
  t.s.compact = true;
  t.s << "4,";
  t.s.WriteGiven(0.1825);
  t.s.EndCard();
  t.s << "5,";
  t.s.WriteGiven(0.1825);
  t.s.EndCard();
  EXPECT_EQ(t.text(), "4,0.1825\n5,0.1825\n");
}

// Fixed point with a least number of decimals, the form of lengths.
TEST(CardStream, FixedTextKeepsItsLeastDecimals) {
  EXPECT_EQ(vormdatagen::KeptFixedText(3.0, 1), "3.0");
  EXPECT_EQ(vormdatagen::KeptFixedText(39.37, 1), "39.37");
  EXPECT_EQ(vormdatagen::KeptFixedText(1.5, 4), "1.5000");
  EXPECT_EQ(vormdatagen::KeptFixedText(0.1825, 0), "0.1825");
}

// A float of the tables as the decimal it was typed as.
TEST(CardStream, FloatValuesAsTyped) {
  EXPECT_EQ(vormdatagen::FloatValue(137.9f), 137.9);
  EXPECT_EQ(vormdatagen::FloatValue(0.1825f), 0.1825);
  EXPECT_EQ(vormdatagen::FloatValue(11.7f), 11.7);
  EXPECT_EQ(vormdatagen::FloatValue(203400.0f), 203400.0);
  EXPECT_EQ(static_cast<float>(vormdatagen::FloatValue(1.0f / 3.0f)), 1.0f / 3.0f);
}

TEST(CardStream, ValuesEqualToTheMemoryLeaveTheirFieldEmpty) {
  Stream t;
  double last = 999999999.0;
  t.s << "4,";
  t.s.WriteIfChanged(168.3, last);
  t.s.WriteIfChanged(168.3, last);
  t.s.WriteIfChanged(168.3, last, false, true);
  t.s.WriteIfChanged(0.0, last, true);
  t.s.WriteIfChanged(kUnset, last);
  t.s.WriteIfChanged(1.0, last);
  t.s.EndCard();
  EXPECT_EQ(t.text(), "4,168.3,,168.3,0,,1\n");
  EXPECT_EQ(last, 1.0);
}

TEST(CardStream, DiffersComparesMagnitudes) {
  EXPECT_FALSE(Differs(0, 0));
  EXPECT_FALSE(Differs(5, -5));
  EXPECT_TRUE(Differs(5, 5.001));
  EXPECT_FALSE(Differs(5, 5.00001));
  EXPECT_TRUE(IsGiven(0.0));
  EXPECT_FALSE(IsGiven(kUnset));
  EXPECT_FALSE(IsGiven(static_cast<float>(kUnset)));
}

TEST(CardStream, UnitTokens) {
  struct Case {
    const char* text;
    bool prefix;
    const char* first;
    const char* second;
  } cases[] = {{"N/mm2", false, "N", "MM"}, {"kg/m3", false, "KG", "M"}, {"mm", false, "MM", ""},
               {"", false, "", ""},         {"bar", false, "BAR", ""},  {"Nmm", true, "N", "MM"},
               {"kgm", true, "KG", "M"},    {"lbin", true, "LB", "IN"}, {"xyz", true, "", "XYZ"}};
  for (const auto& c : cases) {
    std::string a = "junk", b = "junk";
    SplitUnitText(c.text, a, b, c.prefix);
    EXPECT_EQ(a, c.first) << c.text;
    EXPECT_EQ(b, c.second) << c.text;
  }
  std::string a, b;
  SplitUnitText("N/mm2", a, b, false, true);
  EXPECT_EQ(b, "mm");
}

TEST(CardStream, ARefusedWriteLeavesTheStreamFailed) {
  FullTarget full(5);
  CInpFile s(&full, 1);
  s << "1,ABCDEFGH";
  s.EndCard();
  EXPECT_TRUE(s.BufferFailed());
  EXPECT_FALSE(s.good());
  EXPECT_EQ(full.taken, "1,ABC");
}

TEST(Messages, KindsPrefixesCountsAndTheProgressLine) {
  MessageList m;
  m.AddId(3001, 0);
  m.Add("Branch 1 A to B", 0);
  m.SetReplaceLast();
  m.Add("Branch 2 B to C", 0);  // replaces the progress line
  m.SetReplaceLast();
  m.AddId(3023, 1);             // kept, and the flag is cleared
  m.Add("x", 0);
  m.Add("bad", 2);
  m.Add("head", 3);
  m.Add("big", 4);
  EXPECT_EQ(m.Text(),
            "Writing titles...\nBranch 2 B to C\nWARNING:Blank weight factor interpreted as zero\nx\nERROR:bad\nhead\nbig\n");
  EXPECT_EQ(m.Errors(), 1);
  EXPECT_EQ(m.Warnings(), 1);
  EXPECT_TRUE(m.Lines()[4].bold);
  EXPECT_EQ(m.Lines()[4].colour, 200u);
  EXPECT_EQ(m.Lines()[2].colour, 255u << 16);
  EXPECT_TRUE(m.Lines()[6].large);
  EXPECT_EQ(MessageList::DatagenString(3057), "");
  EXPECT_EQ(MessageList::DatagenString(3058), "SUS/OCC SIF multiplier not given, using 0.75");
}
