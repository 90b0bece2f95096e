// Numeric helpers the ASME III stress checks share: section properties, the diameter-change class
// of a reducer, run moments of branch connections, the overflow-safe root of a sum of squares,
// input unit factors and bit flags.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace BPV_MODULE {

// Section of a pipe of outside diameter od and wall thik: mean radius, metal area, moment of
// inertia, section modulus, half the diameter-to-thickness ratio, and fi / rp. A zero wall or
// diameter leaves every value 0 and ok false.
struct Section {
  float rp = 0, area = 0, fi = 0, z = 0, pfact = 0, z1 = 0;
  bool ok = false;
};
Section SECTION(float od, float thik);

// Diameter-change class (1, 2, 5, 6 or 7) of a reducer of diameter D between neighbours of
// diameters P and X.
int RD_CASE(float P, float D, float X);

// Square root of the sum of the squares, scaled by the largest magnitude against overflow.
float SQRSS(std::span<const float> V);

// Combined run moment of a branch connection, and its range between two states.
float RUNM09(const std::array<float, 3>& MI1, const std::array<float, 3>& MI2, const std::array<float, 3>& DMI);
float RUNM10(const std::array<float, 3>& MI1, const std::array<float, 3>& MI2, const std::array<float, 3>& DMI,
             const std::array<float, 3>& MJ1, const std::array<float, 3>& MJ2, const std::array<float, 3>& DMJ);

// Factor of input unit code IUN (1..5) of quantity kind LOF (1 length, 2 force or pressure) in
// unit system IUNO (1..3); 0 for codes outside the table.
float UNIT(int IUN, int LOF, int IUNO);

// Bit IPOS mod 32 of WORD, counted from the lowest.
void SETBIT(std::int32_t& WORD, int IPOS);
bool BITCHK(std::int32_t WORD, int IPOS);

}  // namespace BPV_MODULE
