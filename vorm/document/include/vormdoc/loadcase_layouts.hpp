// The loadcase and loadcase-data layouts of older job files, which the reader converts to
// CLoadcase and CLoadcaseData; the table of which layouts a job file version holds; and the rule
// of which loadcase types a design code admits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vormdoc/load_records.hpp"

namespace vormdoc {

// Loadcase data of the oldest files (4,800 bytes): 6 items of 100 doubles.
struct TOldLoadcaseData1 {
  static constexpr std::size_t kSize = 4800;
  std::array<std::array<double, kMaxLoadcases>, 6> items = Filled<6>(Filled<kMaxLoadcases>(UnsetValue));

  template <class F>
  void fields(F& f) {
    f(items);
  }
};

// Loadcase data (2,400 bytes): 6 items of 100 floats, without the modulus temperature.
struct TOldLoadcaseData {
  static constexpr std::size_t kSize = 2400;
  std::array<std::array<float, kMaxLoadcases>, 6> items = Filled<6>(Filled<kMaxLoadcases>(UnsetFloat));

  template <class F>
  void fields(F& f) {
    f(items);
  }
};

// Loadcase data (2,800 bytes): the first 7 items of CLoadcaseData.
struct COldLoadcaseData {
  static constexpr std::size_t kSize = 2800;
  std::array<std::array<float, kMaxLoadcases>, 7> items = Filled<7>(Filled<kMaxLoadcases>(UnsetFloat));

  template <class F>
  void fields(F& f) {
    f(items);
  }
};

// A loadcase of the oldest files (60 bytes): one weight direction, a modulus flag.
struct TOldLoadcase {
  static constexpr std::size_t kSize = 60;
  CText<12> name;
  std::int32_t type = 8;
  std::int32_t order = 0;
  std::int32_t modulus_flag = 0;  // non-zero: at the expansion temperature
  TWeightDirection weight;

  template <class F>
  void fields(F& f) {
    f(name), f(type), f(order), f(modulus_flag), f(weight);
  }
};

// A loadcase before the included flag (96 bytes): the first 96 bytes of CLoadcase.
struct COldLoadcase {
  static constexpr std::size_t kSize = 96;
  CText<12> name;
  std::int32_t type = 8;
  std::int32_t order = 0;
  std::int32_t modulus_mode = 0;
  TWeightDirection live;
  TWeightDirection dead;

  template <class F>
  void fields(F& f) {
    f(name), f(type), f(order), f(modulus_mode), f(live), f(dead);
  }
};

// Which layouts a job file of a version holds.
enum class LoadcaseDataLayout { Doubles6, Floats6, Floats7, Current };
enum class LoadcaseLayout { Old60, Old96, Current };
struct LoadcaseLayouts {
  LoadcaseDataLayout data;
  LoadcaseLayout loadcase;
  bool operator==(const LoadcaseLayouts&) const = default;
};
LoadcaseLayouts LoadcaseLayoutsForVersion(std::int32_t version);

// Stored sizes of the two records in a file of the version.
std::size_t LoadcaseRecordSize(std::int32_t version);
std::size_t LoadcaseDataRecordSize(std::int32_t version);

// One stored record of a file of the version, converted to the current layout. Too few bytes
// raise rt::FormatError naming the stored record; bytes past the record are not read.
CLoadcase DecodeLoadcase(const std::vector<char>& bytes, std::int32_t version);
CLoadcaseData DecodeLoadcaseData(const std::vector<char>& bytes, std::int32_t version);

// Loadcase types 1 to 9 by design code (0 to 9 as CDesignCode), edition year and, for support
// movement under ASME III, whether it is admitted there.
bool IsLoadcaseTypeAllowed(std::int32_t type, std::int32_t design_code, std::int32_t edition_year,
                           bool asme3_support_movement);

}  // namespace vormdoc
