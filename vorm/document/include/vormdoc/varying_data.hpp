// The 26 items of model data that can vary along the pipework, and the editor's program-wide
// values that its parts share from start-up.
#pragma once
#include <array>
#include <string>

namespace vormdoc {

// Where an item's value lives.
enum class VaryingKind { PipeData = 0, BranchData = 1, LoadcaseData = 2, Other = 3 };

struct VaryingDataItem {
  const char* name;
  VaryingKind kind;
  bool text;  // values are texts compared as texts
};

inline constexpr int kVaryingDataItems = 26;  // also "no item chosen"
extern const std::array<VaryingDataItem, kVaryingDataItems> VaryingDataItems;

// The name under which the data pane's property buttons send commands to the main frame.
inline constexpr const char* kVormCommandMessage = "VORM_COMMAND-{5D68DCF2-E194-44b1-961E-AE523860037F}";
// The number of a named window message: the same name gives the same number within the process.
unsigned RegisterWindowMessage(const std::string& name);

// Shown by the loadcase mapping dialog for a loadcase that maps to none.
inline constexpr const char* kNoMatchingLoadcase = "No matching loadcase";

}  // namespace vormdoc
