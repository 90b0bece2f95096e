// How the code compliance data follow an edited loadcase list: every stored loadcase name is
// resolved against the list's entries (a previous name takes the entry's current name; a current
// name stays; any other name belongs to a deleted loadcase), rows naming a deleted loadcase are
// removed and the rest close up. Also the default code data of a new job.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "vormdoc/b31_1980.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/load_records.hpp"

namespace codedlg {

class LoadcaseRenames {
 public:
  // Pairs of previous name (empty for a loadcase new in the list) and current name.
  explicit LoadcaseRenames(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}
  // False for a deleted loadcase; otherwise `out` holds the name to keep (empty stays empty).
  bool Resolve(const std::string& name, std::string& out) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

void UpdateReferences(vormdoc::TB31180Combinations& d, const LoadcaseRenames& r);
// The three names of the row and the support movement name follow their loadcases.
void UpdateReferences(vormdoc::TLoadcaseCombinations& d, const LoadcaseRenames& r);
// Loadset texts of the dynamic types (D and R) and the null placeholder are not names.
void UpdateReferences(vormdoc::TAsme3Data& d, const LoadcaseRenames& r);
void UpdateReferences(vormdoc::TBS806Table& d, const LoadcaseRenames& r);
void UpdateReferences(vormdoc::TEN13480Block& d, const LoadcaseRenames& r);

// The default rows of a new job, from the loadcases in list order: {first sustained}, {it with
// each occasional}, {it with each thermal as third}, {each other sustained}, {last hydro-test}.
struct DefaultRow {
  std::string first, second, third;
};
std::vector<DefaultRow> DefaultCombinationRows(const std::vector<vormdoc::CLoadcase>& loadcases);
// B31.1's rows of a sustained and an occasional case take the stress scale factor k = 1.15, that
// of occasional loads acting for no more than 10 % of any 24 h of operation (the smaller of the
// two the dialog offers), without which the row would not pass the dialog's own check.
inline constexpr double kDefaultOccasionalScale = 1.15;
vormdoc::TB31180Combinations DefaultB31180Data(const std::vector<vormdoc::CLoadcase>& loadcases);
// With `occasional_scale` (B31.1) every row with an occasional case gets kDefaultOccasionalScale.
// With `cyclic_factor` (the codes whose dialog asks for f: B31.1, B31.3, BS 3351) each row of a
// sustained and a thermal case gets f = 1.0, the factor of up to 7,000 full cycles, which every
// edition's bounds admit; otherwise f stays not given.
inline constexpr double kDefaultCyclicFactor = 1.0;
vormdoc::TLoadcaseCombinations DefaultB31Data(const std::vector<vormdoc::CLoadcase>& loadcases, bool cyclic_factor,
                                              bool occasional_scale = false);
// A cleared table with the sustained and NIDW names, the thermal and hot stress lists; no flag
// beyond the sectionalised switch (0) and the occasional word (0).
vormdoc::TBS806Table DefaultBS806Data(const std::vector<vormdoc::CLoadcase>& loadcases);

}  // namespace codedlg
