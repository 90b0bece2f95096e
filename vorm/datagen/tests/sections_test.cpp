// The anchor displacement, point force, constraint and dynamics sections of the input, on jobs
// built through the document: A (0,0,0) - M (2000,0,0) - B (4000,0,0) along X, loadcases W
// (sustained) and H (thermal) of the test job, with supports and loads put on the labels.
#include <gtest/gtest.h>

#include <memory>

#include "run_jobs.hpp"
#include "writer_fixture.hpp"

namespace {

using namespace vormdoc;

class Sections : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = vormtool::SetUpTestJob(doc_, "SEC");
    vormtool::AddTestBranch(doc_, {{0, 0, 0}, {2000, 0, 0}}, "A", "M", data_);
    vormtool::AddTestBranch(doc_, {{2000, 0, 0}, {4000, 0, 0}}, "M", "B", data_);
    Support("A", 3);
    Support("B", 3);
  }

  int Label(const std::string& name) { return doc_.FindLabel(name); }
  template <class F>
  void Edit(const std::string& name, F f) {
    TBranchEndLabel l;
    ASSERT_TRUE(doc_.Labels().Get(Label(name), l));
    f(l);
    doc_.Labels().Set(Label(name), l);
  }
  int Support(const std::string& name, int type, double d1 = UnsetValue, double d2 = UnsetValue, int i2 = 0) {
    CSupport s;
    s.type = type;
    s.d1 = d1;
    s.d2 = d2;
    s.i2 = i2;
    const int i = doc_.AddSupport(s);
    Edit(name, [&](TBranchEndLabel& l) { l.support = i; });
    return i;
  }
  dgtest::Written Write(const std::function<void(vormdatagen::TDatagenWriter&)>& configure = {}) {
    return dgtest::Write(doc_, "SEC", configure);
  }

  TDoc doc_ = dgtest::NewDoc();
  int data_ = -1;
};

using Lines = std::vector<std::string>;

// A support in the middle of the model by type, vertical axis Y (guide and stop along X).
TEST_F(Sections, SupportCardsByType) {
  struct Case {
    int type;
    Lines cards;
  };
  const Case cases[] = {
      {1, {"9,M,T,Y"}},
      {2, {"9,M,T,Y"}},
      {3, {"9,M,T,X", "9,,T,Y", "9,,T,Z", "9,,R,X", "9,,R,Y", "9,,R,Z"}},
      {4, {"9,M,T,X"}},
      {6, {"9,M,T,Z"}},  // (z, 0, -x) = (0, 0, -1): along Z, not signed
      {9, {"9,M,T,Y", "9,M,T,Z"}},
      {10, {"9,M,T,Y", "9,M,T,X"}},
      {11, {"9,M,T,X", "9,M,T,Z"}},
      {14, {"9,M,T,X", "9,,T,Y", "9,,T,Z"}},
      {15, {"9,M,T,X", "9,,T,Y", "9,,T,Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TearDown();
    doc_ = dgtest::NewDoc();
    SetUp();
    Support("M", c.type);
    const auto w = Write();
    EXPECT_EQ(w.errors, 0) << w.messages;
    EXPECT_EQ(w.With("9,UNITS"), Lines{"9,UNITS,MM,N,MM"});
    Lines nine;
    for (const auto& l : w.With("9,"))
      if (l != "9,UNITS,MM,N,MM") nine.push_back(l);
    EXPECT_EQ(nine, c.cards) << w.inp;
    dgtest::ExpectReadable(w);
  }
}

TEST_F(Sections, AnchorsAtBranchEndsWriteNoConstraintCard) {
  const auto w = Write();
  EXPECT_EQ(w.With("9,"), Lines{"9,UNITS,MM,N,MM"});
}

TEST_F(Sections, NoSupportAtAllWritesNoSection) {
  Edit("A", [](TBranchEndLabel& l) { l.support = -1; });
  Edit("B", [](TBranchEndLabel& l) { l.support = -1; });
  EXPECT_TRUE(Write().With("9,").empty());
}

// k = 50 N/mm, preload 2000 N given as a load: 1000/k = 20, 2000/50 = 40 mm in the force
// loadcase W, the flexibility alone in the thermal loadcase H; a twin spring 0.5/k x 1000 = 10.
TEST_F(Sections, SpringAndTwinSpringCards) {
  Support("M", 5, 50.0, 2000.0, 1);
  auto w = Write();
  EXPECT_EQ(w.With("9,M"), Lines{"9,M,T,Y,,,,W,20,40"});
  EXPECT_EQ(w.With("9,,,,,,,"), Lines{"9,,,,,,,H,20"});
  dgtest::ExpectReadable(w);
  Support("M", 12, 50.0, 2000.0, 1);
  w = Write();
  EXPECT_EQ(w.With("9,M"), Lines{"9,M,T,Y,,,,W,10,40"});
  // Without a rate the flexibility is 999999 x 1000, written with its digits wherever the card
  // stands (a general form left by the cards before cut it to 1E+09).
  Support("M", 5, UnsetValue, 3.0, 0);
  w = Write();
  EXPECT_EQ(w.With("9,M"), Lines{"9,M,T,Y,,,,W,9.99999E+08,3"});
}

TEST_F(Sections, GuideOnASkewPipeAndAtABend) {
  doc_ = dgtest::NewDoc();
  data_ = vormtool::SetUpTestJob(doc_, "SEC");
  vormtool::AddTestBranch(doc_, {{0, 0, 0}, {3000, 0, 4000}}, "A", "M", data_);
  vormtool::AddTestBranch(doc_, {{3000, 0, 4000}, {6000, 0, 8000}}, "M", "B", data_);
  Support("A", 3);
  Support("B", 3);
  Support("M", 6);
  auto w = Write();
  // (z, 0, -x) of (0.6, 0, 0.8) is (0.8, 0, -0.6).
  EXPECT_EQ(w.With("9,M"), Lines{"9,M,T,,0.8,0,-0.6"}) << w.inp;
  dgtest::ExpectReadable(w);
}

TEST_F(Sections, GuideAtADirectionChangeIsASupportFailure) {
  doc_ = dgtest::NewDoc();
  data_ = vormtool::SetUpTestJob(doc_, "SEC");
  vormtool::AddTestBranch(doc_, {{0, 0, 0}, {2000, 0, 0}}, "A", "M", data_);
  vormtool::AddTestBranch(doc_, {{2000, 0, 0}, {2000, 0, 2000}}, "M", "B", data_);
  Support("A", 3);
  Support("B", 3);
  Support("M", 6);
  const auto w = Write();
  EXPECT_EQ(w.errors, 1);
  EXPECT_NE(w.messages.find("ERROR:Support failure at M"), std::string::npos) << w.messages;
  EXPECT_TRUE(w.With("9,M").empty());
}

TEST_F(Sections, DoubleGuideWithVerticalZ) {
  doc_.SetVerticalAxis("Z");
  Support("M", 11);
  EXPECT_EQ(Write().With("9,M"), (Lines{"9,M,T,X", "9,M,T,Y"}));
}

// A job file whose vertical axis is none of X, Y and Z (a damaged section) is read as Y, as the
// views take it: the cards name Y and the guide runs across the pipe in the horizontal plane,
// never the stored letter with X as the vertical of the guide.
TEST_F(Sections, VerticalAxisOtherThanXYZIsY) {
  for (const char* stored : {"Q", "y", ""}) {
    SCOPED_TRACE(stored);
    doc_.SetVerticalAxis(stored);
    Support("M", 9);
    const auto w = Write();
    EXPECT_EQ(w.With("9,M"), (Lines{"9,M,T,Y", "9,M,T,Z"})) << w.inp;
    EXPECT_EQ(w.With("1,WEIGHT"), Lines{"1,WEIGHT,,-Y"}) << w.inp;
  }
}

TEST_F(Sections, InvalidSupportTypes) {
  for (int type : {13, 0, 16}) {
    Support("M", type);
    const auto w = Write();
    EXPECT_NE(w.messages.find("ERROR:Invalid support failure at M"), std::string::npos) << type;
  }
}

// An anchor inside the model with a displacement of 2 mm along X in H only: one card per
// included loadcase for TX (field 10 empty in W), plain cards for the other five.
TEST_F(Sections, AnchorInsideWithADisplacementInOneLoadcase) {
  CAnchorDisp d;
  d.values[1][0] = 2.0;
  const int i = doc_.AnchorDisps().Add(d);
  Support("M", 3);
  Edit("M", [&](TBranchEndLabel& l) { l.anchor_disp = i; });
  const auto w = Write();
  const Lines want{"9,M,T,X,,,,W", "9,,,,,,,H,,2", "9,M,T,Y", "9,M,T,Z", "9,M,R,X", "9,M,R,Y", "9,M,R,Z"};
  Lines got;
  for (const auto& l : w.With("9,"))
    if (l.rfind("9,UNITS", 0) != 0) got.push_back(l);
  EXPECT_EQ(got, want) << w.inp;
  EXPECT_TRUE(w.With("7,").empty());
  dgtest::ExpectReadable(w);
}

// The displacement of an end anchor goes to section 7.
TEST_F(Sections, EndAnchorDisplacementSection) {
  CAnchorDisp d;
  d.values[0][1] = -1.5;
  const int i = doc_.AnchorDisps().Add(d);
  Edit("B", [&](TBranchEndLabel& l) { l.anchor_disp = i; });
  auto w = Write();
  EXPECT_EQ(w.With("7,"), (Lines{"7,UNITS,MM", "7,B,W,0,-1.5,0,0,0,0"}));
  dgtest::ExpectReadable(w);
  Edit("B", [&](TBranchEndLabel& l) { l.anchor_disp = 57; });
  w = Write();
  EXPECT_NE(w.messages.find("ERROR:Anchor/Nozzle disp failure at B"), std::string::npos);
}

TEST_F(Sections, PointForcesFreeEndsAndConstantEffort) {
  CPointForce f;
  f.values[1][2] = 300.0;  // H only
  Edit("M", [&](TBranchEndLabel& l) { l.point_force = doc_.AddPointForce(f); });
  CPointForce free_end;
  free_end.flag = 1;
  Edit("B", [&](TBranchEndLabel& l) {
    l.support = -1;
    l.point_force = doc_.AddPointForce(free_end);
  });
  auto w = Write();
  EXPECT_EQ(w.With("8,"), (Lines{"8,UNITS,N,N,M", "8,M,H,0,0,300,0,0,0", "8,B,W,0,0,0,0,0,0"})) << w.inp;
  dgtest::ExpectReadable(w);

  // A constant effort support of 5 at M (no point force) loads the force loadcase W only.
  Edit("M", [](TBranchEndLabel& l) { l.point_force = -1; });
  Support("M", 7, 5.0);
  w = Write();
  EXPECT_EQ(w.With("8,M"), Lines{"8,M,W,0,5,0,0,0,0"});
  EXPECT_TRUE(w.With("9,M").empty());
}

TEST_F(Sections, PointForceUnitsInPounds) {
  TCurrentState st;
  doc_.GetCurrentState(st);
  st.units[kUnitPointForce] = "lb";
  doc_.SetCurrentState(st);
  CPointForce f;
  f.values[0][0] = 1.0;
  Edit("M", [&](TBranchEndLabel& l) { l.point_force = doc_.AddPointForce(f); });
  EXPECT_EQ(Write().With("8,UNITS"), Lines{"8,UNITS,LB,LB,FT"});
}

// With no loadcase in the run, a free end has no loadcase to name: an error line, no card.
TEST_F(Sections, FreeEndWithoutAnyIncludedLoadcase) {
  for (int i = 0; i < doc_.GetLoadcaseCount(); ++i) {
    CLoadcase lc;
    if (!doc_.GetLoadcase(i, lc)) continue;
    lc.included = 0;
    doc_.SetLoadcase(i, lc);
  }
  CPointForce free_end;
  Edit("B", [&](TBranchEndLabel& l) {
    l.support = -1;
    l.point_force = doc_.AddPointForce(free_end);
  });
  const auto w = Write([](vormdatagen::TDatagenWriter& wr) { wr.full_analysis = false; });
  EXPECT_EQ(w.With("8,B"), Lines{});
  EXPECT_NE(w.messages.find("ERROR:No loadcase included in the analysis for the loads at B"), std::string::npos)
      << w.messages;
}

// A limit stop of +2 / 3 and a definable support whose only line names the disabled H, at the
// branch end B: no definable card there, the release card instead.
TEST_F(Sections, DefinableSupports) {
  auto stop = std::make_unique<TUserSupport>();
  stop->count = 1;
  stop->lines[0].type = "L";
  stop->lines[0].direction = "Y";
  stop->lines[0].positive = 2.0;
  stop->lines[0].negative = 3.0;
  const int m = Support("M", 8);
  CSupport s;
  doc_.Supports().Get(m, s);
  s.i1 = doc_.AddUserSupport(*stop);
  doc_.Supports().Set(m, s);

  auto only_h = std::make_unique<TUserSupport>();
  only_h->count = 1;
  only_h->lines[0].type = "T";
  only_h->lines[0].direction = "X";
  only_h->lines[0].loadcase = "H";
  only_h->lines[0].flexibility = 0.5;
  const int b = Support("B", 8);
  doc_.Supports().Get(b, s);
  s.i1 = doc_.AddUserSupport(*only_h);
  doc_.Supports().Set(b, s);
  CLoadcase h;
  doc_.GetLoadcase(1, h);
  h.included = 0;
  doc_.SetLoadcase(1, h);

  auto w = Write([](vormdatagen::TDatagenWriter& wr) { wr.full_analysis = false; });
  EXPECT_EQ(w.With("9,M"), Lines{"9,M,L,Y,,,,,,2,-3"}) << w.inp;
  EXPECT_EQ(w.With("9,B"), Lines{"9,B,T,Y,,,,,999999"}) << w.inp;
  dgtest::ExpectReadable(w);
  w = Write();  // a full analysis includes H
  EXPECT_EQ(w.With("9,B"), Lines{"9,B,T,X,,,,H,500"}) << w.inp;
}

// ---- dynamics

class Dynamics : public Sections {
 protected:
  void SetType(int type) {
    TAnalysisParams a = doc_.GetAnalysisParams();
    a.dynamics = 1;
    doc_.SetAnalysisParams(a);
    TDynamicsParams d;
    doc_.GetDynamicsParams(d);
    d.type = type;
    doc_.SetDynamicsParams(d);
  }
  void AddSpectrum(int number, int points) {
    auto t = std::make_unique<TResponseSpectra>();
    t->number = number;
    t->type = 0;
    t->log_values = 1;
    t->count = points;
    for (int p = 0; p < points; ++p) {
      t->values[static_cast<std::size_t>(p)] = 0.1 * (p + 1);
      t->periods[static_cast<std::size_t>(p)] = p + 1;
    }
    doc_.AddResponseSpectra(*t);
  }
};

TEST_F(Dynamics, TypeZeroWritesNothing) {
  SetType(0);
  const auto w = Write();
  EXPECT_EQ(w.messages.find("Writing dynamics data..."), std::string::npos);
  EXPECT_TRUE(w.With("B").empty());
}

// Two user cases on spectrum 4 and one Newmark case: one "C," block for spectrum 4.
TEST_F(Dynamics, SingleResponseSpectra) {
  SetType(1);
  auto damping = std::make_unique<TResponseSpectra>();
  doc_.AddResponseSpectra(*damping);  // slot 0: the damping function
  AddSpectrum(4, 2);
  AddSpectrum(5, 1);
  TSRSCase c;
  c.kind = 0;
  c.direction = "Y";
  c.spectrum = 4;
  c.damping = 5.0;
  doc_.SpectrumCases().Add(c);
  doc_.SpectrumCases().Add(c);
  c.kind = 1;
  c.spectrum = -1;
  c.acceleration = 30.0;
  doc_.SpectrumCases().Add(c);
  TSRSComb comb;
  comb.earthquakes = {1, 2, 0};
  doc_.SpectrumCombinations().Add(comb);
  const auto w = Write();
  EXPECT_EQ(w.With("B,"), (Lines{"B,USER,Y,,,,,,5,4", "B,USER,Y,,,,,,5,4", "B,NEWMARK,Y,,,,30,,5,-1"})) << w.inp;
  EXPECT_EQ(w.With("C,"), (Lines{"C,4,1,MM,2,LOG,LIN", "C,0.1,1", "C,0.2,2"}));
  EXPECT_EQ(w.With("D,"), Lines{"D,1,2"});
  dgtest::ExpectReadable(w);
}

TEST_F(Dynamics, NoSpectrumCaseIsAnError) {
  SetType(1);
  const auto w = Write();
  EXPECT_NE(w.messages.find("ERROR:No single response spectra loadcases found"), std::string::npos);
}

// A raft of eight labels (B11 cards of six and two), an earthquake with only a local Y
// spectrum of 11 points: C1 cards of 5, 5 and 1 points.
TEST_F(Dynamics, MultipleResponseSpectra) {
  SetType(2);
  for (int k = 0; k < 6; ++k) {
    TBranchEndLabel l;
    l.point = doc_.AddPoint(TVormPoint(0, 1000.0 * (k + 1), 9000));
    l.name = "R" + std::to_string(k);
    doc_.Labels().Add(l);
  }
  TSeismicRaft raft;
  raft.number = 1;
  for (int i = 0; i < doc_.Labels().Count(); ++i) raft.labels.push_back(i);
  ASSERT_EQ(raft.labels.size(), 9u);
  raft.labels.pop_back();  // eight labels, the last outside every raft
  doc_.AddRaft(raft);
  auto damping = std::make_unique<TResponseSpectra>();
  doc_.AddResponseSpectra(*damping);
  AddSpectrum(7, 11);
  auto q = std::make_unique<CMRSCase>();
  q->number = 1;
  q->count = 1;
  q->entries[0].raft = 1;
  q->entries[0].axes[1].spectrum = 7;
  q->entries[0].axes[1].scale = 1.0;
  doc_.EarthquakeCases().Add(*q);
  const auto w = Write();
  EXPECT_EQ(w.With("B10,").size(), 1u);
  const auto b11 = w.With("B11,");
  ASSERT_EQ(b11.size(), 2u);
  EXPECT_EQ(b11[0], "B11,A,M,B,R0,R1,R2");
  EXPECT_EQ(b11[1], "B11,R3,R4");
  EXPECT_EQ(w.With("B2,U"), Lines{"B2,UNITS,MM"});
  EXPECT_EQ(w.With("B2,1"), Lines{"B2,1,1,,,,7,1"});
  EXPECT_EQ(w.With("C0,"), Lines{"C0,7,1,MM,LOG,LIN"});
  const auto c1 = w.With("C1");
  ASSERT_EQ(c1.size(), 3u);
  EXPECT_EQ(c1[2], "C1,1.1,11");
  // R5 carries nothing: no warning about labels outside the rafts.
  EXPECT_EQ(w.messages.find("not in any seismic raft"), std::string::npos);
  dgtest::ExpectReadable(w);
}

// Trigonometric functions 1 and 2, of which only 2 is used, and pointwise function 1: the "E"
// card and the "G" card both number the pointwise function 1 + 1 (functions written).
TEST_F(Dynamics, TimeHistoryNumbersThePointwiseFunctionAsItIsDefined) {
  SetType(3);
  for (int n : {1, 2}) {
    CTrig t;
    t.number = n;
    t.amplitude1 = 10.0;
    t.frequency1 = 5.0;
    t.phase1 = 0.0;
    doc_.Trigs().Add(t);
  }
  TForcingFunction f;
  f.number = 1;
  f.points = {{0.0, 0.0}, {0.5, 100.0}};
  doc_.AddForcingFunction(f);
  TTimeHistDef d;
  d.label = "M";
  d.function = 2;
  d.direction = "Y";
  doc_.TimeHistoryDefinitions().Add(d);
  d.function = 1;
  d.pointwise = 1;
  d.scale = 2.0;
  doc_.TimeHistoryDefinitions().Add(d);
  auto damping = std::make_unique<TResponseSpectra>();
  damping->count = 1;
  damping->values[0] = 1.0;
  damping->periods[0] = 2.0;
  doc_.AddResponseSpectra(*damping);
  const auto w = Write();
  EXPECT_EQ(w.With("E,"), (Lines{"E,M,2,T,,,Y", "E,M,2,T,,2,Y"})) << w.inp;
  EXPECT_EQ(w.With("F,"), (Lines{"F,UNITS,N,N,M", "F,2,SIN,10,5,0"}));
  EXPECT_EQ(w.With("G,"), (Lines{"G,UNITS,N,N,M", "G,2,2", "G,0,0", "G,0.5,100"}));
  EXPECT_EQ(w.With("H,"), (Lines{"H,2,LIN,LIN", "H,1,2"}));
  dgtest::ExpectReadable(w);
}

}  // namespace
