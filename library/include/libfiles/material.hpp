// Materials library files sysmat.dat and usrmat.dat: bare sequences of 1608-byte CMaterial
// records.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "libfiles/common.hpp"

namespace libfiles {

// One material. Table i of a kind holds its temperatures and values; a table ends at the first
// entry whose value is not given.
struct CMaterial {
  CText<12> code;
  CText<40> description;
  std::int32_t units = 1;      // 1 metric, 0 imperial
  std::int32_t isotropic = 1;  // 1 normal material, 0 type 3 laminate
  double density = UnsetValue;
  double base_temperature = UnsetValue;
  std::array<float, 30> modulus_temps{};
  std::array<float, 30> modulus{};        // Young's (laminate: longitudinal) modulus
  std::array<float, 30> circ_modulus_temps{};
  std::array<float, 30> circ_modulus{};   // laminate only
  std::array<float, 30> shear_modulus_temps{};
  std::array<float, 30> shear_modulus{};  // laminate only
  float circ_poisson = static_cast<float>(UnsetValue);
  std::array<float, 100> expansion_temps{};
  std::array<float, 100> expansion{};     // mean coefficient from the base temperature
  std::int32_t editable = 1;
  std::int32_t asme3_type = -1;           // -1 none chosen, 0 not applicable, 1..7
};

inline constexpr std::size_t kMaterialRecordSize = 1608;
inline constexpr const char* kSystemMaterialFile = "sysmat.dat";
inline constexpr const char* kUserMaterialFile = "usrmat.dat";

std::vector<char> EncodeMaterial(const CMaterial& m);
CMaterial DecodeMaterial(const char* record);  // kMaterialRecordSize bytes

// Number of entries in use of a table: up to the first value that is not given.
template <std::size_t N>
std::size_t TableLength(const std::array<float, N>& values) {
  for (std::size_t i = 0; i < N; ++i)
    if (IsUnset(values[i])) return i;
  return N;
}

// The values of a new user material: metric, density not given, base temperature 20, every
// table entry and the laminate Poisson ratio not given, editable. Code, description, the
// isotropic flag and the ASME III type are the caller's.
void SetNewMaterialValues(CMaterial& m);

// Read-only materials first, then by description, then by code.
bool MaterialLess(const CMaterial& a, const CMaterial& b);

// Every whole record of the file, in file order; a missing file gives none and sets *opened
// to false when given.
std::vector<CMaterial> ReadMaterialFile(const std::filesystem::path& path, bool* opened = nullptr);
void WriteMaterialFile(const std::filesystem::path& path, const std::vector<CMaterial>& list);

}  // namespace libfiles
