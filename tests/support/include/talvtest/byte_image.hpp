// Little-endian fields and texts at a byte offset of a file or record image.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace talvtest {

inline std::int32_t I4At(const std::vector<char>& b, std::size_t off) {
  std::int32_t v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
inline double R8At(const std::vector<char>& b, std::size_t off) {
  double v;
  std::memcpy(&v, b.data() + off, 8);
  return v;
}
// The NUL-terminated text in the n bytes at off.
inline std::string TextAt(const std::vector<char>& b, std::size_t off, std::size_t n) {
  std::string s(b.data() + off, n);
  return s.substr(0, s.find('\0'));
}

}  // namespace talvtest
