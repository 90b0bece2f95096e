// A test writer of the companion Appendix H results file (.sv2) in the format the Appendix H
// program writes, for the tests of the results library and of the result families.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "rt/binio.hpp"

namespace apphwrite {

// One case of a label: blocks A and B filled with a byte pattern, C and D with 12 doubles.
struct CaseBlocks {
  unsigned char fill = 0;
  std::array<double, 12> c{}, d{};
};
struct Label {
  std::string name;
  std::vector<CaseBlocks> cases;
};

// Writes the format the Appendix H program writes: int 1; int N, N names of 16 bytes; int L,
// then per label its name, a 68-byte head and per case A (260), B (260), C (96), D (96).
inline std::vector<char> sv2_bytes(const std::vector<std::string>& cases, const std::vector<Label>& labels) {
  rt::ByteWriter w;
  auto name = [&](const std::string& s) {
    char b[16] = {};
    std::memcpy(b, s.data(), std::min<std::size_t>(s.size(), 16));
    w.bytes(b, 16);
  };
  w.i4(1);
  w.i4(static_cast<std::int32_t>(cases.size()));
  for (const auto& c : cases) name(c);
  w.i4(static_cast<std::int32_t>(labels.size()));
  for (const Label& l : labels) {
    name(l.name);
    std::vector<char> head(68, 7);
    w.bytes(head.data(), head.size());
    for (const CaseBlocks& c : l.cases) {
      std::vector<unsigned char> block(260, c.fill);
      w.bytes(block.data(), 260);
      w.bytes(block.data(), 260);
      for (double v : c.c) w.r8(v);
      for (double v : c.d) w.r8(v);
    }
  }
  return w.buffer();
}

inline void write_file(const std::string& path, const std::vector<char>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace apphwrite
