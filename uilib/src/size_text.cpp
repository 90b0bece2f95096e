#include "uilib/size_text.hpp"

#include "libfiles/reducer.hpp"

namespace uilib {

// One order for the whole suite: the one the component libraries sort their nominal sizes by.
SizeText ReadSizeText(std::string_view text) {
  const libfiles::NominalValue v = libfiles::ParseNominal(text);
  return {v.kind, v.number};
}

bool SizeTextLess(std::string_view a, std::string_view b) { return libfiles::NominalLess(a, b); }

}  // namespace uilib
