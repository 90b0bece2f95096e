// A conversion host for tests: collects the list's lines and answers the material choice.
#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "libfiles/common.hpp"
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

// A small input that the validator takes: two pieces in feet from A to B, one load case.
inline const char* const kValidJob =
    "1,T\n1,Two pieces\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
    "3,1,A,B,0,0,0\n4,UNITS,FT,MM,MM,MM,KG,M,KG,M\n4,10,0,0,,,168.3,7.11\n4,0,5,0\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.20339,0.1379,1,1\n*\n";

// The text with the first line that equals `from` replaced by `to` (several lines when `to`
// holds line feeds, none when it is empty); empty when there is no such line.
inline std::string ReplaceLine(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from + "\n");
  if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return std::string();
  return text.substr(0, at) + (to.empty() ? "" : to + "\n") + text.substr(at + from.size() + 1);
}

// A material table of the library: the values given, the rest not given.
template <std::size_t N>
void Table(std::array<float, N>& a, std::initializer_list<float> v) {
  a.fill(static_cast<float>(libfiles::UnsetValue));
  std::copy(v.begin(), v.end(), a.begin());
}

inline TextconvOptions Off() {
  TextconvOptions o;
  o.MatchPipes = o.MatchMaterials = o.MatchTemperatures = false;
  o.Ambient = 20;
  return o;
}

}  // namespace textconv::test
