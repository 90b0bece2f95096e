// The thermal binary file: every record read through the unit table and checked (lengths, word
// counts, table limits, sequence numbers), then rewound and read once more, as the solver does
// for each run.
#include <cstdint>

#include "fuzz_support.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "thermbin/thermbin.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kUnit = 61;
  rt::OpenSpec spec;
  spec.name = fuzzsup::write("J_heat.BIN", data, size);
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  if (rt::open_unit(kUnit, spec) != rt::kOpenOk) return 0;
  thermbin::Reader reader(kUnit);
  for (int pass = 0; pass < 2; ++pass) {
    try {
      thermbin::Record rec;
      for (int n = 0; n < 100000 && reader.next(rec); ++n) (void)thermbin::control_word(rec.body);
    } catch (const rt::FormatError&) {
    } catch (const rt::IoError&) {
    }
    reader.rewind();
  }
  rt::close_unit(kUnit);
  return 0;
}
