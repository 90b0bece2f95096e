// A copy of one record of a document container, as the group copy and mirror make them.
#pragma once
#include "vormdoc/document.hpp"

namespace editops {

// Appends a copy of the container's record at the index (the document marked modified) and
// returns the copy's index; -1 when the slot is not in use.
template <class T>
int CopySlot(vormdoc::TDoc& d, vormdoc::CCArr<T>& arr, int index) {
  T rec;
  if (!arr.Get(index, rec)) return -1;
  d.SetModified();
  return arr.Add(rec);
}

}  // namespace editops
