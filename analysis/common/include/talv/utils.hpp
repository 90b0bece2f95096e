// Small shared routines: vector arithmetic, stress intensification factors, array clearing,
// character packing and the allocation of work arrays.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>

#include "rt/array.hpp"

namespace MATHUTILS {

// V1 x V2.
std::array<float, 3> VECTOR_PRODUCT(std::span<const float, 3> V1, std::span<const float, 3> V2);
rt::Array<float> VECTOR_PRODUCT(const rt::Array<float>& V1, const rt::Array<float>& V2);

// Square root of the sum of the squares of all elements, summed in single precision.
float MAGNITUDE(std::span<const float> V);
inline float MAGNITUDE(const rt::Array<float>& V) { return MAGNITUDE(std::span<const float>(V.data(), V.size())); }

// A(1) + A(2) X + ... + A(n) X^(n-1) by Horner's rule in double precision; 0 when A is empty.
float RPOLY(std::span<const float> A, float X);
inline float RPOLY(const rt::Array<float>& A, float X) { return RPOLY(std::span<const float>(A.data(), A.size()), X); }

// Moves the six-component force DF (forces, then moments) acting at P1 to the point P2:
// FORCE(1..3) = DF(1..3), FORCE(4..6) = DF(4..6) + (P1 - P2) x DF(1..3).
void TRANSFD(std::span<const float, 6> DF, std::span<const float, 3> P1, std::span<const float, 3> P2,
             std::span<float, 6> FORCE);

}  // namespace MATHUTILS

namespace BIN_TYPES {

// Stress intensification factors of one pipe-piece end.
struct SIFS_T {
  float io;   // out-of-plane
  float ii;   // in-plane
  float it;   // torsion
  float ia;   // axial
  float iis;  // in-plane, sustained loads
  float ios;  // out-of-plane, sustained loads
  float its;  // torsion, sustained loads
  float ias;  // axial, sustained loads
};
static_assert(sizeof(SIFS_T) == 32);

void CLEAR_SIFS(SIFS_T& S);
// Each factor becomes at least 1.0.
void VALIDATE_SIFS(SIFS_T& S);

}  // namespace BIN_TYPES

// ARRAY(1..N) = 0; nothing when N <= 0. The rt::Array forms clear at most the array's size.
void IZERO(std::int32_t* ARRAY, int N);
void ZERO(float* ARRAY, int N);
inline void IZERO(rt::Array<std::int32_t>& ARRAY, int N) {
  IZERO(ARRAY.data(), std::min<long>(N, static_cast<long>(ARRAY.size())));
}
inline void ZERO(rt::Array<float>& ARRAY, int N) {
  ZERO(ARRAY.data(), std::min<long>(N, static_cast<long>(ARRAY.size())));
}

// Character packing between one character per 4-byte word (in its first byte) and four
// characters per word, through a 130-character blank text. CHA1A4 takes the first character of
// FROM(1..NCHARS) (at most 120) and reads TO(1..LENGTH) (at most 30 words) four at a time;
// CHA4A1 takes the four characters of FROM(1..NCHARS) (at most 30 words) and gives each of
// TO(1..LENGTH) (at most 120) one character followed by three blanks.
void CHA1A4(const void* FROM, int NCHARS, void* TO, int LENGTH);
void CHA4A1(const void* FROM, int NCHARS, void* TO, int LENGTH);

namespace MEM_ALLOC {

// Stops the program with "Memory allocation failure." and a non-zero exit status.
[[noreturn]] void ALLOCATION_FAILURE();

namespace detail {
template <typename T, typename... Ext>
void allocate(rt::Array<T, sizeof...(Ext)>& ARR, Ext... ext) {
  try {
    ARR.resize(ext...);
  } catch (const std::bad_alloc&) {
    ALLOCATION_FAILURE();
  } catch (const std::length_error&) {
    ALLOCATION_FAILURE();
  }
}
}  // namespace detail

// Allocate ARR with SIZ elements (SIZ1 x SIZ2 for the two-dimensional forms); a refused
// allocation stops the program. An array that is already allocated is allocated afresh.
inline void MALLOC_REAL(rt::Array<float>& ARR, int SIZ) { detail::allocate(ARR, SIZ); }
inline void MALLOC_INT(rt::Array<std::int32_t>& ARR, int SIZ) { detail::allocate(ARR, SIZ); }
inline void MALLOC_DOUBLE(rt::Array<double>& ARR, int SIZ) { detail::allocate(ARR, SIZ); }
inline void MALLOC2_REAL(rt::Array<float, 2>& ARR, int SIZ1, int SIZ2) { detail::allocate(ARR, SIZ1, SIZ2); }
inline void MALLOC2_INT(rt::Array<std::int32_t, 2>& ARR, int SIZ1, int SIZ2) { detail::allocate(ARR, SIZ1, SIZ2); }
inline void MALLOC2_DOUBLE(rt::Array<double, 2>& ARR, int SIZ1, int SIZ2) { detail::allocate(ARR, SIZ1, SIZ2); }

// Release ARR (nothing when it holds nothing).
inline void FREE_REAL(rt::Array<float>& ARR) { ARR = {}; }
inline void FREE_INT(rt::Array<std::int32_t>& ARR) { ARR = {}; }
inline void FREE_DOUBLE(rt::Array<double>& ARR) { ARR = {}; }
inline void FREE_REAL2(rt::Array<float, 2>& ARR) { ARR = {}; }
inline void FREE_INT2(rt::Array<std::int32_t, 2>& ARR) { ARR = {}; }
inline void FREE_DOUBLE2(rt::Array<double, 2>& ARR) { ARR = {}; }

}  // namespace MEM_ALLOC
