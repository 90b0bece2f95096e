#include "talv/code_checks.hpp"

#include "talv/design_codes.hpp"
#include "talv/kinds.hpp"

namespace CODE_CHECKS {

CHECK_T CHECK_OF(int N) {
  if (N < 1 || N > DESIGN_CODES::NUMBER_OF_CODES) return {};
  const DESIGN_CODES::DESIGN_CODE_TYPE& r = DESIGN_CODES::TABLE(N);
  using talv::CodeType;
  switch (talv::code_type(r.codetype_int)) {
    case CodeType::Classical: return {"TALVC1", 0, true};
    // The run driver names a BS 806 1967 check, which the chain does not have.
    case CodeType::BS806_1967: return {"DSGC02", 0, false};
    case CodeType::BS806: return {"DSGC03", 0, true};
    case CodeType::BS3351: return {"DSGC06", 0, true};
    case CodeType::BS7159: return {"DSGC10", 0, true};
    case CodeType::B31_4: return {"DSGC14", 0, true};
    case CodeType::EN13480: return {"DSGC45", 0, true};
    // The B31.3 and B31.1 checks take the editions from 1980 on, not those of 1976 and 1977.
    case CodeType::B31_3: return r.baseyear_int >= 1980 ? CHECK_T{"DSGC13", 0, true} : CHECK_T{};
    case CodeType::B31_1: return r.baseyear_int >= 1980 ? CHECK_T{"DSGC18", 0, true} : CHECK_T{};
    case CodeType::AsmeIII: return {{}, r.codeyear_int == 1980 ? '0' : '1', true};
    // No design code, ASME 1971, D110 and BS 8010: statics alone.
    default: return {};
  }
}

}  // namespace CODE_CHECKS
