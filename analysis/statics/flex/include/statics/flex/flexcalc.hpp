// Flexibility formulas of pipe elements, free of file and module state.
//
// Flexibilities are modulus-scaled (E times the true flexibility): they are built from the
// section factors 1/A, 1/I and the shear and torsion factors without Young's modulus. Matrices
// are 6x6, degrees of freedom 1..3 translations along global X, Y, Z, 4..6 rotations about them.
// Distributed-load end movements DEF(I, k, j) (I = 1 self-weight, 2 second distributed load; a
// unit load per unit length along global k) are the movements of the element's far end with the
// element fixed at its near end: j = 4..6 its rotation, j = 1..3 the translation of the point of
// the far end's rigid frame that lies at the element's reference point.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rt/array.hpp"

namespace statics::flex {

using i32 = std::int32_t;
using Mat6 = rt::Array<double, 2>;     // (6, 6)
using Def = rt::Array<double, 3>;      // (2, 3, 6)
using V3 = std::array<double, 3>;
using F3 = std::array<float, 3>;

Mat6 zero6();
Def zero_def();

// n doubles copied by the C library's memcpy. For the 36 of a matrix or of the end movements the
// compiler, knowing the size, would copy with a string instruction, whose start-up costs more
// than the library's vector copy; the size is hidden from it.
inline void copy_doubles(double* to, const double* from, std::size_t n) {
  std::size_t bytes = n * sizeof(double);
  asm("" : "+r"(bytes));
  std::memcpy(to, from, bytes);
}

// Two doubles in vector lanes, read and stored as one: the sums read the element's and the
// branch's arrays in pairs from the first element on, and a pair read over two separate stores
// waits until they reach the cache, so that those arrays are stored in such pairs too.
using Pair = double __attribute__((vector_size(16)));
[[gnu::always_inline]] inline Pair pair_at(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void put_pair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// Distributed loads of the model: present when `on`, then loads I1..I2 are active.
struct LoadSet {
  bool on = false;
  i32 I1 = 1, I2 = 0;
};

// Section values of a thin-walled tube: mean radius, area 2 pi r t and second moment of area.
struct Section {
  float rp = 0, area = 0, fi = 0;
};
Section section_values(float odp, float thikp);

// SHAPEFACT_T: section factors per unit length, without the modulus.
struct SHAPEFACT_T {
  float dfac = 0;   // 1/area, axial
  float bfac = 0;   // 1/fi, bending
  float sfac = 0;   // transverse shear: dfac * fmu * alpha * 2
  float tfac = 0;   // torsion: bfac * fmu (J = 2I)
};
// fmu is one plus Poisson's ratio (E / 2G).
SHAPEFACT_T shape_factors(const Section& s, float thikp, float fmu);

// Inputs of the bend and mitre flexibility-factor rules.
struct FactorInput {
  i32 ippty = 0;          // 2 bend, 6 mitre; anything else gives no factors
  i32 codetype = -1;      // design-code type
  i32 baseyr = 0;         // base year of the design code's edition
  float rp = 0, t = 0;    // mean radius, wall thickness
  float R = 0;            // bend radius (the equivalent radius of a mitre)
  i32 kin = 0;            // start code of the element
  float ff1 = 0, ff2 = 0; // user factors: out-of-plane, in-plane
  float psim = 0;         // mitre: half the change of direction at one joint
  float fidlen = 0;       // mitre: joint spacing along the centre line
  i32 njoint = 0;         // mitre: number of joints
  float P = 0, YM = 0, ASTRS = 0, DESSTR = 0;   // pressure, 1/E, allowable stress, design strain
  i32 icls = 0;           // class of the branch (ASME III)
};
struct FactorResult {
  float fki = 0, fko = 0, fkt = 0;   // in-plane, out-of-plane, torsion
  bool strain_warning = false;       // the user's design strain is not within 20% of S/E
};
// `warned`: the design-strain warning was given already in this run.
FactorResult flexibility_factors(const FactorInput& in, bool warned);

// Straight element about its midpoint G, unit axis A, length L: flexibility into d, and with
// distributed loads the end movements into def and the resultants into swpp (forces of both
// loads, moments about the origin of the active ones). With `form` false d and def are left as
// they are (the caller has them from the same axis, length and factors) and only swpp is made.
void FLXTG(const V3& G, const F3& A, double L, const SHAPEFACT_T& shf, const std::array<float, 2>& swi,
           const F3& dcwt, const F3& dcwin, const LoadSet& ls, Mat6& d, Def& def, rt::Array<double, 2>& swpp,
           bool form = true);

// Bend geometry for FLXBE: angle psi, its cosine and sine, cosine and sine of half the angle.
struct BendAngles {
  double psi = 0, cos = 1, sin = 0, c = 1, s = 0;
};
BendAngles bend_angles(double cosa);
// Local axes of a bend (columns of u): u1 towards the middle of the arc, u2 along the chord,
// u3 normal to the plane. Needs s > 0 and c > 0.
rt::Array<double, 2> bend_axes(const F3& a, const F3& at, double c, double s);

// Bend of radius R through the given angles about its centre of curvature G, local axes u. With
// `form` false d and def are left as they are (as FLXTG leaves them) and only swpp is made.
void FLXBE(const BendAngles& b, const SHAPEFACT_T& shf, float fki, float fko, float fkt, double R,
           const rt::Array<double, 2>& u, const V3& G, const std::array<float, 2>& swi, const F3& dcwt,
           const F3& dcwin, const LoadSet& ls, Mat6& d, Def& def, rt::Array<double, 2>& swpp, bool form = true);

// Moves a flexibility matrix from the point (X, Y, Z) to the global origin; the upper triangle
// is read, the full symmetric result is written.
void BROSP(Mat6& d, double X, double Y, double Z);
void symmetrise(Mat6& d);   // lower triangle from the upper

// MBEND_TYPE: the geometry of a mitre bend.
inline constexpr int kMaxMitreSegments = 30;
struct MBEND_TYPE {
  i32 njoint = 0;
  rt::Array<float, 2> am{kMaxMitreSegments, 3}, scoord{kMaxMitreSegments, 3}, bcoord{kMaxMitreSegments, 3};
  float reall = 0, fidlen = 0, psim = 0;
  i32 iclwid = 0;
  float rmit = 0;
};
// Geometry of a mitre of radius R through psi with njoint joints (1..29), tangents a and at,
// mean pipe radius rp; iuno the unit system (1 inches).
void FORMMB(MBEND_TYPE& m, float R, double psi, float rp, i32 njoint, const F3& a, const F3& at, i32 iuno);

// ASME III Class 1 branch connection: effective branch thickness and the two factors.
struct BranchSpring {
  double tn = 0, kx = 0, kz = 0;
};
// D, T run pipe; db, Tb branch pipe; rp reinforcement radius, r2 transition radius, L1
// reinforcement height, thetan transition angle in degrees.
BranchSpring branch_spring(double D, double T, double db, double Tb, double rp, double r2, double L1,
                           double thetan_deg);
// D := R^T D R, R = diag(Q, Q), Q the rows X, Y, Z (local axes in global components).
void ROTBR(Mat6& d, const F3& X, const F3& Y, const F3& Z);

// Special elements: which end of the user's matrix, and its end movements under unit loads.
void FLIPER(Mat6& d, double L, const F3& A, i32 iswich, i32 ibno, float& sign);
void FLXSP(const Mat6& d, double L, Def& def, const F3& A);

// Element accumulation work: the flexibility and loads of the current element and the branch.
struct ElementLoads {
  Mat6 d = zero6();          // element (or piece) flexibility
  Mat6 ds = zero6();         // branch flexibility about the origin
  Def def = zero_def();
  rt::Array<double, 2> defs{2, 6};
  std::array<double, 6> wpp{};
  rt::Array<double, 2> swpp{2, 6};
};

// Per-load-case values the accumulation needs.
struct CaseValues {
  double ym = 0;                 // 1/E of the load case
  std::array<float, 2> swf{};    // factors of the two distributed loads in the case
  F3 dcwt{}, dcwin{};            // their directions
  // The expansion per unit length in the case, which a piece's displacement takes (held here
  // beside the rest, as the piece's cases read it).
  float rel = 0;
};

// COMPEL_DATA_T: the accumulator of a compound element.
struct COMPEL_DATA_T {
  Mat6 ds = zero6();
  rt::Array<double, 2> swpp{2, 6};
  std::array<double, 6> wpp{};
  i32 izero = 0;
};

// What BTFAD adds per freedom j: sws[j] to SWS, wpp[j] to the element's wpp, w[j] to W with the
// element's wpp after it (with distributed loads; without them W takes wpp alone). They are formed
// from the load case's factors swf and modulus ym and from two parts that do not depend on either,
// (I, j) at (I - 1) + 2 (j - 1) for the active loads I: the branch flexibility before the element
// times its resultants (defs), and the element's end movements moved to the origin, scaled by its
// intensities and the load directions and summed over the directions (dsum).
struct ElementSums {
  std::array<double, 6> sws, wpp, w;
  std::array<double, 12> defs, dsum;
};

// Adds a single element about its reference point G (intensities swi) to the branch: SWS and W
// are the branch's columns of the load case. Unless `moved` says that e.d holds it about the origin
// already, e.d is the element's flexibility (`own`, or e.d itself when null) moved there by BROSP,
// its upper triangle only: no reader of e.d takes the lower one. The sums added are left in
// `sums` when given.
void BTFAD(ElementLoads& e, const V3& G, const std::array<float, 2>& swi, const CaseValues& cv,
           const LoadSet& ls, double* SWS, double* W, bool moved = false, ElementSums* sums = nullptr,
           const Mat6* own = nullptr);
// BTFAD's sums of an element whose branch flexibility before it is `flex`, its upper triangle
// packed row by row as .SV2 holds it; e.d and e.ds are left as they are (the caller has the
// branch flexibility after the element).
void BTFAD_loads(ElementLoads& e, const double flex[21], const V3& G, const std::array<float, 2>& swi,
                 const CaseValues& cv, const LoadSet& ls, double* SWS, double* W, ElementSums* sums = nullptr);
// BTFAD of an element whose d, def, swpp and the branch flexibility before it have the bits of a
// load case of the same values that BTFAD added (e.d, e.ds and e.defs as that case left them):
// the sums that case left added in the same operations, SWS, wpp and W being this case's.
void BTFAD_again(ElementLoads& e, const ElementSums& sums, const LoadSet& ls, double* SWS, double* W);
// BTFAD's sums of an element whose parts (defs, dsum) are those `parts` holds: those of a load case
// whose branch flexibility before the element, element end movements, resultants, intensities and
// load directions have the bits of this one's; formed with this case's factors and modulus in
// BTFAD's operations. `sums` may be `parts`.
void BTFAD_factors(ElementLoads& e, const ElementSums& parts, const CaseValues& cv, const LoadSet& ls, double* SWS,
                   double* W, ElementSums* sums);
// Adds one piece with reference point G of a compound element to the branch and to cd.
void COMPEL(ElementLoads& e, const V3& G, COMPEL_DATA_T& cd, const std::array<float, 2>& swi,
            const CaseValues& cv, const LoadSet& ls, double* SWS, double* W);
// After the last piece: the compound's own flexibility, displacement and resultants into e.
void compound_result(ElementLoads& e, const COMPEL_DATA_T& cd);

}  // namespace statics::flex
