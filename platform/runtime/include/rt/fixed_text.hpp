// Fixed-length, blank-padded text as the console programs keep it in records and files.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Trailing blanks of a text (spaces only; NULs in files count as blanks too).
inline std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}

// Texts equal when the shorter one is padded with blanks.
inline bool text_equal(std::string_view a, std::string_view b) { return rtrim(a) == rtrim(b); }

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t size() { return N; }

  FixedText() { c_.fill(' '); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit like a text assignment
  FixedText(const char* s) { assign(s); }        // NOLINT

  // Assignment truncates on the right or pads with blanks.
  FixedText& assign(std::string_view s) {
    c_.fill(' ');
    std::copy_n(s.begin(), std::min(N, s.size()), c_.begin());
    return *this;
  }
  FixedText& operator=(std::string_view s) { return assign(s); }
  FixedText& operator=(const char* s) { return assign(s); }

  std::string_view view() const { return {c_.data(), N}; }
  std::string str() const { return std::string(view()); }
  std::string_view trimmed() const { return rtrim(view()); }
  bool blank() const { return trimmed().empty(); }
  std::size_t len_trim() const { return trimmed().size(); }

  char& operator[](std::size_t i) { return c_[i]; }
  char operator[](std::size_t i) const { return c_[i]; }
  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }

  template <std::size_t M>
  bool operator==(const FixedText<M>& o) const { return text_equal(view(), o.view()); }
  bool operator==(std::string_view s) const { return text_equal(view(), s); }
  bool operator==(const char* s) const { return text_equal(view(), s); }

 private:
  std::array<char, N> c_;
};

}  // namespace rt
