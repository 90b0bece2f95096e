// Dynamics results of the ASME III checks: the .DYN copied into the .DV1, point values, the moment
// at a bend point, branch-connection moments, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>

#include "asme1/dynamics.hpp"
#include "asme1/element.hpp"
#include "asme1/frame.hpp"
#include "asme1/readers.hpp"
#include "codecheck/dynfile.hpp"
#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

using namespace BPV_MODULE;
using i32 = std::int32_t;

class Class1Dynamics : public ::testing::Test {
 protected:
  void SetUp() override {
    OV = sv1::MainT{};
    OV.isdy = 2;
    OV.ndcomb = 3;
    OV.nbran = 1;
    OV.iuno = 2;
    PAR = PARAMS_T{};
    BRAN = BRANCH_RECORD_T{};
    BRAN.numpp = 1;
    EL = PIPE_ELEMENT_T{};
    EL.inp = 1;
    EL.ippty = 1;
  }
  void TearDown() override {
    VIRTUAL_ARRAYS::DELVA(2);
    rt::close_unit(45);
    rt::close_unit(22);
  }
  // Writes the file and copies it; returns whether the copy raised RunError.
  bool copy(const codecheck::DynFile& d, long long cut = -1) {
    const std::string path = dir_.file("JOB.DYN");
    codecheck::write_dyn_file(path, d);
    if (cut >= 0) std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cut));
    rt::OpenSpec in;
    in.name = path;
    in.form = rt::Form::Unformatted;
    in.status = rt::Status::Old;
    in.action = rt::Action::Read;
    EXPECT_EQ(rt::open_unit(22, in), 0);
    rt::OpenSpec w;
    w.name = dir_.file("JOB.DV1");
    w.access = rt::Access::Direct;
    w.form = rt::Form::Unformatted;
    w.recl = 512;
    EXPECT_EQ(rt::open_unit(45, w), 0);
    VIRTUAL_ARRAYS::INIVA(8081);
    VIRTUAL_ARRAYS::NEWVA(2, 45);
    try {
      RDDYN(kas_);
    } catch (const RunError& e) {
      message_ = e.what();
      return true;
    }
    return false;
  }
  // One straight of two points, cases 5 and 7, four values a point: point p, case c holds
  // 8 (p - 1) + 4 (c - 1) + 1 .. + 4; one connection (1, 2, -3).
  static codecheck::DynFile four_values() {
    codecheck::DynFile d;
    d.icue = 1;
    d.cases = {5, 7};
    codecheck::DynPiece p;
    p.type = 1;
    p.points = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    d.branches = {{1, {p}}};
    d.notp = 1;
    codecheck::DynConnection c;
    c.ib1 = 1;
    c.ib2 = 2;
    c.ib3 = -3;
    for (int i = 1; i <= 12; ++i) c.values.push_back(static_cast<float>(i));
    d.connections = {c};
    return d;
  }
  talvtest::TempDir dir_{"asme1_dynamics"};
  std::vector<i32> kas_;
  std::string message_;
};

TEST_F(Class1Dynamics, PointValuesCasesAndConnections) {
  ASSERT_FALSE(copy(four_values())) << message_;
  ASSERT_EQ(kas_.size(), 3u);
  EXPECT_EQ(kas_[2], 0);                // beyond the cases read: matches no case
  EXPECT_EQ(DYNCAS(7, kas_), 2);
  EXPECT_EQ(DYNCAS(0, kas_), 0);
  EXPECT_EQ(DYNCAS(9, kas_), 0);
  EXPECT_EQ(IADRB0(), 2 + 5 + 15);      // nlc + 5, then one connection of 6 nlc + 3 words
  SETDBR(1);
  EXPECT_EQ(DYN002.numpp, 1);
  i32 ipt = 2;
  float mx = 0, my = 0, mz = 0;
  GETDL4(ipt, kas_, mx, my, mz, 7);     // moments in N m become N mm
  EXPECT_FLOAT_EQ(mx, 14000);
  EXPECT_FLOAT_EQ(mz, 16000);
  ipt = 5;
  GETDL4(ipt, kas_, mx, my, mz, 5);     // beyond the last point: the last point
  EXPECT_EQ(ipt, 2);
  EXPECT_FLOAT_EQ(mx, 10000);
  GETDL4(ipt, kas_, mx, my, mz, 9);     // a case not listed: zeros
  EXPECT_EQ(mx, 0.0f);
  EL.ippty = 2;                         // piece types differ: zeros
  GETDL4(ipt, kas_, mx, my, mz, 5);
  EXPECT_EQ(mx, 0.0f);
  EXPECT_EQ(PAR.line, 2);
  rt::Array<float, 3> t;
  GETDTM(2, 1, -3, t);                  // run legs in the other order still match
  EXPECT_FLOAT_EQ(t(1, 1, 1), 1000);
  EXPECT_FLOAT_EQ(t(3, 2, 2), 12000);
  GETDTM(1, 2, 3, t);                   // the branch leg's sign differs: no match
  EXPECT_EQ(t(1, 1, 1), 0.0f);
  EXPECT_EQ(PAR.line, 5);
}

TEST_F(Class1Dynamics, MomentAtABendPointFromTheEndValues) {
  // Six values a point: F1 = (0, 10, 0), M1 = (1, 0, 0) N m at the start P1; F2 = 0,
  // M2 = (-1, 0, 0) at the end. At the middle of the arc (theta 0) with P - P1 = (100, 0, 0) mm:
  // M1(P) = M1 + F1 x (P - P1) = (1000, 0, -1000), M2(P) = (-1000, 0, 0);
  // DM = 0.5 M1(P) - 0.5 M2(P) = (1000, 0, -500).
  codecheck::DynFile d;
  d.icue = 2;
  d.cases = {5};
  codecheck::DynPiece p;
  p.type = 2;
  p.points = {{0, 10, 0, 1, 0, 0}, {0, 0, 0, -1, 0, 0}};
  d.branches = {{1, {p}}};
  ASSERT_FALSE(copy(d)) << message_;
  EXPECT_EQ(OV.istat, 3);
  SETDBR(1);
  EL.ippty = 2;
  EL.phi = 1.0f;
  EL.g1 = {0, 0, 0};
  EL.g2 = {100, 100, 0};
  EL.b.phio2 = 0.5f;
  EL.b.theta = 0;
  i32 ipt = 1;
  std::array<float, 3> dm{};
  MDNASM(ipt, {100, 0, 0}, 5, kas_, dm);
  EXPECT_NEAR(dm[0], 1000, 1e-3);
  EXPECT_NEAR(dm[2], -500, 1e-3);
  EL.b.theta = -0.5f;                   // start of the arc: M1
  MDNASM(ipt, {0, 0, 0}, 5, kas_, dm);
  EXPECT_NEAR(dm[0], 1000, 1e-3);
  EL.b.theta = 0.5f;                    // end of the arc: -M2
  MDNASM(ipt, {0, 0, 0}, 5, kas_, dm);
  EXPECT_NEAR(dm[0], 1000, 1e-3);
}

TEST_F(Class1Dynamics, DamagedFilesAreRefusedByName) {
  EXPECT_TRUE(copy(four_values(), 40));   // ends inside the point records
  EXPECT_NE(message_.find("JOB.DYN"), std::string::npos) << message_;
  TearDown();
  codecheck::DynFile d = four_values();
  d.cases = {1, 2, 3, 4};                 // more cases than the job's ndcomb
  for (auto& pt : d.branches[0].pieces[0].points) pt.resize(16);
  EXPECT_TRUE(copy(d));
  EXPECT_NE(message_.find("DYNAMIC CASES"), std::string::npos) << message_;
  TearDown();
  d = four_values();
  d.branches[0].pieces.assign(41, d.branches[0].pieces[0]);  // more than 40 pieces
  EXPECT_TRUE(copy(d));
  EXPECT_NE(message_.find("41 PIECES"), std::string::npos) << message_;
}

}  // namespace
