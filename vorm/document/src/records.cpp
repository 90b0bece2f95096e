#include <algorithm>
#include <cmath>

#include "libfiles/reducer.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormdoc/geometry_records.hpp"

namespace vormdoc {

bool HasLength(double dx, double dy, double dz) {
  const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  return std::isfinite(l) && l >= kShortestPipe;
}

CReducer CReducer::FromOld(std::string_view nominal1, std::string_view nominal2, std::string_view schedule1,
                           std::string_view schedule2, double length, double sif) {
  CReducer r;
  r.nominal1.assign_field(nominal1.substr(0, 12));
  r.nominal2.assign_field(nominal2.substr(0, 12));
  r.schedule1.assign_field(schedule1.substr(0, 12));
  r.schedule2.assign_field(schedule2.substr(0, 12));
  r.length = length;
  if (sif < 0) {
    r.sif_code = "RD";
  } else {
    r.sif_code = "I";
    r.user_sif = sif;
  }
  r.OrderEnds();
  return r;
}

void CReducer::OrderEnds() {
  const libfiles::NominalValue a = libfiles::ParseNominal(nominal1.view());
  const libfiles::NominalValue b = libfiles::ParseNominal(nominal2.view());
  bool swap;
  if (a.kind != b.kind)
    swap = a.kind < b.kind;
  else if (a.number != b.number)
    swap = b.number > a.number;
  else
    swap = nominal1.view() != nominal2.view();
  if (!swap) return;
  std::swap(nominal1, nominal2);
  std::swap(schedule1, schedule2);
  std::swap(shoulder1, shoulder2);
  std::swap(transition_radius1, transition_radius2);
}

void TTimeHistoryImport::Write(rt::ByteWriter& w) const {
  w.i4(static_cast<std::int32_t>(folder.size() + 1));
  w.bytes(folder.data(), folder.size());
  w.bytes("", 1);
  w.i4(single_file);
  w.i4(add_definitions);
  w.i4(delete_functions);
  w.i4(delete_definitions);
}

void TTimeHistoryImport::Read(rt::ByteReader& r) {
  const std::int32_t n = r.i4();
  if (n < 1 || static_cast<std::size_t>(n) > r.remaining())
    throw rt::FormatError("time history settings: text length " + std::to_string(n) + " outside 1 to the " +
                          std::to_string(r.remaining()) + " bytes left");
  const std::string text = r.text(static_cast<std::size_t>(n));
  const std::size_t nul = text.find('\0');
  if (nul == std::string::npos) throw rt::FormatError("time history settings: folder text without its terminator");
  folder = text.substr(0, nul);
  single_file = r.i4();
  add_definitions = r.i4();
  delete_functions = r.i4();
  delete_definitions = r.i4();
}

}  // namespace vormdoc
