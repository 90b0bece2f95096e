// Field-by-field byte images of the model records.
//
// A record lists its items once, in stored order, in `template <class F> void fields(F& f)`:
// `f(x)` for an int32, a byte, a float, a double, a fixed text (libfiles::CText), a block of
// carried bytes (Carried<N>), a nested record or a std::array of any of these. RecordWriter
// appends the items little-endian without padding and RecordReader reads them back (throwing
// rt::FormatError when the bytes run short), so the stored image never depends on the struct's
// layout in memory.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libfiles/common.hpp"
#include "rt/binio.hpp"

namespace vormdoc {

using libfiles::CText;
using libfiles::UnsetValue;

// The float form of the "not given" value, as float tables hold it.
inline constexpr float UnsetFloat = static_cast<float>(UnsetValue);

// An array with every element v (the "not given" tables of the initialisers).
template <std::size_t N, class T>
constexpr std::array<T, N> Filled(T v) {
  std::array<T, N> a{};
  a.fill(v);
  return a;
}

// Bytes that a record carries without interpreting them (reserved ranges): kept as read.
template <std::size_t N>
struct Carried {
  std::array<unsigned char, N> b{};
};

class RecordWriter;
class RecordReader;

template <class T>
concept Fielded = requires(T& t, RecordWriter& w) { t.fields(w); };

class RecordWriter {
 public:
  explicit RecordWriter(rt::ByteWriter& w) : w_(w) {}
  void operator()(const std::int32_t& v) { w_.i4(v); }
  void operator()(const std::uint8_t& v) { w_.bytes(&v, 1); }
  void operator()(const float& v) { w_.r4(v); }
  void operator()(const double& v) { w_.r8(v); }
  template <std::size_t N>
  void operator()(const CText<N>& t) { w_.bytes(t.data(), N); }
  template <std::size_t N>
  void operator()(const Carried<N>& c) { w_.bytes(c.b.data(), N); }
  template <typename T, std::size_t N>
  void operator()(const std::array<T, N>& a) {
    for (const T& x : a) (*this)(x);
  }
  template <Fielded T>
  void operator()(const T& rec) { const_cast<T&>(rec).fields(*this); }

 private:
  rt::ByteWriter& w_;
};

class RecordReader {
 public:
  explicit RecordReader(rt::ByteReader& r) : r_(r) {}
  void operator()(std::int32_t& v) { v = r_.i4(); }
  void operator()(std::uint8_t& v) { r_.bytes(&v, 1); }
  void operator()(float& v) { v = r_.r4(); }
  void operator()(double& v) { v = r_.r8(); }
  template <std::size_t N>
  void operator()(CText<N>& t) { r_.bytes(t.data(), N); }
  template <std::size_t N>
  void operator()(Carried<N>& c) { r_.bytes(c.b.data(), N); }
  template <typename T, std::size_t N>
  void operator()(std::array<T, N>& a) {
    for (T& x : a) (*this)(x);
  }
  template <typename T>
    requires requires(T& t, RecordReader& r) { t.fields(r); }
  void operator()(T& rec) { rec.fields(*this); }

 private:
  rt::ByteReader& r_;
};

// How a record type is stored: its size and its byte image. Records with a field list use it;
// the library records of libfiles have specialisations (record_codecs.hpp).
template <class T>
struct RecordCodec {
  static void Write(rt::ByteWriter& w, const T& rec) {
    RecordWriter f(w);
    f(rec);
  }
  static void Read(rt::ByteReader& r, T& rec) {
    RecordReader f(r);
    f(rec);
  }
  static std::size_t Size() { return T::kSize; }
};

template <class T>
std::vector<char> EncodeRecord(const T& rec) {
  rt::ByteWriter w;
  RecordCodec<T>::Write(w, rec);
  return std::move(w.buffer());
}

// Lays the bytes over a default record; throws rt::FormatError when they are too few.
template <class T>
T DecodeRecord(const std::vector<char>& bytes, const std::string& what = "record") {
  rt::ByteReader r(bytes, what);
  T rec;
  RecordCodec<T>::Read(r, rec);
  return rec;
}

}  // namespace vormdoc
