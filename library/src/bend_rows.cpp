#include "libfiles/bend_rows.hpp"

#include <algorithm>
#include <cctype>

#include "rt/format.hpp"

namespace libfiles {

std::vector<int> ListBendTypes() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

bool IsBendTypeAllowed(int type, int design_code, int /*year*/, int /*branch_class*/) {
  switch (type) {
    case 0: case 3: case 6: case 7: return true;
    case 1: case 2: case 4: case 5: return design_code != 6;
    default: return false;
  }
}

std::vector<BendRow> GetFactorLabels(int design_code) {
  switch (design_code) {
    case 1: return {{"Stress intensification factor:", true, 0}, {"Flexibility factor:", true, 10}};
    case 2:
      return {{"In-plane SIF:", true, 0},  {"Out-plane SIF:", true, 1}, {"Torsional SIF:", true, 2},
              {"Axial SIF:", true, 3},     {"In-plane SSI:", true, 4},  {"Out-plane SSI:", true, 5},
              {"Torsional SSI:", true, 6}, {"Axial SSI:", true, 7},     {"Flexibility factor:", true, 10}};
    case 3: case 7: case 9:
      return {{"In-plane SIF:", true, 0}, {"Out-plane SIF:", true, 1}, {"Flexibility factor:", true, 10}};
    case 4:
      return {{"Stress intensification factor:", true, 1}, {"In-plane flex. factor:", true, 10},
              {"Out-plane flex. factor", true, 11}};
    case 5: case 6:
      return {{"Long. in-plane SIF:", true, 0},   {"Long. out-plane SIF:", true, 1},
              {"Circ. in-plane SIF:", true, 8},   {"Circ. out-plane SIF:", true, 9},
              {"In-plane flex. factor:", true, 10}, {"Out-plane flex. factor:", true, 11}};
    default: return {};
  }
}

void AddCodeFactorRows(std::vector<BendRow>& rows, int design_code) {
  if (design_code == 6) {
    rows.push_back({"Thickening factor:", true, -1});
    rows.push_back({"Laminate type:", false, -1});
  } else if (design_code == 4) {
    rows.push_back({"Out-of-roundness:", true, -1});
  }
}

std::vector<BendRow> BendRowsOf(int type, int design_code) {
  std::vector<BendRow> rows;
  if (type < 0 || type > 7 || type == 6) return rows;
  AddCodeFactorRows(rows, design_code);
  if (type >= 3 && type <= 5) rows.push_back({"Number of cuts:", false, -1});
  if (type == 7)
    for (const BendRow& r : GetFactorLabels(design_code)) rows.push_back(r);
  return rows;
}

double ParseDouble(std::string_view text) { return ParseLeadingNumber(text); }

bool ParseBendRadius(const std::string& text, int& kind, double& value) {
  const std::string_view t = rt::without_blanks(text);
  const auto is = [&t](std::string_view word) {
    return t.size() == word.size() &&
           std::equal(t.begin(), t.end(), word.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (is("long") || is("short")) {
    kind = is("long") ? 0 : 1;
    value = UnsetValue;
    return true;
  }
  const bool multiple = !t.empty() && (t.back() == 'D' || t.back() == 'd');
  double v = 0.0;
  if (!rt::read_number(multiple ? t.substr(0, t.size() - 1) : t, v) || !(v > 0.0)) return false;
  kind = multiple ? 2 : 3;
  value = v;
  return true;
}

std::string WeldCodeOf(const std::string& item) {
  const std::string code = item.substr(0, 2);
  return code == "No" ? std::string() : code;
}

const char* BendLengthUnit(const CBend& b) { return b.units == 1 ? "mm" : "in"; }

double GetBendRadiusForDisplay(const CBend& b, bool convert, const std::function<double(const std::string&)>& to_job) {
  const double r = b.GetRadiusAsLength();
  return convert && to_job ? r * to_job(BendLengthUnit(b)) : r;
}

std::array<double, 12> FactorBlockFromRows(int design_code, const std::vector<double>& values) {
  std::array<double, 12> block;
  block.fill(UnsetValue);
  const std::vector<BendRow> rows = GetFactorLabels(design_code);
  for (std::size_t k = 0; k < rows.size() && k < values.size(); ++k)
    block[static_cast<std::size_t>(rows[k].position)] = values[k];
  if (design_code == 1 && !values.empty()) block[1] = values[0];
  return block;
}

}  // namespace libfiles
