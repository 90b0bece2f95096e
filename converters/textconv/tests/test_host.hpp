// A conversion host for tests: collects the list's lines and answers the material choice.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "textconv/converter.hpp"

namespace textconv::test {

struct Host : ConverterHost {
  std::vector<std::string> lines;
  int shown = 0;
  std::map<double, std::vector<std::string>> candidates;
  // Gives the choice for each density; unset: the dialog is cancelled.
  std::function<std::string(double, const std::vector<std::string>&)> choose;

  void AddLine(const std::string& line) override { lines.push_back(line); }
  bool ChooseMaterials(const CFreeFormatConverter& c, std::map<double, std::string>& chosen) override {
    ++shown;
    candidates = c.Candidates();
    if (!choose) return false;
    for (const auto& [d, codes] : candidates) chosen[d] = choose(d, codes);
    return true;
  }
  bool Has(const std::string& start) const {
    for (const auto& l : lines)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  }
};

inline TextconvOptions Off() {
  TextconvOptions o;
  o.MatchPipes = o.MatchMaterials = o.MatchTemperatures = false;
  o.Ambient = 20;
  return o;
}

}  // namespace textconv::test
