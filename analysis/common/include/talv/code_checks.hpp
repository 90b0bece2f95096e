// The code checks of the analysis chain: which program checks each row of the design-code table.
// The run driver starts the program named here after statics; the validator refuses a job whose
// row no program of the chain checks. Both read this one table.
#pragma once
#include <string_view>

namespace CODE_CHECKS {

struct CHECK_T {
  // The check program of the row; empty where no program checks it, and for ASME III rows,
  // whose programs ("asmeone" and "asmetwo" with the edition digit) follow from the job's classes.
  std::string_view program;
  char asme_edition = 0;   // ASME III rows: '0' for the 1980 edition, '1' for the later ones
  bool in_chain = false;   // the program (for ASME III, either) is one of the chain's
};

// The check of design-code row N (row 1, no design code, and rows outside 1 to 66: none).
CHECK_T CHECK_OF(int N);

// A program of the chain checks row N.
inline bool CHECKED(int N) { return CHECK_OF(N).in_chain; }

}  // namespace CODE_CHECKS
