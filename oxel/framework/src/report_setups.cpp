#include "oxel/framework/report_setups.hpp"

namespace oxfw {

void SetDefaultLines(ReportSetup& s, int loadcaseCount) {
  for (int c = 0; c < loadcaseCount; ++c) {
    s.lineValues.push_back(static_cast<int>(s.lines.size()));
    s.lines.push_back(std::make_unique<CStaticComb>(true, c));
  }
  ResetAxes(s);
}

void ResetAxes(ReportSetup& s) { s.transformation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

bool HasValidLines(const ReportSetup& s, int loadcaseCount) {
  const std::size_t n = s.lines.size();
  if (s.lineValues.size() != n) return false;
  std::vector<bool> taken(n, false);
  for (int p : s.lineValues) {
    if (p < 0 || static_cast<std::size_t>(p) >= n || taken[static_cast<std::size_t>(p)]) return false;
    taken[static_cast<std::size_t>(p)] = true;
  }
  if (n > 0 && n < static_cast<std::size_t>(loadcaseCount)) return false;
  for (std::size_t k = 0; k < n; ++k) {
    const CRepComb* line = s.lines[k].get();
    const int index = static_cast<int>(k);
    if (const auto* st = dynamic_cast<const CStaticComb*>(line)) {
      if (st->caseNumber < 0 || st->caseNumber >= loadcaseCount) return false;
      if (index < loadcaseCount && st->caseNumber != index) return false;
    } else if (const auto* c = dynamic_cast<const CCompoundComb*>(line)) {
      if (index < loadcaseCount) return false;
      if (c->caseNumber < 0 || c->caseNumber >= index) return false;
      const int t = c->termNumber;
      if (t >= -999 && t <= 999 && (t < 0 || t >= index)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace oxfw
