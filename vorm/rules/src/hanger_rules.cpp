#include "vormrules/hanger_rules.hpp"

namespace fittingdlgs {

const std::vector<std::string>& HangerRoleTexts() {
  static const std::vector<std::string> texts{"Not Used", "Weight", "Thermal", "Operational"};
  return texts;
}

std::vector<int> ProposeHangerRoles(const std::vector<vormdoc::CLoadcase>& loadcases) {
  std::vector<int> roles;
  bool weight = false;
  for (const vormdoc::CLoadcase& lc : loadcases) {
    if (static_cast<int>(roles.size()) == vormdoc::kMaxLoadcases) break;
    int role = 0;
    if (lc.type == 1 && !weight) role = 1, weight = true;
    else if (lc.type == 4) role = 2;
    else if (lc.type == 5 || lc.type == 6) role = 3;
    roles.push_back(role);
  }
  return roles;
}

int HangerRoleFromText(const std::string& text) {
  const auto& t = HangerRoleTexts();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] == text) return static_cast<int>(i);
  return 3;
}

std::string HangerRoleText(int role) { return role >= 0 && role < 4 ? HangerRoleTexts()[static_cast<std::size_t>(role)] : HangerRoleTexts()[0]; }

}  // namespace fittingdlgs
