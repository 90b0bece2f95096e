// The pair of end sizes by which a reducer is looked up in the reducer library.
#pragma once
#include <string>
#include <string_view>

#include "uilib/text.hpp"

namespace vormdoc {

// The larger-end and smaller-end nominal size texts, each without leading and trailing blanks.
struct ReducerSizePair {
  std::string large;
  std::string small;

  ReducerSizePair(std::string_view large_, std::string_view small_)
      : large(uilib::Trimmed(std::string(large_))), small(uilib::Trimmed(std::string(small_))) {}
  bool operator==(const ReducerSizePair&) const = default;
};

}  // namespace vormdoc
