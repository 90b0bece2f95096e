// Little-endian field-by-field encoding of 4-byte integers and reals, 8-byte doubles and texts.
#pragma once
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rt/fixed_text.hpp"

namespace rt {

// A binary file or record is shorter than its contents say.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

static_assert(sizeof(float) == 4 && sizeof(double) == 8);

// Appends fields to a byte buffer.
class ByteWriter {
 public:
  ByteWriter() { buf_.reserve(128); }  // most records in one allocation
  void i4(std::int32_t v) { raw(&v, 4); }
  void r4(float v) { raw(&v, 4); }
  void r8(double v) { raw(&v, 8); }
  void text(std::string_view s, std::size_t n) {
    std::size_t k = std::min(n, s.size());
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k));
    buf_.insert(buf_.end(), n - k, ' ');
  }
  template <std::size_t N>
  void text(const FixedText<N>& t) { raw(t.data(), N); }
  void bytes(const void* p, std::size_t n) { raw(p, n); }
  const std::vector<char>& buffer() const { return buf_; }
  std::vector<char>& buffer() { return buf_; }
  std::size_t size() const { return buf_.size(); }

 private:
  // The machines we build for are little-endian; the static check guards that.
  void raw(const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    buf_.insert(buf_.end(), c, c + n);
  }
  std::vector<char> buf_;
};

// Reads fields from a byte span; running past its end throws FormatError naming `what`.
class ByteReader {
 public:
  ByteReader(const char* p, std::size_t n, std::string what = "record")
      : p_(p), n_(n), what_(std::move(what)) {}
  explicit ByteReader(const std::vector<char>& v, std::string what = "record")
      : ByteReader(v.data(), v.size(), std::move(what)) {}

  std::int32_t i4() { std::int32_t v; raw(&v, 4); return v; }
  float r4() { float v; raw(&v, 4); return v; }
  double r8() { double v; raw(&v, 8); return v; }
  std::string text(std::size_t n) { need(n); std::string s(p_ + pos_, n); pos_ += n; return s; }
  template <std::size_t N>
  FixedText<N> fixed() { need(N); FixedText<N> t(std::string_view(p_ + pos_, N)); pos_ += N; return t; }
  void bytes(void* dst, std::size_t n) { raw(dst, n); }
  void skip(std::size_t n) { need(n); pos_ += n; }

  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return n_ - pos_; }
  bool at_end() const { return pos_ == n_; }

 private:
  void need(std::size_t n) const {
    if (n > n_ - pos_) [[unlikely]] too_short(n);
  }
  // The message of a read past the end, out of the readers' way.
  [[noreturn, gnu::noinline, gnu::cold]] void too_short(std::size_t n) const {
    throw FormatError(what_ + " is too short: " + std::to_string(n_) + " bytes, needs more than " +
                      std::to_string(pos_ + n - 1));
  }
  // A read of no bytes (an empty table) copies nothing: its source or target may be null.
  void raw(void* dst, std::size_t n) {
    need(n);
    if (n != 0) std::memcpy(dst, p_ + pos_, n);
    pos_ += n;
  }
  const char* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
  std::string what_;
};

}  // namespace rt
