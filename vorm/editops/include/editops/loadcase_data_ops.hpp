// The loadcase data of the current position and of the branches in scope of a group edit.
#pragma once
#include <array>
#include <vector>

#include "vormdoc/load_records.hpp"

namespace editops {

// Per item and loadcase position: the branches in scope hold different values.
using LoadcaseDataVarying = std::array<std::array<bool, vormdoc::kMaxLoadcases>, vormdoc::CLoadcaseData::kItems>;

// The record of the first branch in scope (every value not given when it has none); `varying`
// is set where a later branch's record differs.
vormdoc::CLoadcaseData GetScopeLoadcaseData(LoadcaseDataVarying& varying);
// The record becomes a new record of the job that the current position and its branch use; a
// record shared with other branches is left as it is.
void ApplyLoadcaseDataToBranches(const vormdoc::CLoadcaseData& record);
// Group editing: every branch in scope gets a copy of its own record in which every value not
// flagged in `keep` takes the record's value; consecutive branches that shared a record share
// the new one. Unused records are released and the current position is set again.
void ApplyLoadcaseDataToScope(const vormdoc::CLoadcaseData& record, const LoadcaseDataVarying& keep);

}  // namespace editops
