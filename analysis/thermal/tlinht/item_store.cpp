#include "item_store.hpp"

#include <stdexcept>

namespace tlinht {

void ItemStore::INIT_DATA() {
  IPTR = 0;
  for (int& h : IHEAD) h = 0;
  IA.fill(0);
}

void ItemStore::INSERT(int ICODE, int ICASE, int& IERR) {
  if (ICODE < 1 || ICODE > kLists)
    throw std::out_of_range("item store: no list " + std::to_string(ICODE));
  if (free_words() < 2) {
    IERR = -1;
    return;
  }
  PUTI(++IPTR, 0);
  PUTI(++IPTR, ICASE);
  int item = IPTR - 1;
  IERR = 0;
  int& head = IHEAD[ICODE];
  if (head == 0) {
    head = item;
    return;
  }
  int prev = 0;
  for (int p = head; p != 0; prev = p, p = geti(p)) {
    int number = geti(p + 1);
    if (ICASE == number) {
      IERR = p;
      IPTR -= 2;
      PUTI(item, 0);
      PUTI(item + 1, 0);
      return;
    }
    if (ICASE < number) {
      PUTI(item, p);
      if (prev == 0)
        head = item;
      else
        PUTI(prev, item);
      return;
    }
  }
  PUTI(prev, item);
}

void ItemStore::ISRCH(int& IP, int IOFF, int IVAL) const {
  for (; IP != 0; IP = geti(IP))
    if (geti(IP + IOFF - 1) == IVAL) return;
}

void ItemStore::RSRCH(int& IP, int IOFF, float VAL) const {
  for (; IP != 0; IP = geti(IP))
    if (at(IP + IOFF - 1) == word(VAL)) return;
}

bool ItemStore::ADD(int ICODE, int ICASE, const std::vector<std::uint32_t>& data) {
  if (static_cast<std::size_t>(free_words()) < data.size() + 2) return false;
  int ierr = 0;
  INSERT(ICODE, ICASE, ierr);
  if (ierr != 0) throw std::logic_error("item store: item added twice");
  for (std::uint32_t w : data) IA.at(++IPTR) = w;
  return true;
}

}  // namespace tlinht
