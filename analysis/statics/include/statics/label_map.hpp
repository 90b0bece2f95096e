// Point labels as keys of a lookup: a label is one 64-bit word, its eight characters with the
// trailing blanks and NULs made blanks, so that two labels are the same word exactly when their
// texts without trailing blanks and NULs are equal (as labels compare).
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "rt/fixed_text.hpp"

namespace statics {

inline std::uint64_t label_word(const rt::FixedText<8>& l) {
  char c[8];
  std::memcpy(c, l.data(), 8);
  for (int i = 7; i >= 0 && (c[i] == ' ' || c[i] == '\0'); --i) c[i] = ' ';
  std::uint64_t w;
  std::memcpy(&w, c, 8);
  return w;
}

// A value for each label word; open addressing over a power-of-two table at most half full.
template <class V>
class LabelMap {
 public:
  void clear() {
    entries_.clear();
    slots_.assign(16, 0);
  }
  // Room for n labels without growing.
  void reserve(std::size_t n) {
    entries_.reserve(n);
    if (2 * n > slots_.size()) rehash(2 * n);
  }
  std::size_t size() const { return entries_.size(); }

  V* find(std::uint64_t key) {
    if (slots_.empty()) return nullptr;
    for (std::size_t s = start(key);; s = (s + 1) & mask()) {
      const std::int32_t e = slots_[s];
      if (e == 0) return nullptr;
      Entry& x = entries_[static_cast<std::size_t>(e - 1)];
      if (x.key == key) return &x.value;
    }
  }
  // The value of `key`, made from `v` when the key is new (second: true); an existing value is
  // left as it is.
  std::pair<V*, bool> try_emplace(std::uint64_t key, const V& v) {
    if (2 * (entries_.size() + 1) > slots_.size()) rehash(2 * (entries_.size() + 1));
    std::size_t s = start(key);
    for (;; s = (s + 1) & mask()) {
      const std::int32_t e = slots_[s];
      if (e == 0) break;
      Entry& x = entries_[static_cast<std::size_t>(e - 1)];
      if (x.key == key) return {&x.value, false};
    }
    entries_.push_back({key, v});
    slots_[s] = static_cast<std::int32_t>(entries_.size());
    return {&entries_.back().value, true};
  }

 private:
  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t start(std::uint64_t key) const {
    return static_cast<std::size_t>((key * UINT64_C(0x9E3779B97F4A7C15)) >> 32) & mask();
  }
  void rehash(std::size_t want) {
    std::size_t n = 16;
    while (n < want) n *= 2;
    slots_.assign(n, 0);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t s = start(entries_[e].key);
      while (slots_[s] != 0) s = (s + 1) & mask();
      slots_[s] = static_cast<std::int32_t>(e + 1);
    }
  }
  // A key beside its value: a lookup that misses the cache takes one line for both.
  struct Entry {
    std::uint64_t key;
    V value;
  };
  std::vector<Entry> entries_;
  std::vector<std::int32_t> slots_;
};

}  // namespace statics
