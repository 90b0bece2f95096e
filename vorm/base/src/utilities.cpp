#include "vormbase/utilities.hpp"

#include <stdexcept>
#include <utility>

#include "libfiles/reducer.hpp"

namespace vormshell {

int SortWithKeys(std::vector<int>& items, std::span<int> keys, bool ascending) {
  const std::size_t n = items.size();
  if (keys.size() < n) throw std::invalid_argument("SortWithKeys: fewer keys than items");
  int passes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ++passes;
    bool swapped = false;
    for (std::size_t j = 1; j < n - i; ++j) {
      const bool out_of_order = ascending ? keys[j] < keys[j - 1] : keys[j - 1] < keys[j];
      if (!out_of_order) continue;
      std::swap(items[j], items[j - 1]);
      std::swap(keys[j], keys[j - 1]);
      swapped = true;
    }
    if (!swapped) break;
  }
  return passes;
}

LengthUnits ParseLengthUnits(std::string_view text) {
  const libfiles::NominalValue v = libfiles::ParseNominal(text);
  return {std::string(text), v.kind, v.number};
}

std::vector<std::string> SplitCsvLine(std::string_view text) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

}  // namespace vormshell
