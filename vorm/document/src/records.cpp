#include <algorithm>

#include "libfiles/reducer.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/fitting_records.hpp"

namespace vormdoc {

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

}  // namespace vormdoc
