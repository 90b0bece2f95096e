// tlheat: the through-wall transient solver. Argument 1: the job name (the thermal binary file
// <job>.BIN written by the input checker; the results are appended to <job>.TL6).
// Exit code 0 at the normal end; 1 when the binary file is missing, cut or damaged (refused before
// anything is listed: the listing stays as the checker left it) or a file cannot be written; 2 when
// the solution of a run failed (the other runs are still solved and listed).
#include <exception>
#include <iostream>

#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "tlheat_procs.hpp"

int main() {
  using namespace TLHEAT_DATA;
  bool files_open = false;
  try {
    PROG_INFO::INIT_MODNO(2, "Heat");
    TLLIB::TLINFL("RAVU");
    if (!TLHEAT_CHAN::OPFILE()) {
      // The message of the data check's absence, then which file and why.
      std::cout << " CANNOT FIND DATA CHECK FILE\n " << TLLIB::TLOPEN_FAILURE() << '\n';
      TLLIB::TL5END(1);
    }
    try {
      TLHEAT_PROCS_COMMON::CHECK_FILE();
    } catch (const rt::FormatError& e) {
      // A binary file this program cannot take: said once, every file left as it was.
      std::cout << " *** TLHEAT STOPPED: " << e.what() << '\n';
      rt::discard_all_units();
      TLLIB::TL5END(1);
    }
    files_open = true;
    TLHEAT_PROCS_COMMON::RDNUM();
    for (int k = 1; k <= LCP.nruns; ++k) {
      TLHEAT_PROCS_COMMON::ZBLOCK();
      TLHEAT_PROCS_COMMON::IDTFIN(k);
      TLHEAT_PROCS_COMMON::RPRINT();
      int nerr = 0;
      TLHEAT_PROCS_0::LCCALC(k, nerr);
      TLHEAT_PROCS_COMMON::LCOUT(k, nerr);
    }
    for (int n = 1; n <= LCP.ndisc; ++n) TLHEAT_PROCS_COMMON::DSCALC(n);
    TLHEAT_CHAN::CLFILE();
  } catch (const std::exception& e) {
    // A damaged binary or scratch file, or a failed transfer: say so where the user looks.
    std::cout << " *** TLHEAT STOPPED: " << e.what() << '\n';
    // A file that could not be written: every file is left as it was before the run.
    if (files_open && dynamic_cast<const rt::IoError*>(&e) == nullptr) {
      try {
        rt::write_line(kLst, std::string(" *** TLHEAT STOPPED: ") + e.what());
        TLHEAT_CHAN::CLFILE();
      } catch (const std::exception&) {
      }
    }
    rt::discard_all_units();
    TLLIB::TL5END(1);
  }
  TLLIB::TL5END(ANY_FAILURE ? 2 : 0);
}
