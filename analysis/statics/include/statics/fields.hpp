// Record items listed once, read and written through the same list.
//
// A record type lists its items in `template <class F> void fields(F& f)`: `f(x)` for an integer,
// real, double, fixed text or std::array of them, `f.seq(vector, count)` for a counted run of
// items (plain items or nested records). FieldWriter appends the items little-endian without
// padding, FieldReader reads them back and throws rt::FormatError naming the record when the
// record is shorter than its items.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/binio.hpp"
#include "rt/fixed_text.hpp"

namespace fields {

template <class T, class F>
concept HasFields = requires(T& t, F& f) { t.fields(f); };

// A record whose items lie in memory as in the file but for padding between runs of them can
// also list those runs, `f.run(&first_item, bytes)` for each in file order: the stores and loads
// of whole records below then copy each run at once instead of item by item. The runs must hold
// exactly the items of `fields`, in its order (the record's tests check them against it).
template <class T, class F>
concept HasRuns = requires(T& t, F& f) { t.runs(f); };

// Visits the items of a record in file order and hands each one's bytes to `out.bytes(p, n)`:
// little-endian without padding.
template <class Out>
class ItemBytes {
 public:
  explicit ItemBytes(Out& out) : out_(out) {}
  void operator()(const std::int32_t& v) { out_.bytes(&v, 4); }
  void operator()(const float& v) { out_.bytes(&v, 4); }
  void operator()(const double& v) { out_.bytes(&v, 8); }
  template <std::size_t N>
  void operator()(const rt::FixedText<N>& t) { out_.bytes(t.data(), N); }
  template <typename T, std::size_t N>
  void operator()(const std::array<T, N>& a) { for (const T& x : a) item(x); }
  // A run of items whose count the reader knows from elsewhere; all of `v` is written.
  template <typename T>
  void seq(const std::vector<T>& v, std::int32_t /*count*/) { for (const T& x : v) item(x); }
  void run(const void* p, std::size_t n) { out_.bytes(p, n); }
  template <typename T>
  void item(const T& x) {
    if constexpr (HasRuns<T, ItemBytes>) const_cast<T&>(x).runs(*this);
    else if constexpr (HasFields<T, ItemBytes>) const_cast<T&>(x).fields(*this);
    else (*this)(x);
  }

 private:
  Out& out_;
};

// Appends the items to a byte buffer.
using FieldWriter = ItemBytes<rt::ByteWriter>;

// Counts the bytes of the items.
struct ByteCount {
  std::size_t n = 0;
  void bytes(const void*, std::size_t k) { n += k; }
};

// Stores the items from `p` on, into storage of ByteCount's length.
struct ByteStore {
  char* p;
  void bytes(const void* v, std::size_t k) {
    std::memcpy(p, v, k);
    p += k;
  }
};

// The bytes a record's items take.
template <class R>
std::size_t encoded_size(const R& rec) {
  ByteCount n;
  ItemBytes<ByteCount>(n).item(rec);
  return n.n;
}

// Stores a record's items from `p` on (encoded_size(rec) bytes). All of it inline, so that the
// position stays in a register from item to item instead of being read back after each store.
template <class R>
[[gnu::flatten]] void encode_to(const R& rec, char* p) {
  ByteStore s{p};
  ItemBytes<ByteStore>(s).item(rec);
}

// The bytes of a record, in one allocation: its length counted first, then its items stored.
template <class R>
std::vector<char> encode(const R& rec) {
  std::vector<char> b(encoded_size(rec));
  encode_to(rec, b.data());
  return b;
}

// Bytes one item of a fixed-size type takes.
template <class T>
std::size_t item_bytes() {
  static const std::size_t n = encode(T{}).size();
  return n;
}

// Loads the items of a record of fixed size (no counted runs) from `p` on, which holds all of
// them: the reading twin of ByteStore, without FieldReader's check at every item.
class ItemLoad {
 public:
  explicit ItemLoad(const char* p) : p_(p) {}
  void operator()(std::int32_t& v) { load(&v, 4); }
  void operator()(float& v) { load(&v, 4); }
  void operator()(double& v) { load(&v, 8); }
  template <std::size_t N>
  void operator()(rt::FixedText<N>& t) { load(t.data(), N); }
  template <typename T, std::size_t N>
  void operator()(std::array<T, N>& a) { for (T& x : a) item(x); }
  void run(void* p, std::size_t n) { load(p, n); }
  template <typename T>
  void item(T& x) {
    if constexpr (HasRuns<T, ItemLoad>) x.runs(*this);
    else if constexpr (HasFields<T, ItemLoad>) x.fields(*this);
    else (*this)(x);
  }

 private:
  void load(void* v, std::size_t k) {
    std::memcpy(v, p_, k);
    p_ += k;
  }
  const char* p_;
};

class FieldReader {
 public:
  // `what` outlives the reader (decode's argument).
  FieldReader(rt::ByteReader& r, std::string_view what) : r_(r), what_(what) {}
  void operator()(std::int32_t& v) { v = r_.i4(); }
  void operator()(float& v) { v = r_.r4(); }
  void operator()(double& v) { v = r_.r8(); }
  template <std::size_t N>
  void operator()(rt::FixedText<N>& t) { t = r_.fixed<N>(); }
  template <typename T, std::size_t N>
  void operator()(std::array<T, N>& a) { for (T& x : a) item(x); }
  // `count` items: the count is checked against the rest of the record before any storage is
  // taken, so a corrupt count cannot allocate more than the record holds.
  template <typename T>
  void seq(std::vector<T>& v, std::int32_t count) {
    if (count < 0) throw rt::FormatError(std::string(what_) + ": negative item count " + std::to_string(count));
    if (static_cast<std::size_t>(count) > r_.remaining() / item_bytes<T>())
      throw rt::FormatError(std::string(what_) + " is too short for its " + std::to_string(count) + " items");
    v.assign(static_cast<std::size_t>(count), T{});
    for (T& x : v) item(x);
  }
  template <typename T>
  void item(T& x) {
    if constexpr (HasFields<T, FieldReader>) x.fields(*this);
    else (*this)(x);
  }
  std::size_t remaining() const { return r_.remaining(); }

 private:
  rt::ByteReader& r_;
  std::string_view what_;
};

// Largest magnitude of a real or double in a model file: far above any quantity of a piping
// model in any unit (the "no gap" mark is 1E20), and far enough below the range of 4-byte reals
// that the readers' unit factors cannot carry a value out of it.
inline constexpr double kMaxMagnitude = 1.0e30;

// Visits the items of a record read and finds the first real or double that is not a finite
// number of at most kMaxMagnitude; items are numbered from 1 in file order, each element of an
// array or run counted.
class RangeCheck {
 public:
  void operator()(const std::int32_t&) { ++n_; }
  // A 4-byte real against the bound as a 4-byte real holds it, so that a writer that rounds a
  // value of at most the bound to 4 bytes never goes beyond it.
  void operator()(const float& v) { note(std::fabs(v) <= static_cast<float>(kMaxMagnitude)); }
  void operator()(const double& v) { note(std::fabs(v) <= kMaxMagnitude); }
  template <std::size_t N>
  void operator()(const rt::FixedText<N>&) { ++n_; }
  template <typename T, std::size_t N>
  void operator()(std::array<T, N>& a) { for (T& x : a) item(x); }
  template <typename T>
  void seq(std::vector<T>& v, std::int32_t /*count*/) { for (T& x : v) item(x); }
  template <typename T>
  void item(T& x) {
    if constexpr (HasFields<T, RangeCheck>) x.fields(*this);
    else (*this)(x);
  }
  int first_bad() const { return bad_; }

 private:
  void note(bool within) {   // NaN is never within
    ++n_;
    if (!within && bad_ == 0) bad_ = n_;
  }
  int n_ = 0, bad_ = 0;
};

// The number of the first item of `rec` that is a real or double other than a finite number of
// at most kMaxMagnitude; 0 when there is none.
template <class R>
int first_out_of_range(R& rec) {
  RangeCheck c;
  c.item(rec);
  return c.first_bad();
}

// Reads `rec` from a record payload; `what` names the record in the error of a short record.
// The name is copied only for that error: a record that does not decode is decoded again under
// its name, which stops at the same item with the named error.
template <class R>
void decode(const char* p, std::size_t n, R& rec, std::string_view what) {
  try {
    rt::ByteReader r(p, n, std::string());
    FieldReader f(r, {});
    f.item(rec);
  } catch (const rt::FormatError&) {
    const std::string name(what);
    rt::ByteReader r(p, n, name);
    FieldReader f(r, name);
    f.item(rec);
    throw;
  }
}
template <class R>
void decode(const std::vector<char>& bytes, R& rec, std::string_view what) {
  decode(bytes.data(), bytes.size(), rec, what);
}

// Loads a record's items from `p` on, which holds all of them. All of it inline, so that the
// position stays in a register from item to item instead of being read back after each store.
template <class R>
[[gnu::flatten]] void load_items(const char* p, R& rec) {
  ItemLoad(p).item(rec);
}

// Reads a record of fixed size: straight from the bytes when they hold all its items, else
// through decode, whose error names the record.
template <class R>
void decode_fixed(const char* p, std::size_t n, R& rec, std::string_view what) {
  if (n < item_bytes<R>()) return decode(p, n, rec, what);
  load_items(p, rec);
}

}  // namespace fields
