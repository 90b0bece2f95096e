// Repairs of what older releases left in a job: tee values read in another sense, blank
// fitting ratings, and the names of bend definitions made while converting.
#include <cstdlib>

#include "old_layouts.hpp"
#include "uilib/text.hpp"

namespace vormdoc {

std::string TDoc::NextUnusedBendName() const {
  for (int n = 1; n <= 99999; ++n) {
    const std::string name = "B" + std::to_string(n);
    CBend b;
    if (!FindBend(name, b)) return name;
  }
  return "*ERROR*";
}

void TDoc::RepairOlderTees() {
  for (int i = 0; i < tees_.Count(); ++i) {
    if (!tees_.InUse(i)) continue;
    CTee t = tees_.Slot(i);
    bool changed = false;
    if (analysis_.design_code != 5 && !RelativeEqual(t.value2, UnsetValue) && t.value2 < 0.0) {
      t.value2 = 1.0;
      changed = true;
    }
    // The type text read as a whole number: types 1 and 5 carry no values.
    const long number = std::strtol(t.type.str().c_str(), nullptr, 10);
    if (number == 1 || number == 5) {
      t.value1 = t.value2 = UnsetValue;
      changed = true;
    }
    if (changed) {
      tees_.Set(i, t);
      modified_ = 1;
    }
  }
}

void TDoc::NameBlankRatings() {
  for (auto& [code_key, code] : job_fittings_)
    for (auto& [nominal_key, nominal] : code.nominals) {
      std::map<std::string, libfiles::TFittingRating> renamed;
      for (auto& [rating_key, rating] : nominal.ratings) {
        libfiles::TFittingRating r = rating;
        if (uilib::Trimmed(r.rating.str()).empty()) r.rating.assign("RATING");
        renamed.emplace(r.rating.str(), r);
      }
      nominal.ratings = std::move(renamed);
    }
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (!pipes_.InUse(i)) continue;
    const int k = pipes_.Slot(i).fitting;
    TFittingKey key;
    if (!fitting_keys_.Get(k, key) || !uilib::Trimmed(key.rating.str()).empty()) continue;
    key.rating.assign("RATING");
    fitting_keys_.Set(k, key);
  }
}

}  // namespace vormdoc
