#include "hanger/selection_points.hpp"

#include <istream>

#include "hanger/text.hpp"

namespace hanger {

namespace {

bool read_count(std::istream& in, const char* what, int max, int& n, std::string& error) {
  std::string word;
  if (!(in >> word)) {
    error = std::string("the file ends before the number of ") + what;
    return false;
  }
  std::size_t used = 0;
  long v = -1;
  try {
    v = std::stol(word, &used);
  } catch (...) {
    used = 0;
  }
  if (used != word.size() || v < 0 || v > max) {
    error = std::string("the number of ") + what + " \"" + Shown(word) + "\" is not a count from 0 to " + std::to_string(max);
    return false;
  }
  n = static_cast<int>(v);
  return true;
}

bool read_names(std::istream& in, const char* what, std::vector<std::string>& names, std::string& error) {
  int n = 0;
  if (!read_count(in, what, kMaxCases, n, error)) return false;
  names.clear();
  for (int i = 0; i < n; ++i) {
    std::string w;
    if (!(in >> w)) {
      error = std::string("the file ends within the names of ") + what;
      return false;
    }
    names.push_back(w);
  }
  return true;
}

void drop_cr(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

void ReadSelectionPoint(const std::string& line, SelectionPoint& p) {
  p.label = Trimmed(Field(line, 0, 8));
  p.vls_manufacturer = Trimmed(Field(line, 8, 40));
  p.cls_manufacturer = Trimmed(Field(line, 48, 40));
  p.rigid_tolerance = LeadingNumber(Field(line, 88, 8));
  const std::string_view mode = Field(line, 96, 1);
  p.fixed_count = mode == "F";
  p.any_count = mode == "A";
  p.max_springs = LeadingInteger(Field(line, 97, 8));
  if (p.max_springs < 1) p.max_springs = 1;
  p.variation_limit = LeadingNumber(Field(line, 105, 8));
}

bool ReadPointsFile(std::istream& in, SelectionPoints& sp, std::string& error) {
  sp = SelectionPoints{};
  if (!(in >> sp.weight_case)) {
    error = "the file holds no weight case";
    return false;
  }
  if (!read_names(in, "thermal cases", sp.thermal_cases, error)) return false;
  if (!read_names(in, "operational cases", sp.operational_cases, error)) return false;
  if (!(in >> sp.axis_text)) {
    error = "the file ends before the vertical axis";
    return false;
  }
  int n = 0;
  if (!read_count(in, "selection points", kMaxPoints, n, error)) return false;
  in.get();  // the line end after the count
  for (int i = 0; i < n; ++i) {
    std::string line;
    if (!std::getline(in, line)) {
      error = "the file ends after " + std::to_string(i) + " of " + std::to_string(n) + " selection point lines";
      return false;
    }
    drop_cr(line);
    if (line.size() < kPointLineLength) {
      error = "selection point line " + std::to_string(i + 1) + " holds " + std::to_string(line.size()) +
              " characters, fewer than the " + std::to_string(kPointLineLength) + " of its columns";
      return false;
    }
    SelectionPoint p;
    ReadSelectionPoint(line, p);
    if (p.max_springs > kMaxSprings) {
      error = "selection point line " + std::to_string(i + 1) + " names " + std::to_string(p.max_springs) +
              " springs, more than " + std::to_string(kMaxSprings);
      return false;
    }
    sp.points.push_back(p);
  }
  return true;
}

bool ResultFitsColumns(const SelectionPoint& p) {
  if (p.support_code.size() > 16 || p.size_code.size() > 16 || p.travel_code.size() > 10) return false;
  if (p.springs < 0 || p.springs > 999) return false;
  for (double v : {p.max_travel, p.min_load, p.max_load, p.actual_travel, p.working_load, p.installed_deflection})
    if (Fixed(v, 3, 12).size() > 12) return false;
  return true;
}

std::string FormatPointResult(const SelectionPoint& p) {
  const char* letter = p.support_type == kRigid          ? "R"
                       : p.support_type == kVariableLoad ? "S"
                       : p.support_type == kConstantLoad ? "C"
                                                         : "?";
  std::string s = letter;
  s += Left(p.support_code, 16);
  s += Left(p.size_code, 16);
  s += Left(p.travel_code, 10);
  s += Fixed(p.max_travel, 3, 12);
  s += Fixed(p.min_load, 3, 12);
  s += Fixed(p.max_load, 3, 12);
  s += Fixed(p.actual_travel, 3, 12);
  s += Right(std::to_string(p.springs), 3);
  s += Fixed(p.working_load, 3, 12);
  s += Fixed(p.installed_deflection, 3, 12);
  return s;
}

void ReadSelectedSupports(std::istream& in, SelectionPoints& sp, std::vector<std::string>& messages) {
  std::size_t k = 0;
  std::string line;
  while (k < sp.points.size() && std::getline(in, line)) {
    drop_cr(line);
    if (line.empty()) continue;
    SelectionPoint& p = sp.points[k++];
    if (line.size() < kResultLineLength) {
      messages.push_back("Error: the selection result line of label " + p.label + " holds " +
                         std::to_string(line.size()) + " characters, fewer than " +
                         std::to_string(kResultLineLength));
      continue;
    }
    switch (line[0]) {
      case 'C': p.support_type = kConstantLoad; break;
      case 'R': p.support_type = kRigid; break;
      case 'S': p.support_type = kVariableLoad; break;
      case 'F': p.support_type = kNotSelected; break;
      default: break;
    }
    p.support_code = Trimmed(Field(line, 1, 16));
    p.size_code = Trimmed(Field(line, 17, 16));
    p.travel_code = Trimmed(Field(line, 33, 10));
    p.max_travel = LeadingNumber(Field(line, 43, 12));
    p.min_load = LeadingNumber(Field(line, 55, 12));
    p.max_load = LeadingNumber(Field(line, 67, 12));
    p.actual_travel = LeadingNumber(Field(line, 79, 12));
    p.springs = LeadingInteger(Field(line, 91, 12));
    p.working_load = LeadingNumber(Field(line, 94, 12));
    p.installed_deflection = LeadingNumber(Field(line, 106, 12));
  }
}

}  // namespace hanger
