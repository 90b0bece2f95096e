// The reducer's stress intensification choices by design code and the codes its record stores.
#pragma once
#include <string>
#include <vector>

namespace fittingdlgs {

struct ReducerSifChoices {
  std::vector<std::string> marks;  // the SIF/mark list, item 0 selected at start
  std::vector<std::string> welds;  // the longitudinal weld list (ASME Section III only)
  bool user_sif = false;           // the user SIF edit enabled at start
  bool warning = false;            // "Warning - not specified by the design code" shown
};
ReducerSifChoices ReducerSifChoicesFor(int design_code);

// Whether the chosen mark asks for a user SIF.
bool ReducerMarkWantsUserSif(const std::string& mark_text);
// The record's code of a chosen mark: its first two characters, "I" for "I:".
std::string ReducerSifCode(const std::string& mark_text);
// The record's weld code of a chosen weld item: its first two characters, empty for "No marker".
std::string ReducerWeldCode(const std::string& weld_text);
// The list item that shows a stored code: the first beginning with it; with code "RD" and a user
// SIF given, the first beginning with "RD: Reducer (user". -1 when none.
int ReducerMarkIndex(const std::vector<std::string>& marks, const std::string& code, bool user_sif_given);

}  // namespace fittingdlgs
