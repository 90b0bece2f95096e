#include "codedlg/en13480_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "codedlg/code_dlg.hpp"
#include "uilib/text.hpp"

namespace codedlg {

using vormdoc::TEN13480Data;
using vormdoc::TEN13480Load;

std::string StressScaleFactorText(double x) {
  static const std::pair<double, const char*> kFactors[] = {
      {1.0, "1.00 (>10% /24h)"}, {1.15, "1.15 (<10% /24h)"}, {1.2, "1.20 (<1%  /24h)"},
      {1.3, "1.30 (exceptional)"}, {1.8, "1.80 (SSE)"}};
  for (const auto& [value, text] : kFactors)
    if (std::fabs(x - value) <= 1e-4) return text;
  return "Error";
}

bool IsEmptyCombination(const TEN13480Data& c) { return c.count == 0 && c.reduction <= 0.0; }

bool IsSameCombination(const TEN13480Data& a, const TEN13480Data& b) {
  if (a.count != b.count || std::fabs(a.reduction - b.reduction) > 0.001) return false;
  for (std::size_t i = 0; i < a.loads.size(); ++i) {
    const TEN13480Load& x = a.loads[i];
    const TEN13480Load& y = b.loads[i];
    if (x.kind != y.kind) return false;
    switch (x.kind) {
      case 1: case 2: case 6:
        if (x.loadcase.str() != y.loadcase.str()) return false;
        break;
      case 3:
        if (x.dynamic_case != y.dynamic_case) return false;
        break;
      case 4:
        if (x.dynamic_case != y.dynamic_case || std::fabs(x.stress_scale - y.stress_scale) >= 0.001) return false;
        break;
      case 5:
        if (x.loadcase.str() != y.loadcase.str() || std::fabs(x.stress_scale - y.stress_scale) >= 0.001) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

namespace {

bool HasKind(const TEN13480Data& c, std::initializer_list<int> kinds) {
  return std::any_of(c.loads.begin(), c.loads.end(), [&](const TEN13480Load& l) {
    return std::find(kinds.begin(), kinds.end(), l.kind) != kinds.end();
  });
}

}  // namespace

int ValidateCombination(const TEN13480Data& c, bool& ok) {
  ok = true;
  if (c.count == 0) return 0;
  const bool s = HasKind(c, {1}), t = HasKind(c, {2}), a = HasKind(c, {3}), o = HasKind(c, {4, 5});
  const bool m = HasKind(c, {6});
  const double u = c.reduction;
  ok = false;
  if (o && !s) return 249;
  if (t && u <= 0) return 138;
  if (a && u <= 0) return 139;
  if (a && !t) return 140;
  ok = true;
  if (m && (s || o || t || a || u >= 0)) return 251;
  return 0;
}

std::string ReductionFactorFault(const TEN13480Data& c) {
  if (IsNotGiven(c.reduction) || (c.reduction > 0.0 && c.reduction <= 1.0)) return {};
  return "The stress range reduction factor U is above 0 and at most 1 (1 up to 7,000 equivalent full cycles, less "
         "beyond): " +
         uilib::DoubleToString(c.reduction) + " was given.";
}

std::vector<std::string> CombinationTextLines(const TEN13480Data& c, int width) {
  std::vector<std::string> lines;
  std::string line;
  const auto factor = [](double f) { return IsNotGiven(f) ? std::string("  ") : " (" + uilib::DoubleToString(f) + ")  "; };
  for (const TEN13480Load& l : c.loads) {
    switch (l.kind) {
      case 1: line += "SUS:" + l.loadcase.str() + "  "; break;
      case 2: line += "TH:" + l.loadcase.str() + "  "; break;
      case 3: line += "ALT:Dyn" + std::to_string(l.dynamic_case) + "  "; break;
      case 4: line += "OCC:Dyn" + std::to_string(l.dynamic_case) + factor(l.stress_scale); break;
      case 5: line += "OCC:" + l.loadcase.str() + factor(l.stress_scale); break;
      case 6: line += "SM:" + l.loadcase.str() + "  "; break;
      default: break;
    }
    if (static_cast<int>(line.size()) > width - 10) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (c.reduction > 0) line += "U:" + uilib::DoubleToString(c.reduction);
  if (!line.empty()) lines.push_back(line);
  return lines;
}

int CheckEN13480Block(const vormdoc::TEN13480Block& b, bool& ok, bool* mixed) {
  ok = false;
  const int count = std::clamp<int>(b.count, 0, static_cast<int>(b.combinations.size()));
  int with_sus = 0, without_sus = 0;
  bool sustained_only = false;
  for (int i = 0; i < count; ++i) {
    const TEN13480Data& c = b.combinations[static_cast<std::size_t>(i)];
    const bool s = HasKind(c, {1}), range = HasKind(c, {2, 3});
    const bool other = std::any_of(c.loads.begin(), c.loads.end(),
                                   [](const TEN13480Load& l) { return l.kind != 0 && l.kind != 1; });
    if (range) ++(s ? with_sus : without_sus);
    if (s && !other) sustained_only = true;
  }
  if (mixed) *mixed = with_sus >= 1 && without_sus >= 1;
  if (!sustained_only) return 204;
  ok = true;
  return with_sus >= 1 && without_sus >= 1 ? 203 : 0;
}

std::string SustainedOnlyInstruction(const vormdoc::TEN13480Block& b, const std::vector<vormdoc::CLoadcase>& loadcases) {
  std::string name;
  const int count = std::clamp<int>(b.count, 0, static_cast<int>(b.combinations.size()));
  for (int i = 0; i < count && name.empty(); ++i)
    for (const TEN13480Load& l : b.combinations[static_cast<std::size_t>(i)].loads)
      if (l.kind == 1 && name.empty()) name = l.loadcase.str();
  for (const vormdoc::CLoadcase& lc : loadcases)
    if (name.empty() && (lc.type == 1 || lc.type == 7)) name = lc.name.str();
  const std::string which = name.empty() ? "a sustained loadcase" : name;
  return "Add a combination of " + which + " alone beside the others: press Add, choose " + which +
         " under Sustained:, leave every other cell empty and press Apply.";
}

const char* const kEN13480WindowNote =
    "Stress Scale is k of the sustained plus occasional check (against k fh); U reduces the allowable "
    "expansion stress range fa for the number of cycles. OK needs one combination of the sustained "
    "loadcase alone beside the others.";

}  // namespace codedlg
