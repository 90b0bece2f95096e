#include "cli.hpp"

#include <cctype>

namespace browser {

void CBrowser2CLI::Parse(const std::vector<std::string>& params) {
  for (const auto& p : params) ParseParam(p);
}

void CBrowser2CLI::ParseParam(const std::string& param) {
  if (param.size() > 1 && (param[0] == '/' || param[0] == '-')) {
    const std::string name = param.substr(1);
    if (name == "TALV") { m_bTALV = true; return; }
    if (name == "DRIX") { m_bDRIX = true; return; }
    if (name == "HIDDEN") { m_bHidden = true; return; }
    if (param[0] == '-') return;  // another switch: nothing is done with it
    // "/..." that names no switch is a path.
  }
  if (param.empty()) return;
  if (m_nFiles < kMaxFiles) m_strFiles[m_nFiles++] = param;

  if (param.size() > 4) {
    std::string tail = param.substr(param.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kTalv[] = {".TL1", ".TL2", ".TL3", ".TL4", ".TL5", ".TL6", ".HNG"};
    for (const char* t : kTalv)
      if (tail == t) { m_bTALV = true; return; }
    if ((tail[1] == 'D' || tail[1] == 'P') && (tail[3] == 'A' || tail[3] == 'F') &&
        tail[2] >= 'A' && tail[2] <= 'E')
      m_bDRIX = true;
  }
}

std::string OpenFilter(bool talv, bool drix) {
  if (talv)
    return "TALV Output (*.tl?)|*.tl?|Validation Output (*.tl1)|*.tl1|Statics Output (*.tl2)|*.tl2|"
           "Code Compliance Output (*.tl3)|*.tl3|Dynamics Output (*.tl4)|*.tl4|Hanger Output (*.hng)|*.hng|"
           "Text Files (*.txt)|*.txt|All files (*.*)|*.*|";
  if (drix) {
    static const char* const kinds[] = {"Vessel", "Nozzle", "Flange", "Support", "Lifting"};
    std::string f;
    const char letters[] = "abcde";
    for (int k = 0; k < 5; ++k) {
      f += std::string(kinds[k]) + " Additional Output (*.?" + letters[k] + "a)|*.?" + letters[k] + "a|";
      f += std::string(kinds[k]) + " Full Output (*.?" + letters[k] + "f)|*.?" + letters[k] + "f|";
    }
    return f + "Text Files (*.txt)|*.txt|All files (*.*)|*.*|";
  }
  return "Text Files (*.txt)|*.txt|All files (*.*)|*.*|";
}

}  // namespace browser
