#include "vormrules/reducer_rules.hpp"

namespace fittingdlgs {

namespace {
constexpr const char* kUserSif = "I: User SIF";
constexpr const char* kRdUser = "RD: Reducer (user-supplied SIF)";
}  // namespace

ReducerSifChoices ReducerSifChoicesFor(int design_code) {
  ReducerSifChoices c;
  switch (design_code) {
    case 1: c.marks = {"RD: Reducer (standard SIF)", kRdUser}; break;
    case 2:
      c.marks = {kUserSif};
      c.user_sif = true;
      break;
    case 4:
      c.marks = {"R1: Butt welding reducer (as welded)", "R2: Butt welding reducer (ground flush)",
                 "RD: Reducer (conservative assumptions)"};
      c.welds = {"No marker", "L1: Longitudinal butt weld (as welded)", "L2: Longitudinal butt weld (ground flush)"};
      break;
    case 9: c.marks = {"RD: Reducer"}; break;
    default:
      c.marks = {kUserSif};
      c.user_sif = true;
      c.warning = true;
      break;
  }
  return c;
}

bool ReducerMarkWantsUserSif(const std::string& mark_text) {
  return mark_text.compare(0, 2, "I:") == 0 || mark_text == kRdUser;
}

std::string ReducerSifCode(const std::string& mark_text) {
  const std::string code = mark_text.substr(0, 2);
  return code == "I:" ? "I" : code;
}

std::string ReducerWeldCode(const std::string& weld_text) {
  const std::string code = weld_text.substr(0, 2);
  return code == "No" ? "" : code;
}

int ReducerMarkIndex(const std::vector<std::string>& marks, const std::string& code, bool user_sif_given) {
  const std::string prefix = code == "RD" && user_sif_given ? "RD: Reducer (user" : code;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace fittingdlgs
