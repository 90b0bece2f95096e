// The binary model file (.BIN): record framing through the run time's unit table, the header
// records as the run driver reads them, and every later record decoded as each record kind the
// readers take (a counted run gets the count of the record before it, as in the file).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "statics/binmodel.hpp"
#include "statics/fields.hpp"

namespace {

constexpr int kUnit = 60;

class UnitRecords : public binmodel::RecordSource {
 public:
  bool next(std::vector<char>& payload) override { return rt::read_record(kUnit, payload); }
};

template <class R>
void try_decode(const std::vector<char>& rec, R r) {
  try {
    binmodel::decode(rec, r, "record");
  } catch (const rt::FormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rt::OpenSpec spec;
  spec.name = fuzzsup::write("JOB.BIN", data, size);
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  if (rt::open_unit(kUnit, spec) != rt::kOpenOk) return 0;
  try {
    UnitRecords src;
    (void)binmodel::read_header(src);
  } catch (const rt::FormatError&) {
  }
  rt::rewind(kUnit);
  std::vector<char> rec;
  std::int32_t count = 0;
  try {
    for (int n = 0; n < 2000 && rt::read_record(kUnit, rec); ++n) {
      binmodel::ConnectivityList list;
      list.count = count < 0 || count > 100000 ? 0 : count;
      try_decode(rec, list);
      if (rec.size() >= 4) {
        rt::ByteReader r(rec);
        count = r.i4();
      }
      try_decode(rec, binmodel::ConnectivityHead{});
      try_decode(rec, binmodel::Header4{});
      try_decode(rec, binmodel::Header9{});
      try_decode(rec, binmodel::Header11{});
      try_decode(rec, binmodel::Origin{});
      try_decode(rec, binmodel::SpecialRecord{});
      try_decode(rec, binmodel::BranchHead{});
      try_decode(rec, binmodel::BranchUnits{});
      try_decode(rec, binmodel::PieceRecord{});
      try_decode(rec, binmodel::LoadUnits{});
      try_decode(rec, binmodel::LoadCaseRecord{});
      try_decode(rec, binmodel::ColdPullRecord{});
      try_decode(rec, binmodel::PointSixRecord{});
      try_decode(rec, binmodel::ConstraintRecord{});
      try_decode(rec, binmodel::CountRecord{});
      try_decode(rec, binmodel::CombinationRecord{});
    }
  } catch (const rt::FormatError&) {
  } catch (const rt::IoError&) {
  }
  rt::close_unit(kUnit);
  return 0;
}
