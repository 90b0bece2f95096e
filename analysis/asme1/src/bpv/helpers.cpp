// Section properties, reducer classes, run moments, unit factors and bit flags.
#include "asme1/helpers.hpp"

#include <algorithm>
#include <cmath>

namespace BPV_MODULE {

namespace {
constexpr float kTwoPi = 6.2831855f;

// The one of a and b of smaller magnitude (a on a tie), 0 when both have the same sign.
float smaller_unless_same_sign(float a, float b) {
  if ((a > 0 && b > 0) || (a < 0 && b < 0)) return 0;
  return std::fabs(b) < std::fabs(a) ? b : a;
}
}  // namespace

Section SECTION(float od, float thik) {
  Section s;
  if (!(od > 0) || !(thik > 0)) return s;
  s.rp = (od - thik) * 0.5f;
  s.area = thik * s.rp * kTwoPi;
  s.fi = (4 * s.rp * s.rp + thik * thik) * s.area / 8;
  s.z = 2 * s.fi / od;
  s.pfact = 0.5f * od / thik;
  s.z1 = s.rp > 0 ? s.fi / s.rp : 0;
  s.ok = s.rp > 0;
  return s;
}

int RD_CASE(float P, float D, float X) {
  const float r1 = std::fabs(P - D) / D, r2 = std::fabs(D - X) / D;
  if (r1 < 0.001f) return X > D ? 1 : 2;
  if (r2 < 0.001f) return P > D ? 1 : 2;
  if (r2 > r1) return std::max(P, D) > X ? 6 : 7;
  if (r2 < r1) return std::max(D, X) <= P ? 6 : 7;
  return 5;
}

float SQRSS(std::span<const float> V) {
  float b = 0;
  for (float v : V) b = std::max(b, std::fabs(v));
  if (b == 0) return 0;
  double sum = 0;
  for (float v : V) {
    const double q = static_cast<double>(v) / b;
    sum += q * q;
  }
  return static_cast<float>(std::sqrt(sum) * b);
}

float RUNM09(const std::array<float, 3>& MI1, const std::array<float, 3>& MI2, const std::array<float, 3>& DMI) {
  std::array<float, 3> v{};
  for (std::size_t i = 0; i < 3; ++i) v[i] = std::fabs(DMI[i]) + std::fabs(smaller_unless_same_sign(MI1[i], MI2[i]));
  return SQRSS(v);
}

float RUNM10(const std::array<float, 3>& MI1, const std::array<float, 3>& MI2, const std::array<float, 3>& DMI,
             const std::array<float, 3>& MJ1, const std::array<float, 3>& MJ2, const std::array<float, 3>& DMJ) {
  std::array<float, 3> v{};
  for (std::size_t i = 0; i < 3; ++i) {
    const float m1 = smaller_unless_same_sign(MI1[i], MI2[i]), m2 = smaller_unless_same_sign(MJ1[i], MJ2[i]);
    const float c = std::fabs(DMI[i]), f = std::fabs(DMJ[i]);
    const bool ci = c <= std::fabs(m1), fj = f <= std::fabs(m2);
    v[i] = ci && fj ? std::fabs(m1 - m2) + c + f
           : ci     ? std::fabs(m1) + 2 * f + c
           : fj     ? 2 * c + std::fabs(m2) + f
                    : 2 * (c + f);
  }
  return SQRSS(v);
}

float UNIT(int IUN, int LOF, int IUNO) {
  static const float tab[2][3][5] = {
      {{12.0f, 1.0f, 39.37010f, 0.0393701f, 1200.0f},
       {304.8f, 25.4f, 1000.0f, 1.0f, 30480.0f},
       {304.8f, 25.4f, 1000.0f, 1.0f, 30480.0f}},
      {{1.0f, 0.224809f, 2.20462f, 14.5038f, 0.0f},
       {4.44822f, 1.0f, 9.80665f, 0.1f, 0.0f},
       {0.453592f, 0.1019716f, 1.0f, 0.01019716f, 0.0f}}};
  if (IUN < 1 || IUN > 5 || LOF < 1 || LOF > 2 || IUNO < 1 || IUNO > 3) return 0;
  return tab[LOF - 1][IUNO - 1][IUN - 1];
}

void SETBIT(std::int32_t& WORD, int IPOS) {
  WORD = static_cast<std::int32_t>(static_cast<std::uint32_t>(WORD) | (1u << (static_cast<unsigned>(IPOS) % 32)));
}

bool BITCHK(std::int32_t WORD, int IPOS) {
  return (static_cast<std::uint32_t>(WORD) >> (static_cast<unsigned>(IPOS) % 32)) & 1u;
}

}  // namespace BPV_MODULE
