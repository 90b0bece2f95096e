// Small jobs built in code for the fitting rules: a tee of a 6" schedule 40 run and a 4"
// schedule 40 branch in millimetres (job pipe sizes), with the design code and edition asked for.
#pragma once
#include <cstdio>
#include <string>

#include "doc_fixture.hpp"
#include "vormdoc/design_codes.hpp"

namespace fittingtest {

using namespace vormdoc;

// The run OD 168.3 mm, T 7.11 mm; the branch OD 114.3 mm, t 6.02 mm.
inline constexpr double kRunOD = 168.3, kRunT = 7.11, kBranchOD = 114.3, kBranchT = 6.02;

inline void AddMmSize(TDoc& doc, const char* nominal, const char* schedule, double od, double wall) {
  CPipeSize s;
  s.nominal = nominal;
  s.schedule = schedule;
  s.diameter = od;
  s.wall = wall;
  s.units = 1;
  s.od_flag = 1;
  doc.AddJobPipeSize(s, true);
}

inline void SetCode(TDoc& doc, int code, int year) {
  TAnalysisParams a = doc.GetAnalysisParams();
  a.design_code = code;
  a.code_year = year < 0 ? -1 : FindEditionSlot(code, year);
  doc.SetAnalysisParams(a);
}

inline void SetUnit(TDoc& doc, int quantity, const std::string& unit) {
  TCurrentState s;
  doc.GetCurrentState(s);
  s.units[static_cast<std::size_t>(quantity)] = unit;
  doc.SetCurrentState(s);
}

// A tee at the origin: run pipes along -x and +x, the branch along +y (pass add_branch false
// to leave the branch for later). The tee point's index.
struct TeeJob {
  TDoc doc = vormtest::NewDoc();
  int centre = -1, run_a = -1, run_b = -1, branch = -1;
  int run_data = -1, branch_data = -1;

  explicit TeeJob(bool add_branch = true) {
    AddMmSize(doc, "RUN6", "S40", kRunOD, kRunT);
    AddMmSize(doc, "BR4", "S40", kBranchOD, kBranchT);
    SetUnit(doc, kUnitDiameterThickness, "mm");
    SetUnit(doc, kUnitProjectionLength, "mm");
    run_data = doc.AddPipeData(CPipeData("RUN6", "S40", "", UnsetValue, UnsetValue, UnsetValue));
    branch_data = doc.AddPipeData(CPipeData("BR4", "S40", "", UnsetValue, UnsetValue, UnsetValue));
    centre = doc.AddPoint(TVormPoint(0, 0, 0));
    const int a = doc.AddPoint(TVormPoint(-1000, 0, 0));
    const int b = doc.AddPoint(TVormPoint(1000, 0, 0));
    run_a = AddPipe(a, centre, run_data);
    run_b = AddPipe(centre, b, run_data);
    if (add_branch) branch = AddPipe(centre, doc.AddPoint(TVormPoint(0, 500, 0)), branch_data);
    // New pipes take the branch pipe data.
    TCurrentState s;
    doc.GetCurrentState(s);
    s.pipe_data = branch_data;
    doc.SetCurrentState(s);
  }
  int AddPipe(int a, int b, int data) {
    TPipe p(a, b);
    p.pipe_data = data;
    return doc.AddPipe(p);
  }
};

}  // namespace fittingtest
