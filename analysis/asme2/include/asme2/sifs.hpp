// The stress intensification entry of one point of the Class 2/3 check by piece type, marker,
// tee geometry, class and edition (NC/ND-3673.2): the factor i, 0.75 i, the B1 and B2 indices of
// the run and the branch, the section modulus used at the point and its position code.
#pragma once
#include <cstdint>

#include "asme2/stress.hpp"

namespace CLASS2 {

// The tee record's dimensions of a branch connection.
struct TeeGeom {
  float od_r = 0, thick_r = 0, od_b = 0, thick_b = 0;
};

// What the rules read of the point.
struct SifInput {
  i32 ippty = 1;        // 1 straight, 2 bend, 3 special, 4 rigid, 5 reducer, 6 mitre
  i32 iend = 1;         // end of the piece
  i32 marker = 1;       // the end's marker
  i32 main = 1;         // 1 plain pipe, 2 run side, 3 branch side of a tee
  int year = 0;         // edition year
  i32 iclass = 2;       // class of the branch
  bool later = false;   // the class rule (class 2, or class 3 from 1984)
  bool y1980 = false;   // the 1980 program's rules
  float sifo = 0, sifi = 0;  // the end's two user values (io, ii)
  TeeGeom tee;
  float zb = 0, zr = 0;      // tee branch and run moduli
  float z = 0;               // the piece's section modulus
  float thikp = 0;           // the piece's wall
  float l1 = 0;              // second flexibility word of a straight (TEE7 height)
  float hp = 0;              // bend or mitre flexibility characteristic
  float od = 0, thik = 0;    // governing diameter and wall at the end (tapered joint)
  bool inch = false;         // lengths in inches (unit system 1), else millimetres
  float angle = 0;           // reducer cone angle in degrees (60 when not positive)
  float d_over_t = 0;        // reducer: D/t of the smaller end
};

struct SifResult {
  SCF_T s;
  float ze = 0;     // section modulus at the point
  i32 ipop = 1;     // position code
  bool bad_marker = false;  // a marker outside 1 to 36
};

// SIFPP4: the rules of the piece type. Special and rigid pieces get all factors 0. A geometry
// that makes a factor undefined (a zero wall, radius or weld size) gives the results file's "not
// defined" value instead of inf or NaN.
SifResult SIFPP4(const SifInput& in);

}  // namespace CLASS2
