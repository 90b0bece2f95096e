// The code data of ASME B31.1 in its 1980 layout: the dialog, the importer and the analysis
// input writer share this one record.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "vormdoc/record_io.hpp"

namespace vormdoc {

// One combination of the 1980 edition (48 bytes).
struct TB31180Combination {
  CText<12> sustained;
  CText<12> occasional;
  CText<12> thermal;
  double stress_scale = UnsetValue;
  std::int32_t dynamic_occasional = 0;

  template <class F>
  void fields(F& f) {
    f(sustained), f(occasional), f(thermal), f(stress_scale), f(dynamic_occasional);
  }
};

// The 1980 edition's code data (2,404 bytes): a count of 0 to 50 and 50 entries.
struct TB31180Combinations {
  static constexpr std::size_t kSize = 2404;
  static constexpr int kEntries = 50;
  std::int32_t count = 0;
  std::array<TB31180Combination, kEntries> entries{};

  template <class F>
  void fields(F& f) {
    f(count), f(entries);
  }
};

}  // namespace vormdoc
