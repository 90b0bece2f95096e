#include "talv/utils.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace MATHUTILS {

std::array<float, 3> VECTOR_PRODUCT(std::span<const float, 3> V1, std::span<const float, 3> V2) {
  return {V1[1] * V2[2] - V1[2] * V2[1], V1[2] * V2[0] - V1[0] * V2[2], V1[0] * V2[1] - V1[1] * V2[0]};
}

rt::Array<float> VECTOR_PRODUCT(const rt::Array<float>& V1, const rt::Array<float>& V2) {
  auto r = VECTOR_PRODUCT(std::span<const float, 3>(V1.data(), 3), std::span<const float, 3>(V2.data(), 3));
  rt::Array<float> out(3);
  for (int i = 1; i <= 3; ++i) out(i) = r[static_cast<std::size_t>(i - 1)];
  return out;
}

float MAGNITUDE(std::span<const float> V) {
  float sum = 0.0f;
  for (float v : V) sum += v * v;
  return std::sqrt(sum);
}

float RPOLY(std::span<const float> A, float X) {
  double acc = 0.0;
  for (std::size_t i = A.size(); i-- > 0;) acc = acc * X + A[i];
  return static_cast<float>(acc);
}

void TRANSFD(std::span<const float, 6> DF, std::span<const float, 3> P1, std::span<const float, 3> P2,
             std::span<float, 6> FORCE) {
  const float r[3] = {P1[0] - P2[0], P1[1] - P2[1], P1[2] - P2[2]};
  const float f[3] = {DF[0], DF[1], DF[2]};
  const float m[3] = {DF[3] + r[1] * f[2] - r[2] * f[1], DF[4] + r[2] * f[0] - r[0] * f[2],
                      DF[5] + r[0] * f[1] - r[1] * f[0]};
  for (int i = 0; i < 3; ++i) {
    FORCE[static_cast<std::size_t>(i)] = f[i];
    FORCE[static_cast<std::size_t>(i + 3)] = m[i];
  }
}

}  // namespace MATHUTILS

namespace BIN_TYPES {

void CLEAR_SIFS(SIFS_T& S) { S = SIFS_T{0, 0, 0, 0, 0, 0, 0, 0}; }

void VALIDATE_SIFS(SIFS_T& S) {
  for (float* f : {&S.io, &S.ii, &S.it, &S.ia, &S.iis, &S.ios, &S.its, &S.ias}) *f = std::max(*f, 1.0f);
}

}  // namespace BIN_TYPES

void IZERO(std::int32_t* ARRAY, int N) {
  if (N > 0) std::fill_n(ARRAY, N, 0);
}

void ZERO(float* ARRAY, int N) {
  if (N > 0) std::fill_n(ARRAY, N, 0.0f);
}

namespace {
constexpr std::size_t kPackText = 130;
}

void CHA1A4(const void* FROM, int NCHARS, void* TO, int LENGTH) {
  char text[kPackText];
  std::memset(text, ' ', sizeof text);
  const char* from = static_cast<const char*>(FROM);
  for (int i = 0; i < std::min(NCHARS, 120); ++i) text[i] = from[4 * i];
  char* to = static_cast<char*>(TO);
  for (int i = 0; i < std::min(LENGTH, 30); ++i) std::memcpy(to + 4 * i, text + 4 * i, 4);
}

void CHA4A1(const void* FROM, int NCHARS, void* TO, int LENGTH) {
  char text[kPackText];
  std::memset(text, ' ', sizeof text);
  const char* from = static_cast<const char*>(FROM);
  for (int i = 0; i < std::min(NCHARS, 30); ++i) std::memcpy(text + 4 * i, from + 4 * i, 4);
  char* to = static_cast<char*>(TO);
  for (int i = 0; i < std::min(LENGTH, 120); ++i) {
    to[4 * i] = text[i];
    std::memset(to + 4 * i + 1, ' ', 3);
  }
}

namespace MEM_ALLOC {

void ALLOCATION_FAILURE() {
  std::cout.flush();
  std::fputs("Memory allocation failure.\n", stderr);
  std::exit(1);
}

}  // namespace MEM_ALLOC
