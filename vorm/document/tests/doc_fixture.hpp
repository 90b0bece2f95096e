// Documents built on the system library of the build.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "talvtest/byte_image.hpp"
#include "vormdoc/document.hpp"

namespace vormtest {

// A fitting record of the given path through the three levels.
inline vormdoc::CFitting Fitting(const char* kind, const char* code, const char* description, const char* nominal,
                                 const char* rating, double length = 10.0, int user = 2) {
  vormdoc::CFitting f;
  f.kind = kind;
  f.code = code;
  f.description = description;
  f.nominal = nominal;
  f.rating = rating;
  f.length = length;
  f.user = user;
  return f;
}

inline vormdoc::TDoc NewDoc() { return vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR)); }

// Little-endian values and texts at a byte offset of an image.
inline std::int32_t I4(const std::vector<char>& b, std::size_t at) { return talvtest::I4At(b, at); }
inline double R8(const std::vector<char>& b, std::size_t at) { return talvtest::R8At(b, at); }
inline std::string Text(const std::vector<char>& b, std::size_t at, std::size_t n) { return talvtest::TextAt(b, at, n); }

}  // namespace vormtest
