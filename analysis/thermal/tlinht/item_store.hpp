// Keyed item store of the thermal input checker: every accepted card as an item of 32-bit words,
// chained in one list per control word in ascending order of the card number.
// Item layout: word 1 = address of the next item of the list (0 = last), word 2 = card number,
// then the card's data words.
#pragma once
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/array.hpp"

namespace tlinht {

class ItemStore {
 public:
  static constexpr int kWords = 4000;  // words of the store, addressed 1 .. kWords
  static constexpr int kLists = 13;    // one list per control word code 1 .. 13

  ItemStore() : IA(kWords) { INIT_DATA(); }

  // Empties the store.
  void INIT_DATA();
  // Inserts item number ICASE into list ICODE, taking two words (link and number).
  // IERR = 0 inserted; > 0 the address of the item that already has that number (nothing
  // taken); -1 the store has no room for two more words (nothing taken).
  void INSERT(int ICODE, int ICASE, int& IERR);
  // Walks the list from address IP to the first item whose word IOFF (1-based within the item)
  // holds IVAL; IP becomes that item's address, or 0 when none matches.
  void ISRCH(int& IP, int IOFF, int IVAL) const;
  void RSRCH(int& IP, int IOFF, float VAL) const;

  void GETI(int I, int& IVAL) const { IVAL = static_cast<std::int32_t>(at(I)); }
  void PUTI(int I, int IVAL) { IA.at(I) = static_cast<std::uint32_t>(IVAL); }
  void GETR(int I, float& VAL) const { VAL = std::bit_cast<float>(at(I)); }
  void PUTR(int I, float VAL) { IA.at(I) = std::bit_cast<std::uint32_t>(VAL); }
  int geti(int I) const { int v; GETI(I, v); return v; }
  float getr(int I) const { float v; GETR(I, v); return v; }

  // Inserts item ICASE into list ICODE with its data words, or, when the store lacks room for
  // all of them, stores nothing and returns false. The number must not be in the list yet.
  bool ADD(int ICODE, int ICASE, const std::vector<std::uint32_t>& data);

  // Words still free.
  int free_words() const { return kWords - IPTR; }

  // Bit patterns of data words.
  static std::uint32_t word(int v) { return static_cast<std::uint32_t>(v); }
  static std::uint32_t word(float v) { return std::bit_cast<std::uint32_t>(v); }

  // Word I, checked against the store's bounds.
  std::uint32_t at(int I) const {
    if (!IA.in_range(I)) throw std::out_of_range("item store: no word " + std::to_string(I));
    return IA(I);
  }

  rt::Array<std::uint32_t> IA;
  int IHEAD[kLists + 1] = {};  // heads, 1-based; 0 = empty list
  int IPTR = 0;                // last word in use
};

}  // namespace tlinht
