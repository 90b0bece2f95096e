// State of one run of the Class 2/3 check shared by its source files: the records of the
// results section, the point entries of the .PC2 work file, and the routines of the passes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "asme1/element.hpp"
#include "asme1/extra.hpp"
#include "asme1/frame.hpp"
#include "asme1/readers.hpp"
#include "asme2/sifs.hpp"
#include "asme2/stress.hpp"
#include "rt/array.hpp"
#include "rt/format.hpp"
#include "statics/sv1layout.hpp"

namespace CLASS2 {

using BPV_MODULE::LOADCASE_DATA_T;

// The run refuses its input before anything is written.
struct Refused {
  int code;
};

// One point's values of one combination, as the results section stores them.
using STRESS_RECORD_T = sv1::Asme3Class2Slot;

struct MAX_BRANCH_STRESS_T {
  float sigma = 0;
  i32 lpp = -1, ipop = -1, ippty = -1;
  float pt = 0;
};
struct MAX_STRESS_T {
  float sigma = 0;
  i32 is = -1, lpp = -1, ipop = -1, ippty = -1;
  float pt = 0;
};
static_assert(sizeof(MAX_BRANCH_STRESS_T) == 4 * sv1::Asme3Section::kClass2BranchMaxWords &&
              sizeof(MAX_STRESS_T) == 4 * sv1::Asme3Section::kClass2SystemMaxWords);

// Stress ranging: a pair of thermal states (load cases, combination numbers; 0 the unloaded
// state), and a point's ranges as the results section stores them.
using RANGE_CASE_T = sv1::Asme3RangeCase;
using TRANGE_T = sv1::Asme3ThermalRange;
using RANGE_CASE_SUST_T = sv1::Asme3SustainedRange;
using STRESS_RANGE_T = sv1::Asme3Class2Ranging;
struct MAX_STRESS_LOCATION_T {
  i32 lpp = 0, ipop = 0, ippty = 0;
  float pt = 0;
};
struct STRESS_RANGE_BRANCH_T {
  RANGE_CASE_T range_t;
  float tsr = 0, trr = 0;
  MAX_STRESS_LOCATION_T loc_t;
  RANGE_CASE_T range_st;
  RANGE_CASE_SUST_T sust;
  MAX_STRESS_LOCATION_T loc_st;
};
struct STRESS_RANGE_SYS_T {
  RANGE_CASE_T range_t;
  float tsr = 0, trr = 0;
  i32 is_t = 0;
  MAX_STRESS_LOCATION_T loc_t;
  RANGE_CASE_T range_st;
  RANGE_CASE_SUST_T sust;
  i32 is_st = 0;
  MAX_STRESS_LOCATION_T loc_st;
};
static_assert(sizeof(STRESS_RANGE_BRANCH_T) == 4 * sv1::Asme3Section::kClass2BranchRangeMaxWords &&
              sizeof(STRESS_RANGE_SYS_T) == 4 * sv1::Asme3Section::kClass2SystemRangeMaxWords);

// The stress intensification entry of one point (.PC2 record).
struct PC2_T {
  float ze = 0, zb = 0, zr = 0;
  i32 is = 0, ippty = 0, iend = 1, idx = 0, ipop = 0;
  SCF_T scf;
  i32 imsg = 0;
  std::string scfmsg = std::string(100, ' ');
  float sy = 0;
  std::string ifsy = "  ", ilsy = "  ";
};

struct Run {
  Edition e = kAfter1980;
  int year = 0;
  std::vector<sv1::Label> NAMES;
  std::vector<CLASS2_T> CC;
  std::vector<LOADCASE_DATA_T> LCD;
  std::vector<float> F12;
  rt::Array<float, 3> DCWTN;
  sv1::Asme3Section sec;
  i32 ndesgn = 0, nzero = 0, nldsts = 0;
  i32 nof = 0;
  i32 ipop = 0;  // position code of the current point
  std::vector<STRESS_RECORD_T> SIO;
  STRESS_RANGE_T SRNGIO;
  std::vector<MAX_BRANCH_STRESS_T> MAXBS;
  std::vector<float> MAXBSRAT, MAXSRAT;
  std::vector<MAX_STRESS_T> MAXS;
  STRESS_RANGE_BRANCH_T MAXBRG;
  STRESS_RANGE_SYS_T MAXSRG;
  std::vector<CLS2A::USERSI_T> USERSI;
  std::vector<i32> KASDYN;
  // The current point's entry as pass 2 read it back.
  PC2_T pt;
};

// Point entries: written in pass 1 and read back, in the same walk order, by pass 2 and the
// stress intensification tables.
void PC2_WRITE(const PC2_T& r);
PC2_T PC2_READ();
void PC2_REWIND();

// Pass 1: the extra data head and user stress indices, then the entry of every point.
void READ_EXTRA_HEAD(Run& r, i32& nuser);
void STRSSI(Run& r, i32 nuser);

// Resultant of a vector, and the moment vector of case L at end IEND of the current piece.
std::array<float, 3> END_VECTOR(const Run& r, i32 L, int IEND);
// The moment vector of case L at the point B (angle alpha) of the current bend or mitre.
std::array<float, 3> BEND_VECTOR(Run& r, i32 L, float alpha, const BPV_MODULE::BEND_ANGLE_T& B);
float pressure(const Run& r, i32 L);
Allowables allowables(const Run& r, const CLASS2_T& cc);
void WRTMSG(const PC2_T& p);

// Branch connections.
void BRANCH_END(Run& r, int IPT, i32 IT);

// The walk along a bend: 0, 5, 10 degrees and so on (a mitre at 0, psim, 3 psim and so on), at
// most 10000 points; a bend without a defined angle or step is evaluated at its start only.
// Starting a walk resets the mitre count.
class BendWalk {
 public:
  BendWalk();
  // The angle of the point; the bend-angle routine clamps it to the bend angle.
  float& Alpha() { return alpha_; }
  // The point's position as listed: the mitre count of a mitre, else the angle.
  float Position() const;
  // Moves on to the next point; false when the walk is over.
  bool Next();

 private:
  bool mitre_, walk_;
  float alpha_ = 0.0f, step_;
  int points_ = 1;
};

// Stress ranging: a straight-type end or the bend walk, a branch-connection end; the point's two
// range lines; the debug listing.
void SRANGE(Run& r, int IEND, float z, float pfact, bool bend_walk);
void SRANGE_B(Run& r, int IEND, float z, float pfact);
void RNGOUT(const Run& r);

// The stress intensification factor tables.
void SIFOUT(Run& r);

// Listing helpers.
void fmt(std::string_view f, std::initializer_list<rt::Item> items);
void PGHEAD2();
i32 point_number(int IEND);

}  // namespace CLASS2
