// The dynamics results file (.DYN) as the code checks read it: its records copied into the paged
// work file (.DV1) with the counts checked before use. A refusal ends the check's run, which here
// returns to the target instead of ending the process.
#include <cstdint>
#include <sstream>
#include <string>

#include "codecheck/frame.hpp"
#include "fuzz_support.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace {

struct RunEnded {
  int code;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace STRESS_DATA;
  static std::ostringstream console;
  static const bool hooked = [] {
    TLLIB::END_RUN = [](int code) { throw RunEnded{code}; };
    TLLIB::CONSOLE_OUT = &console;
    return true;
  }();
  (void)hooked;
  console.str("");

  rt::OpenSpec dyn;
  dyn.name = fuzzsup::write("JOB.DYN", data, size);
  dyn.form = rt::Form::Unformatted;
  dyn.status = rt::Status::Old;
  dyn.action = rt::Action::Read;
  rt::OpenSpec dv1;
  dv1.name = fuzzsup::folder() + "/JOB.DV1";
  dv1.access = rt::Access::Direct;
  dv1.form = rt::Form::Unformatted;
  dv1.status = rt::Status::Replace;
  dv1.recl = 4 * static_cast<std::size_t>(VIRTUAL_ARRAYS::PAGESIZE);
  if (rt::open_unit(kUnitDyn, dyn) != rt::kOpenOk || rt::open_unit(kUnitDv1, dv1) != rt::kOpenOk) return 0;
  VIRTUAL_ARRAYS::INIVA(17000);
  VIRTUAL_ARRAYS::NEWVA(kDv1File, kUnitDv1);
  OV = {};
  OV.isdy = 2;
  OV.ndcomb = 100;
  KASNUM.resize(OV.ndcomb);
  // As in the check's run: a format or transfer error ends the run with its message.
  try {
    STRESS_PROCS::RUN_GUARDED([] { STRESS_PROCS::RDDYN(); });
  } catch (const RunEnded&) {
  }
  VIRTUAL_ARRAYS::DELVA(kDv1File);
  rt::close_unit(kUnitDv1, rt::Dispose::Delete);
  rt::close_unit(kUnitDyn);
  return 0;
}
