// The checks of the verification on hand-made results, against the shipped catalogues
// (STANDARD SUPPORTS: travel T050 is 50 mm; spring V50 with size S04 is 2500..4000 N).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "hanger/text.hpp"
#include "hangercheck/verification.hpp"

namespace {

using namespace hanger;
namespace fs = std::filesystem;

struct FakeData {
  std::vector<std::string> cases;
  std::map<std::string, std::vector<double>> loads;  // per label, one per case
  std::map<std::string, std::pair<double, double>> ranges;
};

class FakeResults : public ResultsFile {
 public:
  explicit FakeResults(const FakeData& d) : d_(d) {}
  bool IsOpen() const override { return true; }
  bool GetVerticalLoad(const SelectionPoint& p, const std::string& c, double& load, std::string& why) override {
    const auto it = d_.loads.find(p.label);
    for (std::size_t i = 0; it != d_.loads.end() && i < d_.cases.size(); ++i)
      if (d_.cases[i] == c) return load = it->second[i], true;
    return why = "no load", false;
  }
  bool GetVerticalDeflectionRange(const SelectionPoint& p, const std::vector<std::string>&, double& lo, double& hi,
                                  std::string& why) override {
    const auto it = d_.ranges.find(p.label);
    if (it == d_.ranges.end()) return why = "no range", false;
    lo = it->second.first;
    hi = it->second.second;
    return true;
  }

 private:
  FakeData d_;
};

class Checked : public hangercheck::Verification {
 public:
  Checked(const std::string& job, std::ostream& out, FakeData d) : Verification(job, out), d_(std::move(d)) {}
  bool OpenResultsFile() override {
    results_ = std::make_unique<FakeResults>(d_);
    return true;
  }

 private:
  FakeData d_;
};

SelectionPoint selected(const char* label, int type) {
  SelectionPoint p;
  p.label = label;
  p.vls_manufacturer = p.cls_manufacturer = "STANDARD SUPPORTS";
  p.variation_limit = 25;
  p.support_type = type;
  return p;
}

SelectionPoint spring(const char* label, int n, double d) {
  SelectionPoint p = selected(label, kVariableLoad);
  p.support_code = "V50";
  p.size_code = "S04";
  p.springs = n;
  p.installed_deflection = d;
  return p;
}

SelectionPoint constant(const char* label, const char* travel) {
  SelectionPoint p = selected(label, kConstantLoad);
  p.travel_code = travel;
  p.size_code = "C04";
  return p;
}

class VerificationChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hangercheck_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    job_ = (dir_ / "JOB").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the selection points file with its result lines and runs the verification.
  bool verify(const std::vector<SelectionPoint>& points, const FakeData& d) {
    {
      std::ofstream f(job_ + ".HS3");
      f << "SUS\n0\n" << d.cases.size() << "\n";
      for (const auto& c : d.cases) f << c << "\n";
      f << "Y\n" << points.size() << "\n";
      for (const auto& p : points) {
        std::string line = p.label;
        line.resize(8, ' ');
        line += p.vls_manufacturer;
        line.resize(48, ' ');
        line += p.cls_manufacturer;
        line.resize(88, ' ');
        line += "0       N1       " + std::to_string(static_cast<int>(p.variation_limit));
        f << line << "\n";
      }
      for (const auto& p : points) f << FormatPointResult(p) << "\n";
    }
    std::ofstream(job_ + ".HNG").put('\n');  // the selection report before
    bool ok = false;
    {
      Checked v(job_, console_, d);
      if (units_) v.SetReportUnits(*units_);
      ok = v.Run();
    }
    report_ = read(job_ + ".HNG");
    return ok;
  }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
  std::string job_;
  std::ostringstream console_;
  std::string report_;
  std::optional<ReportUnits> units_;
};

TEST_F(VerificationChecks, ConstantLoadTravelLimits) {
  const struct {
    const char* travel;
    double up;
    bool pass;
    const char* line;
  } cases[] = {
      {"T050", 40.0, true, nullptr},
      {"T050", 52.5, true, " WARNING : Actual travel limit exceeded but within 10%\n"},  // 1.05 T
      {"T050", 55.0, false, " ERROR : Actual travel limit exceeded by > 10%\n"},           // exactly 1.1 T
      {"", 3.0, true, " WARNING: Check deflections are within travel limit\n"
                      " WARNING : Actual travel limit exceeded but within 10%\n"},
      {"T999", 1.0, false, " ERROR : Actual travel limit exceeded by > 10%\n"},  // no longer in the catalogue
  };
  for (const auto& c : cases) {
    FakeData d{{"OPE"}, {}, {{"C1", {0.0, c.up}}}};
    EXPECT_EQ(verify({constant("C1", c.travel)}, d), c.pass) << c.travel << " " << c.up;
    EXPECT_EQ(fs::exists(job_ + ".HSI"), c.pass);
    EXPECT_NE(report_.find("    Max Positive Deflection : " + Fixed(c.up, 2, 10) + " mm\n"), std::string::npos);
    if (c.line) {
      EXPECT_NE(report_.find(c.line), std::string::npos) << report_;
    } else {
      EXPECT_EQ(report_.find("WARNING"), std::string::npos) << report_;
    }
    fs::remove(job_ + ".HSI");
  }
}

TEST_F(VerificationChecks, RigidSupports) {
  FakeData d{{"OPE1", "OPE2"}, {{"R1", {0.0, 10.0}}, {"R2", {5.0, -0.1}}}, {}};
  EXPECT_FALSE(verify({selected("R1", kRigid), selected("R2", kRigid)}, d));
  EXPECT_NE(report_.find("Label R1 : Load(s) on rigid support are downwards (OK)\n"), std::string::npos);
  // The upward load says what to change: a spring in place of the rigid support.
  const std::string advice = "the pipe lifts off the rigid support in OPE2: clear Rigid supports Allowed for this "
                             "point (Label > Automatic hanger selection point...) so that a spring is selected, and "
                             "run the selection again";
  EXPECT_NE(report_.find("Label R2 : Load(s) on rigid support are upwards (ERROR)\n  The" + advice.substr(3) + ".\n"),
            std::string::npos)
      << report_;
  EXPECT_EQ(console_.str().substr(console_.str().find("Label R1")),
            "Label R1       : Passed\nLabel R2       : ERROR: " + advice + ". Failed\n");
  EXPECT_FALSE(fs::exists(job_ + ".HSI"));  // one failed point suppresses the file
}

TEST_F(VerificationChecks, SpringLoadsAndVariation) {
  // One V50/S04 spring, k = 30 N/mm, installed deflection 120 mm: A = 3600 N. Loads 3000 and
  // 3400 N: V = max(|3600 / 3000 - 1|, |3600 / 3400 - 1|) = 20 %, within 25 %; per spring within
  // 2500..4000 N.
  FakeData d{{"OPE1", "OPE2"}, {{"S1", {3000.0, 3400.0}}}, {}};
  EXPECT_TRUE(verify({spring("S1", 1, 120.0)}, d));
  EXPECT_NE(report_.find(" Label               Operating loads                  Load variation\n"
                         "                  Minimum           Maximum          Actual       Limit\n"
                         " S1      " "      " "   3000.00N " "      " "   3400.00N " "      " "  20.0%" "      " "  25.0%\n\n"),
            std::string::npos)
      << report_;
  const std::string hsi = read(job_ + ".HSI");
  ASSERT_EQ(hsi.size(), 77u);
  EXPECT_EQ(hsi[4 + 16], 'S');

  // Two springs carry 6000..6400 N together (3000..3200 each): the combined loads are shown.
  // A = 2 * 30 * 120 = 7200; V = |7200 / 6000 - 1| = 20 %.
  fs::remove(job_ + ".HSI");
  d.loads = {{"S1", {6000.0, 6400.0}}};
  EXPECT_TRUE(verify({spring("S1", 2, 120.0)}, d));
  EXPECT_NE(report_.find(" Label           Operating loads (combined)           Load variation\n"), std::string::npos);
  EXPECT_NE(report_.find(" S1      " "      " "   6000.00N " "      " "   6400.00N " "      " "  20.0%" "      " "  25.0%\n"), std::string::npos);

  // 4100 N on one spring is beyond its size; 2000 N below it and a variation of 80 %.
  d.loads = {{"S1", {2000.0, 4100.0}}};
  EXPECT_FALSE(verify({spring("S1", 1, 120.0)}, d));
  EXPECT_NE(report_.find("     WARNING: Load variation limit exceeded\n"
                         "     ERROR: Operating loads outside range of spring\n"),
            std::string::npos);
}

// A job in lb and in: the verification lists the deflections in inches and the loads in pounds
// (25.4 mm = 1 in; 3000 N / 4.4482216 N/lb = 674.43 lb, 3400 N = 764.35 lb).
TEST_F(VerificationChecks, SpeaksTheJobsOutputUnits) {
  units_ = ReportUnitsOf("LBFT");
  FakeData c{{"OPE"}, {}, {{"C1", {-12.7, 25.4}}}};
  EXPECT_TRUE(verify({constant("C1", "T050")}, c));
  EXPECT_NE(report_.find("    Max Positive Deflection :       1.00 in\n"
                         "    Max Negative Deflection :       0.50 in\n"),
            std::string::npos)
      << report_;
  FakeData d{{"OPE1", "OPE2"}, {{"S1", {3000.0, 3400.0}}}, {}};
  EXPECT_TRUE(verify({spring("S1", 1, 120.0)}, d));
  EXPECT_NE(report_.find(" S1      " "      " "    674.43lb" "      " "    764.35lb" "      " "  20.0%"), std::string::npos)
      << report_;
  EXPECT_EQ(report_.find(" mm\n"), std::string::npos) << report_;
}

TEST_F(VerificationChecks, SpringWithoutOperationalCasesPasses) {
  FakeData d{{}, {}, {}};
  EXPECT_TRUE(verify({spring("S1", 1, 120.0)}, d));
  EXPECT_NE(report_.find(" S1      " "      " "9999999.00N " "      " "-9999999.00N " "      " "-9999999.0%" "      " "  25.0%\n"),
            std::string::npos)
      << report_;
}

TEST_F(VerificationChecks, SpringsWithoutUsableCatalogueDataFail) {
  // A support code that is gone from the catalogue gives no rate: the check fails, never
  // divides by it.
  SelectionPoint p = spring("S1", 1, 120.0);
  p.support_code = "GONE";
  FakeData d{{"OPE"}, {{"S1", {3000.0}}}, {}};
  EXPECT_FALSE(verify({p}, d));
  EXPECT_NE(console_.str().find("Label S1       : ERROR: the spring's catalogue data give no usable rate. Failed\n"),
            std::string::npos)
      << console_.str();
  EXPECT_FALSE(fs::exists(job_ + ".HSI"));
}

TEST_F(VerificationChecks, PointsWithoutASupportFail) {
  FakeData d{{"OPE"}, {{"R1", {10.0}}}, {}};
  EXPECT_FALSE(verify({selected("R1", kRigid), selected("N1", kNotSelected)}, d));
  EXPECT_NE(report_.find("Label N1 : No support selected (ERROR)\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(job_ + ".HSI"));
}

TEST(HsiRecord, Layout) {
  SelectionPoint p = spring("S1", 2, 97.5);
  p.max_travel = 50;
  p.max_load = 4000;
  p.min_load = 2500;
  p.working_load = 3500;
  unsigned char r[73];
  ASSERT_TRUE(hangercheck::HsiRecord(p, r));
  EXPECT_STREQ(reinterpret_cast<const char*>(r), "S1");
  EXPECT_EQ(r[16], 'S');
  EXPECT_EQ(r[17], 2);
  float f;
  std::memcpy(&f, r + 37, 4);
  EXPECT_FLOAT_EQ(f, 97.5f);
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 41), "V50");
  for (int k = 44; k < 57; ++k) EXPECT_EQ(r[k], 0);
  // The editor's reader gives the point's values back.
  const hanger::HsiSupport b = hanger::DecodeHsiRecord(r);
  EXPECT_EQ(b.label + b.type + std::to_string(b.springs) + "/" + b.code + "/" + b.size, "S1S2/V50/S04");
  EXPECT_EQ((std::array<float, 5>{b.travel, b.max_load, b.min_load, b.working_load, b.deflection}),
            (std::array<float, 5>{50.0f, 4000.0f, 2500.0f, 3500.0f, 97.5f}));
  p.size_code = std::string(16, 'X');
  EXPECT_FALSE(hangercheck::HsiRecord(p, r));
}

}  // namespace
