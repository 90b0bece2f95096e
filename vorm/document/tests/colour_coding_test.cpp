#include <gtest/gtest.h>

#include <cstring>

#include "doc_fixture.hpp"

using namespace vormdoc;

namespace {

// Branches of one pipe each, side by side (separate systems), in a job with metric units.
struct Model {
  TDoc doc = vormtest::NewDoc();

  Model() {
    TCurrentState st;
    doc.GetCurrentState(st);
    st.units[kUnitTemperature] = "C";
    st.units[kUnitPressure] = "bar";
    st.units[kUnitAllowableStress] = "N/mm2";
    st.units[kUnitDensity] = "kg/m3";
    st.units[kUnitDiameterThickness] = "mm";
    doc.SetCurrentState(st);
    TAnalysisParams a = doc.GetAnalysisParams();
    a.ambient = 21.5;
    doc.SetAnalysisParams(a);
    doc.SetWholeModel(true);
  }
  // A branch of `pipes` pipes along y = offset, with its own branch data, loadcase data and
  // pipe data (or none: -1).
  int Branch(const CBranchData* data, const CLoadcaseData* loads, const CPipeData* pipe, int pipes = 1) {
    const double y = static_cast<double>(doc.Branches().Count()) * 10.0;
    CBranch br;
    br.branch_data = data ? doc.BranchDataRecords().Add(*data) : -1;
    br.loadcase_data = loads ? doc.LoadcaseDataRecords().Add(*loads) : -1;
    const int pd = pipe ? doc.PipeDataRecords().Add(*pipe) : -1;
    int prev = doc.Points().Add(TVormPoint(0, y, 0));
    br.start = prev;
    const int b = doc.Branches().Add(br);
    for (int i = 0; i < pipes; ++i) {
      const int next = doc.Points().Add(TVormPoint(i + 1.0, y, 0));
      TPipe p(prev, next);
      p.branch = b;
      p.pipe_data = pd;
      const int q = doc.Pipes().Add(p);
      for (int end : {prev, next}) {
        TVormPoint pt = doc.Points().Slot(end);
        *std::find(pt.pipes.begin(), pt.pipes.end(), -1) = q;
        doc.Points().Set(end, pt);
      }
      prev = next;
    }
    br.end = prev;
    doc.Branches().Set(b, br);
    return b;
  }
  std::vector<TItemValue> Values(int item, int column = 0) const {
    std::vector<TItemValue> v;
    doc.CollectItemValues(v, item, column);
    return v;
  }
};

std::vector<std::string> Legends(const std::vector<TItemValue>& v) {
  std::vector<std::string> t;
  for (const auto& e : v) t.push_back(e.text);
  return t;
}

CBranchData Data(const char* material = "A106B") {
  CBranchData d;
  d.material = material;
  return d;
}

}  // namespace

// ---- colour-coding values

TEST(ColourCoding, TemperaturesNotGivenAreAmbient) {
  Model m;
  CLoadcaseData lc;  // every value not given
  m.Branch(nullptr, &lc, nullptr);
  m.Branch(nullptr, &lc, nullptr);
  const auto v = m.Values(0);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].text, "Ambient (21.5)");
  EXPECT_NEAR(v[0].value, -0.325381818, 1e-7);
  EXPECT_EQ(v[0].colour, 0);
  lc.items[0][1] = 150.0f;
  lc.items[2][1] = 12.5f;
  m.Branch(nullptr, &lc, nullptr);
  EXPECT_EQ(Legends(m.Values(0, 1)), (std::vector<std::string>{"Ambient (21.5)", "150 C"}));
  EXPECT_EQ(Legends(m.Values(2, 1)), (std::vector<std::string>{"Blank", "12.5 bar"}));
}

TEST(ColourCoding, NumbersCompareExactlyAndCarryTheirUnit) {
  Model m;
  CBranchData a = Data(), b = Data();
  a.insulation_thickness = 10.0;
  b.insulation_thickness = 10.0000001;
  a.contents_density = b.contents_density = 1000.0;
  m.Branch(&a, nullptr, nullptr);
  m.Branch(&b, nullptr, nullptr);
  m.Branch(&a, nullptr, nullptr);
  EXPECT_EQ(Legends(m.Values(11)), (std::vector<std::string>{"10 mm", "10 mm"}));
  EXPECT_EQ(Legends(m.Values(8)), (std::vector<std::string>{"1000 kg/m3"}));
  EXPECT_EQ(Legends(m.Values(15)), (std::vector<std::string>{"Blank"}));
}

TEST(ColourCoding, PipeItemsAndTheDefaultNumberFormat) {
  Model m;
  CPipeData p("4IN", "40", "150#", 0.0, 12.5, 20.0);
  m.Branch(nullptr, nullptr, &p);
  p.out_of_round = 0.5;
  m.Branch(nullptr, nullptr, &p);
  p.out_of_round = 1234567.0;
  m.Branch(nullptr, nullptr, &p);
  m.Branch(nullptr, nullptr, nullptr);  // no pipe data: 0 and an empty text
  EXPECT_EQ(Legends(m.Values(21)), (std::vector<std::string>{"12.5%", "0%"}));
  EXPECT_EQ(Legends(m.Values(23)), (std::vector<std::string>{"20", "0.5", "1.23457e+06", "0"}));
  EXPECT_EQ(Legends(m.Values(22)), (std::vector<std::string>{"0 mm"}));  // 0.0 and no record agree
  EXPECT_EQ(Legends(m.Values(18)), (std::vector<std::string>{"4IN", ""}));
}

TEST(ColourCoding, MaterialsByDescription) {
  Model m;
  CMaterial mat;
  mat.code = "MYSTEEL";
  mat.description = "My steel";
  m.doc.AddMaterial(mat);
  const CBranchData known = Data("MYSTEEL"), unknown = Data("NOSUCH"), lower = Data("mysteel");
  m.Branch(&known, nullptr, nullptr);
  m.Branch(&unknown, nullptr, nullptr);
  m.Branch(&unknown, nullptr, nullptr);
  m.Branch(&lower, nullptr, nullptr);
  const auto v = m.Values(7);
  EXPECT_EQ(Legends(v), (std::vector<std::string>{"My steel", "Error (NOSUCH unknown)", "Error (mysteel unknown)"}));
}

TEST(ColourCoding, SystemsRaftsAndColdPull) {
  Model m;
  for (int i = 0; i < 3; ++i) m.Branch(nullptr, nullptr, nullptr);
  const auto groups = m.Values(13);
  EXPECT_EQ(Legends(groups), (std::vector<std::string>{"Group 1", "Group 2", "Group 3"}));
  for (const auto& g : groups) EXPECT_EQ(g.value, 987654321.0);

  TSeismicRaft r;
  r.description = "Deck";
  m.doc.AddRaft(r);
  r.description = "Gone";
  m.doc.DeleteRaft(m.doc.AddRaft(r));
  EXPECT_EQ(Legends(m.Values(24)), std::vector<std::string>{"Deck"});
  const auto pull = m.Values(25);
  ASSERT_EQ(pull.size(), 1u);
  EXPECT_EQ(pull[0].text, "Cold Pull");
  EXPECT_EQ(pull[0].value, 987654321.0);
  EXPECT_TRUE(m.Values(26).empty());
}

// ---- common data of the visible branches

TEST(CommonData, BranchDataVariesItemByItem) {
  Model m;
  CBranchData a = Data("MYSTEEL"), b = Data("MYSTEEL");
  a.contents_density = 1.0;
  b.contents_density = 1.0000001;  // no tolerance
  a.asme3_class = 1;
  b.asme3_class = 2;
  CMaterial mat;
  mat.code = "MYSTEEL";
  mat.description = "My steel";
  m.doc.AddMaterial(mat);
  CBranch missing;  // a visible branch without branch data takes no part
  m.doc.Branches().Add(missing);
  m.Branch(&a, nullptr, nullptr);
  m.Branch(&b, nullptr, nullptr);
  CBranchData out;
  CMaterial material;
  std::uint8_t varies[13] = {};
  m.doc.GetCommonBranchData(out, material, varies);
  EXPECT_EQ(out.contents_density, 1.0);
  const std::uint8_t expected[13] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(varies, expected, 13), 0);
  EXPECT_EQ(material.description.view(), "My steel");

  CBranchData c = Data("mysteel");
  m.Branch(&c, nullptr, nullptr);
  CMaterial untouched;
  untouched.description = "caller's";
  std::uint8_t v2[13] = {};
  m.doc.GetCommonBranchData(out, untouched, v2);
  EXPECT_EQ(v2[0], 1);
  EXPECT_EQ(untouched.description.view(), "caller's");
}

TEST(CommonData, AnEmptyVisiblePartLeavesTheRecords) {
  Model m;
  m.Branch(nullptr, nullptr, nullptr);
  m.doc.SetWholeModel(false);  // no group, no substructure: nothing visible
  CBranchData out = Data("MYSTEEL");
  out.contents_density = 7.0;
  CMaterial mat;
  mat.code = "MYSTEEL";
  mat.description = "Mine";
  m.doc.AddMaterial(mat);
  CMaterial material;
  std::uint8_t varies[13] = {};
  m.doc.GetCommonBranchData(out, material, varies);
  EXPECT_EQ(out.contents_density, 7.0);
  EXPECT_EQ(material.description.view(), "Mine");  // looked up with the caller's code
  std::vector<CPipeData> pipes(2);
  std::uint8_t pv[6] = {};
  m.doc.GetCommonPipeData(pipes, pv);
  EXPECT_TRUE(pipes.empty());
}

TEST(CommonData, PipeDataOfTheFirstHundredPipesOfEachBranch) {
  Model m;
  CPipeData p("4IN", "40", "", 1.0, 12.5, 0.0);
  m.Branch(nullptr, nullptr, &p, 150);
  CPipeData q = p;
  q.schedule = "80";
  m.Branch(nullptr, nullptr, &q, 2);
  std::vector<CPipeData> out;
  std::uint8_t varies[6] = {};
  m.doc.GetCommonPipeData(out, varies);
  ASSERT_EQ(out.size(), 102u);
  EXPECT_EQ(out[101].schedule.view(), "80");
  const std::uint8_t expected[6] = {0, 1, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(varies, expected, 6), 0);
}
