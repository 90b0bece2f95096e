#include "vormdoc/blocks.hpp"

namespace vormdoc {

void TBS806Table::Clear() {
  sustained = CText<12>();
  non_intensified = CText<12>();
  max_range.fill(CText<12>());
  hot_stress.fill(CText<12>());
  occasional.fill(TBS806Occasional());
  occasional_count = 0;
}

}  // namespace vormdoc
