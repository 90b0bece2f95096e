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

#include <stdlib.h>

namespace libfiles::test {

class TempDir {
 public:
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "libfiles_XXXXXX").string();
    if (!::mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    path_ = t;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& p, const std::vector<char>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

inline std::vector<char> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian fields at a given offset of a byte buffer.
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
