// Shared pieces of the component library files: the "not given" value, NUL-terminated text
// fields, byte-wise text order, leading-number parsing, tolerant comparisons that stay strict
// weak orders, and the file access rules (case-insensitive lookup, replace-by-rename writes).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace libfiles {

// Marks a number as not given in every library record.
inline constexpr double UnsetValue = -0.325381818;

// True when v is the "not given" value, in its double form or widened from a float.
inline bool IsUnset(double v) { return std::fabs((v - UnsetValue) / UnsetValue) < 1e-6; }

// A fixed-width text field holding a NUL-terminated UTF-8 string. All N bytes are kept as read,
// so a record written back is byte for byte the record that was read; a text that fills the
// whole field has no terminator and is read as N bytes.
template <std::size_t N>
class CText {
 public:
  CText() { c_.fill('\0'); }
  CText(std::string_view s) { assign(s); }  // NOLINT: implicit like a text assignment
  CText(const char* s) { assign(s); }        // NOLINT

  static constexpr std::size_t capacity() { return N; }

  // Copies at most N-1 bytes, never splitting a UTF-8 sequence, and zero-fills the rest, so the
  // field always keeps its terminator.
  CText& assign(std::string_view s) {
    c_.fill('\0');
    std::size_t n = std::min(s.size(), N - 1);
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    std::memcpy(c_.data(), s.data(), n);
    return *this;
  }
  // Copies at most N bytes as they stand (a text of N bytes fills the field without a
  // terminator), for texts that come from a field of the same width.
  CText& assign_field(std::string_view s) {
    c_.fill('\0');
    std::memcpy(c_.data(), s.data(), std::min(s.size(), N));
    return *this;
  }
  CText& operator=(std::string_view s) { return assign(s); }
  CText& operator=(const char* s) { return assign(s); }

  std::string_view view() const {
    const void* z = std::memchr(c_.data(), '\0', N);
    return {c_.data(), z ? static_cast<std::size_t>(static_cast<const char*>(z) - c_.data()) : N};
  }
  std::string str() const { return std::string(view()); }
  bool empty() const { return c_[0] == '\0'; }

  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }
  std::array<char, N>& raw() { return c_; }
  const std::array<char, N>& raw() const { return c_; }

  bool operator==(const CText& o) const { return view() == o.view(); }
  bool operator==(std::string_view s) const { return view() == s; }
  bool operator==(const char* s) const { return view() == s; }

 private:
  std::array<char, N> c_;
};

// Byte-wise order of texts (unsigned bytes, a prefix first): -1, 0 or 1.
inline int CompareBytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);  // char_traits<char> compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The decimal number at the start of a text, read as a stream extraction reads it: leading white
// space skipped, the longest prefix that forms a number; 0 when there is none.
double ParseLeadingNumber(std::string_view text);

// Three-way comparisons of reals that are strict weak orders also for NaN (after every number).
int CompareExact(double a, double b);
// Values compare equal when they fall into the same band of width 1/scale; a band runs from a
// quarter band below a whole multiple of 1/scale to three quarters above it, so a round value,
// the rounding noise around it and values up to three quarters of the tolerance above it are
// one class. Unlike "equal when |a-b| <= tol" this is transitive, so sorts are well defined.
int CompareTolerant(double a, double b, double scale);

// A file of the library could not be written; the old file is left as it was.
class LibraryFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path of a library file: the exact name in the folder when that exists, else the first
// entry of the folder whose name matches ignoring ASCII case, else the exact name.
std::filesystem::path ResolveLibraryFile(const std::filesystem::path& folder, std::string_view name);

// Where the component library lives: the data folder of the shipped system files, and the
// user's own data folder, which holds the user files (usrmat.dat and the others). Both may be
// the same folder.
struct LibraryFolders {
  std::filesystem::path system;
  std::filesystem::path user;
};

// The user file to read: the user folder's (by ResolveLibraryFile) when it holds one, else the
// one beside the system files, where older installations kept the user's files.
std::filesystem::path UserFileToRead(const LibraryFolders& folders, std::string_view name);

// The user file to write, in the user folder (created when missing). When only the place beside
// the system files holds the file, it is first copied into the user folder, so that the entries
// there are kept. Throws LibraryFileError when there is no user folder or the copy fails.
std::filesystem::path UserFileToWrite(const LibraryFolders& folders, std::string_view name);

// The whole content of a file, or nothing when it does not exist or cannot be read.
std::optional<std::vector<char>> ReadFileBytes(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside the target and renames it over the target, so a
// failure leaves the old file as it was. Throws LibraryFileError with the reason on failure.
void WriteFileReplacing(const std::filesystem::path& path, const std::vector<char>& bytes);

// Appends one record to a library file of fixed-size records (created when missing) through
// WriteFileReplacing: the file's whole records, then the record. A broken last record is dropped
// and named in *note; false with the reason in *note when the file could not be written.
bool AppendLibraryRecord(const std::filesystem::path& path, const std::vector<char>& record, std::string* note);

}  // namespace libfiles
