/*
 * Gives the lines of a report their display names, copies them and works out the order in which
 * they are shown. A compound line refers to other lines by index, so names are built front to back
 * and each one can use those before it. The short form of BuildLineNames takes load case names and
 * job type from the shared framework data, while the long form works from its arguments alone.
 */
#include "oxel/reports/report_lines.hpp"

#include "oxel/framework/data.hpp"

namespace oxrep {

bool HoldsDynamicCase(const CRepComb& line) {
  const auto* c = dynamic_cast<const CCompoundComb*>(&line);
  return c && IsDynamicCaseCode(c->termNumber);
}

bool IsTimeHistoryJob() { return oxfw::Data::DynamicResults.type == 3; }

std::string LineSuffix(int code, bool timeHistory, const std::string& lineName) {
  // Line codes are tested first, so a code that IsLineCode accepts is not read as a dynamic case
  // below.
  if (IsLineCode(code)) return " + " + lineName;
  if (code == 1000) return timeHistory ? " + Extreme 1" : " + Dyn Max";
  if (code == -1000) return timeHistory ? " + Extreme 2" : " + Dyn Min";
  // The offset of 1000 is taken off for display: 1003 gives " + Dyn3" and -1002 gives " - Dyn2".
  if (code > 1000) return " + Dyn" + std::to_string(code - 1000);
  return " - Dyn" + std::to_string(-code - 1000);
}

namespace {

std::string TrimBlanks(const std::string& s) {
  const auto last = s.find_last_not_of(' ');
  // A blank or empty string ends here, so the search for the first other character below must
  // succeed.
  if (last == std::string::npos) return "";
  return s.substr(0, last + 1).substr(s.find_first_not_of(' '));
}

}  // namespace

std::vector<std::string> BuildLineNames(const LineList& lines, const std::vector<std::string>& loadcaseNames,
                                        bool timeHistory) {
  std::vector<std::string> names;
  names.reserve(lines.size());
  // names.size() is the index of the line being named, so a reference to itself, a later line or a
  // negative index shows as ERROR.
  const auto earlier = [&names](int k) { return k >= 0 && static_cast<std::size_t>(k) < names.size(); };
  for (const auto& line : lines) {
    std::string name = "**Error**";
    if (const auto* c = dynamic_cast<const CCompoundComb*>(line.get())) {
      const std::string base = earlier(c->caseNumber) ? names[static_cast<std::size_t>(c->caseNumber)] : "ERROR";
      const std::string other =
          earlier(c->termNumber) ? names[static_cast<std::size_t>(c->termNumber)] : std::string("ERROR");
      name = base + LineSuffix(c->termNumber, timeHistory, other);
    } else if (const auto* s = dynamic_cast<const CStaticComb*>(line.get())) {
      if (s->caseNumber >= 0 && static_cast<std::size_t>(s->caseNumber) < loadcaseNames.size())
        name = TrimBlanks(loadcaseNames[static_cast<std::size_t>(s->caseNumber)]);
    }
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> BuildLineNames(const LineList& lines) {
  return BuildLineNames(lines, oxfw::Data::GetLoadcaseNames(), IsTimeHistoryJob());
}

LineList CopyLines(const LineList& lines) {
  LineList out;
  for (const auto& line : lines) {
    // The concrete type is found first, because copying through CRepComb would cut off the derived
    // fields.
    if (const auto* c = dynamic_cast<const CCompoundComb*>(line.get()))
      out.push_back(std::make_unique<CCompoundComb>(*c));
    else if (const auto* s = dynamic_cast<const CStaticComb*>(line.get()))
      out.push_back(std::make_unique<CStaticComb>(*s));
    else
      out.push_back(std::make_unique<CRepComb>(*line));
  }
  return out;
}

// Inverts the list of positions: {2, 0, 1} gives {1, 2, 0}. Items sharing a position keep their
// index order, and one whose position is negative or past the end is left out.
std::vector<int> DisplayOrder(const std::vector<int>& positions) {
  std::vector<int> order;
  for (std::size_t j = 0; j < positions.size(); ++j)
    for (std::size_t k = 0; k < positions.size(); ++k)
      if (positions[k] == static_cast<int>(j)) order.push_back(static_cast<int>(k));
  return order;
}

}  // namespace oxrep
