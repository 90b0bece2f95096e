#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "hanger/support_cards.hpp"
#include "rt/units.hpp"

namespace {

using namespace hanger;
namespace fs = std::filesystem;

using Lines = std::vector<std::string>;
constexpr int kUnit = 64;

SelectionPoint rigid(const char* label) {
  SelectionPoint p;
  p.label = label;
  p.support_type = kRigid;
  return p;
}

SelectionPoint constant(const char* label, double W) {
  SelectionPoint p;
  p.label = label;
  p.support_type = kConstantLoad;
  p.weight_load = W;
  return p;
}

// k = (4000 - 2500) / 50 = 30 N/mm.
SelectionPoint spring(const char* label, int n, double d) {
  SelectionPoint p;
  p.label = label;
  p.support_type = kVariableLoad;
  p.min_load = 2500;
  p.max_load = 4000;
  p.max_travel = 50;
  p.springs = n;
  p.installed_deflection = d;
  return p;
}

SelectionPoints points(std::vector<SelectionPoint> list, Lines operational = {"OPE"}) {
  SelectionPoints sp;
  sp.axis_text = "Y";
  sp.operational_cases = std::move(operational);
  sp.points = std::move(list);
  return sp;
}

Lines build(const Lines& in, const SelectionPoints& sp, talv::VerticalAxis axis = talv::VerticalAxis::Y) {
  Lines out;
  std::string error;
  EXPECT_TRUE(BuildSupportCards(in, sp, axis, out, error)) << error;
  return out;
}

TEST(SupportCards, NewBlocksGoBeforeTheLastStar) {
  const Lines out = build({"1,JOB", "*", "3,1,A,B", "*"},
                          points({constant("C1", 2945.19), rigid("R1"), spring("S1", 2, 120.7114)}));
  // Flexibility 1000 / (30 * 2) = 16.667 mm per 1000 N, written in fixed form after the force
  // card.
  EXPECT_EQ(out, (Lines{"1,JOB", "*", "3,1,A,B", "8,UNITS,N,N,MM", "8,C1,,0.000,2945.190,0.000,0.000,0.000,0.000",
                        "9,UNITS,MM,N,MM", "9,R1,T,Y", "9,S1,T,Y,,,,,16.667,120.711", "*"}));
  // Without a force card the numbers keep the default form.
  const Lines s = build({"*"}, points({spring("S1", 1, 120.7114)}));
  EXPECT_EQ(s.back(), "*");
  EXPECT_EQ(s[s.size() - 2], "9,S1,T,Y,,,,,33.3333,120.711");
}

TEST(SupportCards, ForceCardsAreNormalisedAndCoverTheConstantLoads) {
  const Lines in = {"1,JOB", "8,UNITS,N,N,MM", "8,A10,,1,2,3", "8,C1,,5,-7,9", "9,UNITS,MM,N,MM", "9,X1,T,Z", "*",
                    "8,LATER,,1"};
  const Lines out = build(in, points({constant("C1", 1500)}));
  EXPECT_EQ(out, (Lines{"1,JOB", "8,UNITS,N,N,MM", "8,A10,,1.000,2.000,3.000,0.000,0.000,0.000",
                        "8,C1,,5.000,1500.000,9.000,0.000,0.000,0.000", "9,UNITS,MM,N,MM", "9,X1,T,Z", "*",
                        "8,LATER,,1"}));
}

TEST(SupportCards, MissingOperationalCasesGetTheirOwnCards) {
  const Lines in = {"8,UNITS,N,N,MM", "8,C1,OPE1,0,0,0,0,0,0", "*"};
  const Lines out = build(in, points({constant("C1", 100)}, {"OPE1", "OPE2", "OPE3"}), talv::VerticalAxis::Z);
  EXPECT_EQ(out, (Lines{"8,UNITS,N,N,MM", "8,C1,OPE1,0.000,0.000,100.000,0.000,0.000,0.000",
                        "8,C1,OPE2,0.000,0.000,100.000,0.000,0.000,0.000",
                        "8,C1,OPE3,0.000,0.000,100.000,0.000,0.000,0.000", "9,UNITS,MM,N,MM", "*"}));
}

TEST(SupportCards, UnitsOfTheBlocks) {
  // M, KN, MM: stiffness factor (N -> KN) / (MM -> M) = 0.001 / 0.001 = 1; deflection in MM.
  Lines out = build({"9,UNITS,M,KN,MM", "*"}, points({spring("S1", 1, 10)}));
  EXPECT_EQ(out[2], "9,S1,T,Y,,,,,33.3333,10");
  // MM, KN, MM: factor 0.001, so F = 1000 / (30 * 0.001) = 33333.3; M for the deflection.
  out = build({"9,UNITS,MM,KN,M", "*"}, points({spring("S1", 1, 10)}));
  EXPECT_EQ(out[2], "9,S1,T,Y,,,,,33333.3,0.01");
  // The force cards take the weight load in the block's force unit.
  out = build({"8,UNITS,KN,KN,M", "*"}, points({constant("C1", 2500)}));
  EXPECT_EQ(out[1], "8,C1,,0.000,2.500,0.000,0.000,0.000,0.000");
}

TEST(SupportCards, UnknownUnitsAndUnusableSpringsStopTheRewrite) {
  const struct {
    Lines in;
    SelectionPoint p;
    std::string error;
  } cases[] = {
      {{"9,UNITS,MM,TONNE,MM", "*"}, spring("S1", 1, 10), "the units card names an unknown unit \"TONNE\""},
      {{"8,UNITS,N,N,FURLONG", "*"}, constant("C1", 10), ""},  // the length of a force card is not used
      {{"8,UNITS,XX,N,MM", "*"}, constant("C1", 10), "the units card names an unknown unit \"XX\""},
      {{"*"}, spring("S0", 1, 10), ""},
  };
  for (auto c : cases) {
    if (c.p.label == "S0") {
      c.p.max_travel = 0;  // rate 0: the flexibility would be infinite
      c.error = "the spring at label S0 has no finite rate, flexibility or installed deflection";
    }
    Lines out;
    std::string error;
    const bool ok = BuildSupportCards(c.in, points({c.p}), talv::VerticalAxis::Y, out, error);
    EXPECT_EQ(ok, c.error.empty()) << c.in[0];
    EXPECT_EQ(error, c.error);
    if (!ok) {
      EXPECT_TRUE(out.empty());
    }
    for (const auto& l : out) {
      EXPECT_EQ(l.find("inf"), std::string::npos) << l;
      EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    }
  }
}

TEST(SupportCards, ParseForceCard) {
  ForceCard c = ParseForceCard("8,A10,,1,2,3");
  EXPECT_EQ(c.label, "A10");
  EXPECT_EQ(c.loadcase, "");
  EXPECT_EQ(c.v, (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
  c = ParseForceCard("8,B,SUS,1,x,3,4,5,6,7,8");
  EXPECT_EQ(c.v, (std::array<double, 6>{1, 0, 3, 4, 5, 6}));
  c = ParseForceCard("8,");
  EXPECT_EQ(c.label, "");
  c = ParseForceCard("9,B,SUS");
  EXPECT_EQ(c.label, "");
}

class SupportCardsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hangercards_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    job_ = (dir_ / "JOB").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
  std::string job_;
};

TEST_F(SupportCardsFile, RewritesTheEditorsFileInPlace) {
  {
    std::ofstream f(job_ + ".HS2");
    f << "  1,JOB  \r\n\n5,OPE\n*\n";
  }
  std::string error;
  ASSERT_TRUE(RewriteSupportCards(job_, points({rigid("R1")}), talv::VerticalAxis::Y, kUnit, error)) << error;
  EXPECT_EQ(read(job_ + ".HS2"), "1,JOB\n5,OPE\n8,UNITS,N,N,MM\n9,UNITS,MM,N,MM\n9,R1,T,Y\n*\n");
  EXPECT_FALSE(fs::exists(job_ + ".hs2"));
  EXPECT_FALSE(fs::exists(job_ + ".HS2.tmp"));
}

TEST_F(SupportCardsFile, FailuresKeepTheOldFile) {
  std::string error;
  EXPECT_FALSE(RewriteSupportCards(job_, points({rigid("R1")}), talv::VerticalAxis::Y, kUnit, error));
  EXPECT_EQ(error, "File " + job_ + ".HS2 not found.");
  {
    std::ofstream f(job_ + ".hs2");
    f << "  \n\n";
  }
  EXPECT_FALSE(RewriteSupportCards(job_, points({rigid("R1")}), talv::VerticalAxis::Y, kUnit, error));
  EXPECT_EQ(error, "File " + job_ + ".hs2 holds no cards.");
  {
    std::ofstream f(job_ + ".hs2");
    f << "5,OPE\n9,UNITS,MM,N,XX\n*\n";
  }
  EXPECT_FALSE(RewriteSupportCards(job_, points({spring("S1", 1, 5)}), talv::VerticalAxis::Y, kUnit, error));
  EXPECT_EQ(error, "File " + job_ + ".hs2 not rewritten: the units card names an unknown unit \"XX\"");
  EXPECT_EQ(read(job_ + ".hs2"), "5,OPE\n9,UNITS,MM,N,XX\n*\n");
  // A write that cannot be done (a full disk) and a close that fails.
  {
    std::ofstream f(job_ + ".hs2");
    f << "1,OLD\n5,OPE\n*\n";
  }
  rt::inject_file_faults(".hs2", 4, "");
  EXPECT_FALSE(RewriteSupportCards(job_, points({rigid("R1")}), talv::VerticalAxis::Y, kUnit, error));
  EXPECT_EQ(error.rfind("File " + job_ + ".hs2 could not be written (", 0), 0u) << error;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(read(job_ + ".hs2"), "1,OLD\n5,OPE\n*\n");
  rt::inject_file_faults("", 0, ".hs2");
  EXPECT_FALSE(RewriteSupportCards(job_, points({rigid("R1")}), talv::VerticalAxis::Y, kUnit, error));
  EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
  EXPECT_EQ(read(job_ + ".hs2"), "1,OLD\n5,OPE\n*\n");
  rt::inject_file_faults("", 0, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "a file left beside";
}

}  // namespace
