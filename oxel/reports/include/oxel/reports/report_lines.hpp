// The lines of the anchor, constraint and point-force reports: a static loadcase, or a compound
// line that adds to an earlier line another line or a dynamic case. Their names, copies and the
// order in which the set-up shows them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/report_setups.hpp"

namespace oxrep {

using AncConRepParams = oxfw::ReportSetup;
using CRepComb = oxfw::CRepComb;
using CStaticComb = oxfw::CStaticComb;
using CCompoundComb = oxfw::CCompoundComb;
using LineList = std::vector<std::unique_ptr<CRepComb>>;

// Codes of a compound line's second part: -999 to 999 a line; 1000 and -1000 the first and the
// second entry of the dynamic case list; above 1000 dynamic case (code - 1000) added; below -1000
// dynamic case (-code - 1000) subtracted.
inline bool IsLineCode(int code) { return code >= -999 && code <= 999; }
inline bool IsDynamicCaseCode(int code) { return code > 1000 || code < -1000; }
inline bool HasDynamicPart(int code) { return code >= 1000 || code <= -1000; }
// A compound line that already holds a dynamic case (not one of the two extremes).
bool HoldsDynamicCase(const CRepComb& line);

// The job is a time-history job (dynamic analysis type 3).
bool IsTimeHistoryJob();
// " + Dyn3", " - Dyn3", " + Dyn Max" / " + Extreme 1", " + Dyn Min" / " + Extreme 2"; for a line
// code " + " and the name given.
std::string LineSuffix(int code, bool timeHistory, const std::string& lineName);
// One name per line in list order. Loadcase names are trimmed of blanks at both ends. A line
// that refers to a line that is not an earlier one names it "ERROR"; a static line of no
// loadcase is "**Error**".
std::vector<std::string> BuildLineNames(const LineList& lines, const std::vector<std::string>& loadcaseNames,
                                        bool timeHistory);
// The same with the open job's loadcase names and dynamics type.
std::vector<std::string> BuildLineNames(const LineList& lines);
LineList CopyLines(const LineList& lines);
// For each row 0 to n-1 every line index k whose position is that row, in increasing k.
std::vector<int> DisplayOrder(const std::vector<int>& positions);

}  // namespace oxrep
