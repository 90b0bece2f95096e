#include "chain_checks.hpp"

#include <algorithm>

#include "free/validate.hpp"
#include "talv/code_checks.hpp"
#include "talv/design_codes.hpp"

namespace freeval {

using namespace inpcards;

namespace {

double given_or_0(double v) { return is_given(v) ? v : 0.0; }

std::string list_of(const std::vector<int>& years) {
  std::string s;
  for (std::size_t k = 0; k < years.size(); ++k) s += (k == 0 ? "" : k + 1 == years.size() ? " AND " : ", ") + std::to_string(years[k]);
  return s;
}

}  // namespace

std::vector<int> checked_editions(const std::string& code) {
  std::vector<int> years;
  if (code.empty()) return years;
  for (int n = 1; n <= DESIGN_CODES::NUMBER_OF_CODES; ++n) {
    if (!CODE_CHECKS::CHECKED(n)) continue;
    // The year that names the row on the options card, as the editor writes it: an ASME III
    // row's code year (the year of its addenda), another's base year (the edition's), each
    // where it selects the row, else the other.
    const DESIGN_CODES::DESIGN_CODE_TYPE& r = DESIGN_CODES::TABLE(n);
    const bool asme = talv::code_type(r.codetype_int) == talv::CodeType::AsmeIII;
    for (int y : {asme ? r.codeyear_int : r.baseyear_int, asme ? r.baseyear_int : r.codeyear_int})
      if (y >= 0 && design_code_row(code, std::to_string(y)) == n) {
        years.push_back(y);
        break;
      }
  }
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  return years;
}

void design_code_findings(const Header& h, int row, Findings& f) {
  if (row == 1 || (row > 1 && CODE_CHECKS::CHECKED(row))) return;
  const std::vector<int> years = checked_editions(h.code);
  const std::string named = "EDITION " + quoted(h.edition) + " OF DESIGN CODE " + quoted(h.code);
  const std::string checked = "THE CODE CHECKS TAKE " + quoted(h.code) + (years.size() == 1 ? " OF " : " OF THE EDITIONS ") +
                              list_of(years);
  if (row == 0) {
    f.error(h.options_line, named + " IS NOT KNOWN" + (years.empty() ? std::string() : ": " + checked));
  } else if (!years.empty()) {
    f.error(h.options_line, named + " IS NOT ONE THAT A CODE CHECK OF THE CHAIN TAKES: " + checked);
  } else {
    f.warning(h.options_line, "NO CODE CHECK OF THE CHAIN TAKES DESIGN CODE " + quoted(h.code) +
                                  ": THE RUN ENDS AFTER STATICS, WITHOUT A CODE CHECK");
  }
}

void occasional_pressure_findings(const Job& job, talv::CodeType ct, int sus, int occ, int n, int line, Findings& f) {
  using talv::CodeType;
  if (ct != CodeType::B31_1 && ct != CodeType::B31_3 && ct != CodeType::BS3351) return;
  if (sus < 1 || occ < 1 || sus == occ) return;
  const Branch* first = nullptr;
  int more = 0;
  for (const Branch& b : job.branches) {
    const std::size_t cases = b.cases->size();
    if (static_cast<std::size_t>(std::max(sus, occ)) > cases) continue;
    const double ps = given_or_0((*b.cases)[static_cast<std::size_t>(sus - 1)].v[kPressure]);
    const double po = given_or_0((*b.cases)[static_cast<std::size_t>(occ - 1)].v[kPressure]);
    if (!(po < ps)) continue;
    if (first) ++more;
    else first = &b;
  }
  if (!first) return;
  const auto name = [&](int L) { return quoted((*first->cases)[static_cast<std::size_t>(L - 1)].name); };
  const char* code = ct == CodeType::B31_1 ? "B31.1" : ct == CodeType::B31_3 ? "B31.3" : "BS 3351";
  f.warning(line, "COMBINATION " + std::to_string(n) + ": ITS OCCASIONAL CASE " + name(occ) +
                      " IS AT A LOWER PRESSURE THAN ITS SUSTAINED CASE " + name(sus) + " ON BRANCH " +
                      std::to_string(first->number) +
                      (more > 0 ? " (AND ON " + std::to_string(more) + " MORE BRANCH" + (more > 1 ? "ES" : "") + ")"
                                : std::string()) +
                      ": THE " + code + " OCCASIONAL STRESSES TAKE THEIR PRESSURE STRESS FROM THE OCCASIONAL CASE");
}

void sif_multiplier_findings(int row, const B31Combination& b, bool sus_or_occ, Findings& f) {
  const DESIGN_CODES::DESIGN_CODE_TYPE& r = DESIGN_CODES::TABLE(row);
  if (talv::code_type(r.codetype_int) != talv::CodeType::B31_3 || r.baseyear_int < 2016) return;
  if (!sus_or_occ || is_given(b.sifmul)) return;
  f.warning(b.line, "NO MULTIPLIER OF THE SUSTAINED SIFS (FIELD 7): THE SUSTAINED AND OCCASIONAL STRESSES OF THIS "
                    "COMBINATION TAKE NO SIF, WHERE B31.3 FROM 2016 TAKES 0.75 i (AT LEAST 1): GIVE 0.75");
}

void blank_allowable_findings(const std::vector<BlankAllowable>& blank, const std::set<int>& refused, Findings& f) {
  for (const BlankAllowable& b : blank) {
    const auto kept = std::find_if(b.cases.begin(), b.cases.end(), [&](const auto& c) { return refused.count(c.first) == 0; });
    if (kept != b.cases.end())
      f.warning(kept->second, "ALLOWABLE STRESS NOT GIVEN ON BRANCH " + std::to_string(b.branch) + ": TAKEN AS 0");
  }
}

}  // namespace freeval
