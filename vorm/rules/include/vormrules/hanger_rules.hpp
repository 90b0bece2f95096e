// The loadcase roles of the automatic hanger selection: their texts, the roles proposed from
// the loadcase types of a job whose hanger block was never stored, and a row text read back.
// No widgets.
#pragma once
#include <string>
#include <vector>

#include "vormdoc/load_records.hpp"

namespace fittingdlgs {

// 0 "Not Used", 1 "Weight", 2 "Thermal", 3 "Operational".
const std::vector<std::string>& HangerRoleTexts();
// Per loadcase (at most 100): the first sustained case Weight, thermal Thermal, hot stress and
// operational Operational, every other Not Used.
std::vector<int> ProposeHangerRoles(const std::vector<vormdoc::CLoadcase>& loadcases);
// The position of the first role text equal to the text; 3 when none is.
int HangerRoleFromText(const std::string& text);
// The text of a stored role; a value outside 0 .. 3 shows as "Not Used".
std::string HangerRoleText(int role);

}  // namespace fittingdlgs
