#include <string>

#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/tllib.hpp"
#include "tlheat_procs.hpp"

namespace TLHEAT_CHAN {

using namespace TLHEAT_DATA;
using TLHEAT_PROCS_COMMON::PUT;

bool OPFILE() {
  int ierr = 0;
  TLLIB::TLOPEN(kBin, ".BIN", 5, 0, ierr);
  if (ierr != 0) return false;
  TLLIB::TLOPEN(kLst, ".TL6", 2, 0, ierr);
  if (ierr != 0) throw rt::IoError(TLLIB::TLOPEN_FAILURE());
  TLLIB::TLOPEN(kTpr, ".TPR", 6, 0, ierr);
  if (ierr != 0) throw rt::IoError(TLLIB::TLOPEN_FAILURE());
  return true;
}

void CLFILE() {
  TLLIB::TLCLOS(kBin, 1);
  TLLIB::TLCLOS(kLst, 1);
  TLLIB::TLCLOS(kTpr, 3);
}

void STATUS() {
  int ierr = 0;
  TLLIB::TLOPEN(kMod, "", 24, 0, ierr);
  if (ierr == 0) {
    PUT(std::vector<std::string>(2, std::string()));
    std::string line;
    while (rt::read_line(kMod, line)) PUT(std::string(20, ' ') + std::string(rt::rtrim(line)));
    TLLIB::TLCLOS(kMod, 1);
    return;
  }
  PUT(rt::format("(//T21,'*** WARNING *** THE FILE WHICH SHOULD CONTAIN DETAILS'/T37,"
                 "'OF KNOWN UNFIXED ERRORS (IF ANY)'/T37,'IN TALV DOES NOT EXIST'//T21,"
                 "'THE ANALYSIS IS UNAFFECTED AND WILL CONTINUE AS NORMAL'/)",
                 {}));
}

}  // namespace TLHEAT_CHAN
