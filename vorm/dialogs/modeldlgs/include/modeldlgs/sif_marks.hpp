// The weld and joint marks a job offers at a point, and the values each mark asks for, as tables
// by design code, edition year and the branch's ASME III class. No widgets.
#pragma once
#include <string>
#include <vector>

namespace modeldlgs {

// What decides the marks and their values.
struct SifMarkJob {
  int code = 0;     // design code number (1 B31.1, 2 B31.3, ... 9 EN 13480)
  int year = 0;     // the edition's year
  int edition = 0;  // the job's raw edition number
  int cls = 0;      // ASME III class of the current branch; 0 when unknown
};

// The list items in order; the first is always "I  - User specified SIF".
std::vector<std::string> SifMarkItems(const SifMarkJob& job);

// The mark of a list item: its first two characters without blanks ("I", "TT"); empty for none.
std::string SifMarkOfItem(const std::string& item);

// The names of the value rows the mark asks for; `unit` is the job's diameter and thickness unit.
std::vector<std::string> SifValueRows(const std::string& mark, const SifMarkJob& job, const std::string& unit);

}  // namespace modeldlgs
