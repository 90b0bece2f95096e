// The merged, ordered list of library and local fittings from which the editor's fitting
// library dialog builds its tree and its text listing, and the look-ups it makes in the two
// catalogues.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "libfiles/fitting.hpp"

namespace libfiles {

// A listed fitting with the place it came from.
struct CTaggedFitting : CFitting {
  // 1 an entry of the library catalogue; 2 a local entry whose code, nominal size and rating the
  // library also holds; 0 a local entry that the library lacks.
  enum Tag : int { LocalOnly = 0, Library = 1, LocalAndLibrary = 2 };
  int tag = Library;

  // The library the entry belongs to: 0 system, 1 user (a library entry whose user flag is 1),
  // 2 local (every entry of the local catalogue, whatever flag it carries). The shipped files
  // mark system records 2, so the flag alone would not put them first.
  int Source() const { return tag != Library ? 2 : (user == 1 ? 1 : 0); }
  // Tagged entries first, then source, code, tag, then the size order of FittingOrder.
  bool operator<(const CTaggedFitting& o) const;
};

// The whole record of code, nominal size and rating when the catalogue holds all three.
bool FindCatalogueFitting(const FittingCatalogue& cat, std::string_view code, std::string_view nominal,
                          std::string_view rating, CFitting& out);
bool CatalogueHasNominal(const FittingCatalogue& cat, std::string_view code, std::string_view nominal);
bool CatalogueHasRating(const FittingCatalogue& cat, std::string_view code, std::string_view nominal,
                        std::string_view rating);
// The code's description; empty when the catalogue lacks the code.
std::string GetCodeDescription(const FittingCatalogue& cat, std::string_view code);
// The first code in key order whose description equals the text; empty when none.
std::string FindCodeByDescription(const FittingCatalogue& cat, std::string_view description);

// Every rating of the codes of the kind letter (every kind for an empty letter): the library's
// tagged 1, then, with `include_local`, the local ones tagged 2 or 0; sorted.
std::vector<CTaggedFitting> CollectFittings(const FittingCatalogue& library, const FittingCatalogue& local,
                                            bool include_local, std::string_view kind);

// Two numbers agree when |a - b| / max(|a|, |b|, 1e-16) < 1e-6.
bool NearlyEqual(double a, double b);

}  // namespace libfiles
