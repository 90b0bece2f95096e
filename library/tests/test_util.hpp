// Small helpers of the library file tests: a temporary folder and raw file access.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "talvtest/byte_image.hpp"
#include "talvtest/temp_dir.hpp"

namespace libfiles::test {

using talvtest::TempDir;

inline void WriteBytes(const std::filesystem::path& p, const std::vector<char>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

inline std::vector<char> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian fields at a given offset of a byte buffer.
using talvtest::I4At;
using talvtest::R8At;
inline std::uint64_t Bits(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  return u;
}

inline void PutI4(std::vector<char>& b, std::int32_t v) {
  const char* c = reinterpret_cast<const char*>(&v);
  b.insert(b.end(), c, c + 4);
}
inline void PutR8(std::vector<char>& b, double v) {
  const char* c = reinterpret_cast<const char*>(&v);
  b.insert(b.end(), c, c + 8);
}
inline void PutText(std::vector<char>& b, const std::string& s, std::size_t n) {
  std::size_t k = std::min(s.size(), n);
  b.insert(b.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k));
  b.insert(b.end(), n - k, '\0');
}

}  // namespace libfiles::test
