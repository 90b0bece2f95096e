// A conversion host for the free-format converter that chooses A106B for every density that
// offers it (the carbon steel of the sample job) and keeps the list's lines and the offers.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "textconv/converter.hpp"

namespace importtest {

struct CarbonSteelHost : textconv::ConverterHost {
  std::vector<std::string> lines;
  std::map<double, std::vector<std::string>> offered;
  void AddLine(const std::string& line) override { lines.push_back(line); }
  bool ChooseMaterials(const textconv::CFreeFormatConverter& c, std::map<double, std::string>& chosen) override {
    offered = c.Candidates();
    for (const auto& [density, codes] : offered)
      if (std::find(codes.begin(), codes.end(), "A106B") != codes.end()) chosen[density] = "A106B";
    return true;
  }
};

}  // namespace importtest
