// Label placement: co-ordinates given on branch cards, carried by the projections, and the
// branches whose projections do not reach their end labels.
#include <gtest/gtest.h>

#include <string>

#include "inpcards/geometry.hpp"
#include "inpcards/reader.hpp"

using namespace inpcards;

namespace {

const char* kJobCards = "1,T\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n";

struct Placed {
  Findings findings;
  std::vector<std::optional<Point>> xyz;
};

Placed place(const std::string& branches) {
  const ReadResult r = read_input_text(std::string(kJobCards) + branches + "*\n");
  Placed p;
  p.xyz = place_labels(r.job, index_labels(r.job), p.findings);
  return p;
}

std::string findings_text(const Findings& f) {
  std::string s;
  for (const auto& x : f.list()) s += std::to_string(x.line) + ": " + x.text + "\n";
  return s;
}

}  // namespace

// A-B given, B-C carried: B lies 1 m along X, C 1 m further and 2 m up.
TEST(PlaceLabels, GivenCoordinatesAreCarriedByTheProjections) {
  const Placed p = place("3,1,A,B,0,0,0,1000,0,0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000,0,0,,,114.3,6.02\n"
                         "3,2,B,C\n4,1000,0,0\n4,0,2000,0\n");
  EXPECT_EQ(p.findings.errors(), 0) << findings_text(p.findings);
  ASSERT_EQ(p.xyz.size(), 3u);
  ASSERT_TRUE(p.xyz[2].has_value());
  EXPECT_DOUBLE_EQ((*p.xyz[2])[0], 2.0);
  EXPECT_DOUBLE_EQ((*p.xyz[2])[1], 2.0);
}

// Lengths in feet (0.3048 m), no co-ordinates: the start at the origin, with a warning.
TEST(PlaceLabels, WithoutCoordinatesTheFirstLabelIsTheOrigin) {
  const Placed p = place("4,UNITS,FT\n3,1,A,B\n4,10,0,0,,,168.3,7.11\n4,0,5,0\n");
  EXPECT_EQ(p.findings.errors(), 0) << findings_text(p.findings);
  ASSERT_EQ(p.findings.warnings(), 1) << findings_text(p.findings);
  EXPECT_EQ(p.findings.list()[0].text, "NO CO-ORDINATES ARE GIVEN: LABEL \"A\" IS PLACED AT THE ORIGIN");
  ASSERT_TRUE(p.xyz[1].has_value());
  EXPECT_NEAR((*p.xyz[1])[0], 3.048, 1e-12);
  EXPECT_NEAR((*p.xyz[1])[1], 1.524, 1e-12);
}

// The end label given 1000 mm along X: projections that reach it within the rounding of the
// written lengths connect (each length rounds by 0.05 mm; three pieces and the two ends give
// 5 x 0.05 mm plus 0.5 mm), those that miss it by more do not.
TEST(PlaceLabels, ProjectionsThatMissTheirEndLabel) {
  struct Case {
    const char* pieces;
    const char* error;  // nullptr: connects
  };
  const Case cases[] = {
      {"4,400,0,0\n4,300,0,0\n4,300.7,0,0\n", nullptr},
      {"4,400,0,0\n4,300,0,0\n4,300.8,0,0\n", "THE PROJECTIONS OF BRANCH 1 END 0.8 MM AWAY FROM ITS END LABEL \"B\": THE GEOMETRY DOES NOT CONNECT"},
      {"4,600,0,0\n", "THE PROJECTIONS OF BRANCH 1 END 400 MM AWAY FROM ITS END LABEL \"B\": THE GEOMETRY DOES NOT CONNECT"},
      {"4,600,0,0\n4,0,0,300\n", "THE PROJECTIONS OF BRANCH 1 END 500 MM AWAY FROM ITS END LABEL \"B\": THE GEOMETRY DOES NOT CONNECT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    const Placed p = place(std::string("4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n3,1,A,B,0,0,0,1000,0,0\n") + c.pieces);
    if (!c.error) {
      EXPECT_EQ(p.findings.errors(), 0) << findings_text(p.findings);
      continue;
    }
    ASSERT_EQ(p.findings.errors(), 1) << findings_text(p.findings);
    EXPECT_EQ(p.findings.list()[0].line, 13);
    EXPECT_EQ(p.findings.list()[0].text, c.error);
  }
}

// The closing tolerance is a length, the same in every unit of the cards: three projections and
// two ends give 5 x 0.05 mm + 0.5 mm = 0.75 mm. The end label lies 10 ft (3048 mm), 120 in or
// 3048 mm along X; projections ending 0.2 ft = 60.96 mm short miss it in all three units, as do
// ones 0.04 in = 1.016 mm short; 0.02 in = 0.508 mm short connects.
TEST(PlaceLabels, TheClosingToleranceIsTheSameLengthInEveryUnit) {
  struct Case {
    const char* unit;
    const char* end;     // the end label's X
    const char* last;    // the third projection
    const char* miss;    // nullptr: connects; else the distance as listed
  };
  const Case cases[] = {
      {"FT", "10", "3.8", "0.2"},          {"IN", "120", "45.6", "2.4"},   {"MM", "3048", "1158.24", "60.96"},
      {"IN", "120", "47.96", "0.04"},      {"IN", "120", "47.98", nullptr}, {"FT", "10", "3.999", nullptr},
      {"MM", "3048", "1158.24", "60.96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.last);
    const std::string u = c.unit;
    const std::string first = u == "FT" ? "4" : u == "IN" ? "48" : "1219.2";
    const std::string second = u == "FT" ? "2" : u == "IN" ? "24" : "609.6";
    const Placed p = place("4,UNITS," + u + "," + u + ",MM,MM,KG,M,KG,M\n3,1,A,B,0,0,0," + c.end + ",0,0\n4," +
                           first + ",0,0,,,114.3,6.02\n4," + second + ",0,0\n4," + c.last + ",0,0\n");
    if (!c.miss) {
      EXPECT_EQ(p.findings.errors(), 0) << findings_text(p.findings);
      continue;
    }
    ASSERT_EQ(p.findings.errors(), 1) << findings_text(p.findings);
    EXPECT_EQ(p.findings.list()[0].text, "THE PROJECTIONS OF BRANCH 1 END " + std::string(c.miss) + " " + u +
                                             " AWAY FROM ITS END LABEL \"B\": THE GEOMETRY DOES NOT CONNECT");
  }
}

TEST(PlaceLabels, ALabelGivenTwoDifferentSetsOfCoordinates) {
  const Placed p = place("4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n3,1,A,B,0,0,0,1000,0,0\n4,1000,0,0,,,114.3,6.02\n"
                         "3,2,B,C,1000,0,5\n4,1000,0,0\n");
  ASSERT_EQ(p.findings.errors(), 1) << findings_text(p.findings);
  EXPECT_EQ(p.findings.list()[0].line, 15);
  EXPECT_EQ(p.findings.list()[0].text, "LABEL \"B\" IS GIVEN TWO DIFFERENT SETS OF CO-ORDINATES");
}
