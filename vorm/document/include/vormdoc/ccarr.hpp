// The record container of the model document: records of one type by value beside their in-use
// flags. Removing a record only clears its flag, so an index held in another record stays valid
// for the life of the document; a removed slot keeps its bytes and is stored with them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "vormdoc/record_codecs.hpp"
#include "vormdoc/record_io.hpp"

namespace vormdoc {

template <class T>
class CCArr {
 public:
  // Appends the record in use; the new slot index.
  int Add(const T& rec) {
    flags_.push_back(1);
    recs_.push_back(rec);
    return static_cast<int>(recs_.size()) - 1;
  }
  // Copies slot i when it exists and is in use; otherwise false and `out` unchanged.
  bool Get(int i, T& out) const {
    if (!InUse(i) || static_cast<std::size_t>(i) >= recs_.size()) return false;
    out = recs_[static_cast<std::size_t>(i)];
    return true;
  }
  // Stores the record in slot i and marks it in use (a removed slot comes back); false out of range.
  bool Set(int i, const T& rec) {
    if (i < 0 || static_cast<std::size_t>(i) >= recs_.size()) return false;
    recs_[static_cast<std::size_t>(i)] = rec;
    if (static_cast<std::size_t>(i) < flags_.size()) flags_[static_cast<std::size_t>(i)] = 1;
    return true;
  }
  // Clears the in-use flag of slot i; the record stays. An index out of range is ignored.
  void Remove(int i) {
    if (i >= 0 && static_cast<std::size_t>(i) < flags_.size()) flags_[static_cast<std::size_t>(i)] = 0;
  }
  bool InUse(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < flags_.size() && flags_[static_cast<std::size_t>(i)] != 0;
  }
  // Slots in use or not.
  int Count() const { return static_cast<int>(recs_.size()); }
  int CountInUse() const {
    int n = 0;
    for (std::size_t i = 0; i < flags_.size() && i < recs_.size(); ++i) n += flags_[i] != 0;
    return n;
  }
  // Empties both lists.
  void Clear() {
    flags_.clear();
    recs_.clear();
  }
  // The stored slot, in use or not (for writers and repairs); i must lie within Count().
  const T& Slot(int i) const { return recs_.at(static_cast<std::size_t>(i)); }
  std::int32_t Flag(int i) const { return flags_.at(static_cast<std::size_t>(i)); }
  // Appends a slot with the given flag as held in a file.
  void AddSlot(const T& rec, std::int32_t flag) {
    flags_.push_back(flag);
    recs_.push_back(rec);
  }

  bool operator==(const CCArr&) const = default;

 private:
  std::vector<std::int32_t> flags_;
  std::vector<T> recs_;
};

// Record table: the int32 slot count, then per slot the int32 in-use flag and the record's bytes
// (a removed slot with its bytes).
template <class T>
void WriteRecordTable(rt::ByteWriter& w, const CCArr<T>& arr) {
  w.i4(arr.Count());
  for (int i = 0; i < arr.Count(); ++i) {
    w.i4(arr.Flag(i));
    RecordCodec<T>::Write(w, arr.Slot(i));
  }
}

// Empties the container and reads a record table back. A count that is negative or larger than
// the rest of the data can hold raises rt::FormatError naming the table before anything is
// allocated.
template <class T>
void ReadRecordTable(rt::ByteReader& r, CCArr<T>& arr, const std::string& what) {
  const std::int32_t n = r.i4();
  const std::size_t slot = 4 + RecordCodec<T>::Size();
  if (n < 0 || static_cast<std::size_t>(n) > r.remaining() / slot)
    throw rt::FormatError("Table of " + what + ": slot count " + std::to_string(n) + " does not fit the file");
  arr.Clear();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t flag = r.i4();
    T rec;
    RecordCodec<T>::Read(r, rec);
    arr.AddSlot(rec, flag);
  }
}

}  // namespace vormdoc
