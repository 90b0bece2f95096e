#include <algorithm>

#include "vormdoc/document.hpp"

namespace vormdoc {

void TDoc::GetLoadcaseOrder(int* order) const {
  const int n = std::min(loadcases_.Count(), kMaxLoadcases);
  int keys[kMaxLoadcases];
  for (int i = 0; i < n; ++i) {
    keys[i] = 9999;
    CLoadcase lc;
    if (loadcases_.Get(i, lc)) {
      keys[i] = lc.order;
      order[i] = i;
    }
  }
  // Bubble sort of neighbours, exchanging only on a strictly smaller later key, so equal keys
  // keep their slot order; each pass covers one pair fewer.
  for (int last = n - 1; last > 0; --last) {
    bool swapped = false;
    for (int j = 0; j < last; ++j)
      if (keys[j + 1] < keys[j]) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(order[j], order[j + 1]);
        swapped = true;
      }
    if (!swapped) break;
  }
}

int TDoc::GetLoadcaseNames(std::vector<std::string>& names) const {
  names.clear();
  for (int i = 0; i < loadcases_.Count(); ++i)
    if (loadcases_.InUse(i)) names.push_back(loadcases_.Slot(i).name.str());
  return static_cast<int>(names.size());
}

int TDoc::GetLoadcases(std::vector<CLoadcase>& list) const {
  list.clear();
  for (int i = 0; i < loadcases_.Count(); ++i)
    if (loadcases_.InUse(i)) list.push_back(loadcases_.Slot(i));
  return static_cast<int>(list.size());
}

void TDoc::SortLoadcases() { modified_ = 1; }

}  // namespace vormdoc
